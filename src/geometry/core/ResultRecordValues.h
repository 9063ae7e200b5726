#pragma once
// Strict reads of single values inside a result record: a missing or mis-sized value fails the
// read (the token stream logs it), unlike TokenFile::readInt, which falls back on a default.
// Values are little-endian on disk whatever the host. Records come from outside: a double that is
// not finite, or too large for any length or angle a unit measures, is refused, since squaring it
// would overflow in the fits and the display.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "module/OtLog.h"
#include "storage/TokenFile.h"

namespace records {

constexpr double kMaxMagnitude = 1e9;

inline bool readDouble(TokenFile& file, const char* name, double& out)
{
    uint8_t b[8];
    if (!file.read(name, b, 8))
        return false;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | b[i];
    double value;
    std::memcpy(&value, &bits, 8);
    if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
        gOtLog << "**** ERROR **** value out of range in record: " << name << '\n';
        return false;
    }
    out = value;
    return true;
}

inline bool readInt32(TokenFile& file, const char* name, int32_t& out)
{
    uint8_t b[4];
    if (!file.read(name, b, 4))
        return false;
    out = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

inline bool readFlag(TokenFile& file, const char* name, bool& out)
{
    uint8_t b;
    if (!file.read(name, &b, 1))
        return false;
    out = b != 0;
    return true;
}

}  // namespace records
