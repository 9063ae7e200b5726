#pragma once
// For tests that change one field of a record as the program wrote it: where the data of the
// 4-byte value tokens of a name lie in a token stream, at any depth, and a changed copy.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::size_t> int32FieldOffsets(const std::vector<uint8_t>& bytes, const std::string& wanted)
{
    constexpr uint16_t kBeginMarker = 0xFFF1;
    auto u16 = [&](std::size_t p) { return uint16_t(bytes[p] | bytes[p + 1] << 8); };
    auto u32 = [&](std::size_t p) {
        return uint32_t(bytes[p]) | uint32_t(bytes[p + 1]) << 8 | uint32_t(bytes[p + 2]) << 16 |
               uint32_t(bytes[p + 3]) << 24;
    };
    std::vector<std::size_t> found;
    std::size_t at = 0;
    // Tokens follow one another, children right after their parent's data, each list closed by an
    // end marker: a flat walk meets every token.
    while (at + 2 <= bytes.size()) {
        const uint16_t marker = u16(at);
        at += 2;
        if (marker != kBeginMarker)
            continue;
        if (at + 5 > bytes.size())
            break;
        const uint32_t count = u32(at + 1);
        at += 5;
        if (at + 2 * std::size_t(count) + 4 > bytes.size())
            break;
        std::string name;
        for (uint32_t i = 0; i < count; ++i)
            if (const uint16_t c = u16(at + 2 * i); c != 0 && name.size() == i)
                name += char(c);
        at += 2 * std::size_t(count);
        const uint32_t size = u32(at);
        at += 4;
        if (name == wanted && size == 4)
            found.push_back(at);
        at += size;
    }
    return found;
}

inline std::vector<uint8_t> withInt32(std::vector<uint8_t> bytes, std::size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
    return bytes;
}

// The values a changed type field takes: every code, the neighbours of the range, and the far ends.
inline std::vector<int32_t> typeFieldValues()
{
    std::vector<int32_t> values = {-1, 84, INT32_MAX, INT32_MIN};
    for (int32_t v = 0; v <= 16; ++v)
        values.push_back(v);
    return values;
}
