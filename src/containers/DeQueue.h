#pragma once
// The double-ended list: elements by value in `TypeNode2` nodes linked both ways. It adds at
// either end or directly before a node, and removes at either end, at a node or by value.
// A node that goes is unlinked first, then announced to the registered iterators (each one
// standing on it loses its position), and only then deleted.

#include <cstdint>

#include "containers/IteratorList.h"
#include "containers/TypeNode.h"

template <class T>
class DeQueue {
public:
    using Node = TypeNode2<T>;

    DeQueue() = default;
    DeQueue(const DeQueue& other) { appendFrom(other.mHead); }
    ~DeQueue()
    {
        mIterators.detachAll();
        removeAll();
    }
    DeQueue& operator=(const DeQueue& other);

    // Copies of the other's elements go behind this list's own.
    DeQueue& appendAll(const DeQueue& other);
    // As appendAll, then the other list is emptied.
    void moveAll(DeQueue& other);

    // Insertions answer false only when the heap has no node left; the list is then unchanged.
    bool append(const T& value);
    bool prepend(const T& value);
    bool insertBefore(Node* position, const T& value);

    bool popFront(T& out);
    bool removeLast(T& out);
    bool removeLast();
    // Removes the first element, from the head, that equals the value.
    bool remove(const T& value);
    // The position must be a node of this list, as its iterators hand it over.
    bool removeNode(Node* position);
    void removeAll();

    int32_t count() const { return mCount; }

    Node* firstPos() const { return mHead; }
    Node* lastPos() const { return mTail; }
    bool validPos(const Node* p) const { return p != nullptr; }
    Node* nextPos(Node* p) const { return p != nullptr ? p->mNext : p; }
    Node* prevPos(Node* p) const { return p != nullptr ? p->mPrev : p; }
    bool getPos(const Node* p, T& out) const
    {
        if (p == nullptr) {
            return false;
        }
        out = p->mData;
        return true;
    }
    bool setPos(Node* p, const T& value)
    {
        if (p == nullptr) {
            return false;
        }
        p->mData = value;
        return true;
    }

protected:
    void appendFrom(const Node* node);

private:
    void discard(Node* node);

    IteratorList mIterators;
    Node* mHead = nullptr;
    Node* mTail = nullptr;
    int32_t mCount = 0;

    template <class, class, class>
    friend class BaseIterator;
};

template <class T>
DeQueue<T>& DeQueue<T>::operator=(const DeQueue& other)
{
    if (&other != this) {
        removeAll();
        appendFrom(other.mHead);
    }
    return *this;
}

template <class T>
DeQueue<T>& DeQueue<T>::appendAll(const DeQueue& other)
{
    if (&other != this) {
        appendFrom(other.mHead);
    }
    return *this;
}

template <class T>
void DeQueue<T>::moveAll(DeQueue& other)
{
    if (&other != this) {
        appendFrom(other.mHead);
        other.removeAll();
    }
}

template <class T>
void DeQueue<T>::appendFrom(const Node* node)
{
    for (; node != nullptr; node = node->mNext) {
        if (!append(node->mData)) {
            return;
        }
    }
}

template <class T>
bool DeQueue<T>::append(const T& value)
{
    Node* node = new Node(value, mTail, nullptr);
    if (node == nullptr) {
        return false;
    }
    (mTail != nullptr ? mTail->mNext : mHead) = node;
    mTail = node;
    ++mCount;
    return true;
}

template <class T>
bool DeQueue<T>::prepend(const T& value)
{
    Node* node = new Node(value, nullptr, mHead);
    if (node == nullptr) {
        return false;
    }
    (mHead != nullptr ? mHead->mPrev : mTail) = node;
    mHead = node;
    ++mCount;
    return true;
}

template <class T>
bool DeQueue<T>::insertBefore(Node* position, const T& value)
{
    if (position == nullptr) {
        return false;
    }
    Node* node = new Node(value, position->mPrev, position);
    if (node == nullptr) {
        return false;
    }
    (position->mPrev != nullptr ? position->mPrev->mNext : mHead) = node;
    position->mPrev = node;
    ++mCount;
    return true;
}

template <class T>
bool DeQueue<T>::popFront(T& out)
{
    if (mHead == nullptr) {
        return false;
    }
    // Handed out before anything is unlinked, so a throwing assignment changes nothing.
    out = mHead->mData;
    discard(mHead);
    return true;
}

template <class T>
bool DeQueue<T>::removeLast(T& out)
{
    if (mTail == nullptr) {
        return false;
    }
    out = mTail->mData;
    discard(mTail);
    return true;
}

template <class T>
bool DeQueue<T>::removeLast()
{
    if (mTail == nullptr) {
        return false;
    }
    discard(mTail);
    return true;
}

template <class T>
bool DeQueue<T>::remove(const T& value)
{
    for (Node* node = mHead; node != nullptr; node = node->mNext) {
        if (node->mData == value) {
            return removeNode(node);
        }
    }
    return false;
}

template <class T>
bool DeQueue<T>::removeNode(Node* position)
{
    if (position == nullptr) {
        return false;
    }
    discard(position);
    return true;
}

template <class T>
void DeQueue<T>::removeAll()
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

template <class T>
void DeQueue<T>::discard(Node* node)
{
    (node->mPrev != nullptr ? node->mPrev->mNext : mHead) = node->mNext;
    (node->mNext != nullptr ? node->mNext->mPrev : mTail) = node->mPrev;
    --mCount;
    mIterators.nodeRemoved(node);
    delete node;
}
