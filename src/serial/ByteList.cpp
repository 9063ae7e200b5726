/*
 * Implements the ring with two atomic indices, where equal indices mean empty and a write index
 * one step behind the read index means full.
 */
#include "serial/ByteList.h"

#include "module/OtLog.h"

#include <new>

// m_size is declared before m_buffer, so it is already set when the array is allocated; swapping
// the members would break this.
ByteList::ByteList(int32_t size) : m_size(size > 0 ? size : kDefaultSize), m_buffer(new (std::nothrow) uint8_t[m_size])
{
    if (m_buffer == nullptr)
        logLine("Unable to allocate memory for ByteList::m_buffer");
}

ByteList::~ByteList() { delete[] m_buffer; }

bool ByteList::push(uint8_t byte)
{
    if (m_buffer == nullptr)
        return false;
    const int32_t write = m_write.load(std::memory_order_relaxed);
    const int32_t after = next(write);
    // One slot stays free to tell full from empty: with size 4, write 3 and read 0, the next index
    // is 0 and the push is refused.
    if (after == m_read.load(std::memory_order_acquire))
        return false;
    m_buffer[write] = byte;
    m_write.store(after, std::memory_order_release);
    return true;
}

bool ByteList::isFull() const
{
    return m_buffer == nullptr ||
           next(m_write.load(std::memory_order_relaxed)) == m_read.load(std::memory_order_acquire);
}

bool ByteList::take(uint8_t& byte)
{
    if (!peek(byte))
        return false;
    m_read.store(next(m_read.load(std::memory_order_relaxed)), std::memory_order_release);
    return true;
}

bool ByteList::peek(uint8_t& byte) const
{
    if (m_buffer == nullptr)
        return false;
    const int32_t read = m_read.load(std::memory_order_relaxed);
    if (read == m_write.load(std::memory_order_acquire))
        return false;
    byte = m_buffer[read];
    return true;
}

void ByteList::clear() { m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release); }

int32_t ByteList::count() const
{
    const int32_t n = m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
    // After a wrap the difference is negative: write 1, read 3 and size 4 give -2 + 4 = 2 bytes.
    return n < 0 ? n + m_size : n;
}
