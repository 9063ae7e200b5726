/*
 * Wraps a POSIX thread: start packs the entry and argument on the heap, run unpacks them on the
 * new thread, and join or cancel waits for its end. After either, mStarted is false again and the
 * object can be started anew.
 */
#include "platform/threads/Thread.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <ctime>

namespace platform {

static_assert(sizeof(pthread_t) <= sizeof(uint64_t));

namespace {

struct Start {
    Thread::Entry entry;
    void* argument;
};

void* run(void* start)
{
    Start s = *static_cast<Start*>(start);
    // Freed before the entry runs, because a cancelled thread would not come back here to delete
    // it.
    delete static_cast<Start*>(start);
    s.entry(s.argument);
    return nullptr;
}

}  // namespace

Thread::~Thread() { join(); }

bool Thread::start(Entry entry, void* argument, const char* name)
{
    if (mStarted || entry == nullptr)
        return false;
    Start* start = new Start{entry, argument};
    pthread_t handle;
    if (pthread_create(&handle, nullptr, run, start) != 0) {
        delete start;
        return false;
    }
    if (name != nullptr) {
        char shortName[16] = {};
        // Cut to 15 characters, as pthread_setname_np rejects a longer name instead of shortening
        // it.
        std::strncpy(shortName, name, sizeof shortName - 1);
        pthread_setname_np(handle, shortName);
    }
    mHandle = 0;
    std::memcpy(&mHandle, &handle, sizeof handle);
    mStarted = true;
    return true;
}

void Thread::join()
{
    if (!mStarted)
        return;
    pthread_t handle;
    std::memcpy(&handle, &mHandle, sizeof handle);
    pthread_join(handle, nullptr);
    mStarted = false;
}

void Thread::cancel()
{
    if (!mStarted)
        return;
    pthread_t handle;
    std::memcpy(&handle, &mHandle, sizeof handle);
    pthread_cancel(handle);
    join();
}

void sleepMs(uint32_t ms)
{
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the rest in t, so the loop sleeps only what
    // remains.
    while (nanosleep(&t, &t) != 0) {
    }
}

}  // namespace platform
