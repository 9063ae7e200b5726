/*
 * A singly linked list with a tail pointer, so adding takes constant time and keeps the order.
 * run() counts nested walks in mWalkDepth; while it is above zero, remove() and clear() only mark
 * nodes, and the outermost run() then calls purge() to free them.
 */
#include "misc/TimerCmdList.h"

#include "module/CommandBus.h"

#include <new>

TimerCmdList gTimerCmdList;

TimerCmdList::~TimerCmdList() { clear(); }

bool TimerCmdList::add(IdleFunction function, void* userData)
{
    TimerCmdNode* node = new (std::nothrow) TimerCmdNode{function, userData, nullptr, false};
    if (node == nullptr)
        return false;
    if (mTail != nullptr)
        mTail->next = node;
    else
        mHead = node;
    mTail = node;
    return true;
}

bool TimerCmdList::remove(IdleFunction function)
{
    TimerCmdNode* previous = nullptr;
    for (TimerCmdNode* node = mHead; node != nullptr; previous = node, node = node->next) {
        // Skipping marked nodes lets a function added twice be removed twice within one walk, one
        // node per call.
        if (node->removed || node->function != function)
            continue;
        if (mWalkDepth > 0) {
            node->removed = true;
            node->function = nullptr;
            mPurgePending = true;
            return true;
        }
        (previous != nullptr ? previous->next : mHead) = node->next;
        // When the only node goes, previous is null and the tail becomes null along with the head.
        if (mTail == node)
            mTail = previous;
        delete node;
        return true;
    }
    return false;
}

void TimerCmdList::run(void (*beforeEach)())
{
    ++mWalkDepth;
    // The next link is read after the callback returns, so a node removed meanwhile must stay
    // linked and allocated.
    for (TimerCmdNode* node = mHead; node != nullptr; node = node->next) {
        if (node->removed)
            continue;
        if (beforeEach != nullptr)
            beforeEach();
        else
            runBoardServiceHook();
        // The board service may itself have removed this node.
        if (!node->removed && node->function != nullptr)
            node->function(node->userData);
    }
    // A nested run only brings the depth from 2 to 1 and leaves the purge to the outer one, which
    // still stands on a node.
    if (--mWalkDepth == 0 && mPurgePending)
        purge();
}

uint32_t TimerCmdList::count() const
{
    uint32_t n = 0;
    for (const TimerCmdNode* node = first(); node != nullptr; node = next(node))
        ++n;
    return n;
}

void TimerCmdList::clear()
{
    // Head and tail stay in place, so nodes added later in this walk are linked behind the marked
    // ones and survive the purge.
    if (mWalkDepth > 0) {
        for (TimerCmdNode* node = mHead; node != nullptr; node = node->next) {
            node->removed = true;
            node->function = nullptr;
        }
        mPurgePending = true;
        return;
    }
    while (mHead != nullptr) {
        TimerCmdNode* node = mHead;
        mHead = node->next;
        delete node;
    }
    mTail = nullptr;
    mPurgePending = false;
}

const TimerCmdNode* TimerCmdList::skipRemoved(const TimerCmdNode* node)
{
    while (node != nullptr && node->removed)
        node = node->next;
    return node;
}

void TimerCmdList::purge()
{
    TimerCmdNode* previous = nullptr;
    TimerCmdNode* node = mHead;
    while (node != nullptr) {
        TimerCmdNode* following = node->next;
        if (node->removed) {
            (previous != nullptr ? previous->next : mHead) = following;
            delete node;
        } else {
            previous = node;
        }
        node = following;
    }
    // The last surviving node, or null when none is left; add() relies on this to start a new
    // list.
    mTail = previous;
    mPurgePending = false;
}

bool addIdleCallback(IdleFunction function, void* userData) { return gTimerCmdList.add(function, userData); }
bool removeIdleCallback(IdleFunction function) { return gTimerCmdList.remove(function); }
// Stepping through nodes this way does not raise the walk depth, so outside run() a removal frees
// the node at once.
const TimerCmdNode* getFirstIdleCallback() { return gTimerCmdList.first(); }
void runIdleCallbacks() { gTimerCmdList.run(); }
