/*
 * Keeps one container's registrations in a singly linked list that owns its links: registering
 * pushes at the head, unregistering drops the first match.
 */
#include "containers/IteratorList.h"

bool IteratorList::add(IteratorBase* it)
{
    IteratorLink* link = new IteratorLink{it, mHead};
    if (link == nullptr) {
        return false;
    }
    mHead = link;
    return true;
}

void IteratorList::remove(IteratorBase* it)
{
    IteratorLink* previous = nullptr;
    for (IteratorLink* link = mHead; link != nullptr; previous = link, link = link->mNext) {
        if (link->mIterator == it) {
            (previous != nullptr ? previous->mNext : mHead) = link->mNext;
            delete link;
            return;
        }
    }
}

void IteratorList::detachAll()
{
    while (mHead != nullptr) {
        IteratorLink* link = mHead;
        // detach() clears only the iterator's own fields, so the link can still be read
        // afterwards.
        link->mIterator->detach();
        mHead = link->mNext;
        delete link;
    }
}
