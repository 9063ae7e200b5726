/*
 * Turns text, characters and numbers into C strings and passes them through write(), which calls
 * the installed hook directly or, without one, appends to a fixed buffer. Installing a hook hands
 * it that backlog as a single string. The hook pointer is atomic, so write() reads it without the
 * mutex, which guards the buffer and its length.
 */
#include "containers/FoundationLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Constant-initialised: the heap reports before any dynamic initialiser has run.
constinit std::atomic<FoundationLog::Hook> gHook{nullptr};
constinit std::mutex gPendingLock;
constinit char gPending[FoundationLog::kPendingSize] = {};
constinit std::size_t gPendingLength = 0;

void keep(const char* text)
{
    std::lock_guard<std::mutex> guard(gPendingLock);
    const std::size_t length = std::strlen(text);
    // One byte stays free for the terminator: with 2040 characters held, 7 more fit, while 8 are
    // dropped whole.
    if (gPendingLength + length >= FoundationLog::kPendingSize)
        return;
    // Copies the terminator too, so the buffer stays one string; the next text overwrites it.
    std::memcpy(gPending + gPendingLength, text, length + 1);
    gPendingLength += length;
}

}  // namespace

constinit FoundationLog gFoundationLog;

FoundationLog::Hook FoundationLog::install(Hook hook)
{
    std::lock_guard<std::mutex> guard(gPendingLock);
    // Swapped before the backlog goes out, so a hook that logs reaches itself, not keep(), which
    // would lock the mutex held here.
    Hook previous = gHook.exchange(hook, std::memory_order_acq_rel);
    if (hook != nullptr && gPendingLength > 0) {
        hook(gPending);
        gPendingLength = 0;
        gPending[0] = '\0';
    }
    return previous;
}

void FoundationLog::write(const char* text)
{
    if (text == nullptr)
        return;
    Hook hook = gHook.load(std::memory_order_acquire);
    if (hook != nullptr)
        hook(text);
    else
        keep(text);
}

FoundationLog& FoundationLog::operator<<(const char* text)
{
    write(text);
    return *this;
}

FoundationLog& FoundationLog::operator<<(char c)
{
    char text[2] = {c, '\0'};
    write(text);
    return *this;
}

// The same formats as the diagnostic log's own operators.
#define FOUNDATION_LOG_NUMBER(type, format)                                                                            \
    FoundationLog& FoundationLog::operator<<(type value)                                                               \
    {                                                                                                                  \
        char text[40];                                                                                                 \
        std::snprintf(text, sizeof text, format, value);                                                               \
        write(text);                                                                                                   \
        return *this;                                                                                                  \
    }

FOUNDATION_LOG_NUMBER(int, "%d")
FOUNDATION_LOG_NUMBER(unsigned, "%u")
FOUNDATION_LOG_NUMBER(long, "%ld")
FOUNDATION_LOG_NUMBER(unsigned long, "%lu")
FOUNDATION_LOG_NUMBER(double, "%.15g")

#undef FOUNDATION_LOG_NUMBER

void FoundationLog::printf(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // The reduced size caps the text at 1022 characters, leaving room for the newline and
    // terminator.
    int n = std::vsnprintf(text, sizeof text - 1, format, args);
    va_end(args);
    if (n < 0)
        return;
    // Measured afresh, since on truncation n is the untruncated length and would index past the
    // buffer.
    std::size_t length = std::strlen(text);
    text[length] = '\n';
    text[length + 1] = '\0';
    write(text);
}
