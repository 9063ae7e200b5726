/*
 * Hands a board report to the command bus as one entry whose words live in a heap copy. The copy
 * is made and counted first, then either the accepted entry owns it or it is released here.
 */
#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/core/BusNames.h"

#include "module/CommandBus.h"
#include "module/ParamList.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {

std::atomic<int32_t> gCopiesHeld{0};

}  // namespace

bool queueBoardEvent(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count)
{
    if (words == nullptr || count < 0)
        count = 0;
    if (count > kMaxBoardEventWords)
        count = kMaxBoardEventWords;
    uint16_t* copy = nullptr;
    // Without words the pointer stays null and nothing is counted; a report of 40 words arrives
    // here as 31.
    if (count > 0) {
        copy = new (std::nothrow) uint16_t[static_cast<size_t>(count)];
        if (copy == nullptr)
            return false;
        std::memcpy(copy, words, sizeof(uint16_t) * static_cast<size_t>(count));
        ++gCopiesHeld;
    }
    ParamList arguments;
    const bool built = arguments.setInt(0, index) && arguments.setLong(1, static_cast<int32_t>(userData)) &&
                       arguments.setPointer(2, copy) && arguments.setInt(3, count);
    // Once accepted, the copy belongs to the subscriber and must not be touched here.
    if (built && EVT_SetEventName(evt::kCncEventCallback, arguments))
        return true;
    releaseBoardEventWords(copy);
    return false;
}

void releaseBoardEventWords(void* words)
{
    if (words == nullptr)
        return;
    --gCopiesHeld;
    delete[] static_cast<uint16_t*>(words);
}

int32_t boardEventCopiesHeld() { return gCopiesHeld.load(); }
