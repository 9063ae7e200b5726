#pragma once
// The diagnostic log of the application. Every module writes plain English lines to the one
// global stream `gOtLog` with stream operators; a line ends with the end-of-line character.
// The log has no levels and no time stamps. Nothing here ever fails visibly or throws, and
// nothing allocates, so the heap itself can report through it.
//
// Finished lines go to the installed line sink. The program installs its log client there; tests
// install a capture. With no sink, lines are dropped, as they are while no log viewer runs.

#include <cstddef>

class OtLog {
public:
    // Receives one finished line, without its end-of-line character.
    using Sink = void (*)(const char* line, std::size_t length, void* user);

    static constexpr std::size_t kMaxText = 4096;

    constexpr OtLog() = default;
    ~OtLog() = default;
    OtLog(const OtLog&) = delete;
    OtLog& operator=(const OtLog&) = delete;

    // Appends a text; returns 0, or -1 for a text of kMaxText characters or more (dropped).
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

private:
    void flushLines();

    char mLine[kMaxText] = {};
    std::size_t mLength = 0;
};

extern OtLog gOtLog;

// Logs the text followed by an end-of-line.
void logLine(const char* text);
