#include "module/OtLog.h"
#include "string/String.h"

#include <new>

namespace {

// A String's characters as UTF-8 up to a NUL: a pair of surrogates is one character, a lone one
// U+FFFD.
uint32_t utf8Of(const String& text, char* out)
{
    uint32_t n = 0;
    const uint32_t length = text.length();
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c == 0)
            break;  // the log line ends there, as a C string would
        if (c < 0x80) {
            if (out != nullptr)
                out[n] = static_cast<char>(c);
            ++n;
        } else {
            const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
            if (out != nullptr) {
                static constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
                out[n] = static_cast<char>(kLead[extra] | (c >> (6 * extra)));
                for (int k = 1; k <= extra; ++k)
                    out[n + static_cast<uint32_t>(k)] = static_cast<char>(0x80 | ((c >> (6 * (extra - k))) & 0x3F));
            }
            n += static_cast<uint32_t>(extra) + 1;
        }
    }
    return n;
}

}  // namespace

// The log is read as UTF-8, so a text in any language reads as it is shown.
OtLog& operator<<(OtLog& log, const String& text)
{
    if (text.isEmpty())
        return log;
    const uint32_t n = utf8Of(text, nullptr);
    char* buffer = static_cast<char*>(::operator new(static_cast<std::size_t>(n) + 1, std::nothrow));
    if (buffer == nullptr)
        return log;
    utf8Of(text, buffer);
    buffer[n] = '\0';
    log << buffer;
    ::operator delete(buffer);
    return log;
}
