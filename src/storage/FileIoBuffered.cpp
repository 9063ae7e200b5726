/*
 * Moves file data through memory blocks for derived classes, which decide where a block comes from
 * and where it goes. An open calls resetState and then startReading or startWriting, which fixes
 * the direction until the next reset: read and seek work in the one, write in the other. A close
 * collects the block with takeWritten before it resets, since the reset drops whatever is still
 * held.
 */
#include "storage/FileIoBuffered.h"

#include <cstring>

namespace {
// A memory file never grows past this; the settings image itself is only 2 MB.
constexpr uint32_t kMaxWritten = 0x40000000u;
}  // namespace

void FileIoBuffered::resetState()
{
    delete[] mWriteBytes;
    mWriteBytes = nullptr;
    mWriteLength = 0;
    mWriteCapacity = 0;
    if (mOwnsRead)
        delete[] mReadBytes;
    mReadBytes = nullptr;
    mReadLength = 0;
    mReadCursor = 0;
    mOwnsRead = false;
    mOpen = false;
    mWriting = false;
}

// Call resetState first, as an owned block still held would be lost here. A null block counts as
// empty whatever length says.
void FileIoBuffered::startReading(const uint8_t* bytes, uint32_t length, bool owned)
{
    mOpen = true;
    mWriting = false;
    mReadBytes = bytes;
    mReadLength = bytes != nullptr ? length : 0;
    mReadCursor = 0;
    mOwnsRead = owned;
}

// The caller must delete[] the block; clearing the pointer keeps resetState from releasing it as
// well.
uint8_t* FileIoBuffered::takeWritten(uint32_t& length)
{
    uint8_t* bytes = mWriteBytes;
    length = mWriteLength;
    mWriteBytes = nullptr;
    mWriteLength = 0;
    mWriteCapacity = 0;
    return bytes;
}

uint32_t FileIoBuffered::read(void* buffer, uint32_t itemSize, uint32_t itemCount)
{
    if (!mOpen || mWriting || buffer == nullptr || itemSize == 0 || mReadBytes == nullptr)
        return 0;
    uint32_t remaining = mReadLength - mReadCursor;
    if (remaining < itemSize)
        return 0;
    // With 10 bytes left and items of 4, at most 2 items are copied and the last 2 bytes stay
    // unread.
    uint32_t count = itemCount < remaining / itemSize ? itemCount : remaining / itemSize;
    std::memcpy(buffer, mReadBytes + mReadCursor, std::size_t(count) * itemSize);
    mReadCursor += count * itemSize;
    return count;
}

uint32_t FileIoBuffered::write(const void* buffer, uint32_t itemSize, uint32_t itemCount)
{
    if (!mOpen || !mWriting || buffer == nullptr)
        return 0;
    uint64_t bytes = uint64_t(itemSize) * itemCount;
    // A write is taken whole or refused. The stored length stays within the limit, so the
    // subtraction cannot wrap.
    if (bytes == 0 || bytes > kMaxWritten - mWriteLength)
        return 0;
    uint64_t needed = mWriteLength + bytes;
    if (needed > mWriteCapacity) {
        // Doubling keeps repeated small writes cheap: an empty file that needs 300 bytes goes from
        // 256 to 512.
        uint64_t capacity = mWriteCapacity < 256 ? 256 : mWriteCapacity;
        while (capacity < needed)
            capacity *= 2;
        if (capacity > kMaxWritten)
            capacity = kMaxWritten;
        uint8_t* grown = new uint8_t[capacity];
        if (grown == nullptr)
            return 0;
        if (mWriteLength > 0)
            std::memcpy(grown, mWriteBytes, mWriteLength);
        delete[] mWriteBytes;
        mWriteBytes = grown;
        mWriteCapacity = uint32_t(capacity);
    }
    std::memcpy(mWriteBytes + mWriteLength, buffer, std::size_t(bytes));
    mWriteLength += uint32_t(bytes);
    return itemCount;
}

bool FileIoBuffered::seek(int32_t offset, int32_t origin)
{
    if (!mOpen || mWriting)
        return false;
    int64_t base;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = mReadCursor;
        break;
    case 2:
        base = mReadLength;
        break;
    default:
        return false;
    }
    int64_t target = base + offset;
    // The end itself is a valid position; a read there gives 0 items.
    if (target < 0 || target > int64_t(mReadLength))
        return false;
    mReadCursor = uint32_t(target);
    return true;
}

int32_t FileIoBuffered::tell()
{
    if (!mOpen)
        return 0;
    return int32_t(mWriting ? mWriteLength : mReadCursor);
}
