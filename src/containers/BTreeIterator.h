#pragma once
// The in-order walk over a BTree: every element goes to a callback, in ascending order (equal
// elements latest-inserted first), until the callback answers false. The iterator never holds a
// position; it only needs its registration to learn that its tree is gone.

#include "containers/IteratorList.h"
#include "containers/NodePathStack.h"

template <class C, class E, class N>
class BTreeIterator : public BaseIterator<C, E, N> {
public:
    using Callback = bool (*)(E* element, void* userData);

    explicit BTreeIterator(C& tree) : BaseIterator<C, E, N>(tree) {}
    ~BTreeIterator() override
    {
        mCallback = nullptr;
        mUserData = nullptr;
    }

    // False when detached (nothing is called) or when the callback stopped the walk.
    bool forEach(Callback callback, void* userData)
    {
        mCallback = callback;
        mUserData = userData;
        C* tree = this->container();
        return tree != nullptr && walk(tree->firstPos());
    }

    // Walks the subtree below the node. It keeps its own stack of pending nodes, since a tree
    // filled with ascending ids is a chain as deep as its count. Should the heap fail to hold
    // that stack the walk stops and answers false.
    bool walk(N* node);

private:
    Callback mCallback = nullptr;
    void* mUserData = nullptr;
};

template <class C, class E, class N>
bool BTreeIterator<C, E, N>::walk(N* node)
{
    NodePathStack pending;
    for (;;) {
        for (; node != nullptr; node = node->mPrev) {
            if (!pending.push(node)) {
                return false;
            }
        }
        if (pending.isEmpty()) {
            return true;
        }
        node = static_cast<N*>(pending.pop());
        if (this->container() == nullptr) {
            return true;
        }
        if (!mCallback(&node->mData, mUserData)) {
            return false;
        }
        node = node->mNext;
    }
}
