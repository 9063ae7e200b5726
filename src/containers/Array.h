#pragma once
// The growable array: elements in insertion order in one contiguous block that grows on demand.
// When full it grows to capacity + 1 below 3 and to 2 x capacity - 1 from there on (1, 2, 3, 5, 9,
// 17, ...); a copy is sized exactly to the elements it holds.
//
// Cells of class types are default-constructed when the block is made and take elements by
// assignment; plain numbers live in raw, uninitialised cells. An array never tells its iterators
// anything: they compare their position with the current storage at every step.

#include <cstdint>
#include <type_traits>

#include "containers/IteratorList.h"

template <class T>
class Array {
public:
    Array() = default;
    Array(const Array& other)
    {
        // The destructor does not run for a constructor that throws: free what was made.
        try {
            appendFrom(other.mData, other.mCount);
        } catch (...) {
            removeAll();
            throw;
        }
    }
    Array& operator=(const Array& other);
    ~Array()
    {
        mIterators.detachAll();
        removeAll();
    }

    uint32_t count() const { return mCount; }
    uint32_t capacity() const { return mCapacity; }

    bool get(uint32_t index, T& out) const;
    bool insert(uint32_t index, const T& value);
    bool append(const T& value) { return insert(mCount, value); }
    bool prepend(const T& value) { return insert(0, value); }
    bool setAt(uint32_t index, const T& value);
    bool removeAt(uint32_t index);
    bool removeFirst(T& out);
    // The first element moves into *out and the rest shift down; false, out untouched, when the
    // array is empty or out is null.
    bool takeFirst(T* out);
    bool removeLast(T& out);
    void removeAll();
    void reserve(uint32_t cells);
    // Returns how many values were appended: all of them unless the heap ran out.
    uint32_t appendFrom(const T* source, uint32_t n);

    // Positions for the iterators: addresses of cells of the current storage.
    T* firstPos() const { return mData; }
    bool validPos(const T* p) const;
    T* nextPos(const T* p) const;
    bool getPos(const T* p, T& out) const;

private:
    static constexpr bool kConstructed = std::is_class_v<T> || std::is_union_v<T>;

    // Compared as numbers only: the position may designate storage that is gone.
    static std::uintptr_t address(const T* p) { return reinterpret_cast<std::uintptr_t>(p); }
    bool overlapsStorage(const T* first, uint32_t n) const
    {
        return mData != nullptr && n != 0 && address(first) < address(mData + mCapacity) &&
               address(first) + std::uintptr_t(n) * sizeof(T) > address(mData);
    }
    void resetCell(uint32_t index)
    {
        if constexpr (kConstructed) {
            mData[index] = T();
        }
    }

    IteratorList mIterators;
    T* mData = nullptr;
    uint32_t mCount = 0;
    uint32_t mCapacity = 0;

    template <class, class, class>
    friend class BaseIterator;
};

template <class T>
Array<T>& Array<T>::operator=(const Array& other)
{
    if (&other != this) {
        removeAll();
        appendFrom(other.mData, other.mCount);
    }
    return *this;
}

template <class T>
bool Array<T>::get(uint32_t index, T& out) const
{
    if (mData == nullptr || index >= mCount) {
        return false;
    }
    out = mData[index];
    return true;
}

template <class T>
bool Array<T>::insert(uint32_t index, const T& value)
{
    if (index > mCount) {
        return false;
    }
    if (mCount < mCapacity) {
        if (overlapsStorage(&value, 1)) {
            // The shift below would overwrite the value before it is stored.
            T copy(value);
            return insert(index, copy);
        }
        for (uint32_t k = mCount; k > index; --k) {
            mData[k] = mData[k - 1];
        }
        mData[index] = value;
        ++mCount;
        return true;
    }
    if (mCapacity >= 0x80000000u) {
        return false;
    }
    const uint32_t capacity = mCapacity < 3 ? mCapacity + 1 : 2 * mCapacity - 1;
    T* block = new T[capacity];
    if (block == nullptr) {
        return false;
    }
    try {
        for (uint32_t k = 0; k < index; ++k) {
            block[k] = mData[k];
        }
        for (uint32_t k = mCount; k > index; --k) {
            block[k] = mData[k - 1];
        }
        block[index] = value;
    } catch (...) {
        delete[] block;
        throw;
    }
    delete[] mData;
    mData = block;
    mCapacity = capacity;
    ++mCount;
    return true;
}

template <class T>
bool Array<T>::setAt(uint32_t index, const T& value)
{
    if (mData != nullptr && index < mCapacity) {
        if constexpr (!kConstructed) {
            for (uint32_t k = mCount; k < index; ++k) {
                mData[k] = T();
            }
        }
        mData[index] = value;
        if (index >= mCount) {
            mCount = index + 1;
        }
        return true;
    }
    if (index == mCapacity) {
        return append(value);
    }
    return false;
}

template <class T>
bool Array<T>::removeAt(uint32_t index)
{
    if (mData == nullptr || index >= mCount) {
        return false;
    }
    --mCount;
    for (uint32_t k = index; k < mCount; ++k) {
        mData[k] = mData[k + 1];
    }
    resetCell(mCount);
    return true;
}

template <class T>
bool Array<T>::removeFirst(T& out)
{
    if (mData == nullptr || mCount == 0) {
        return false;
    }
    out = mData[0];
    return removeAt(0);
}

template <class T>
bool Array<T>::takeFirst(T* out)
{
    if (out == nullptr || mData == nullptr || mCount == 0) {
        return false;
    }
    *out = mData[0];
    return removeAt(0);
}

template <class T>
bool Array<T>::removeLast(T& out)
{
    if (mData == nullptr || mCount == 0) {
        return false;
    }
    out = mData[mCount - 1];
    --mCount;
    resetCell(mCount);
    return true;
}

template <class T>
void Array<T>::removeAll()
{
    if (mData != nullptr) {
        delete[] mData;
        mData = nullptr;
        mCount = 0;
        mCapacity = 0;
    }
}

template <class T>
void Array<T>::reserve(uint32_t cells)
{
    if (cells <= mCapacity) {
        return;
    }
    // The capacity changes only once the new block exists, so a failed request changes nothing.
    T* block = new T[cells];
    if (block == nullptr) {
        return;
    }
    try {
        for (uint32_t k = 0; k < mCount; ++k) {
            block[k] = mData[k];
        }
    } catch (...) {
        delete[] block;
        throw;
    }
    delete[] mData;
    mData = block;
    mCapacity = cells;
}

template <class T>
uint32_t Array<T>::appendFrom(const T* source, uint32_t n)
{
    if (n == 0 || n > UINT32_MAX - mCount) {
        return 0;
    }
    if (overlapsStorage(source, n)) {
        // Growing frees the block the values are read from.
        Array copy;
        const uint32_t taken = copy.appendFrom(source, n);
        return appendFrom(copy.mData, taken);
    }
    reserve(mCount + n);
    const uint32_t room = mCapacity - mCount;
    const uint32_t taken = n < room ? n : room;
    for (uint32_t j = 0; j < taken; ++j) {
        mData[mCount] = source[j];
        ++mCount;
    }
    return taken;
}

template <class T>
bool Array<T>::validPos(const T* p) const
{
    if (p == nullptr || mData == nullptr || address(p) < address(mData)) {
        return false;
    }
    const std::uintptr_t offset = address(p) - address(mData);
    return offset % sizeof(T) == 0 && offset / sizeof(T) < mCount;
}

template <class T>
T* Array<T>::nextPos(const T* p) const
{
    if (p == nullptr) {
        return nullptr;
    }
    T* following = reinterpret_cast<T*>(address(p) + sizeof(T));
    return validPos(following) ? following : nullptr;
}

template <class T>
bool Array<T>::getPos(const T* p, T& out) const
{
    if (!validPos(p)) {
        return false;
    }
    out = *p;
    return true;
}
