#include "DspFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A datagram as the driver delivers it from the board.
void pushFromBoard(bd::SimulatedBoard& board, uint16_t code, uint32_t id, const std::vector<uint16_t>& words)
{
    DspDatagram d;
    d.status = 1;
    d.id = id;
    d.command = uint16_t(code | words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        d.data[i] = words[i];
    uint8_t bytes[DspDatagram::kBytes];
    encodeDatagram(d, bytes);
    while (!board.pushDatagram(bytes))
        std::this_thread::yield();
}

bool query(DspComm& dsp, uint16_t code, std::vector<uint16_t>& reply, uint32_t timeoutMs = 1000)
{
    uint16_t data[31] = {};
    uint16_t cmd = code;
    int32_t count = 0;
    if (!dsp.send(cmd, data, count, timeoutMs))
        return false;
    reply.assign(data, data + count);
    return cmd == code;
}

using DspCommTest = DspTest;

TEST_F(DspCommTest, idsRunFromOneTo16383AndWrapToOne)
{
    DspQueues queues;
    for (uint32_t expected = 1; expected <= 0x3FFF; ++expected)
        ASSERT_EQ(queues.nextId(), expected);
    EXPECT_EQ(queues.nextId(), 1u);
}

TEST_F(DspCommTest, aQueryGetsTheReplyOfItsIdAndEveryBufferReturns)
{
    DspComm& dsp = link();
    mModel->setCount(0, -5);
    mModel->setCount(3, 70000);
    mModel->setCounterError(0x4);
    std::vector<uint16_t> reply;
    ASSERT_TRUE(query(dsp, 0xEEA0, reply));
    ASSERT_EQ(reply.size(), 9u);
    EXPECT_EQ(dspInt32(&reply[0]), -5);
    EXPECT_EQ(dspInt32(&reply[6]), 70000);
    EXPECT_EQ(reply[8], 0x4);
    // A command goes out with its words and no reply is awaited.
    uint16_t words[2] = {7, 9};
    uint16_t cmd = 0x0D60;
    int32_t count = 2;
    EXPECT_TRUE(dsp.send(cmd, words, count, 0));
    auto received = mModel->commands();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].code, 0xEEA0);
    EXPECT_EQ(received[0].id, 1u);
    EXPECT_EQ(received[1].code, 0x0D60);
    EXPECT_EQ(received[1].id, 2u);
    EXPECT_EQ(received[1].words, (std::vector<uint16_t>{7, 9}));
    EXPECT_TRUE(everythingCached(dsp.queues()));
}

TEST_F(DspCommTest, aQueryWithoutReplyTimesOutAndItsLateReplyIsRecycled)
{
    DspComm& dsp = link();
    mModel->injectReplyFault(0xEE00, bd::DspModel::ReplyFault::NoReply);
    std::vector<uint16_t> reply;
    const auto start = Clock::now();
    EXPECT_FALSE(query(dsp, 0xEE00, reply));
    // The wait is the query's own second (an upper bound on the clock would be one on the load).
    EXPECT_GE(msSince(start), 990);
    EXPECT_EQ(mLog.countStartingWith("Error: Timed out, id 1, event ID "), 1);
    const std::vector<std::string> lines = mLog.snapshot();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.ends_with(", event timeout 1000"); }),
              1);
    dsp.setDebug(true);
    dsp.queues().logCounts();
    EXPECT_EQ(mLog.countStartingWith("DSP Queue Count: in=0, sent=0, unsol=0, dgCache=1, ioCache="), 1);

    pushFromBoard(*mBoard, 0xEE00, 1, {1, 2});
    ASSERT_TRUE(mLog.waitFor("ERROR: A matching sent datagram was not located: cmd 0xEE00, id 1"));
    EXPECT_TRUE(mLog.waitFor("Datagram data word #1 of 2 = 0x0002"));
    EXPECT_TRUE(everythingCached(dsp.queues()));
    // The late reply satisfies no later query.
    ASSERT_TRUE(query(dsp, 0xEE00, reply));
    EXPECT_EQ(reply.size(), 4u);
}

// Replies race the time-outs: some arrive while the sender waits, some just after it gave up,
// some while it withdraws its query. Every query ends once, and nothing leaks or is reused early.
TEST_F(DspCommTest, repliesRacingTimeOutsLeaveEveryBufferInACache)
{
    mModel->detach();
    DspComm& dsp = link();
    std::atomic<bool> done{false};
    std::thread responder([&] {
        uint8_t bytes[DspDatagram::kBytes];
        // Answers every query sent, the last ones too: a query left unanswered has no late reply.
        for (;;) {
            const bool last = done.load();
            if (!mBoard->popSentDatagram(bytes)) {
                if (last)
                    break;
                std::this_thread::yield();
                continue;
            }
            DspDatagram d;
            decodeDatagram(bytes, d);
            pushFromBoard(*mBoard, d.code(), d.id, {uint16_t(d.id)});
        }
    });
    constexpr int kQueries = 3000;
    int answered = 0;
    for (int i = 0; i < kQueries; ++i) {
        uint16_t data[31] = {};
        uint16_t cmd = 0xEE20;
        int32_t count = 0;
        if (dsp.send(cmd, data, count, uint32_t(i % 2))) {
            ++answered;
            ASSERT_EQ(count, 1);
            ASSERT_EQ(data[0], uint16_t(i % 0x3FFF + 1)) << "a reply reached another query";
        }
    }
    done.store(true);
    responder.join();
    const int gaveUp = kQueries - answered;
    // Replies may still wait in the driver or the link's input queue; on a starved machine that
    // takes a while, so wait for the link to settle rather than for a fixed time.
    const auto settle = Clock::now();
    while (msSince(settle) < 60000 &&
           (mLog.countStartingWith("ERROR: A matching") < gaveUp - 1 || dsp.queues().in.count() != 0))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(everythingCached(dsp.queues()));
    EXPECT_LE(dsp.queues().entriesMade(), 2);
    EXPECT_EQ(mLog.countStartingWith("Error: Timed out"), gaveUp);
    // Each query that gave up has its reply reported late, but perhaps the last one's.
    const int late = mLog.countStartingWith("ERROR: A matching sent datagram was not located");
    EXPECT_LE(late, gaveUp);
    EXPECT_GE(late, gaveUp - 1);
}

TEST_F(DspCommTest, aDriverRefusingEveryDatagramFailsEachSendAfterAHundredTries)
{
    DspComm& dsp = link();
    mBoard->injectFault(bd::kSendDatagram, bd::Fault::StatusZero, -1);
    struct Case {
        const char* name;
        uint16_t code;
        const char* line;
    } cases[] = {
        {"command", 0x0020, "ERROR: Unable to send datagram to DSP, Cmd: 20, Id: 1"},
        {"query", 0xEEA0, "ERROR: Unable to send datagram to DSP, Cmd: EEA0, Id: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t data[31] = {};
        uint16_t cmd = c.code;
        int32_t count = 0;
        mBoard->clearAccessLog();
        const auto start = Clock::now();
        EXPECT_FALSE(dsp.send(cmd, data, count, 1000));
        EXPECT_GE(msSince(start), 100);  // a millisecond's rest after each try
        const std::vector<bd::DriverAccess> accesses = mBoard->accessLog();
        EXPECT_EQ(std::count_if(accesses.begin(), accesses.end(),
                                [](const bd::DriverAccess& a) { return a.code == bd::kSendDatagram; }),
                  100);
        EXPECT_EQ(mLog.count(c.line), 1);
        EXPECT_EQ(dsp.queues().sent.count(), 0);
    }
    EXPECT_EQ(mLog.countStartingWith("ERROR: Unable to send"), 2);
    // A query that never went out awaits no reply.
    EXPECT_EQ(mLog.countStartingWith("Error: Timed out"), 0);
    EXPECT_EQ(mModel->commands().size(), 0u);
}

TEST_F(DspCommTest, wordCountsBeyondADatagramAreRefused)
{
    DspComm& dsp = link();
    uint16_t data[32] = {};
    for (int32_t bad : {-1, 32}) {
        uint16_t cmd = 0x0020;
        int32_t count = bad;
        EXPECT_FALSE(dsp.send(cmd, data, count, 0));
    }
    EXPECT_EQ(mModel->commands().size(), 0u);
}

struct Delivered {
    std::mutex guard;
    std::vector<std::pair<int32_t, std::vector<uint16_t>>> events;
};
Delivered gDelivered;

void collect(int32_t index, BoardUserData, const uint16_t* words, int32_t count)
{
    std::lock_guard<std::mutex> lock(gDelivered.guard);
    gDelivered.events.emplace_back(index, std::vector<uint16_t>(words, words + count));
}

TEST_F(DspCommTest, messagesOfTheBoardReachTheirReturnFunctionsOrTheLog)
{
    DspComm& dsp = link();
    gDelivered.events.clear();
    ASSERT_TRUE(dsp.setReturnFunction(kEventSoftwareFence, 0, collect));
    mModel->sendUnsolicited(0xF1A0);             // the start notification, nobody waiting: quiet
    mModel->sendUnsolicited(0xF080, {1, 2, 3});  // no function registered
    mModel->sendUnsolicited(0xF000, {0xE9E0});   // a command the DSP did not know
    mModel->sendUnsolicited(0xF1E0);             // not a message code at all
    mModel->sendUnsolicited(0xF1C0, {0x1234});   // the software fence
    ASSERT_TRUE(mLog.waitFor("Unknown Command from DSP: f1e0"));
    waitUntil([] {
        std::lock_guard<std::mutex> lock(gDelivered.guard);
        return !gDelivered.events.empty();
    });
    {
        std::lock_guard<std::mutex> lock(gDelivered.guard);
        ASSERT_EQ(gDelivered.events.size(), 1u);
        EXPECT_EQ(gDelivered.events[0].first, kEventSoftwareFence);
        EXPECT_EQ(gDelivered.events[0].second, (std::vector<uint16_t>{0x1234}));
    }
    EXPECT_EQ(mLog.count("ERROR: Received an unsolicited datagram from the DSP with no return function registered: "
                         "cmd 0xF080, id 0"),
              1);
    EXPECT_EQ(mLog.count("Datagram data word #2 of 3 = 0x0003"), 1);
    EXPECT_EQ(
        mLog.count("ERROR: Received a DSP Recieved Unknown Command Event datagram from the DSP: cmd 0xF000, id 0"), 1);
    EXPECT_EQ(mLog.countStartingWith("ERROR") + mLog.countStartingWith("Unknown"), 3) << "0xF1A0 left a line";
    EXPECT_TRUE(everythingCached(dsp.queues()));
}

// The board's messages reach their return functions in the order the board sent them, also when
// they come in bursts that both receiving threads take from the driver.
TEST_F(DspCommTest, messagesOfTheBoardArriveInTheOrderSent)
{
    DspComm& dsp = link();
    {
        std::lock_guard<std::mutex> lock(gDelivered.guard);
        gDelivered.events.clear();
    }
    ASSERT_TRUE(dsp.setReturnFunction(kEventContinuationZone, 0, collect));
    constexpr uint16_t kMessages = 20000;
    for (uint16_t n = 0; n < kMessages; ++n) {
        pushFromBoard(*mBoard, 0xF0E0, 0, {n});
        // Bursts with gaps: the link goes idle and wakes again many times.
        if (n % 7 == 0)
            std::this_thread::yield();
    }
    // A starved machine delivers slowly, however long that takes: only a stop of the delivery fails.
    std::size_t delivered = 0;
    for (bool moved = true; moved && delivered < kMessages;) {
        moved = waitUntil([&] {
            std::lock_guard<std::mutex> lock(gDelivered.guard);
            return gDelivered.events.size() > delivered;
        });
        std::lock_guard<std::mutex> lock(gDelivered.guard);
        delivered = gDelivered.events.size();
    }
    std::lock_guard<std::mutex> lock(gDelivered.guard);
    ASSERT_EQ(gDelivered.events.size(), size_t(kMessages));
    for (uint16_t n = 0; n < kMessages; ++n)
        ASSERT_EQ(gDelivered.events[n].second, std::vector<uint16_t>{n}) << "message " << n << " out of order";
    gDelivered.events.clear();
}

TEST_F(DspCommTest, theThreadsStartOnceAndStopOnRequest)
{
    DspComm& dsp = link(true);
    EXPECT_EQ(mLog.count("Starting DSP Communication Thread"), 1);
    EXPECT_EQ(mBoard->interruptMode(), 2);
    EXPECT_TRUE(dsp.start(false, false));
    EXPECT_EQ(mLog.count("Starting DSP Communication Thread"), 1) << "a restart made new threads";
    dsp.stop();
    EXPECT_FALSE(dsp.threadsRunning());
    EXPECT_TRUE(dsp.start(false, false));
    std::vector<uint16_t> reply;
    EXPECT_TRUE(query(dsp, 0xEEC0, reply));
}

TEST_F(DspCommTest, withoutHardwareNothingStartsOrIsSent)
{
    DspComm dsp;
    dsp.setAxisBdHw(nullptr);
    EXPECT_EQ(mLog.count("DspComm: Fatal Error: Invalid pointer to AxisBdHw"), 1);
    EXPECT_FALSE(dsp.start(false, false));
    uint16_t cmd = 0x0020;
    int32_t count = 0;
    EXPECT_FALSE(dsp.send(cmd, nullptr, count, 0));
}

}  // namespace
