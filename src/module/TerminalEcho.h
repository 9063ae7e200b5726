#pragma once
// What the terminal that started the program shows of the log: the program's start-up and
// shut-down steps, the lines that report a failure and a few notices (a key of the unit's files
// given again, a serial peer that hung up), not the diagnostic log (the log viewer and
// the line history keep every line). A run of identical lines shows once; when a different line
// comes, or at flush, one line tells how often it was repeated.
//
// Installed as the log's line sink by the program's entry; nothing here allocates.

#include <cstddef>
#include <cstdio>

class TerminalEcho {
public:
    static constexpr std::size_t kMaxLine = 4096;

    explicit constexpr TerminalEcho(std::FILE* out = nullptr) : mOut(out) {}

    // The form of OtLog's line sink; user is the TerminalEcho.
    static void sink(const char* line, std::size_t length, void* user);
    // Whether a line is for the terminal at all.
    static bool shows(const char* line, std::size_t length);

    void line(const char* text, std::size_t length);
    // Ends a pending run of repeats.
    void flush();

private:
    void print(const char* text, std::size_t length);

    std::FILE* mOut;
    char mLast[kMaxLine] = {};
    std::size_t mLastLength = 0;
    unsigned long mRepeats = 0;
};
