#pragma once
// The foundation (containers, strings, vectors, the heap) lies below the log module, so it writes
// its reports to `gFoundationLog`, which hands each text to a hook. The log module installs the
// hook before any other static initialiser runs; a text written before that waits in a small
// buffer and is handed on with the hook. Texts are pieces, as the diagnostic log takes them: a
// line ends with an end-of-line character. Nothing here allocates or throws.

#include <cstddef>

class FoundationLog {
public:
    using Hook = void (*)(const char* text);

    // Texts held until the hook arrives; a longer backlog loses its newest texts.
    static constexpr std::size_t kPendingSize = 2048;

    constexpr FoundationLog() = default;
    FoundationLog(const FoundationLog&) = delete;
    FoundationLog& operator=(const FoundationLog&) = delete;

    // Returns the hook it replaces. Null takes the hook away again; texts then wait in the buffer.
    static Hook install(Hook hook);

    void write(const char* text);
    FoundationLog& operator<<(const char* text);
    FoundationLog& operator<<(char c);
    FoundationLog& operator<<(int value);
    FoundationLog& operator<<(unsigned value);
    FoundationLog& operator<<(long value);
    FoundationLog& operator<<(unsigned long value);
    FoundationLog& operator<<(double value);

    // Formats like printf into a bounded buffer and writes the text with an end-of-line.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

extern FoundationLog gFoundationLog;
