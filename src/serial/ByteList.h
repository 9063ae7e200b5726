#pragma once
// A byte ring between exactly one producer thread and one consumer thread: the producer alone
// advances m_write, the consumer alone m_read, each publishing its index (release) after the byte
// is stored or taken, so the ring needs no lock. It holds at most size - 1 bytes.

#include <atomic>
#include <cstdint>

class ByteList {
public:
    static constexpr int32_t kDefaultSize = 4096;

    // A size of 0 or less is the default. Without memory the ring stays without a buffer (logged):
    // every push and take then fails.
    explicit ByteList(int32_t size = kDefaultSize);
    ~ByteList();
    ByteList(const ByteList&) = delete;
    ByteList& operator=(const ByteList&) = delete;

    // Producer side.
    bool push(uint8_t byte);
    bool isFull() const;
    // Consumer side.
    bool take(uint8_t& byte);
    bool peek(uint8_t& byte) const;
    void clear();

    bool isEmpty() const { return m_read.load(std::memory_order_acquire) == m_write.load(std::memory_order_acquire); }
    int32_t count() const;
    int32_t size() const { return m_size; }
    bool hasBuffer() const { return m_buffer != nullptr; }

private:
    int32_t next(int32_t index) const { return index + 1 == m_size ? 0 : index + 1; }

    std::atomic<int32_t> m_read{0};
    std::atomic<int32_t> m_write{0};
    int32_t m_size;
    uint8_t* m_buffer;
};
