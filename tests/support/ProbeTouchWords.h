#pragma once
// The words of the board's touch event (event 0, 17 words): the counts of three axes as longs from
// word 0, then the float direction of the last move from word 8, each long low word first.

#include <cstdint>
#include <cstring>

inline void putProbeTouchLong(uint16_t* words, int at, uint32_t value)
{
    words[at] = static_cast<uint16_t>(value & 0xFFFF);
    words[at + 1] = static_cast<uint16_t>(value >> 16);
}

inline void probeTouchWords(uint16_t (&words)[17], const int32_t (&counts)[3], const float (&direction)[3])
{
    std::memset(words, 0, sizeof(words));
    for (int axis = 0; axis < 3; ++axis) {
        putProbeTouchLong(words, axis * 2, static_cast<uint32_t>(counts[axis]));
        uint32_t bits = 0;
        std::memcpy(&bits, &direction[axis], sizeof(bits));
        putProbeTouchLong(words, 8 + axis * 2, bits);
    }
}
