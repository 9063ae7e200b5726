#include "module/OtLog.h"
#include "string/String.h"

#include <new>

OtLog& operator<<(OtLog& log, const String& text)
{
    if (text.isEmpty())
        return log;
    uint32_t n = text.length();
    char* buffer = static_cast<char*>(::operator new(static_cast<std::size_t>(n) + 1, std::nothrow));
    if (buffer == nullptr)
        return log;
    text.getChars(buffer, n + 1);
    log << buffer;
    ::operator delete(buffer);
    return log;
}
