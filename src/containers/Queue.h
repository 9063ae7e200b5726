#pragma once
// The first-in first-out list: elements by value in forward-linked `TypeNode1` nodes, added at
// the tail and taken from the head. A walk goes from the oldest element to the newest.

#include <cstdint>

#include "containers/IteratorList.h"
#include "containers/TypeNode.h"

template <class T>
class Queue {
public:
    using Node = TypeNode1<T>;

    Queue() = default;
    Queue(const Queue& other) { appendFrom(other.mHead); }
    ~Queue()
    {
        mIterators.detachAll();
        removeAll();
    }
    Queue& operator=(const Queue& other)
    {
        if (&other != this) {
            removeAll();
            appendFrom(other.mHead);
        }
        return *this;
    }

    // False only when the heap has no node left; the queue is then unchanged.
    bool append(const T& value);
    bool popFront(T& out);
    void removeAll();

    int32_t count() const { return mCount; }

    Node* firstPos() const { return mHead; }
    bool validPos(const Node* p) const { return p != nullptr; }
    Node* nextPos(Node* p) const { return p != nullptr ? p->mNext : p; }
    bool getPos(const Node* p, T& out) const
    {
        if (p == nullptr) {
            return false;
        }
        out = p->mData;
        return true;
    }

protected:
    void appendFrom(const Node* node)
    {
        for (; node != nullptr; node = node->mNext) {
            if (!append(node->mData)) {
                return;
            }
        }
    }

private:
    IteratorList mIterators;
    Node* mHead = nullptr;
    Node* mTail = nullptr;
    int32_t mCount = 0;

    template <class, class, class>
    friend class BaseIterator;
};

template <class T>
bool Queue<T>::append(const T& value)
{
    Node* node = new Node(value, nullptr);
    if (node == nullptr) {
        return false;
    }
    (mTail != nullptr ? mTail->mNext : mHead) = node;
    mTail = node;
    ++mCount;
    return true;
}

template <class T>
bool Queue<T>::popFront(T& out)
{
    if (mHead == nullptr) {
        return false;
    }
    Node* node = mHead;
    out = node->mData;
    mHead = node->mNext;
    if (mHead == nullptr) {
        mTail = nullptr;
    }
    --mCount;
    mIterators.nodeRemoved(node);
    delete node;
    return true;
}

template <class T>
void Queue<T>::removeAll()
{
    while (mHead != nullptr) {
        Node* node = mHead;
        mHead = node->mNext;
        mIterators.nodeRemoved(node);
        delete node;
    }
    mTail = nullptr;
    mCount = 0;
}
