#pragma once
// A manual board's three threads (see ManualBd.h), which turn the board's interrupts and polling
// into board events: Event Signal passes the driver's notification on, Event Handle reads the
// counters and debounces the touch probe, Polling scans the input lines. They work on the board's
// state under its locks, so the board lets them in (friend).

#include "platform/boarddrv/DriverEvent.h"
#include "platform/threads/Thread.h"

#include <atomic>
#include <cstdint>

class ManualBd;

class ManualBdThreads {
public:
    explicit ManualBdThreads(ManualBd& board) : mBoard(board) {}
    ~ManualBdThreads() { stop(); }
    ManualBdThreads(const ManualBdThreads&) = delete;
    ManualBdThreads& operator=(const ManualBdThreads&) = delete;

    // Creates the events and starts the threads; true at once while they run.
    bool start();
    // Ends and joins the threads and closes their events; start may start them again.
    void stop();
    bool running() const { return mRunning; }

    void setPollingInterval(uint32_t ms) { mPollingIntervalMs.store(ms); }
    void setEventWaitTime(uint32_t ms) { mEventWaitMs.store(ms); }

private:
    struct EdgeState;

    static void eventSignalEntry(void* self);
    static void eventHandleEntry(void* self);
    static void pollingEntry(void* self);
    void eventSignalHandler();
    void eventHandler();
    void pollingHandler();
    void onEventTimeout(EdgeState& edge);
    void onInterrupt(EdgeState& edge);

    ManualBd& mBoard;
    platform::Thread mEventSignalThread;
    platform::Thread mEventHandleThread;
    platform::Thread mPollingThread;
    platform::boarddrv::EventHandle mDriverEvent = platform::boarddrv::kNoEvent;
    platform::boarddrv::EventHandle mDriverIoEvent = platform::boarddrv::kNoEvent;
    platform::boarddrv::EventHandle mPollEvent = platform::boarddrv::kNoEvent;
    std::atomic<bool> mStopping{false};
    bool mRunning = false;
    std::atomic<uint32_t> mPollingIntervalMs{100};
    std::atomic<uint32_t> mEventWaitMs{1};
};
