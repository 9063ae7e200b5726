#pragma once
// The words of the board's touch event (event 0, 17 words): the counts of three axes as longs from
// word 0, then the float direction of the last move from word 8, each long low word first.

#include "module/ParamList.h"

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

// The arguments of "Cnc Event Callback" as the board's dispatch raises them for the touch: index
// 0, the words (which must live until the event is handled) and their count.
inline ParamList probeTouchEvent(uint16_t (&words)[17])
{
    ParamList event;
    event.setInt(0, 0);
    event.setLong(1, 0);
    event.setPointer(2, words);
    event.setInt(3, 17);
    return event;
}
