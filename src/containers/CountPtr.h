#pragma once
// The one smart pointer of the program. A handle is one word; every copy of it refers to the
// same separately allocated count block, and the last handle to let go deletes the object, then
// the block. No weak references, no deleters, no arrays and no thread safety: the handles of one
// object are used by one thread at a time, under whatever lock guards their owner.
//
// Comparisons compare the objects with T's own operators, never the handles. Dereferencing or
// comparing an empty handle throws the text "SmartPtr=0"; callers test isValid where a handle may
// be empty.

#include <cstdint>
#include <new>

template <class T>
struct CountBlock {
    T* mObject;           // Never null.
    std::int32_t mCount;  // Handles that refer to this block.
};

// Thrown as a plain char pointer, so that it is caught as char*, const char* or void*.
[[noreturn]] inline void throwEmptyCountPtr()
{
    static char text[] = "SmartPtr=0";
    throw static_cast<char*>(text);
}

// GCC cannot see that a block whose count reached 0 is never reached again through another
// handle, and warns of a use after free wherever two handles of one block meet in one function.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
template <class T>
class CountPtr {
public:
    // Takes ownership of the object. When no count block can be had the handle stays empty and
    // the object is left to the caller.
    CountPtr(T* object = nullptr) : mBlock(nullptr) { adopt(object); }
    CountPtr(const CountPtr& other) : mBlock(nullptr) { acquire(other.mBlock); }
    ~CountPtr() { release(); }

    CountPtr& operator=(T* object)
    {
        release();
        adopt(object);
        return *this;
    }

    CountPtr& operator=(const CountPtr& other)
    {
        if (this == &other || mBlock == other.mBlock)
            return *this;
        // Pinned before the release, in case the other handle lives inside the object released.
        CountBlock<T>* block = other.mBlock;
        if (block != nullptr)
            ++block->mCount;
        release();
        mBlock = block;
        return *this;
    }

    T* operator->() const
    {
        if (mBlock == nullptr)
            throwEmptyCountPtr();
        return mBlock->mObject;
    }

    T& operator*() const
    {
        if (mBlock == nullptr)
            throwEmptyCountPtr();
        return *mBlock->mObject;
    }

    bool isValid() const { return mBlock != nullptr; }
    std::int32_t refCount() const { return mBlock != nullptr ? mBlock->mCount : -1; }

    bool operator==(const CountPtr& other) const
    {
        if (mBlock == nullptr || other.mBlock == nullptr)
            throwEmptyCountPtr();
        return *mBlock->mObject == *other.mBlock->mObject;
    }

    bool operator!=(const CountPtr& other) const
    {
        if (mBlock == nullptr || other.mBlock == nullptr)
            throwEmptyCountPtr();
        return *mBlock->mObject != *other.mBlock->mObject;
    }

    // Drops this handle's reference. While the object's destructor runs, the handle still refers
    // to the block, whose count is already 0.
    void release()
    {
        // Deleting an incomplete type skips its destructor, and the linker may keep that copy of
        // this function for every user: a holder must see the whole class.
        static_assert(sizeof(T) > 0, "CountPtr releases a complete type only");
        CountBlock<T>* block = mBlock;
        if (block == nullptr)
            return;
        if (--block->mCount == 0) {
            delete block->mObject;
            delete block;
        }
        mBlock = nullptr;
    }

private:
    void adopt(T* object)
    {
        if (object != nullptr)
            mBlock = new (std::nothrow) CountBlock<T>{object, 1};
    }

    // Only on a handle that holds no reference.
    void acquire(CountBlock<T>* block)
    {
        mBlock = block;
        if (block != nullptr)
            ++block->mCount;
    }

    CountBlock<T>* mBlock;
};
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
