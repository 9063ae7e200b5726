/*
 * Runs the three threads between a manual board's hardware and its return functions. A driver
 * notification reaches Event Signal, which wakes Event Handle; there an interrupt opens a probe
 * edge and stores the position, and a later wait time-out confirms the edge and delivers the hit.
 * Polling works apart from them, comparing input lines with their last reported state. start
 * creates the events before the threads that wait on them, and stop raises a shared flag, wakes
 * and joins the threads, then closes the events.
 */
#include "axisbd/core/ManualBdThreads.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/ManualBd.h"

namespace bd = platform::boarddrv;

namespace {

// The Event Signal thread's wait has no time-out of its own; this bounds how long a missed stop
// signal could keep it waiting.
constexpr uint32_t kManualStopPollMs = 250;

}  // namespace

// The Event Handle thread's own view of the probe edge.
struct ManualBdThreads::EdgeState {
    // An interrupt has opened an edge that still waits out the debounce time.
    bool edgeOn = false;
    // The probe has been seen inactive since the last edge; without this no new edge opens, so one
    // long contact gives one hit.
    bool armed = false;
    uint32_t edgeTime = 0;
    uint32_t lastHitTime = 0;
    uint32_t lastEdgeTime = 0;
    // Position, direction and error flags taken when the edge opened, so the hit reports the
    // contact and not where the stage is after debouncing.
    int32_t counts[3] = {};
    int32_t displacement[3] = {};
    bool errors[3] = {};
};

bool ManualBdThreads::start()
{
    if (mRunning)
        return true;
    // An earlier stop leaves this set, and new threads would end at once.
    mStopping.store(false);
    mDriverEvent = bd::createEvent();
    if (mDriverEvent == bd::kNoEvent) {
        mBoard.mLog.printf("ManualBd::initializeThreads: Error on CreateEvent for Driver Event handle");
        return false;
    }
    mDriverIoEvent = bd::createEvent();
    mPollEvent = bd::createEvent();
    if (mDriverIoEvent == bd::kNoEvent || mPollEvent == bd::kNoEvent) {
        mBoard.mLog.printf("ManualBd::initializeThreads: Error on CreateEvent for Driver I/O handle");
        // stop cleans up although mRunning is still false, because it also looks at mDriverEvent,
        // which exists by now.
        stop();
        return false;
    }
    mRunning = true;
    if (!mEventSignalThread.start(&ManualBdThreads::eventSignalEntry, this, "Event Signal")) {
        mBoard.mLog.printf("ManualBd::initializeThreads: Unable to create Event Signal thread");
        stop();
        return false;
    }
    if (!mEventHandleThread.start(&ManualBdThreads::eventHandleEntry, this, "Event Handle")) {
        mBoard.mLog.printf("ManualBd::initializeThreads: Unable to create Event Handle thread");
        stop();
        return false;
    }
    if (!mPollingThread.start(&ManualBdThreads::pollingEntry, this, "Polling")) {
        mBoard.mLog.printf("ManualBd::initializeThreads: Unable to create Polling thread");
        stop();
        return false;
    }
    return true;
}

// The flag is raised before the events are signalled, so a woken thread finds it set, and the
// events are closed after the joins because the threads wait on them. A return function must not
// call this, as it would wait for its own thread to end.
void ManualBdThreads::stop()
{
    if (!mRunning && mDriverEvent == bd::kNoEvent)
        return;
    mStopping.store(true);
    bd::signalEvent(mDriverIoEvent);
    bd::signalEvent(mDriverEvent);
    bd::signalEvent(mPollEvent);
    mEventSignalThread.join();
    mEventHandleThread.join();
    mPollingThread.join();
    for (bd::EventHandle* event : {&mDriverEvent, &mDriverIoEvent, &mPollEvent}) {
        bd::closeEvent(*event);
        *event = bd::kNoEvent;
    }
    mRunning = false;
}

void ManualBdThreads::eventSignalEntry(void* self) { static_cast<ManualBdThreads*>(self)->eventSignalHandler(); }
void ManualBdThreads::eventHandleEntry(void* self) { static_cast<ManualBdThreads*>(self)->eventHandler(); }
void ManualBdThreads::pollingEntry(void* self) { static_cast<ManualBdThreads*>(self)->pollingHandler(); }

void ManualBdThreads::eventSignalHandler()
{
    if (mBoard.mAxisBdHw == nullptr) {
        mBoard.mLog.printf("ManualBdThreads::eventSignalHandler: AxisBdHw pointer invalid!");
        return;
    }
    const bool registered = mBoard.mAxisBdHw->setDriverEventNotification(mDriverIoEvent);
    if (!registered)
        mBoard.mLog.printf("ManualBdThreads::eventSignalHandler: ERROR: Unable to add kernel event notification: %x",
                           unsigned(mBoard.mAxisBdHw->lastError()));
    mBoard.mLog.printf("Starting Device Driver Event Signal Thread");
    // Event Handle carries on without this thread and still reads the counters on its time-outs,
    // but no probe edge opens, since onInterrupt alone does that.
    if (!registered)
        return;
    while (!mStopping.load()) {
        // stop signals this same event, so the flag is tested again to keep that wake-up from
        // being passed on as an interrupt.
        if (bd::waitEvent(mDriverIoEvent, kManualStopPollMs) && !mStopping.load())
            bd::signalEvent(mDriverEvent);
    }
}

void ManualBdThreads::eventHandler()
{
    if (mBoard.mAxisBdHw == nullptr) {
        mBoard.mLog.printf("ManualBdThreads::eventHandler: AxisBdHw pointer invalid!");
        return;
    }
    EdgeState edge;
    edge.edgeTime = mBoard.now();
    while (!mStopping.load()) {
        // The wait time is loaded on each pass, so setEventWaitTime takes effect from the next
        // wait.
        const bool signalled = bd::waitEvent(mDriverEvent, mEventWaitMs.load());
        if (mStopping.load())
            break;
        if (signalled)
            onInterrupt(edge);
        else
            onEventTimeout(edge);
    }
}

// Second half of the debouncing: an edge opened by onInterrupt becomes a hit if the probe is still
// active once the debounce time has passed.
void ManualBdThreads::onEventTimeout(EdgeState& edge)
{
    mBoard.updateCounts();
    if (mBoard.readProbeInput() == mBoard.probeActiveLevel()) {
        std::lock_guard<std::mutex> lock(mBoard.mSettingsLock);
        const uint32_t t = mBoard.now();
        // The unsigned difference stays right when the tick wraps. A debounce time of 0.02 s gives
        // 20 ms, so 20 ms elapsed is not enough and 21 is.
        if (edge.edgeOn && double(uint32_t(t - edge.edgeTime)) > mBoard.mDebounceTime * 1000.0) {
            edge.edgeOn = false;
            edge.edgeTime = t;
            mBoard.trace("Point posted in timer");
            // The edge is already closed here, so one confirmed too early is dropped, not
            // postponed: with an interval of 0.1 s, 90 ms after the last hit gives none.
            if (double(uint32_t(edge.edgeTime - edge.lastHitTime)) * 0.001 >= mBoard.mMinimumHitInterval) {
                mBoard.trace("Probe Hit Generated 1");
                edge.lastHitTime = edge.edgeTime;
                edge.armed = false;
                mBoard.deliverProbeEvent(kEventProbe, edge.counts, edge.displacement, edge.errors);
            }
        }
        return;
    }
    if (edge.edgeOn)
        mBoard.trace("Edge OFF in timer");
    // An inactive reading during the debounce time discards the pending edge as a bounce and
    // allows the next one.
    edge.edgeOn = false;
    edge.armed = true;
}

void ManualBdThreads::onInterrupt(EdgeState& edge)
{
    if (mBoard.isInterruptPending()) {
        if (mBoard.readProbeInput() == mBoard.probeActiveLevel()) {
            uint32_t delayMs;
            {
                // Copied under a short lock, because updateCounts below takes the counts lock and
                // the two are not to be held together.
                std::lock_guard<std::mutex> lock(mBoard.mSettingsLock);
                delayMs = mBoard.mProbeDelayMs;
            }
            const uint32_t t = mBoard.now();
            // A new edge needs the probe released since the last one and the delay exceeded: with
            // 100 ms and a last edge at 1000, tick 1100 is refused and 1101 accepted.
            if (!edge.edgeOn && edge.armed && t > edge.lastEdgeTime + delayMs) {
                mBoard.trace("Edge ON in ISR 2");
                edge.edgeOn = true;
                edge.edgeTime = t;
                edge.lastEdgeTime = t;
                edge.armed = false;
                // Reads fresh counters for the snapshot, and before the lock below because it
                // takes the same one.
                mBoard.updateCounts();
                std::lock_guard<std::mutex> lock(mBoard.mCountsLock);
                for (int32_t axis = 0; axis < 3; ++axis) {
                    edge.counts[axis] = mBoard.mCounts[axis];
                    edge.displacement[axis] = mBoard.mDisplacement[axis];
                    edge.errors[axis] = mBoard.mScaleErrors[axis];
                }
            } else {
                mBoard.trace("Edge was already ON in ISR");
            }
        } else {
            mBoard.trace(edge.edgeOn ? "Edge OFF in ISR. Edge was ON!" : "Edge OFF in ISR");
            edge.edgeOn = false;
            edge.armed = true;
        }
    }
    mBoard.checkReferenceMarks();
    // Comes last because checkReferenceMarks reads the interrupt status again, and its bits must
    // not be acknowledged before that.
    mBoard.acknowledgeInterrupt();
}

void ManualBdThreads::pollingHandler()
{
    if (mBoard.mAxisBdHw == nullptr) {
        mBoard.mLog.printf("ManualBdThreads::pollingHandler: AxisBdHw pointer invalid!");
        return;
    }
    while (!mStopping.load()) {
        const uint16_t word = mBoard.readInputLines();
        int32_t reports[ManualBd::kInputLines];
        int32_t reportCount = 0;
        {
            std::lock_guard<std::mutex> lock(mBoard.mSettingsLock);
            for (int32_t n = 0; n < ManualBd::kInputLines; ++n) {
                ManualBd::InputLine& line = mBoard.mInputLines[n];
                line.current = n < 16 && (word >> n & 1) != 0;
                // Skipped before lastReported is updated, so a line is compared after enabling
                // with its state from before it was disabled.
                if (!line.enabled)
                    continue;
                // An edge-only line reports just the change to its level: with level true, off to
                // on is reported and on to off is not. Other lines report both.
                const bool report = line.edgeOnly ? line.current == line.level && line.lastReported != line.level
                                                  : line.current != line.lastReported;
                line.lastReported = line.current;
                if (report)
                    reports[reportCount++] = n;
            }
        }
        // Delivered after the lock is released, so an input return function may call
        // configureInputLine.
        for (int32_t i = 0; i < reportCount; ++i) {
            const int32_t n = reports[i];
            uint16_t record[2] = {uint16_t(n < 16 ? 1u << n : 0u), uint16_t(n < 16 ? 0u : 1u << (n - 16))};
            if (!mBoard.mReturnFunctions.deliver(kEventInput, record, 2))
                mBoard.mLog.printf("ERROR: Unable to deliver Input Line event - no registered return function");
        }
        // Waiting on an event instead of sleeping lets stop end the pause at once.
        bd::waitEvent(mPollEvent, mPollingIntervalMs.load());
    }
}
