/*
 * Sends numbered commands and queries to the DSP through the driver and brings back what the board
 * sends. A query's entry goes into the sent queue before its datagram leaves, and the caller
 * sleeps on the entry's event until the communication thread has attached the matching reply.
 * Received datagrams pass from the event thread through the input queue to the communication
 * thread, which routes replies to their entries and messages on to the unsolicited thread. Whoever
 * takes a buffer or entry from a queue owns it until it is pushed to another queue or handed over.
 * The hardware pointer must be set before the threads can start.
 */
#include "axisbd/core/DspComm.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/DspWords.h"

#include <chrono>
#include <new>

namespace bd = platform::boarddrv;

namespace {

// With the 1 ms pause after a refused try, a send gives up after roughly a tenth of a second at
// the earliest.
constexpr int kSendTries = 100;
// Counted in waits of 10 ms, so a new thread has 9990 ms to report that it runs.
constexpr int kStartWaits = 999;
constexpr uint32_t kReportIntervalMs = 30000;
constexpr int32_t kReportAbove = 500;
// The threads' waits have no time-out of their own; this only bounds how long a missed stop
// signal could keep one waiting.
constexpr uint32_t kStopPollMs = 250;

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Use it for unsigned
// differences alone: from 0xFFFFFFFB to 5 still gives 10 ms.
uint32_t tickMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// Creating the event can fail and a constructor cannot say so; freeEntry() therefore checks for
// kNoEvent before it hands an entry out.
QueryEntry::QueryEntry() : event(bd::createEvent()) {}

QueryEntry::~QueryEntry() { bd::closeEvent(event); }

// The first id is 1 and 0 is not handed out. After 0x3FFF (16383) the count starts over, so an id
// identifies a query only among the last 16383 sends. The lock is needed because send() runs on
// its callers' threads.
uint32_t DspQueues::nextId()
{
    std::lock_guard<std::mutex> lock(mIdLock);
    if (++mId > 0x3FFF)
        mId = 1;
    return mId;
}

// The five counts are read one after another, not as one snapshot: a buffer that moves between
// queues meanwhile can be counted twice or missed.
void DspQueues::logCounts()
{
    int32_t counts[5] = {in.count(), sent.count(), unsol.count(), dgCache.count(), ioCache.count()};
    bool large = false;
    for (int32_t c : counts)
        large = large || c > kReportAbove;
    if (mDebug.load() || large)
        mLog.printf("DSP Queue Count: in=%d, sent=%d, unsol=%d, dgCache=%d, ioCache=%d", counts[0], counts[1],
                    counts[2], counts[3], counts[4]);
}

// The caller owns the buffer until it pushes it to a queue. A reused buffer still holds its
// previous datagram, so its content means nothing before the driver has filled it.
DspBuffer* DspQueues::freeBuffer()
{
    DspBuffer* buffer = ioCache.takeOldest();
    if (buffer != nullptr)
        return buffer;
    buffer = new (std::nothrow) DspBuffer;
    if (buffer == nullptr) {
        mLog.printf("Unable to allocate memory for queues\n");
        return nullptr;
    }
    // Counts creations, not uses: a buffer taken from the cache leaves the number as it was.
    mBuffersMade.fetch_add(1);
    return buffer;
}

QueryEntry* DspQueues::freeEntry()
{
    QueryEntry* entry = dgCache.takeOldest();
    if (entry == nullptr) {
        entry = new (std::nothrow) QueryEntry;
        // An entry without an event could not be waited on, so it counts as a failed allocation.
        // When new itself failed, the delete below gets a null pointer, which C++ allows.
        if (entry == nullptr || entry->event == bd::kNoEvent) {
            delete entry;
            mLog.printf("Unable to allocate memory for queues\n");
            return nullptr;
        }
        mEntriesMade.fetch_add(1);
    }
    // A signal left from an earlier use must not satisfy this one.
    bd::waitEvent(entry->event, 0);
    // recycle() decides by this pointer whether a late reply came, so one left from an earlier use
    // would be recycled twice.
    entry->reply = nullptr;
    return entry;
}

DspComm::~DspComm()
{
    // The threads wait on the events closed below, so they have to be joined first.
    stop();
    bd::closeEvent(mInitEvent);
    bd::closeEvent(mDriverIoEvent);
    bd::closeEvent(mCommunicationEvent);
    bd::closeEvent(mUnsolicitedEvent);
}

// A null pointer is refused and the earlier one stays. The event thread reads the pointer once
// when it starts, while sendDatagram() reads it for each send, so a change made while the threads
// run reaches the sends but not the receiving side.
void DspComm::setAxisBdHw(AxisBdHw* hw)
{
    if (hw == nullptr) {
        mLog.printf("DspComm: Fatal Error: Invalid pointer to AxisBdHw");
        return;
    }
    mHw.store(hw);
}

// The flags are stored even when the threads run already, so a second call serves to change them.
bool DspComm::start(bool debug, bool timing)
{
    mDebug.store(debug);
    mTiming.store(timing);
    mQueues.setDebug(debug);
    return initializeThreads();
}

// The queues keep their own copy of the flag for logCounts(), so both have to be set together.
void DspComm::setDebug(bool on)
{
    mDebug.store(on);
    mQueues.setDebug(on);
}

// Events that exist are kept: stop() does not close them, so a restart finds them in place, and
// after a failure half way the next attempt creates just the missing ones.
bool DspComm::createEvents()
{
    struct Made {
        bd::EventHandle* event;
        const char* failure;
    } events[] = {
        {&mInitEvent, "DspComm::initializeThreads: Error on CreateEvent for Initialization handle"},
        {&mDriverIoEvent, "DspComm::initializeThreads: Error on CreateEvent for Driver I/O"},
        {&mCommunicationEvent, "DspComm::initializeThreads: Error on CreateEvent for DSP Communication Routine"},
        {&mUnsolicitedEvent, "DspComm::initializeThreads: Error on CreateEvent for Receive Unsolicited DG Routine"},
    };
    for (Made& m : events) {
        if (*m.event == bd::kNoEvent)
            *m.event = bd::createEvent();
        if (*m.event == bd::kNoEvent) {
            mLog.printf("%s", m.failure);
            return false;
        }
    }
    return true;
}

// Starts one thread and waits for it to signal mInitEvent. The three threads share that event, so
// they must be started one after another; two at once could not be told apart. The waits are added
// to the caller's total. After a time-out the thread may still be running, and the caller has to
// stop the link.
bool DspComm::startThread(platform::Thread& thread, platform::Thread::Entry entry, const char* name,
                          const char* createFailure, const char* startFailure, int32_t& waits)
{
    if (!thread.start(entry, this, name)) {
        mLog.printf("%s", createFailure);
        return false;
    }
    for (int i = 0; i < kStartWaits; ++i) {
        ++waits;
        if (bd::waitEvent(mInitEvent, 10))
            return true;
    }
    mLog.printf("%s", startFailure);
    return false;
}

// Needs the hardware pointer and returns false without it. When the threads run already it returns
// true and changes nothing.
bool DspComm::initializeThreads()
{
    if (mDebug.load())
        mLog.printf("Initializing threads for DSP communications");
    AxisBdHw* hw = mHw.load();
    if (hw == nullptr)
        return false;
    if (mThreadsRunning)
        return true;
    if (!createEvents())
        return false;
    hw->setDriverIntrMode(2);
    if (mDebug.load())
        mLog.printf("Event based DSP Communication enabled");
    mStopping.store(false);
    // Whatever started is stopped again by stop(), so a failed start leaves no thread behind.
    mThreadsRunning = true;
    int32_t waits = 0;
    // The && chain ends at the first failure, so later threads are not started and their messages
    // are not logged.
    bool started =
        startThread(mEventThread, eventThreadEntry, "DspDriverEvent",
                    "DspComm::initializeThreads: Unable to create Device Driver Event Handler thread",
                    "DspComm::initializeThreads: Fatal Error: Unable to start Device Driver Event Handler thread\n",
                    waits) &&
        startThread(mCommunicationThread, communicationThreadEntry, "DspComm",
                    "DspComm::initializeThreads: Unable to create DSP Communication thread",
                    "DspComm::initializeThreads: Fatal Error: Unable to start DSP Communication thread\n", waits) &&
        startThread(mUnsolicitedThread, unsolicitedThreadEntry, "DspUnsolicited",
                    "DspComm::initializeThreads: Unable to create Receive Unsolicited DG thread",
                    "DspComm::initializeThreads: Fatal Error: Unable to start Receive Unsolicited DG thread\n", waits);
    if (!started) {
        stop();
        return false;
    }
    // Each wait counts as a full 10 ms even if the signal came sooner: three threads that answer
    // at once are logged as 30 ms.
    if (mDebug.load())
        mLog.printf("DspComm::initializeThreads: Thread Initialization took approximately %d ms\n", 10 * waits);
    return true;
}

// Must not be called from a return function: those run on the unsolicited thread, which would then
// join itself. mThreadsRunning is a plain bool, so callers have to keep start and stop from
// overlapping.
void DspComm::stop()
{
    if (!mThreadsRunning)
        return;
    // Set before the signals, so that a thread woken by one sees it and leaves instead of going
    // back to wait.
    mStopping.store(true);
    bd::signalEvent(mDriverIoEvent);
    bd::signalEvent(mCommunicationEvent);
    bd::signalEvent(mUnsolicitedEvent);
    mEventThread.join();
    mCommunicationThread.join();
    mUnsolicitedThread.join();
    mThreadsRunning = false;
    // Cleared after the joins; any earlier, a thread that had not looked yet would miss the stop
    // and the join would hang.
    mStopping.store(false);
}

bool DspComm::waitUnlessStopping(bd::EventHandle event)
{
    while (!mStopping.load()) {
        // A signal that arrives together with the stop yields false, so the woken thread starts no
        // new work.
        if (bd::waitEvent(event, kStopPollMs))
            return !mStopping.load();
    }
    return false;
}

// The thread class takes a plain function and a pointer; self is the this that startThread()
// passed.
void DspComm::eventThreadEntry(void* self) { static_cast<DspComm*>(self)->eventThreadHandler(); }
void DspComm::communicationThreadEntry(void* self) { static_cast<DspComm*>(self)->communicationThreadHandler(); }
void DspComm::unsolicitedThreadEntry(void* self) { static_cast<DspComm*>(self)->unsolicitedThreadHandler(); }

void DspComm::eventThreadHandler()
{
    AxisBdHw* hw = mHw.load();
    if (hw == nullptr)
        return;
    // Registered before mInitEvent is signalled, so the driver's notification is in place when
    // startThread() returns true.
    if (!hw->setDriverEventNotification(mDriverIoEvent)) {
        mLog.printf("DspComm::eventThreadHandler: ERROR: Unable to add kernel event notification: %x",
                    unsigned(hw->lastError()));
        // startThread() waits for this signal whatever the outcome; without it the start would sit
        // out the full 9990 ms.
        bd::signalEvent(mInitEvent);
        return;
    }
    if (mDebug.load())
        mLog.printf("Starting Device Driver Event Handler Thread");
    bd::signalEvent(mInitEvent);
    // When the driver has nothing more, the unused buffer is kept here for the next wake-up
    // instead of going through the cache.
    DspBuffer* spare = nullptr;
    while (waitUnlessStopping(mDriverIoEvent)) {
        // One signal may stand for several datagrams: take all that the driver holds. Only this
        // thread takes from the driver, so the input queue keeps the board's order.
        while (!mStopping.load()) {
            if (spare == nullptr)
                spare = mQueues.freeBuffer();
            if (spare == nullptr) {
                // Without memory the loop stays here and tries again: going back to wait would
                // leave datagrams in the driver until another signal came.
                platform::sleepMs(1);
                continue;
            }
            if (!hw->getDatagram(spare->datagram))
                break;
            // From here the buffer belongs to the queue, hence the null below: a kept pointer
            // would let the next datagram overwrite one still queued. The signal follows the push,
            // so the woken thread finds the buffer.
            mQueues.in.pushNewest(spare);
            spare = nullptr;
            bd::signalEvent(mCommunicationEvent);
        }
    }
    mQueues.ioCache.pushNewest(spare);
}

// While worked is set the loop takes buffers without waiting; an empty queue clears it, and the
// next pass waits. With three buffers behind one signal, pass 1 waits and takes the first, passes
// 2 and 3 take the others, pass 4 finds nothing and pass 5 waits again.
void DspComm::communicationThreadHandler()
{
    if (mDebug.load())
        mLog.printf("Starting DSP Communication Thread");
    bd::signalEvent(mInitEvent);
    uint32_t lastReport = tickMs();
    bool worked = false;
    while (!mStopping.load()) {
        if (mHw.load() == nullptr)
            break;
        if (!worked) {
            if (!waitUnlessStopping(mCommunicationEvent))
                break;
            if (DspBuffer* buffer = mQueues.in.takeOldest())
                routeReceived(buffer);
            // Set even if the queue was empty, as happens when the buffer was already taken during
            // an earlier run; the next pass looks once more and then goes back to waiting.
            worked = true;
        } else if (DspBuffer* buffer = mQueues.in.takeOldest()) {
            routeReceived(buffer);
        } else {
            // The driver is the event thread's alone: a datagram this thread took past the one
            // that thread holds would overtake it.
            worked = false;
        }
        uint32_t now = tickMs();
        // Checked once per pass, and a waiting thread makes no passes: on a quiet link the report
        // comes with the next signal. The unsigned difference stays right when tickMs() wraps.
        if (now - lastReport > kReportIntervalMs) {
            mQueues.logCounts();
            lastReport = now;
        }
        if (worked)
            platform::sleepMs(0);
    }
}

void DspComm::unsolicitedThreadHandler()
{
    if (mDebug.load())
        mLog.printf("Starting Receive Unsolicited DG Thread");
    bd::signalEvent(mInitEvent);
    while (waitUnlessStopping(mUnsolicitedEvent)) {
        // One signal may stand for several messages, so the queue is emptied. This loop does not
        // look at mStopping: stop() waits until the queued messages are delivered.
        for (DspBuffer* buffer = mQueues.unsol.takeOldest(); buffer != nullptr; buffer = mQueues.unsol.takeOldest()) {
            deliver(buffer);
            // Return functions receive a pointer into this buffer, so the words are valid only
            // during the call; afterwards the event thread may refill it.
            mQueues.ioCache.pushNewest(buffer);
            platform::sleepMs(0);
        }
    }
}

// Takes over the buffer, and each path passes it on: to the query's entry, the unsolicited queue
// or the cache. For example 0xEEE0 is a reply, 0xF020 a message, and 0xF1E0 lies past both ranges
// and is logged as unknown.
void DspComm::routeReceived(DspBuffer* buffer)
{
    const uint16_t code = buffer->datagram.code();
    if (isDspQuery(code)) {
        // Taking removes the entry, so a second reply with the same id, or one whose query has
        // timed out, finds nothing and is dropped with a log line.
        QueryEntry* entry = mQueues.sent.takeById(buffer->datagram.id);
        if (entry == nullptr) {
            traceReceived(*buffer, "ERROR: A matching sent datagram was not located");
            mQueues.ioCache.pushNewest(buffer);
            return;
        }
        // The sender may recycle the entry as soon as it is signalled.
        const bd::EventHandle event = entry->event;
        if (mDebug.load())
            mLog.printf("Setting Event ID: %ld, id: %ld", long(event), long(entry->id));
        // Stored before the signal, because send() uses the reply as soon as it wakes.
        entry->reply = buffer;
        bd::signalEvent(event);
    } else if (isDspUnsolicited(code)) {
        mQueues.unsol.pushNewest(buffer);
        bd::signalEvent(mUnsolicitedEvent);
    } else {
        mLog.printf("Unknown Command from DSP: %x\n", unsigned(code));
        mQueues.ioCache.pushNewest(buffer);
    }
}

// Leaves the buffer with the caller, which recycles it after the return function is done.
void DspComm::deliver(DspBuffer* buffer)
{
    const DspDatagram& d = buffer->datagram;
    const uint16_t code = d.code();
    if (code == 0xF000) {
        traceReceived(*buffer, "ERROR: Received a DSP Recieved Unknown Command Event datagram from the DSP");
        return;
    }
    if (code < 0xF020 || code > 0xF1C0) {
        traceReceived(*buffer, "ERROR: Received an unknown unsolicited datagram from the DSP:");
        return;
    }
    // Codes lie 0x20 apart because the low five bits carry the word count: 0xF020 gives 0, 0xF040
    // gives 1 and 0xF1C0 gives 13.
    const int32_t index = (code - 0xF020) / 0x20;
    if (mReturnFunctions.deliver(index, d.data, d.wordCount()))
        return;
    // The start notification is only awaited while a board starts.
    if (index != kEventDspStart)
        traceReceived(*buffer,
                      "ERROR: Received an unsolicited datagram from the DSP with no return function registered");
}

bool DspComm::setReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    return mReturnFunctions.set(index, userData, function);
}

void DspComm::clearReturnFunction(int32_t index) { mReturnFunctions.clear(index); }

// The loop is bounded by the datagram size as well as by count, so a wrong count does not read
// past the words.
void DspComm::traceCommand(uint16_t code, uint32_t id, const uint16_t* words, int32_t count, const char* message)
{
    if (message != nullptr)
        mLog.printf("%s: cmd 0x%04X, id %d", message, unsigned(code), int(id));
    else
        mLog.printf("Datagram command 0x%04X, id %d", unsigned(code), int(id));
    for (int32_t i = 0; i < count && i < DspDatagram::kDataWords; ++i)
        mLog.printf("Datagram data word #%d of %d = 0x%04X", int(i), int(count), unsigned(words[i]));
    mLog.printf("%s", "");
}

void DspComm::traceReceived(const DspBuffer& buffer, const char* message)
{
    const DspDatagram& d = buffer.datagram;
    traceCommand(d.code(), d.id, d.data, d.wordCount(), message);
}

// Runs on the sender's thread and blocks it while the driver refuses. This time comes on top of
// the time-out given to send(), which starts once the driver has taken the datagram.
bool DspComm::sendDatagram(DspDatagram& datagram)
{
    AxisBdHw* hw = mHw.load();
    if (hw == nullptr)
        return false;
    for (int i = 0; i < kSendTries; ++i) {
        if (hw->sendDatagram(datagram))
            return true;
        platform::sleepMs(1);
    }
    mLog.printf("ERROR: Unable to send datagram to DSP, Cmd: %X, Id: %d", unsigned(datagram.code()), int(datagram.id));
    return false;
}

// Takes back the entry of a query whose sender has given up. If it is still in the sent queue,
// removing it makes sure no reply can reach it and it can be cached at once; otherwise the
// communication thread holds it.
void DspComm::recycle(QueryEntry* entry)
{
    if (!mQueues.sent.remove(entry)) {
        // The communication thread took the entry for a reply an instant ago and signals it
        // next: wait for that, then treat the reply as the late one it is.
        if (!bd::waitEvent(entry->event, kQueryTimeoutMs)) {
            // Not cached: the communication thread may yet store a reply and signal, which would
            // then complete whichever query reused the entry.
            mLog.printf("DspComm::send: Query entry of id %d left behind", int(entry->id));
            return;
        }
        if (entry->reply != nullptr) {
            traceReceived(*entry->reply, "ERROR: A matching sent datagram was not located");
            mQueues.ioCache.pushNewest(entry->reply);
            entry->reply = nullptr;
        }
    }
    mQueues.dgCache.pushNewest(entry);
}

// Blocks a query's caller until the reply or the time-out, but returns for a command once the
// driver has it. A query needs data even when it sends no words, because the reply is copied there
// and may be longer than what was sent. On failure cmd, count and data are left as they were.
bool DspComm::send(uint16_t& cmd, uint16_t* data, int32_t& count, uint32_t timeoutMs)
{
    // The low five bits belong to the word count, so whatever the caller has there is dropped:
    // 0xEEE3 becomes 0xEEE0, and with 10 words the command goes out as 0xEEEA.
    const uint16_t code = uint16_t(cmd & 0xFFE0);
    if (count < 0 || count > DspDatagram::kDataWords || (count > 0 && data == nullptr)) {
        mLog.printf("DspComm::send: Invalid word count %d, Cmd: %X", int(count), unsigned(code));
        return false;
    }
    // Commands take an entry too, though nobody waits on it; it goes back to the cache right after
    // sending.
    QueryEntry* entry = mQueues.freeEntry();
    if (entry == nullptr)
        return false;
    entry->id = mQueues.nextId();
    DspDatagram datagram;
    datagram.command = uint16_t(code | count);
    datagram.id = entry->id;
    for (int32_t i = 0; i < count; ++i)
        datagram.data[i] = data[i];
    const bool query = isDspQuery(code);
    // Before sending, so that a fast reply finds its query.
    if (query)
        mQueues.sent.pushNewest(entry);
    if (!sendDatagram(datagram)) {
        // The query is already in the sent queue and has to be taken out again; a command's entry
        // was not put there.
        if (query)
            recycle(entry);
        else
            mQueues.dgCache.pushNewest(entry);
        return false;
    }
    if (!query) {
        mQueues.dgCache.pushNewest(entry);
        return true;
    }
    if (!bd::waitEvent(entry->event, timeoutMs)) {
        mLog.printf("Error: Timed out, id %d, event ID %ld, event timeout %ld\n", int(entry->id), long(entry->event),
                    long(timeoutMs));
        recycle(entry);
        return false;
    }
    // No lock is needed: the entry left the sent queue before the signal, and the communication
    // thread does not touch it afterwards.
    DspBuffer* reply = entry->reply;
    entry->reply = nullptr;
    cmd = reply->datagram.code();
    count = reply->datagram.wordCount();
    for (int32_t i = 0; i < count; ++i)
        data[i] = reply->datagram.data[i];
    // Recycled after the copy, since the event thread may take the buffer and overwrite it at
    // once.
    mQueues.ioCache.pushNewest(reply);
    mQueues.dgCache.pushNewest(entry);
    return true;
}

// Sends six pattern words, an integer and a real and expects them back, the two numbers raised by
// one: 12344 as 12345 and 122.456 as 123.456. The first deviation ends the test. With timing on it
// runs 1000 rounds.
bool DspComm::packetIntegrityTest()
{
    static const uint16_t kPattern[6] = {0xAAAA, 0x5555, 0x0000, 0xFFFF, 0x6666, 0x9999};
    const bool timing = mTiming.load();
    const int32_t repetitions = timing ? 1000 : 1;
    const auto begin = std::chrono::steady_clock::now();
    bool passed = true;
    for (int32_t r = 0; r < repetitions && passed; ++r) {
        DspWords words;
        for (uint16_t w : kPattern)
            words.word(w);
        words.int32(12344).real(122.456);
        // Full datagram size, since send() writes the reply here.
        uint16_t data[DspDatagram::kDataWords] = {};
        for (int32_t i = 0; i < words.count(); ++i)
            data[i] = words.words()[i];
        uint16_t cmd = 0xEEE0;
        int32_t count = words.count();
        if (!send(cmd, data, count, kQueryTimeoutMs)) {
            mLog.printf("Packet Integrity Test Failed - Did not recieve a return datagram from the DSP");
            passed = false;
            break;
        }
        // Six pattern words, two for the integer and two for the real.
        if (count != 10) {
            mLog.printf("Packet Integrity Test Failed, Number of returned datagrams = %d", int(count));
            passed = false;
            break;
        }
        for (int i = 0; i < 6 && passed; ++i) {
            if (data[i] != kPattern[i]) {
                mLog.printf("Packet Integrity Test Failure: Received for data %x instead of %x", unsigned(data[i]),
                            unsigned(kPattern[i]));
                passed = false;
            }
        }
        if (!passed)
            break;
        const int32_t integer = dspInt32(data + 6);
        if (integer != 12345) {
            mLog.printf("Packet Integrity Test Failed, Long returned = %ld instead of 12345", long(integer));
            passed = false;
            break;
        }
        const double real = dspFloat(data + 8);
        // The value travels as a 32-bit float, so the expected number is rounded the same way; the
        // double 123.456 would not compare equal.
        if (real != double(float(123.456))) {
            mLog.printf("Packet Integrity Test Failed, Float returned = %.3f instead of 123.456", real);
            passed = false;
            break;
        }
        if (mDebug.load())
            mLog.printf("Packet Integrity Test was successful!");
    }
    if (timing) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        mLog.printf("Average turn around time for %d test datagrams = %.2f", int(repetitions), ms / repetitions);
    }
    // Asked only after the echo passed, as the register query relies on the same path.
    if (passed)
        passed = revisionRegisterTest();
    if (!passed)
        showBoardWarning("Failed DSP communications test", "Communication Error");
    return passed;
}

// The DSP's answer, read over the datagram link, must equal the FPGA file number that the hardware
// object reports. The query carries no words and expects one back.
bool DspComm::revisionRegisterTest()
{
    uint16_t data[DspDatagram::kDataWords] = {};
    uint16_t cmd = 0xEEC0;
    int32_t count = 0;
    if (!send(cmd, data, count, kQueryTimeoutMs)) {
        mLog.printf("Read DSP Revision Register Contents Failed - Did not recieve a return datagram from the Dsp");
        return false;
    }
    if (count != 1) {
        mLog.printf("Read DSP Revision Register Failed, Number of returned datagrams = %x", unsigned(count));
        return false;
    }
    AxisBdHw* hw = mHw.load();
    if (hw == nullptr) {
        mLog.printf("Invalid pointer to AxisBdHw");
        return false;
    }
    if (data[0] != hw->getFpgaFileNumber()) {
        mLog.printf("Read DSP Revision Register Failed, data = %x", unsigned(data[0]));
        return false;
    }
    if (mDebug.load())
        mLog.printf("Dsp Revision Register was successfully read!");
    return true;
}
