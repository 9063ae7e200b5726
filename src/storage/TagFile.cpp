#include "storage/TagFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kMaxName = 256;
constexpr uint32_t kNumberBytes = 64;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// "%d": leading blanks, a sign, decimal digits, within 32 bits.
bool parseInt(const char* text, int32_t& out)
{
    while (isBlank(*text))
        ++text;
    if (*text == '+')
        ++text;
    int32_t value = 0;
    auto result = std::from_chars(text, text + std::strlen(text), value, 10);
    if (result.ec != std::errc())
        return false;
    out = value;
    return true;
}

// "%lf" without the locale: leading blanks, a sign, then the C forms of a double.
bool parseDouble(const char* text, double& out)
{
    while (isBlank(*text))
        ++text;
    const char* start = text;
    if (*text == '+')
        ++text;
    if (*text == '+' || (*start == '+' && *text == '-'))
        return false;
    double value = 0.0;
    auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    if (result.ec != std::errc())
        return false;
    out = value;
    return true;
}

}  // namespace

TagFile::TagFile(FileIoBase* backEnd, bool writing, bool newline)
    : mBackEnd(backEnd), mWriting(writing), mError(backEnd == nullptr), mNewline(newline)
{}

bool TagFile::writeText(const char* text)
{
    uint32_t n = uint32_t(std::strlen(text));
    if (mBackEnd->write(text, 1, n) != n) {
        mError = true;
        return false;
    }
    mPosition += n;
    return true;
}

bool TagFile::readByte(char& c)
{
    if (mBackEnd->read(&c, 1, 1) != 1)
        return false;
    ++mPosition;
    return true;
}

bool TagFile::readBytes(char* buffer, uint32_t n, uint32_t& got)
{
    got = 0;
    while (got < n && readByte(buffer[got]))
        ++got;
    return got > 0;
}

void TagFile::seekTo(uint32_t position)
{
    if (!mBackEnd->seek(int32_t(position), 0))
        mError = true;
    mPosition = position;
}

void TagFile::skipOptional(char expected)
{
    char c;
    if (!readByte(c))
        return;
    if (c != expected)
        seekTo(mPosition - 1);
}

void TagFile::openTag(const char* name)
{
    if (mError)
        return;
    uint32_t n = name != nullptr ? uint32_t(std::strlen(name)) : kMaxName;
    if (n + 1 >= kMaxName) {
        mError = true;
        return;
    }
    char tag[kMaxName + 4];
    std::snprintf(tag, sizeof tag, "<%s>", name);
    if (mWriting) {
        if (writeText(tag) && mNewline)
            writeText("\n");
        return;
    }
    uint32_t start = mPosition;
    char got[kMaxName + 4];
    uint32_t count = 0;
    if (!readBytes(got, n + 1, count)) {
        seekTo(start);
        mError = true;
        return;
    }
    if (count != n + 1 || std::memcmp(got, tag, n + 1) != 0) {
        mError = true;
        return;
    }
    // Attributes may follow the name; a '>' inside the first pair of single quotes is text.
    uint32_t quotes = 0;
    for (;;) {
        char c;
        if (!readByte(c)) {
            mError = true;
            return;
        }
        if (c == '\'')
            ++quotes;
        else if (c == '>' && quotes != 1)
            break;
    }
    skipOptional('\r');
    skipOptional('\n');
}

void TagFile::closeTag(const char* name)
{
    if (mError)
        return;
    uint32_t n = name != nullptr ? uint32_t(std::strlen(name)) : kMaxName;
    if (n + 3 >= kMaxName) {
        mError = true;
        return;
    }
    char tag[kMaxName + 4];
    std::snprintf(tag, sizeof tag, "</%s>", name);
    if (mWriting) {
        if (writeText(tag))
            writeText("\n");
        return;
    }
    uint32_t start = mPosition;
    char got[kMaxName + 4];
    uint32_t count = 0;
    readBytes(got, n + 3, count);
    if (count < n + 3) {
        seekTo(start);
        mError = true;
        return;
    }
    if (std::memcmp(got, tag, n + 3) != 0) {
        mError = true;
        return;
    }
    skipOptional('\n');
    skipOptional('\r');
    skipOptional('\n');
}

void TagFile::readNumberText(char* text, uint32_t size, uint32_t& start)
{
    start = mPosition;
    uint32_t count = 0;
    readBytes(text, size - 1, count);
    text[count] = '\0';
    if (char* end = std::strchr(text, '<'))
        *end = '\0';
}

void TagFile::value(const char* name, int32_t& value)
{
    openTag(name);
    if (mError)
        return;
    if (mWriting) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(value));
        writeText(text);
    } else {
        char text[kNumberBytes + 1];
        uint32_t start = 0;
        readNumberText(text, sizeof text, start);
        int32_t parsed = 0;
        if (!parseInt(text, parsed)) {
            mError = true;
            return;
        }
        value = parsed;
        seekTo(start + uint32_t(std::strlen(text)));
    }
    closeTag(name);
}

void TagFile::value(const char* name, long& value)
{
    int32_t v = int32_t(value);
    this->value(name, v);
    value = v;
}

void TagFile::value(const char* name, double& value)
{
    openTag(name);
    if (mError)
        return;
    if (mWriting) {
        // "%18.16lf" where that reads back as the same value and fits the reader's 64
        // characters, else the shortest text that does; independent of the locale.
        if (!std::isfinite(value)) {
            mError = true;
            return;
        }
        char digits[kNumberBytes + 1];
        auto result = std::to_chars(digits, digits + kNumberBytes, value, std::chars_format::fixed, 16);
        double back = 0.0;
        if (result.ec == std::errc()) {
            *result.ptr = '\0';
            if (!parseDouble(digits, back) || back != value)
                result.ec = std::errc::value_too_large;
        }
        if (result.ec != std::errc()) {
            result = std::to_chars(digits, digits + kNumberBytes, value);
            if (result.ec != std::errc()) {
                mError = true;
                return;
            }
            *result.ptr = '\0';
        }
        char text[kNumberBytes + 1];
        std::snprintf(text, sizeof text, "%18s", digits);
        writeText(text);
    } else {
        char text[kNumberBytes + 1];
        uint32_t start = 0;
        readNumberText(text, sizeof text, start);
        double parsed = 0.0;
        bool ok = parseDouble(text, parsed) && !std::isinf(parsed);
        if (!ok || std::isnan(parsed)) {
            if (std::strstr(text, "nan") == nullptr && std::strstr(text, "NAN") == nullptr) {
                value = 0.0;
                mError = true;
                return;
            }
            parsed = 0.0;
        }
        value = parsed;
        seekTo(start + uint32_t(std::strlen(text)));
    }
    closeTag(name);
}
