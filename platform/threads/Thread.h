#pragma once
// A thread of the program's own: started once with a plain function and an argument, joined by
// its owner. The owner stops the thread by its own means (a flag and a signal) before it joins.

#include <cstdint>

namespace platform {

class Thread {
public:
    using Entry = void (*)(void* argument);

    constexpr Thread() = default;
    // Joins a thread still running: an owner that forgot to stop it waits here.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the system refused a new thread or this one runs already. The name (up to 15
    // characters) shows in the debugger and the system's thread list.
    bool start(Entry entry, void* argument, const char* name);
    void join();
    // The forced end of a thread that did not stop when told: cancelled at its next wait, then
    // joined. For an owner's last resort only.
    void cancel();
    bool isStarted() const { return mStarted; }

private:
    uint64_t mHandle = 0;
    bool mStarted = false;
};

// Gives up the processor for a while: 0 lets other ready threads run first.
void sleepMs(uint32_t ms);

}  // namespace platform
