#pragma once
// The forward walk over an Array, DeQueue, Queue or Stack:
//     ForwardIterator<DeQueue<int>, int, DeQueue<int>::Node> it(list);
//     int value;
//     for (it.first(); it.get(value); it.next()) { ... }
// The walk is driven by `get`, never by the position `first` returns. Every operation asks the
// container's position operations, so an array iterator notices at once when its cell has gone.

#include <cstdint>

#include "containers/IteratorList.h"

template <class C, class T, class N>
class ForwardIterator : public BaseIterator<C, T, N> {
public:
    ForwardIterator() = default;
    explicit ForwardIterator(C& container) : BaseIterator<C, T, N>(container) {}

    ForwardIterator& attach(C& container)
    {
        BaseIterator<C, T, N>::attach(container);
        return *this;
    }

    N* first()
    {
        C* c = this->container();
        this->setPosition(c != nullptr ? c->firstPos() : nullptr);
        return this->position();
    }

    ForwardIterator& next()
    {
        C* c = this->container();
        this->setPosition(c != nullptr ? c->nextPos(this->position()) : nullptr);
        return *this;
    }
    ForwardIterator& operator++(int) { return next(); }

    bool get(T& out) const
    {
        C* c = this->container();
        return c != nullptr && c->getPos(this->position(), out);
    }

    // Moves on only when there was an element to hand out.
    bool getNext(T& out)
    {
        if (!get(out)) {
            return false;
        }
        next();
        return true;
    }

    bool set(const T& value)
    {
        C* c = this->container();
        return c != nullptr && c->setPos(this->position(), value);
    }

    int32_t count() const
    {
        C* c = this->container();
        return c != nullptr ? static_cast<int32_t>(c->count()) : 0;
    }
};
