/*
 * Collects a command's data words in call order, splitting 32-bit values low half first. A value
 * that does not fit clears mValid, and nothing here sets it again, so a chain of calls needs just
 * one validity check at its end.
 */
#include "axisbd/core/DspWords.h"

#include <cmath>
#include <cstring>
#include <limits>

bool DspWords::room(int32_t needed)
{
    // Room for the whole value is checked before its first word is written, so a 32-bit value is
    // never half stored.
    if (mCount + needed > kMax)
        mValid = false;
    return mValid;
}

DspWords& DspWords::word(int64_t value)
{
    // Signed and unsigned 16-bit values both pass: -1 and 65535 each become 0xFFFF.
    if (value < -32768 || value > 65535)
        mValid = false;
    if (room(1))
        mWords[mCount++] = uint16_t(value);
    return *this;
}

DspWords& DspWords::int32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        mValid = false;
    if (room(2)) {
        uint32_t v = uint32_t(value);
        mWords[mCount++] = uint16_t(v);
        mWords[mCount++] = uint16_t(v >> 16);
    }
    return *this;
}

DspWords& DspWords::real(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        mValid = false;
    if (room(2)) {
        float f = mValid ? float(value) : 0.0f;
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        mWords[mCount++] = uint16_t(v);
        mWords[mCount++] = uint16_t(v >> 16);
    }
    return *this;
}

DspWords& DspWords::rounded(double value)
{
    // The range is checked before llround, whose result is unspecified beyond its range. Halves
    // round away from zero, so -2.5 gives -3.
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0) {
        mValid = false;
        return int32(0);
    }
    return int32(std::llround(value));
}

int32_t dspInt32(const uint16_t* words) { return int32_t(uint32_t(words[0]) | uint32_t(words[1]) << 16); }

double dspFloat(const uint16_t* words)
{
    uint32_t v = uint32_t(words[0]) | uint32_t(words[1]) << 16;
    float f;
    std::memcpy(&f, &v, sizeof f);
    return double(f);
}
