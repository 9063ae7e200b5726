#pragma once
// The iterator registry. Every container knows the iterators that currently walk it, so that
// neither side is left pointing at the other once one of them is gone:
//   - an iterator registers with its container when built over it and unregisters when it dies;
//   - a linked container clears the position of every iterator standing on a node it removes;
//   - a dying container detaches all of its iterators before it destroys its elements.
// A position is a pointer into the container: a node of a list or tree, or the address of an
// element inside an array's storage. Null means "no position".
//
// The registry itself does not depend on the container or element type: `IteratorList` works on
// the untyped root `IteratorBase`, and only `BaseIterator` and its descendants are templates.

#include <cstdint>

class IteratorList;

// Untyped root of every iterator: the registration and the current position.
class IteratorBase {
public:
    IteratorBase(const IteratorBase&) = delete;
    IteratorBase& operator=(const IteratorBase&) = delete;

    bool isAttached() const { return mContainer != nullptr; }
    bool hasPosition() const { return mCurrent != nullptr; }

protected:
    IteratorBase() = default;
    virtual ~IteratorBase() = default;

    // Forgets container and position; touches no list (the registry frees the link itself).
    void detach()
    {
        mContainer = nullptr;
        mCurrent = nullptr;
    }

    void* mCurrent = nullptr;
    void* mContainer = nullptr;

    friend class IteratorList;
};

// One registration.
struct IteratorLink {
    IteratorBase* mIterator;
    IteratorLink* mNext;
};

// The registrations of one container, newest first. Never copied: a copied or assigned
// container keeps its own iterators.
class IteratorList {
public:
    IteratorList() = default;
    ~IteratorList() { detachAll(); }
    IteratorList(const IteratorList&) = delete;
    IteratorList& operator=(const IteratorList&) = delete;

    // False only when no link could be allocated; earlier registrations stay.
    bool add(IteratorBase* it);
    void remove(IteratorBase* it);
    // Every iterator standing on the position loses it; registrations stay.
    void nodeRemoved(const void* position)
    {
        for (IteratorLink* link = mHead; link != nullptr; link = link->mNext) {
            if (link->mIterator->mCurrent == position) {
                link->mIterator->mCurrent = nullptr;
            }
        }
    }
    void detachAll();
    bool isEmpty() const { return mHead == nullptr; }

private:
    IteratorLink* mHead = nullptr;
};

// Root of the typed iterators: C is the container class, T the element type, N what a position
// points to (the node type of a list or tree, T itself for an array).
template <class C, class T, class N>
class BaseIterator : public IteratorBase {
public:
    BaseIterator() = default;
    explicit BaseIterator(C& container) { registerWith(container); }
    ~BaseIterator() override { unregister(); }

    BaseIterator& attach(C& container)
    {
        unregister();
        registerWith(container);
        return *this;
    }

    void nodeRemoved(N* position)
    {
        if (mCurrent == position) {
            mCurrent = nullptr;
        }
    }

    C* container() const { return static_cast<C*>(mContainer); }
    N* position() const { return static_cast<N*>(mCurrent); }

protected:
    void setPosition(N* position) { mCurrent = position; }

private:
    void registerWith(C& container)
    {
        if (container.mIterators.add(this)) {
            mContainer = &container;
        }
    }

    void unregister()
    {
        if (mContainer != nullptr) {
            container()->mIterators.remove(this);
        }
        mContainer = nullptr;
        mCurrent = nullptr;
    }
};
