#pragma once
// The diagnostic log of the application. Every module writes plain English lines to the one
// global stream `gOtLog` with stream operators; a line ends with the end-of-line character.
// The log has no levels and no time stamps. Nothing here ever fails visibly or throws, and
// nothing allocates, so the heap itself can report through it, even during static initialisation.
//
// Texts go to the log viewer (tarvo-log) through the shared block while the viewer runs, and are
// dropped while it does not; they also feed the numbered line history. An in-process line sink
// can be installed as well (tests capture lines with it); it receives every finished line.

#include "module/LogChannel.h"

#include <cstddef>
#include <mutex>

class OtLog {
public:
    // Receives one finished line, without its end-of-line character.
    using Sink = void (*)(const char* line, std::size_t length, void* user);

    // The shared block's size: a text must fit it with its terminator.
    static constexpr std::size_t kMaxText = shmlog::kBlockSize;

    constexpr OtLog() : mChannel("module/otlog", LogChannel::Wake::LineFeedOrReturn) {}
    ~OtLog() = default;
    OtLog(const OtLog&) = delete;
    OtLog& operator=(const OtLog&) = delete;

    // Appends a text; returns 0, the error code of a failed opening of the shared block, or -1
    // for a text of kMaxText characters or more (refused whole) while the viewer runs.
    int Log(const char* text);

    OtLog& operator<<(const char* text);
    OtLog& operator<<(char c);
    OtLog& operator<<(int value);
    OtLog& operator<<(unsigned value);
    OtLog& operator<<(long value);
    OtLog& operator<<(unsigned long value);
    OtLog& operator<<(unsigned short value);
    OtLog& operator<<(double value);

    // Formats like printf into a bounded buffer, appends a line feed and logs the text.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static void setSink(Sink sink, void* user);
    // The sink installed now (null none), so that a temporary one can put it back.
    static void currentSink(Sink& sink, void*& user);

private:
    void feedSink(const char* text, std::size_t length);

    LogChannel mChannel;
    std::mutex mLineGuard;
    char mLine[kMaxText] = {};
    std::size_t mLength = 0;
};

extern OtLog gOtLog;

// Logs the text followed by an end-of-line.
void logLine(const char* text);
