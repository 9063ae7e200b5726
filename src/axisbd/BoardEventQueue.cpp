/*
 * Packs a board event with its own copy of the words into a parameter list and sends it under the
 * callback's event name.
 */
#include "axisbd/BoardEventQueue.h"

#include "module/CommandBus.h"
#include "module/ParamList.h"

#include <cstring>
#include <new>

bool queueBoardEvent(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count)
{
    if (words == nullptr || count < 0)
        count = 0;
    if (count > kMaxBoardEventWords)
        count = kMaxBoardEventWords;
    uint16_t* copy = nullptr;
    if (count > 0) {
        // The caller's buffer may be reused as soon as this returns, so the event carries a copy.
        copy = new (std::nothrow) uint16_t[static_cast<size_t>(count)];
        if (copy == nullptr)
            return false;
        std::memcpy(copy, words, sizeof(uint16_t) * static_cast<size_t>(count));
    }
    ParamList arguments;
    const bool built = arguments.setInt(0, index) && arguments.setLong(1, static_cast<int32_t>(userData)) &&
                       arguments.setPointer(2, copy) && arguments.setInt(3, count);
    if (built && EVT_SetEventName(kCncEventCallback, arguments))
        return true;
    // The event did not go out, so the copy is freed here.
    releaseBoardEventWords(copy);
    return false;
}

void releaseBoardEventWords(void* words) { delete[] static_cast<uint16_t*>(words); }
