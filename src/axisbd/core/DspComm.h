#pragma once
// The program's end of the datagram link to a CNC board's signal processor (the DSP). Commands
// are numbered and handed to the driver; a query waits for the one reply that carries its id;
// unsolicited messages of the DSP become board events. Three threads of the link's own move the
// datagrams: the driver event thread alone takes what the driver delivers, the communication
// thread sorts it (replies to their waiting queries, messages to the unsolicited queue) and the
// unsolicited thread delivers the messages to the return functions, which run there. The input
// and unsolicited queues have one taker each, so the messages reach their return functions in the
// order the board sent them.
//
// Five queues lie between them, each under its own lock, and the id counter under a sixth; no
// code holds two of these at once. Buffers and query entries are recycled through two caches,
// so steady traffic allocates nothing. The threads start once; a restart of the link reuses
// them, and they are stopped and joined when the link goes.

#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/DspDatagram.h"
#include "axisbd/core/LockedQueue.h"
#include "axisbd/core/ReturnFunctionTable.h"
#include "platform/boarddrv/DriverEvent.h"
#include "platform/threads/Thread.h"

#include <atomic>
#include <cstdint>

class AxisBdHw;

// A datagram as it travels between the queues.
struct DspBuffer {
    DspBuffer* older = nullptr;
    DspBuffer* newer = nullptr;
    DspDatagram datagram;

    uint32_t queueId() const { return datagram.id; }
};

// A query waiting for its reply; it owns its event for its whole life, across reuses.
struct QueryEntry {
    QueryEntry* older = nullptr;
    QueryEntry* newer = nullptr;
    platform::boarddrv::EventHandle event = platform::boarddrv::kNoEvent;
    uint32_t id = 0;
    DspBuffer* reply = nullptr;

    QueryEntry();
    ~QueryEntry();
    QueryEntry(const QueryEntry&) = delete;
    QueryEntry& operator=(const QueryEntry&) = delete;
    uint32_t queueId() const { return id; }
};

class DspQueues {
public:
    constexpr DspQueues() = default;

    // 1-16383, then 1 again.
    uint32_t nextId();
    // "DSP Queue Count: ..." when debugging or when any queue holds more than 500.
    void logCounts();
    void setDebug(bool on) { mDebug.store(on); }

    // A free buffer or entry from its cache, else a new one; null when memory ran out (logged).
    DspBuffer* freeBuffer();
    QueryEntry* freeEntry();
    // How many of each were ever made: with the caches, what shows that nothing leaks.
    int32_t buffersMade() const { return mBuffersMade.load(); }
    int32_t entriesMade() const { return mEntriesMade.load(); }

    LockedQueue<DspBuffer> in;
    LockedQueue<QueryEntry> sent;
    LockedQueue<DspBuffer> unsol;
    LockedQueue<QueryEntry> dgCache;
    LockedQueue<DspBuffer> ioCache;

private:
    AxBdLog mLog;
    std::atomic<bool> mDebug{false};
    std::mutex mIdLock;
    uint32_t mId = 0;
    std::atomic<int32_t> mBuffersMade{0};
    std::atomic<int32_t> mEntriesMade{0};
};

class DspComm {
public:
    static constexpr uint32_t kQueryTimeoutMs = 1000;

    constexpr DspComm() = default;
    ~DspComm();
    DspComm(const DspComm&) = delete;
    DspComm& operator=(const DspComm&) = delete;

    void setAxisBdHw(AxisBdHw* hw);
    // Stores the flags and starts the threads unless they run already.
    bool start(bool debug, bool timing);
    bool initializeThreads();
    // Ends and joins the threads; the queues and return functions stay. The link may be started
    // again.
    void stop();
    bool threadsRunning() const { return mThreadsRunning; }

    // cmd and count are in and out: a query's reply sets them and fills data (room for 31 words).
    // A command's time-out is ignored. A count outside 0-31 is refused.
    bool send(uint16_t& cmd, uint16_t* data, int32_t& count, uint32_t timeoutMs);

    bool setReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function);
    void clearReturnFunction(int32_t index);

    // The start-up check: an echo with known changes, then the revision register against the
    // FPGA file number.
    bool packetIntegrityTest();

    void setDebug(bool on);
    bool isDebugOn() const { return mDebug.load(); }
    DspQueues& queues() { return mQueues; }

private:
    static void eventThreadEntry(void* self);
    static void communicationThreadEntry(void* self);
    static void unsolicitedThreadEntry(void* self);
    void eventThreadHandler();
    void communicationThreadHandler();
    void unsolicitedThreadHandler();

    bool createEvents();
    bool startThread(platform::Thread& thread, platform::Thread::Entry entry, const char* name,
                     const char* createFailure, const char* startFailure, int32_t& waits);
    // Waits for the event until signalled (true) or the link stops (false).
    bool waitUnlessStopping(platform::boarddrv::EventHandle event);
    bool sendDatagram(DspDatagram& datagram);
    void routeReceived(DspBuffer* buffer);
    void deliver(DspBuffer* buffer);
    void recycle(QueryEntry* entry);
    void traceCommand(uint16_t code, uint32_t id, const uint16_t* words, int32_t count, const char* message);
    void traceReceived(const DspBuffer& buffer, const char* message);
    bool revisionRegisterTest();

    AxBdLog mLog;
    std::atomic<AxisBdHw*> mHw{nullptr};
    DspQueues mQueues;
    std::atomic<bool> mDebug{false};
    std::atomic<bool> mTiming{false};
    std::atomic<bool> mStopping{false};
    bool mThreadsRunning = false;
    platform::Thread mEventThread;
    platform::Thread mCommunicationThread;
    platform::Thread mUnsolicitedThread;
    platform::boarddrv::EventHandle mInitEvent = platform::boarddrv::kNoEvent;
    platform::boarddrv::EventHandle mDriverIoEvent = platform::boarddrv::kNoEvent;
    platform::boarddrv::EventHandle mCommunicationEvent = platform::boarddrv::kNoEvent;
    platform::boarddrv::EventHandle mUnsolicitedEvent = platform::boarddrv::kNoEvent;
    ReturnFunctionTable mReturnFunctions;
};

// The command code ranges of the link.
constexpr bool isDspQuery(uint16_t code) { return code >= 0xE000 && code <= 0xEEE0; }
constexpr bool isDspUnsolicited(uint16_t code) { return code >= 0xF000 && code <= 0xF1C0; }
