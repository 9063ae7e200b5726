#pragma once
// A doubly linked queue of entries that the DSP link's threads pass between them, every
// operation atomic under the queue's own lock. The queue owns no memory until clear, which frees
// the entries it still holds. An entry carries its two links (older: the one that came before
// it, newer: the one after it) and answers its datagram id; it is in at most one queue at a time.
//
// Two operations each do in one step what would otherwise be a search and an unlink, so that
// two threads racing for one entry cannot both get it: takeById and remove.

#include <cstdint>
#include <mutex>

template <class Entry>
class LockedQueue {
public:
    constexpr LockedQueue() = default;
    ~LockedQueue() { clear(); }
    LockedQueue(const LockedQueue&) = delete;
    LockedQueue& operator=(const LockedQueue&) = delete;

    // A null entry is ignored.
    void pushNewest(Entry* entry)
    {
        if (entry == nullptr)
            return;
        std::lock_guard<std::mutex> lock(mLock);
        entry->older = mNewest;
        entry->newer = nullptr;
        if (mNewest != nullptr)
            mNewest->newer = entry;
        mNewest = entry;
        if (mOldest == nullptr)
            mOldest = entry;
        ++mCount;
    }

    Entry* takeOldest()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return takeOldestLocked();
    }

    Entry* takeNewest()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return takeNewestLocked();
    }

    // Unlinks the entry when it is in this queue; false (nothing changed) otherwise.
    bool remove(Entry* entry)
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (Entry* e = mOldest; e != nullptr; e = e->newer) {
            if (e == entry) {
                unlinkLocked(e);
                return true;
            }
        }
        return false;
    }

    // The oldest entry of the id, left linked.
    Entry* findById(uint32_t id)
    {
        std::lock_guard<std::mutex> lock(mLock);
        return findLocked(id);
    }

    // The oldest entry of the id, unlinked; null when there is none.
    Entry* takeById(uint32_t id)
    {
        std::lock_guard<std::mutex> lock(mLock);
        Entry* e = findLocked(id);
        if (e != nullptr)
            unlinkLocked(e);
        return e;
    }

    int32_t count() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mCount;
    }

    // Frees every entry still held, oldest first.
    void clear()
    {
        for (Entry* e = takeOldest(); e != nullptr; e = takeOldest())
            delete e;
    }

private:
    Entry* takeOldestLocked()
    {
        Entry* r = mOldest;
        if (r == nullptr)
            return nullptr;
        mOldest = r->newer;
        if (mOldest != nullptr)
            mOldest->older = nullptr;
        else
            mNewest = nullptr;
        --mCount;
        return r;
    }

    Entry* takeNewestLocked()
    {
        Entry* r = mNewest;
        if (r == nullptr)
            return nullptr;
        mNewest = r->older;
        if (mNewest != nullptr)
            mNewest->newer = nullptr;
        else
            mOldest = nullptr;
        --mCount;
        return r;
    }

    // The entry must be linked here.
    void unlinkLocked(Entry* e)
    {
        if (e->newer == nullptr) {
            takeNewestLocked();
        } else if (e->older == nullptr) {
            takeOldestLocked();
        } else {
            e->older->newer = e->newer;
            e->newer->older = e->older;
            --mCount;
        }
    }

    Entry* findLocked(uint32_t id) const
    {
        for (Entry* e = mOldest; e != nullptr; e = e->newer)
            if (e->queueId() == id)
                return e;
        return nullptr;
    }

    Entry* mNewest = nullptr;
    Entry* mOldest = nullptr;
    int32_t mCount = 0;
    mutable std::mutex mLock;
};
