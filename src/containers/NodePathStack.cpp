/*
 * Starts on the inline slots and moves to a heap array of twice the size whenever push finds it
 * full.
 */
#include "containers/NodePathStack.h"

#include <cstring>

NodePathStack::~NodePathStack()
{
    if (mEntries != mInline) {
        delete[] mEntries;
    }
}

bool NodePathStack::push(void* entry)
{
    if (mCount == mCapacity) {
        // Capping the capacity at 0x40000000 entries keeps repeated doubling from wrapping the
        // 32-bit value.
        if (mCapacity >= 0x40000000u) {
            return false;
        }
        void** grown = new void*[2 * mCapacity];
        if (grown == nullptr) {
            return false;
        }
        std::memcpy(grown, mEntries, mCount * sizeof(void*));
        if (mEntries != mInline) {
            delete[] mEntries;
        }
        mEntries = grown;
        mCapacity *= 2;
    }
    mEntries[mCount++] = entry;
    return true;
}
