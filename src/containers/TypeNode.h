#pragma once
// The nodes of the linked containers. Each holds one element by value. `TypeNode1` links forward
// only (queues, stacks); `TypeNode2` links both ways (double-ended lists). The ordered tree uses
// `TypeNode2` too, with `mNext` as the subtree of greater elements and `mPrev` as the subtree of
// smaller or equal ones.

template <class T>
struct TypeNode1 {
    TypeNode1(const T& data, TypeNode1* next) : mData(data), mNext(next) {}

    T mData;
    TypeNode1* mNext;
};

template <class T>
struct TypeNode2 {
    TypeNode2(const T& data, TypeNode2* prev, TypeNode2* next) : mData(data), mNext(next), mPrev(prev) {}

    T mData;
    TypeNode2* mNext;
    TypeNode2* mPrev;
};
