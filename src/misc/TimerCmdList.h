#pragma once
// The functions that the idle tick of the main loop runs on every pass, in the order they were
// added. Windows and devices add a function when they open or start and remove it when they close.
//
// A function may remove any node, its own included, or add nodes while the list is being walked:
// a removed node only loses its function then and is unlinked and freed once the outermost walk
// has finished, so the walk never steps onto freed memory. Nodes appended during a walk are
// reached in the same walk.

#include <cstdint>

using IdleFunction = void (*)(void* userData);

struct TimerCmdNode {
    IdleFunction function;
    void* userData;
    TimerCmdNode* next;
    bool removed;
};

class TimerCmdList {
public:
    constexpr TimerCmdList() = default;
    ~TimerCmdList();
    TimerCmdList(const TimerCmdList&) = delete;
    TimerCmdList& operator=(const TimerCmdList&) = delete;

    // False, with the list unchanged, when no node could be had.
    bool add(IdleFunction function, void* userData);
    // Removes the first node from the head with this function; the user data is not compared.
    bool remove(IdleFunction function);
    // Runs beforeEach (the board service when null) and then the function of every live node.
    void run(void (*beforeEach)() = nullptr);

    // The first live node, and the live node after a given one.
    const TimerCmdNode* first() const { return skipRemoved(mHead); }
    static const TimerCmdNode* next(const TimerCmdNode* node) { return skipRemoved(node->next); }
    uint32_t count() const;
    void clear();

private:
    static const TimerCmdNode* skipRemoved(const TimerCmdNode* node);
    void purge();

    TimerCmdNode* mHead = nullptr;
    TimerCmdNode* mTail = nullptr;
    int32_t mWalkDepth = 0;
    bool mPurgePending = false;
};

extern TimerCmdList gTimerCmdList;

bool addIdleCallback(IdleFunction function, void* userData);
bool removeIdleCallback(IdleFunction function);
const TimerCmdNode* getFirstIdleCallback();
// The idle tick's walk over gTimerCmdList.
void runIdleCallbacks();
