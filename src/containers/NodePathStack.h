#pragma once
// A stack of untyped pointers for the tree's walks and copies, which must not recurse: trees fed
// with ascending keys are chains thousands of nodes deep. The first entries live inside the
// object; more come from the heap.

#include <cstdint>

class NodePathStack {
public:
    NodePathStack() = default;
    ~NodePathStack();
    NodePathStack(const NodePathStack&) = delete;
    NodePathStack& operator=(const NodePathStack&) = delete;

    // False when the heap cannot hold another entry; the stack is then unchanged.
    bool push(void* entry);
    void* pop() { return mEntries[--mCount]; }
    bool isEmpty() const { return mCount == 0; }

private:
    static constexpr uint32_t kInline = 32;

    void* mInline[kInline];
    void** mEntries = mInline;
    uint32_t mCount = 0;
    uint32_t mCapacity = kInline;
};
