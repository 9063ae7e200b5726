#pragma once
// The correction tables are kept in the settings image as raw blocks at fixed offsets,
// little-endian, whatever the host: these put and take each field by its bytes.

#include "storage/SettingKey.h"

#include <cstdint>
#include <cstring>

namespace storedBlock {

// The block stored under the key when it has exactly length bytes; false (buffer unchanged)
// when it is missing or of another size.
bool read(uint16_t section, const char* name, uint8_t* buffer, uint32_t length);
inline bool read(const BlockKey& key, uint8_t* buffer, uint32_t length)
{
    return read(key.section, key.key, buffer, length);
}

inline void putU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(v >> (8 * i));
}

inline uint32_t getU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline void putI32(uint8_t* at, int32_t v) { putU32(at, uint32_t(v)); }
inline int32_t getI32(const uint8_t* at) { return int32_t(getU32(at)); }

inline void putDouble(uint8_t* at, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        at[i] = uint8_t(bits >> (8 * i));
}

inline double getDouble(const uint8_t* at)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(at[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

inline void putFloat(uint8_t* at, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putU32(at, bits);
}

inline float getFloat(const uint8_t* at)
{
    uint32_t bits = getU32(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace storedBlock
