#pragma once
// The table of board-event return functions, one entry per event index. The main thread
// registers while a board thread delivers, so an entry's function and user data change together
// under the table's lock: a delivery never pairs one registration's function with another's data.

#include "axisbd/core/AxisBd.h"

#include <mutex>

class ReturnFunctionTable {
public:
    // False for an index outside 0-13 or a null function; the entry is then left as it was.
    bool set(int32_t index, BoardUserData userData, BoardReturnFunction function);
    // Indexes outside 0-13 are ignored.
    void clear(int32_t index);
    void clearAll();
    bool has(int32_t index) const;
    // Calls the entry's function with the words; false when it has none. The function runs
    // outside the lock, so it may register or clear.
    bool deliver(int32_t index, const uint16_t* words, int32_t count) const;

private:
    struct Entry {
        BoardReturnFunction function = nullptr;
        BoardUserData userData = 0;
    };

    mutable std::mutex mGuard;
    Entry mEntries[kEventIndexCount];
};
