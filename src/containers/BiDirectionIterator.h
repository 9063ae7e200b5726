#pragma once
// The walk over a DeQueue in both directions, with removal and insertion at the position.

#include "containers/ForwardIterator.h"

template <class C, class T, class N>
class BiDirectionIterator : public ForwardIterator<C, T, N> {
public:
    BiDirectionIterator() = default;
    explicit BiDirectionIterator(C& container) : ForwardIterator<C, T, N>(container) {}

    BiDirectionIterator& attach(C& container)
    {
        ForwardIterator<C, T, N>::attach(container);
        return *this;
    }

    N* last()
    {
        C* c = this->container();
        this->setPosition(c != nullptr ? c->lastPos() : nullptr);
        return this->position();
    }

    BiDirectionIterator& prev()
    {
        C* c = this->container();
        this->setPosition(c != nullptr ? c->prevPos(this->position()) : nullptr);
        return *this;
    }
    BiDirectionIterator& operator--(int) { return prev(); }

    // Removes the node the iterator stands on; the iterator is left without a position.
    bool remove()
    {
        C* c = this->container();
        return c != nullptr && c->removeNode(this->position());
    }

    // Removes the node the iterator stands on and leaves it on the following node.
    bool removeCurrent()
    {
        C* c = this->container();
        if (c == nullptr) {
            return false;
        }
        N* node = this->position();
        this->setPosition(c->nextPos(node));
        return c->removeNode(node);
    }

    // Inserts before the current node; the iterator stays on that node.
    bool insert(const T& value)
    {
        C* c = this->container();
        return c != nullptr && c->insertBefore(this->position(), value);
    }
};
