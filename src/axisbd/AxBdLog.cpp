#include "axisbd/AxBdLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int AxBdLog::Log(const char* text)
{
    return mChannel.write(text);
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
    std::size_t length = std::strlen(text);
    text[length] = '\n';
    text[length + 1] = '\0';
    return Log(text);
}
