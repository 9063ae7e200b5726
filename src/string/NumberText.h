#pragma once
// Number texts as the unit's formats and conversions had them. The formats came from a platform
// whose `long` was 32 bits wide, so every "%ld" value and every atol or strtoul result here is a
// 32-bit value. Values that do not fit are clamped rather than wrapped. Formatting and parsing
// follow the "C" locale, which the program never leaves.

#include <cstddef>
#include <cstdint>

class NumberText {
public:
    // The widest "%.15f" text of any finite double, with its terminator, fits this buffer.
    static constexpr std::size_t kDoubleBuffer = 400;
    static constexpr std::size_t kIntegerBuffer = 64;

    static int32_t clampToInt32(long long value);
    static uint32_t clampToUInt32(unsigned long long value);

    // Each writes a zero-terminated text into buffer (size bytes, at least 1) and returns its length.
    static std::size_t formatInt(char* buffer, std::size_t size, int32_t value);    // "%d"
    static std::size_t formatUInt(char* buffer, std::size_t size, uint32_t value);  // "%u"
    static std::size_t formatDouble(char* buffer, std::size_t size, const char* format, double value);

    // atol and sscanf("%ld"): blanks, a sign, decimal digits; 0 without digits; clamped to 32 bits.
    static int32_t parseInt32(const char* text);
    // strtoul(text, 0, 10) and sscanf("%lu"): as above, a minus sign negates modulo 2^32;
    // a magnitude above 32 bits gives the largest value.
    static uint32_t parseUInt32(const char* text);
    // strtod; 0 when the text does not begin with a number.
    static double parseDouble(const char* text);
};
