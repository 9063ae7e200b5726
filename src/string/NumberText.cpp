/*
 * Converts between numbers and decimal texts, with 32-bit integer results whatever the width of
 * long. Both integer parsers take a sign and a capped magnitude from one scanner and differ only
 * in how they turn that pair into a value. The formatters wrap snprintf and report the length that
 * really went into the buffer. No state is kept between calls.
 */
#include "string/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads blanks, an optional sign and decimal digits. The magnitude saturates just above 2^32 so
// that no text, however long, can overflow it. Returns false when no digit follows.
bool scanDecimal(const char* text, bool& negative, uint64_t& magnitude)
{
    negative = false;
    magnitude = 0;
    if (text == nullptr)
        return false;
    const char* p = text;
    while (isSpace(*p))
        ++p;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9')
        return false;
    // The cap is 2^32, one above UINT32_MAX, so a capped number still counts as too large in both
    // parsers, and ten times the cap plus 9 stays far inside 64 bits.
    constexpr uint64_t kSaturated = 0x100000000ull;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
        if (magnitude > kSaturated)
            magnitude = kSaturated;
    }
    return true;
}

}  // namespace

int32_t NumberText::clampToInt32(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t NumberText::clampToUInt32(unsigned long long value)
{
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

std::size_t NumberText::formatInt(char* buffer, std::size_t size, int32_t value)
{
    int n = std::snprintf(buffer, size, "%d", static_cast<int>(value));
    // snprintf returns the length the whole text would have had, so a cut text is reported as size
    // - 1: 12345 into 4 bytes stores 123 and returns 3.
    return n < 0 ? 0 : (static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1);
}

std::size_t NumberText::formatUInt(char* buffer, std::size_t size, uint32_t value)
{
    int n = std::snprintf(buffer, size, "%u", static_cast<unsigned>(value));
    return n < 0 ? 0 : (static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1);
}

std::size_t NumberText::formatDouble(char* buffer, std::size_t size, const char* format, double value)
{
    int n = std::snprintf(buffer, size, format, value);
    return n < 0 ? 0 : (static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1);
}

int32_t NumberText::parseInt32(const char* text)
{
    bool negative;
    uint64_t magnitude;
    if (!scanDecimal(text, negative, magnitude))
        return 0;
    long long value = static_cast<long long>(magnitude);
    return clampToInt32(negative ? -value : value);
}

uint32_t NumberText::parseUInt32(const char* text)
{
    bool negative;
    uint64_t magnitude;
    if (!scanDecimal(text, negative, magnitude))
        return 0;
    // Tested before the sign is applied: -4294967296 gives 4294967295, while -1 passes and wraps
    // to the same value.
    if (magnitude > UINT32_MAX)
        return UINT32_MAX;
    uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? static_cast<uint32_t>(0u - value) : value;
}

double NumberText::parseDouble(const char* text)
{
    if (text == nullptr)
        return 0.0;
    // from_chars, not strtod: the decimal point must not follow a process locale.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    // from_chars takes a minus but no plus, so a plus is skipped here. Before a minus it stays,
    // which makes +-5 fail and give 0 instead of -5.
    if (*p == '+' && p[1] != '-')
        ++p;
    const char* end = p + std::strlen(p);
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(p, end, value, std::chars_format::general);
    // from_chars leaves value untouched for too large and too small alike; strtod tells them
    // apart, with infinity for 1e999 and 0 for 1e-999.
    if (result.ec == std::errc::result_out_of_range)
        return std::strtod(p, nullptr);
    if (result.ec != std::errc())
        return 0.0;
    return value;
}
