#include "module/OtLog.h"

#include "containers/FoundationLog.h"
#include "module/LogHistory.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

struct SinkSlot {
    OtLog::Sink sink;
    void* user;
};

// Constant-initialised so that lines logged during static initialisation are safe.
constinit SinkSlot gSink = {nullptr, nullptr};
constinit std::mutex gSinkLock;

// Set while this thread is inside Log. A text logged from within the history or the sink (the
// heap reporting a failed allocation, say) still reaches the viewer, but must not re-enter them:
// their locks are held.
constinit thread_local bool tInLog = false;

}  // namespace

constinit OtLog gOtLog;

void OtLog::setSink(Sink sink, void* user)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    gSink = {sink, user};
}

void OtLog::currentSink(Sink& sink, void*& user)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    sink = gSink.sink;
    user = gSink.user;
}

int OtLog::Log(const char* text)
{
    if (text == nullptr)
        return 0;
    if (tInLog)
        return mChannel.write(text);
    tInLog = true;
    logHistoryPutString(text);
    int rc = mChannel.write(text);
    std::size_t length = std::strlen(text);
    if (length < kMaxText)
        feedSink(text, length);
    tInLog = false;
    return rc;
}

void OtLog::feedSink(const char* text, std::size_t length)
{
    std::lock_guard<std::mutex> lineGuard(mLineGuard);
    std::lock_guard<std::mutex> sinkGuard(gSinkLock);
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            // CR LF ends one line, not two; empty lines carry nothing.
            if (mLength > 0 && gSink.sink != nullptr)
                gSink.sink(mLine, mLength, gSink.user);
            mLength = 0;
            mLine[0] = '\0';
            continue;
        }
        if (mLength + 1 >= kMaxText) {
            // An unfinished line this long is handed on as it is.
            if (gSink.sink != nullptr)
                gSink.sink(mLine, mLength, gSink.user);
            mLength = 0;
        }
        mLine[mLength++] = c;
        mLine[mLength] = '\0';
    }
}

OtLog& OtLog::operator<<(const char* text)
{
    Log(text);
    return *this;
}

OtLog& OtLog::operator<<(char c)
{
    char text[2] = {c, '\0'};
    Log(text);
    return *this;
}

#define OTLOG_NUMBER(type, format)                                                                                     \
    OtLog& OtLog::operator<<(type value)                                                                               \
    {                                                                                                                  \
        char text[40];                                                                                                 \
        std::snprintf(text, sizeof text, format, value);                                                               \
        Log(text);                                                                                                     \
        return *this;                                                                                                  \
    }

OTLOG_NUMBER(int, "%d")
OTLOG_NUMBER(unsigned, "%u")
OTLOG_NUMBER(long, "%ld")
OTLOG_NUMBER(unsigned long, "%lu")
OTLOG_NUMBER(unsigned short, "%hu")
OTLOG_NUMBER(double, "%.15g")

#undef OTLOG_NUMBER

void OtLog::printf(const char* format, ...)
{
    char text[kMaxText];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    std::size_t len = std::strlen(text);
    text[len] = '\n';
    text[len + 1] = '\0';
    Log(text);
}

void logLine(const char* text) { gOtLog << text << '\n'; }

// The foundation lies below this module and reports through its own hook; installed before
// every other static initialiser, so that the heap's reports during start-up reach the log too.
namespace {

void logFoundationText(const char* text) { gOtLog.Log(text); }

struct FoundationHookInstaller {
    FoundationHookInstaller() { FoundationLog::install(logFoundationText); }
};

__attribute__((init_priority(101))) FoundationHookInstaller gFoundationHookInstaller;

}  // namespace
