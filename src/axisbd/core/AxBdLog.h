#pragma once
// The log client every axis board carries. It writes to the same log viewer as the application's
// log stream, with printf-style messages, from the user-interface thread and from the board's
// driver threads alike. Its texts do not enter the line history, and a carriage return alone does
// not wake the viewer.

#include "module/LogChannel.h"

class AxBdLog {
public:
    // Receives every non-empty line of every board client, without its line end; tests and the
    // program's console capture the board lines with it.
    using Sink = void (*)(const char* line, std::size_t length, void* user);
    static void setSink(Sink sink, void* user);

    // printf cuts longer output to fit the block with its line feed and terminator.
    static constexpr std::size_t kMaxMessage = shmlog::kBlockSize;

    constexpr AxBdLog() : mChannel("axisbd/axbdlog", LogChannel::Wake::LineFeedOnly) {}
    AxBdLog(const AxBdLog&) = delete;
    AxBdLog& operator=(const AxBdLog&) = delete;

    // Appends a text; 0, the error code of a failed opening of the shared block, or -1 for a
    // text too long for the block.
    int Log(const char* text);

    // Formats the message, appends a line feed and logs it.
    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    LogChannel mChannel;
};
