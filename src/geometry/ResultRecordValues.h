#pragma once
// Strict reads of single values inside a result record: a missing or mis-sized value fails the
// read (the token stream logs it), unlike TokenFile::readInt, which falls back on a default.
// Values are little-endian on disk whatever the host.

#include <cstdint>
#include <cstring>

#include "storage/TokenFile.h"

namespace records {

inline bool readDouble(TokenFile& file, const char* name, double& out)
{
    uint8_t b[8];
    if (!file.read(name, b, 8))
        return false;
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | b[i];
    std::memcpy(&out, &bits, 8);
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

} // namespace records
