#pragma once
// The ordered tree: an unbalanced binary search tree of `TypeNode2` nodes, ordered by the
// element's own < and ==, always called on the stored element with the other on the right.
// `mNext` holds the greater elements, `mPrev` the smaller and equal ones, so equal elements may
// repeat and a search stops at the equal element nearest the root. Nothing is ever rebalanced:
// ascending keys (increasing ids) make a chain whose depth is the count, which is why walks,
// copies and deletion never recurse.
//
// With `MapNode` elements the tree is a map, and the keyed operations below become available.

#include <cstdint>
#include <type_traits>

#include "containers/BTreeIterator.h"
#include "containers/IteratorList.h"
#include "containers/MapNode.h"
#include "containers/NodePathStack.h"
#include "containers/TypeNode.h"

template <class T>
class BTree {
public:
    using Node = TypeNode2<T>;
    using Iterator = BTreeIterator<BTree, T, Node>;

    BTree() = default;
    BTree(const BTree&) = delete;
    BTree& operator=(const BTree& other);
    ~BTree()
    {
        mIterators.detachAll();
        removeAll();
    }

    // Always true, also when an equal element is present already.
    bool insert(const T& element);
    // On a hit the stored element is assigned to the probe.
    bool find(T& probe) const;
    bool remove(const T& probe);
    // On a hit the stored element is assigned to the probe before its node goes.
    bool remove(T& probe);
    void removeAll();
    uint32_t count() const { return mCount; }

    Node* firstPos() const { return mRoot; }

    // Keyed operations of a map. Insert and both removals answer true whatever happened; only
    // find reports absence. The caller's value is untouched when the key is absent.
    using MapKey = typename MapTraits<T>::Key;
    using MapValue = typename MapTraits<T>::Value;
    using MapCallback = bool (*)(MapValue* value, void* userData);

    bool insert(const MapKey& key, const MapValue& value) requires MapTraits<T>::kIsMap
    {
        return insert(T(key, value));
    }
    bool find(const MapKey& key, MapValue& value) const requires MapTraits<T>::kIsMap
    {
        T probe(key);
        if (!find(probe)) {
            return false;
        }
        value = probe.mValue;
        return true;
    }
    bool remove(const MapKey& key) requires MapTraits<T>::kIsMap
    {
        const T probe(key);
        remove(probe);
        return true;
    }
    bool remove(const MapKey& key, MapValue& value) requires MapTraits<T>::kIsMap
    {
        T probe(key);
        if (remove(probe)) {
            value = probe.mValue;
        }
        return true;
    }
    // Hands every value to the callback in key order until it answers false.
    bool forEach(MapCallback callback, void* userData) requires MapTraits<T>::kIsMap;

protected:
    // Hangs a detached subtree back in at the place its elements order to.
    bool attachSubtree(Node* subtree);
    void deleteSubtree(Node* node, bool notify);
    // Rebuilds the other tree's shape below the root of this emptied tree.
    void copySubtree(const Node* node);

private:
    void release(Node* node, bool notify)
    {
        if (notify) {
            mIterators.nodeRemoved(node);
        }
        delete node;
    }
    template <class Probe>
    bool removeMatch(Probe& probe);

    IteratorList mIterators;
    Node* mRoot = nullptr;
    uint32_t mCount = 0;

    template <class, class, class>
    friend class BaseIterator;
};

template <class T>
BTree<T>& BTree<T>::operator=(const BTree& other)
{
    if (&other != this) {
        removeAll();
        copySubtree(other.mRoot);
    }
    return *this;
}

template <class T>
bool BTree<T>::insert(const T& element)
{
    Node** link = &mRoot;
    while (*link != nullptr) {
        link = (*link)->mData < element ? &(*link)->mNext : &(*link)->mPrev;
    }
    // Linked only once the element is copied, so a throwing copy leaves the tree as it was.
    Node* node = new Node(element, nullptr, nullptr);
    if (node == nullptr) {
        return false;
    }
    *link = node;
    ++mCount;
    return true;
}

template <class T>
bool BTree<T>::find(T& probe) const
{
    for (Node* node = mRoot; node != nullptr;) {
        if (node->mData == probe) {
            probe = node->mData;
            return true;
        }
        node = node->mData < probe ? node->mNext : node->mPrev;
    }
    return false;
}

template <class T>
bool BTree<T>::remove(const T& probe)
{
    return removeMatch(probe);
}

template <class T>
bool BTree<T>::remove(T& probe)
{
    return removeMatch(probe);
}

template <class T>
template <class Probe>
bool BTree<T>::removeMatch(Probe& probe)
{
    Node* parent = nullptr;
    for (Node* node = mRoot; node != nullptr;) {
        if (node->mData == probe) {
            if constexpr (!std::is_const_v<Probe>) {
                probe = node->mData;
            }
            if (parent == nullptr) {
                mRoot = nullptr;
            } else if (parent->mPrev == node) {
                parent->mPrev = nullptr;
            } else {
                parent->mNext = nullptr;
            }
            attachSubtree(node->mPrev);
            attachSubtree(node->mNext);
            --mCount;
            delete node;
            return true;
        }
        parent = node;
        node = node->mData < probe ? node->mNext : node->mPrev;
    }
    return false;
}

template <class T>
void BTree<T>::removeAll()
{
    Node* root = mRoot;
    mRoot = nullptr;
    mCount = 0;
    deleteSubtree(root, !mIterators.isEmpty());
}

template <class T>
bool BTree<T>::attachSubtree(Node* subtree)
{
    if (subtree == nullptr) {
        return false;
    }
    if (mRoot == nullptr) {
        mRoot = subtree;
        return true;
    }
    // Every path of a sound tree is shorter than the count, which still includes the node
    // being removed.
    Node* node = mRoot;
    for (uint32_t steps = 0; steps < mCount; ++steps) {
        Node*& link = node->mData < subtree->mData ? node->mNext : node->mPrev;
        if (link == nullptr) {
            link = subtree;
            return true;
        }
        node = link;
    }
    return false;
}

template <class T>
void BTree<T>::deleteSubtree(Node* node, bool notify)
{
    // Post-order with no stack: on the way down each node keeps the way back in its own links.
    // A node on the way back whose mPrev points to itself is being left through mNext and holds
    // its parent in mNext; any other holds its parent in mPrev and still has mNext to visit.
    Node* back = nullptr;
    Node* current = node;
    while (current != nullptr) {
        for (;;) {
            if (current->mPrev != nullptr) {
                Node* child = current->mPrev;
                current->mPrev = back;
                back = current;
                current = child;
            } else if (current->mNext != nullptr) {
                Node* child = current->mNext;
                current->mNext = back;
                current->mPrev = current;
                back = current;
                current = child;
            } else {
                break;
            }
        }
        release(current, notify);
        current = nullptr;
        while (back != nullptr && current == nullptr) {
            Node* up = back;
            if (up->mPrev == up) {
                back = up->mNext;
                release(up, notify);
            } else {
                back = up->mPrev;
                up->mPrev = nullptr;
                if (up->mNext != nullptr) {
                    current = up->mNext;
                    up->mNext = back;
                    up->mPrev = up;
                    back = up;
                } else {
                    release(up, notify);
                }
            }
        }
    }
}

template <class T>
void BTree<T>::copySubtree(const Node* node)
{
    // The copy mirrors the source node by node, in pre-order; inserting the elements in that
    // order would give the same shape at the cost of one descent per element. Each new node is
    // linked and counted at once, so a copy cut short leaves a sound (smaller) tree.
    NodePathStack pending;
    Node** link = &mRoot;
    while (node != nullptr) {
        Node* copy = new Node(node->mData, nullptr, nullptr);
        if (copy == nullptr) {
            return;
        }
        *link = copy;
        ++mCount;
        if (node->mNext != nullptr && !(pending.push(const_cast<Node*>(node->mNext)) && pending.push(&copy->mNext))) {
            return;
        }
        if (node->mPrev != nullptr) {
            node = node->mPrev;
            link = &copy->mPrev;
        } else if (!pending.isEmpty()) {
            link = static_cast<Node**>(pending.pop());
            node = static_cast<const Node*>(pending.pop());
        } else {
            node = nullptr;
        }
    }
}

namespace BTreeDetail {
template <class V>
struct MapWalk {
    bool (*mCallback)(V*, void*);
    void* mUserData;
};
}  // namespace BTreeDetail

template <class T>
bool BTree<T>::forEach(MapCallback callback, void* userData) requires MapTraits<T>::kIsMap
{
    BTreeDetail::MapWalk<MapValue> walk{callback, userData};
    Iterator it(*this);
    return it.forEach(
        [](T* element, void* data) {
            auto* w = static_cast<BTreeDetail::MapWalk<MapValue>*>(data);
            return w->mCallback(&element->mValue, w->mUserData);
        },
        &walk);
}
