/*
 * Keeps function and user-data pairs in a fixed array behind one mutex. Changes are made under the
 * lock, while delivery copies the entry under it and calls the copy after release.
 */
#include "axisbd/core/ReturnFunctionTable.h"

namespace {

bool validIndex(int32_t index) { return index >= 0 && index < kEventIndexCount; }

}  // namespace

bool ReturnFunctionTable::set(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    if (!validIndex(index) || function == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(mGuard);
    mEntries[index].function = function;
    mEntries[index].userData = userData;
    return true;
}

void ReturnFunctionTable::clear(int32_t index)
{
    if (!validIndex(index))
        return;
    std::lock_guard<std::mutex> lock(mGuard);
    mEntries[index] = Entry();
}

void ReturnFunctionTable::clearAll()
{
    std::lock_guard<std::mutex> lock(mGuard);
    for (Entry& e : mEntries)
        e = Entry();
}

bool ReturnFunctionTable::has(int32_t index) const
{
    if (!validIndex(index))
        return false;
    std::lock_guard<std::mutex> lock(mGuard);
    return mEntries[index].function != nullptr;
}

bool ReturnFunctionTable::deliver(int32_t index, const uint16_t* words, int32_t count) const
{
    if (!validIndex(index))
        return false;
    // std::mutex is not recursive, so a call made under the lock would deadlock if the function
    // used the table. A clear cannot recall a copy already taken: the function may still run just
    // after it.
    Entry entry;
    {
        std::lock_guard<std::mutex> lock(mGuard);
        entry = mEntries[index];
    }
    if (entry.function == nullptr)
        return false;
    entry.function(index, entry.userData, words, count);
    return true;
}
