/*
 * Sends board messages to the log channel and to an optional sink. printf formats a line and
 * passes it to Log, which writes the channel first and then feeds the sink line by line.
 */
#include "axisbd/core/AxBdLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

struct SinkSlot {
    AxBdLog::Sink sink;
    void* user;
};

constinit SinkSlot gSink = {nullptr, nullptr};
constinit std::mutex gSinkLock;

void feedSink(const char* text)
{
    // The lock stays held while the sink runs, so a sink must not log through AxBdLog or call
    // setSink.
    std::lock_guard<std::mutex> guard(gSinkLock);
    if (gSink.sink == nullptr)
        return;
    while (*text != '\0') {
        std::size_t length = std::strcspn(text, "\n");
        if (length > 0)
            gSink.sink(text, length, gSink.user);
        text += length;
        if (*text == '\n')
            ++text;
    }
}

}  // namespace

void AxBdLog::setSink(Sink sink, void* user)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    gSink = {sink, user};
}

int AxBdLog::Log(const char* text)
{
    int rc = mChannel.write(text);
    if (text == nullptr)
        return rc;
    feedSink(text);
    return rc;
}

int AxBdLog::printf(const char* format, ...)
{
    // Cut so that the message with its line feed still fits the block; a longer one would be
    // refused whole.
    char text[kMaxMessage];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, kMaxMessage - 1, format, args);
    va_end(args);
    if (n < 0)
        return 0;
    // Measured from the buffer, since n is the uncut length and may exceed it.
    std::size_t length = std::strlen(text);
    text[length] = '\n';
    text[length + 1] = '\0';
    return Log(text);
}
