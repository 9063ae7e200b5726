#pragma once
// The last-in first-out list: elements by value in forward-linked `TypeNode1` nodes; `mNext` of
// each node leads one step toward the bottom. A walk goes from the top (newest) to the bottom.
// A copy pops its elements in the same sequence as the stack it was copied from.

#include <cstdint>

#include "containers/IteratorList.h"
#include "containers/TypeNode.h"

template <class T>
class Stack {
public:
    using Node = TypeNode1<T>;

    Stack() = default;
    Stack(const Stack& other) { appendChain(other.mTop); }
    ~Stack()
    {
        mIterators.detachAll();
        removeAll();
    }
    Stack& operator=(const Stack& other)
    {
        if (&other != this) {
            removeAll();
            appendChain(other.mTop);
        }
        return *this;
    }

    // False only when the heap has no node left; the stack is then unchanged.
    bool push(const T& value);
    bool pop(T& out);
    void removeAll();

    int32_t count() const { return mCount; }

    Node* firstPos() const { return mTop; }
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
    // Hangs copies of the chain below the current bottom, in chain order. The count grows node by
    // node, so a copy cut short by the heap or by a throwing element counts only what it holds.
    void appendChain(const Node* node);

private:
    IteratorList mIterators;
    Node* mTop = nullptr;
    int32_t mCount = 0;

    template <class, class, class>
    friend class BaseIterator;
};

template <class T>
bool Stack<T>::push(const T& value)
{
    Node* node = new Node(value, mTop);
    if (node == nullptr) {
        return false;
    }
    mTop = node;
    ++mCount;
    return true;
}

template <class T>
bool Stack<T>::pop(T& out)
{
    if (mTop == nullptr) {
        return false;
    }
    Node* node = mTop;
    out = node->mData;
    mTop = node->mNext;
    --mCount;
    mIterators.nodeRemoved(node);
    delete node;
    return true;
}

template <class T>
void Stack<T>::removeAll()
{
    while (mTop != nullptr) {
        Node* node = mTop;
        mTop = node->mNext;
        mIterators.nodeRemoved(node);
        delete node;
    }
    mCount = 0;
}

template <class T>
void Stack<T>::appendChain(const Node* node)
{
    Node** bottomLink = &mTop;
    while (*bottomLink != nullptr) {
        bottomLink = &(*bottomLink)->mNext;
    }
    for (; node != nullptr; node = node->mNext) {
        Node* copy = new Node(node->mData, nullptr);
        if (copy == nullptr) {
            return;
        }
        *bottomLink = copy;
        bottomLink = &copy->mNext;
        ++mCount;
    }
}
