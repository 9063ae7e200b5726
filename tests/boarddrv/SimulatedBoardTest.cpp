/*
 * Drives the simulated boards through the same calls a client of the driver makes: open by name,
 * send control requests with packed byte buffers, wait on events, close. Expected effects are then
 * looked up on the board object, in the access log or in the logged lines. A board gets there
 * either by direct installation or by opening a device whose switch is set in tarvo.ini. Boards,
 * the environment variable TARVO_HOME and the stage log hook are shared by the whole process, so
 * the tests must not overlap. A new configuration counts after the old boards are removed and the
 * file is written, both before the device is opened.
 */
#include "platform/boarddrv/SimulatedBoard.h"
#include "platform/boarddrv/BoardDriver.h"
#include "platform/boarddrv/DspModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace bd = platform::boarddrv;

namespace {

// Gives a test its own home directory and an empty set of boards. Both are process-wide state, so
// they are set before the test body runs and put back afterwards; without that, a board left over
// from one test would answer in the next.
class SimulatedBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        // Copied before the setenv below, because setenv may invalidate the memory getenv
        // returned. The null check is needed since a std::string cannot be built from a null
        // pointer.
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        bd::removeSimulatedBoards();
    }
    void TearDown() override
    {
        bd::removeSimulatedBoards();
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
    }
    // Replaces the whole file. The stream is a temporary that is destroyed at the end of the
    // statement, so the text is flushed and closed before the caller opens a device. Binary mode
    // keeps the line ends as written.
    void writeIni(const std::string& text) { std::ofstream(mHome.file("tarvo.ini"), std::ios::binary) << text; }

    // Sends the offset as four bytes, lowest first, and puts the word together from two bytes in
    // the same order: offset 0x10 goes out as 10 00 00 00, and an answer of 34 12 gives 0x1234.
    // Returns the driver's code, 0 for success or an errno value. The value is assigned on failure
    // too, so callers look at the code first.
    static int readWord(bd::DeviceHandle h, uint32_t offset, uint16_t& value)
    {
        uint8_t in[4] = {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24)};
        uint8_t out[2] = {};
        int rc = bd::ioControl(h, bd::kReadWordRegister, in, 4, out, 2, nullptr);
        value = uint16_t(out[0] | out[1] << 8);
        return rc;
    }

    TempDir mHome;
    std::string mOldHome;
};

// A null ini stands for a missing file. Section, key and device name are matched without regard to
// case, and a switch of 2 opens nothing, just as 0 does.
TEST_F(SimulatedBoardTest, aDeviceOpensOnlyWhenTheUnitsConfigurationSwitchesItOn)
{
    struct Case {
        const char* name;
        const char* ini;
        bool isa;
        bool pci;
    } cases[] = {
        {"no file", nullptr, false, false},
        {"isa only", "[SimulatedBoard]\nHuxAXIS=1\n", true, false},
        {"pci only, any case", "[simulatedboard]\nhuxaxispci=1\n", false, true},
        {"switched off", "[SimulatedBoard]\nHuxAXIS=0\nHuxAxisPci=2\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An installed board would go on answering with the settings of the previous row, so it
        // has to go before the file changes.
        bd::removeSimulatedBoards();
        // Lets a row without a file find none, wherever it stands in the table. The result is
        // ignored because the file may not exist yet.
        std::remove(mHome.file("tarvo.ini").c_str());
        if (c.ini != nullptr)
            writeIni(c.ini);
        bd::DeviceHandle isa = bd::openDevice("\\\\.\\HuxAXIS");
        bd::DeviceHandle pci = bd::openDevice("\\\\.\\huxaxispci");
        EXPECT_EQ(isa != bd::kInvalidDevice, c.isa);
        EXPECT_EQ(pci != bd::kInvalidDevice, c.pci);
        // Closing is called for devices that did not open as well, so closeDevice has to accept
        // kInvalidDevice.
        bd::closeDevice(isa);
        bd::closeDevice(pci);
    }
    EXPECT_EQ(bd::openDevice("\\\\.\\Other"), bd::kInvalidDevice);
    EXPECT_EQ(bd::openDevice(nullptr), bd::kInvalidDevice);
}

// Checks that settings from the file reach the requests: the revision as four bytes, lowest first,
// and the queue depth as the number of sends taken before one is turned away.
TEST_F(SimulatedBoardTest, theConfiguredRevisionAndQueueDepthAreAnswered)
{
    writeIni("[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=196611\nDatagramQueue=2\n");
    bd::DeviceHandle h = bd::openDevice(bd::kPciDeviceName);
    ASSERT_NE(h, bd::kInvalidDevice);
    uint8_t rev[4] = {};
    uint32_t returned = 0;
    ASSERT_EQ(bd::ioControl(h, bd::kReadPciRevision, nullptr, 0, rev, 4, &returned), 0);
    EXPECT_EQ(returned, 4u);
    // 196611 is 0x00030003, so the bytes arrive as 03 00 03 00 and add up to 3 + 3 * 65536.
    EXPECT_EQ(rev[0] | rev[1] << 8 | rev[2] << 16 | rev[3] << 24, 196611);

    uint8_t block[bd::kDatagramBytes] = {};
    int statuses[3];
    for (int& status : statuses) {
        // The block is both input and output, and its first byte comes back as the status.
        // Clearing it keeps the 1 of the previous send from passing for a new answer.
        block[0] = 0;
        // A full queue is no failed request: the third call also returns 0, and just the status
        // byte tells that the datagram was not taken.
        ASSERT_EQ(bd::ioControl(h, bd::kSendDatagram, block, sizeof block, block, sizeof block, nullptr), 0);
        status = block[0];
    }
    EXPECT_EQ(statuses[0], 1);
    EXPECT_EQ(statuses[1], 1);
    EXPECT_EQ(statuses[2], 0);  // The queue holds two.
    bd::closeDevice(h);
}

TEST_F(SimulatedBoardTest, registersDatagramsAndTheNotificationEventWork)
{
    // Installed directly, so no tarvo.ini is needed for the open that follows.
    auto board = bd::installSimulatedBoard(bd::kIsaDeviceName);
    bd::DeviceHandle h = bd::openDevice(bd::kIsaDeviceName);
    ASSERT_NE(h, bd::kInvalidDevice);

    // Four bytes of offset, then the value, low byte first: 34 12 is stored as 0x1234.
    uint8_t write[6] = {0x10, 0, 0, 0, 0x34, 0x12};
    ASSERT_EQ(bd::ioControl(h, bd::kWriteWordRegister, write, 6, nullptr, 0, nullptr), 0);
    EXPECT_EQ(board->reg16(0x10), 0x1234);
    board->setReg8(0x20, 0xAB);
    uint16_t word = 0;
    ASSERT_EQ(readWord(h, 0x10, word), 0);
    EXPECT_EQ(word, 0x1234);
    // The offset names the last byte of the register file, but the word's second byte would lie
    // one beyond it, so the whole read fails with EFAULT.
    EXPECT_EQ(readWord(h, bd::SimulatedBoard::kRegisterBytes - 1, word), EFAULT);  // Past the file.

    bd::EventHandle event = bd::createEvent();
    // The event handle travels inside the request as four bytes, lowest first, like a register
    // offset.
    uint8_t in[4] = {uint8_t(event), uint8_t(event >> 8), uint8_t(event >> 16), uint8_t(event >> 24)};
    ASSERT_EQ(bd::ioControl(h, bd::kSetEventNotification, in, 4, nullptr, 0, nullptr), 0);
    // Registering the event must not signal it; otherwise the wait after the push below would
    // prove nothing.
    EXPECT_FALSE(bd::waitEvent(event, 0));
    uint8_t datagram[bd::kDatagramBytes] = {};
    datagram[8] = 0x20;
    datagram[9] = 0xF1;
    ASSERT_TRUE(board->pushDatagram(datagram));
    EXPECT_TRUE(bd::waitEvent(event, 1000));
    EXPECT_FALSE(bd::waitEvent(event, 0));  // Auto-reset.

    uint8_t got[bd::kDatagramBytes];
    ASSERT_EQ(bd::ioControl(h, bd::kGetDatagram, nullptr, 0, got, sizeof got, nullptr), 0);
    EXPECT_EQ(got[0], 1);  // A waiting datagram reads with a status.
    EXPECT_EQ(got[9], 0xF1);
    // Asking an empty queue succeeds as well. Callers tell the two cases apart by the leading
    // status bytes, not by the return code.
    ASSERT_EQ(bd::ioControl(h, bd::kGetDatagram, nullptr, 0, got, sizeof got, nullptr), 0);
    EXPECT_EQ(got[0] | got[1] | got[2] | got[3], 0);  // Nothing waiting.

    // An interrupt signals the registered event without any datagram behind it.
    board->raiseInterrupt();
    EXPECT_TRUE(bd::waitEvent(event, 1000));
    bd::closeEvent(event);
    // Waiting on a closed event reports false instead of failing.
    EXPECT_FALSE(bd::waitEvent(event, 0));
    bd::closeDevice(h);
    EXPECT_EQ(readWord(h, 0x10, word), EBADF);
}

// Covers the size and code checks made before a request is carried out. The refused requests on
// the open handle still appear in the access log with their result, so a test can see what a
// client tried.
TEST_F(SimulatedBoardTest, malformedRequestsAreRefusedAndLogged)
{
    bd::installSimulatedBoard(bd::kIsaDeviceName);
    bd::DeviceHandle h = bd::openDevice(bd::kIsaDeviceName);
    uint8_t small[4] = {};
    uint8_t out[2];
    EXPECT_EQ(bd::ioControl(h, 0x9C400000, small, 4, out, 2, nullptr), EINVAL);                  // Unknown code.
    // A word write needs six bytes, four of offset and two of value; four bytes hold the offset
    // alone.
    EXPECT_EQ(bd::ioControl(h, bd::kWriteWordRegister, small, 4, nullptr, 0, nullptr), EINVAL);  // Short input.
    EXPECT_EQ(bd::ioControl(h, bd::kReadWordRegister, small, 4, out, 1, nullptr), EINVAL);       // Short output.
    // This request completes later through an Overlapped record, so without one there is nothing
    // to complete and it is refused.
    EXPECT_EQ(bd::ioControl(h, bd::kSetAsyncInterruptMode, nullptr, 0, nullptr, 0, nullptr), EINVAL);
    auto log = bd::simulatedBoard(bd::kIsaDeviceName)->accessLog();
    ASSERT_EQ(log.size(), 4u);
    for (const bd::DriverAccess& a : log)
        EXPECT_EQ(a.result, EINVAL);
    // An invalid handle leads to no board and gets EBADF rather than EINVAL.
    EXPECT_EQ(bd::ioControl(-1, bd::kReadWordRegister, small, 4, out, 2, nullptr), EBADF);
    bd::closeDevice(h);
}

// A fault belongs to one request code and wears off after its count. The read fault of 2 fails two
// reads and lets the third through, while the send fault waits untouched until the first send.
// Without a count a fault lasts for one request, and without an error code a refusal gives EIO.
TEST_F(SimulatedBoardTest, injectedFaultsMeetTheNextRequestsOfTheirCode)
{
    auto board = bd::installSimulatedBoard(bd::kIsaDeviceName);
    bd::DeviceHandle h = bd::openDevice(bd::kIsaDeviceName);
    board->injectFault(bd::kReadWordRegister, bd::Fault::Refuse, 2, EIO);
    board->injectFault(bd::kSendDatagram, bd::Fault::StatusZero);
    uint16_t word;
    EXPECT_EQ(readWord(h, 0, word), EIO);
    EXPECT_EQ(readWord(h, 0, word), EIO);
    EXPECT_EQ(readWord(h, 0, word), 0);
    uint8_t block[bd::kDatagramBytes] = {};
    ASSERT_EQ(bd::ioControl(h, bd::kSendDatagram, block, sizeof block, block, sizeof block, nullptr), 0);
    // With StatusZero the call itself succeeds, but the status says not taken and nothing reaches
    // the sent queue, the same picture a full queue gives.
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(board->sentCount(), 0u);
    ASSERT_EQ(bd::ioControl(h, bd::kSendDatagram, block, sizeof block, block, sizeof block, nullptr), 0);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(board->sentCount(), 1u);

    // A count of -1 does not run out; the fault stays until clearFaults.
    board->injectFault(bd::kReadWordRegister, bd::Fault::Refuse, -1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(readWord(h, 0, word), EIO);
    board->clearFaults();
    EXPECT_EQ(readWord(h, 0, word), 0);
    bd::closeDevice(h);
}

// The order of the second half matters: the handle is closed while a request is pending, then the
// record is freed, then the interrupt comes. Nothing is asserted after that, so a late write into
// the freed record would show as a crash or in a memory checker.
TEST_F(SimulatedBoardTest, anInterruptCompletesThePendingAsynchronousRequestOfAnOpenHandleOnly)
{
    auto board = bd::installSimulatedBoard(bd::kIsaDeviceName);
    bd::DeviceHandle h = bd::openDevice(bd::kIsaDeviceName);
    auto record = std::make_unique<bd::Overlapped>();
    record->event = bd::createEvent();
    // Returns 0 at once and leaves the request pending. The driver keeps the record's address, so
    // the record has to stay alive until completion or until the handle is closed.
    ASSERT_EQ(bd::ioControl(h, bd::kSetAsyncInterruptMode, nullptr, 0, nullptr, 0, nullptr, record.get()), 0);
    board->raiseInterrupt();
    // Read without waiting, so raiseInterrupt must have completed the record by the time it
    // returns.
    EXPECT_EQ(record->completed, 1u);
    EXPECT_TRUE(bd::waitEvent(record->event, 1000));

    // The first request has been completed, so a new one is issued to have something pending when
    // the handle closes.
    ASSERT_EQ(bd::ioControl(h, bd::kSetAsyncInterruptMode, nullptr, 0, nullptr, 0, nullptr, record.get()), 0);
    bd::closeDevice(h);
    bd::closeEvent(record->event);
    record.reset();           // The closed handle's record is gone:
    board->raiseInterrupt();  // the driver no longer writes to it.
}

TEST_F(SimulatedBoardTest, theAccessLogKeepsTheLatestRequestsOldestFirst)
{
    auto board = bd::installSimulatedBoard(bd::kIsaDeviceName);
    bd::DeviceHandle h = bd::openDevice(bd::kIsaDeviceName);
    // Three more than the log holds, so the reads with i = 0, 1 and 2 drop out and i = 3 becomes
    // the oldest entry.
    const uint32_t total = bd::SimulatedBoard::kAccessLogLimit + 3;
    for (uint32_t i = 0; i < total; ++i) {
        uint16_t word;
        readWord(h, (i * 2) % 512, word);
    }
    auto log = board->accessLog();
    ASSERT_EQ(log.size(), bd::SimulatedBoard::kAccessLogLimit);
    // The logged input starts with the offset, and two of its bytes are enough because offsets
    // stay below 512. The oldest entry kept is i = 3, offset 6.
    EXPECT_EQ(log.front().in[0] | log.front().in[1] << 8, int((3 * 2) % 512));
    EXPECT_EQ(log.back().in[0] | log.back().in[1] << 8, int(((total - 1) * 2) % 512));
    board->clearAccessLog();
    EXPECT_TRUE(board->accessLog().empty());
    bd::closeDevice(h);
}

// Threads of one board send, read and take datagrams on one handle at once; each datagram is
// taken whole, the access log keeps its bound and nothing is lost.
TEST_F(SimulatedBoardTest, concurrentRequestsOnOneHandleStayWhole)
{
    bd::SimulatedBoardConfig config;
    // Nobody takes the datagrams until the threads have ended, so the queue must hold all 3 * 1000
    // of them; a smaller one would turn sends away and the totals would fall short.
    config.datagramQueue = 4096;
    auto board = bd::installSimulatedBoard(bd::kPciDeviceName, config);
    bd::DeviceHandle h = bd::openDevice(bd::kPciDeviceName);
    constexpr int kThreads = 3;
    constexpr int kEach = 1000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([h, t] {
            uint8_t block[bd::kDatagramBytes];
            for (int i = 0; i < kEach; ++i) {
                // Filled anew for each send, since the answer overwrites the status in the same
                // block. Each thread uses its own byte, 1 to 3, so a datagram mixed from two sends
                // would show unequal bytes.
                std::memset(block, uint8_t(t + 1), sizeof block);
                bd::ioControl(h, bd::kSendDatagram, block, sizeof block, block, sizeof block, nullptr);
                uint16_t word;
                readWord(h, 2, word);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(board->sentCount(), std::size_t(kThreads * kEach));
    uint8_t sent[bd::kDatagramBytes];
    int perThread[kThreads] = {};
    while (board->popSentDatagram(sent)) {
        // The first four bytes are left out because the status is kept there; from byte 4 on the
        // sender's pattern must be unbroken.
        for (std::size_t i = 5; i < sizeof sent; ++i)
            ASSERT_EQ(sent[i], sent[4]);
        // The pattern is the thread number plus one, so byte 4 minus one is the index of the
        // sender.
        ++perThread[sent[4] - 1];
    }
    for (int n : perThread)
        EXPECT_EQ(n, kEach);
    // The threads make 6000 requests, a send and a read per round, and the log must end at its
    // limit exactly.
    EXPECT_EQ(board->accessLog().size(), bd::SimulatedBoard::kAccessLogLimit);
    bd::closeDevice(h);
}

}  // namespace

namespace {

// Packs the offset and then the value, lowest bytes first: offset 0x0C with value 0x18 becomes 0C
// 00 00 00 18 00. Returns the driver's code, 0 for success.
int writeWord(bd::DeviceHandle h, uint32_t offset, uint16_t value)
{
    uint8_t in[6] = {uint8_t(offset),       uint8_t(offset >> 8), uint8_t(offset >> 16),
                     uint8_t(offset >> 24), uint8_t(value),       uint8_t(value >> 8)};
    return bd::ioControl(h, bd::kWriteWordRegister, in, 6, nullptr, 0, nullptr);
}

// The next datagram's command code from the board, 0 when none waits.
uint16_t nextCode(bd::DeviceHandle h)
{
    // Starts as zeros so that a failed request, whose code is ignored here, reads as nothing
    // waiting.
    uint8_t block[bd::kDatagramBytes] = {};
    bd::ioControl(h, bd::kGetDatagram, nullptr, 0, block, sizeof block, nullptr);
    // The command code is the word at bytes 8 and 9 without its low five bits, so 0xF1A5 and
    // 0xF1A0 both give 0xF1A0.
    return block[0] == 0 ? 0 : uint16_t((block[8] | block[9] << 8) & 0xFFE0);
}

}  // namespace

// "DspStage=1" puts the PCI board's model and the moving stage behind the configured device: the
// stage answers, the camera finds its counts, and each start of the DSP is announced again every
// 50 ms until the board's first query.
TEST_F(SimulatedBoardTest, theConfiguredStageStandsBehindThePciDevice)
{
    writeIni("[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=201326608\nDspStage=1\n");
    bd::DeviceHandle h = bd::openDevice(bd::kPciDeviceName);
    ASSERT_NE(h, bd::kInvalidDevice);
    // Filled with -1 so that the 0 expected below proves the call has written the position.
    int32_t counts[3] = {-1, -1, -1};
    EXPECT_TRUE(bd::dspStageCounts(counts));
    EXPECT_EQ(counts[0], 0);

    // The two register writes that start the DSP; the 0xF1A0 notices counted below follow from
    // them.
    ASSERT_EQ(writeWord(h, 0x32, 0x0002), 0);
    ASSERT_EQ(writeWord(h, 0x0C, 0x18), 0);
    // Repeated while nobody asks (a loaded machine may take its time).
    int notices = 0;
    // Each poll empties what has arrived. Two notices are asked for because one would show the
    // announcement but not its repetition.
    EXPECT_TRUE(waitUntil([&] {
        while (nextCode(h) == 0xF1A0)
            ++notices;
        return notices >= 2;
    }));
    uint8_t query[bd::kDatagramBytes] = {};
    // Bytes C0 EE make the code 0xEEC0, and the reply is recognised below by the same code.
    query[8] = 0xC0;
    query[9] = 0xEE;  // the revision register
    ASSERT_EQ(bd::ioControl(h, bd::kSendDatagram, query, sizeof query, query, sizeof query, nullptr), 0);
    // Queried: no more notices but one sent since the last look and one under way while the query
    // came. Ten more would have come in the half second.
    int later = 0;
    bool replied = false;
    EXPECT_TRUE(waitUntil([&] {
        // Notices queued before the query are read ahead of the reply, so they are counted here
        // instead of being thrown away.
        for (uint16_t code; (code = nextCode(h)) != 0;) {
            later += code == 0xF1A0;
            replied = replied || code == 0xEEC0;
        }
        return replied;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    while (nextCode(h) == 0xF1A0)
        ++later;
    EXPECT_LE(later, 2) << "queried: no more notices";
    bd::closeDevice(h);

    // The stage goes with its board, so its counts can no longer be read.
    bd::removeSimulatedBoards();
    EXPECT_FALSE(bd::dspStageCounts(counts));
    // The same device without DspStage still opens, but no stage stands behind it.
    writeIni("[SimulatedBoard]\nHuxAxisPci=1\n");
    h = bd::openDevice(bd::kPciDeviceName);
    EXPECT_FALSE(bd::dspStageCounts(counts)) << "opt-in";
    bd::closeDevice(h);
}

namespace {

// Lines caught by recordStageLine, which is a plain function without captures and so needs a
// global to write to. The tests clear it for each case and remove the hook at their end.
std::vector<std::string> gStageLines;

// Copies the text, so the caller's pointer need not outlive the call.
void recordStageLine(const char* line) { gStageLines.push_back(line); }

}  // namespace

// The board's own values: a usable one taken, an unusable one (not a whole number, out of range,
// too long) logged and its default kept rather than wrapped or clamped into another value.
TEST_F(SimulatedBoardTest, theConfiguredBoardKeepsItsDefaultsForWhatItRefuses)
{
    // 300 characters against a limit of 255: the value is refused, and the logged line quotes its
    // first 255.
    const std::string longPath(300, 'P');
    // The expected lines stand in the order the keys are read, not the order in the file: the last
    // row writes DatagramQueue first, yet PciRevision is reported first. The rows also mark the
    // edges: 4294967295 and a queue of 4096 are taken, 0 and 4097 are refused.
    struct Case {
        std::string board;
        uint32_t revision, queue;
        std::string pnp;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 1, 64, "ISAPNP\\Ostra\\3", {}},
        {"PciRevision=4294967295\nDatagramQueue=4096\nPnpInstance=\"ISAPNP\\Other\\1\"\n",
         4294967295u,
         4096,
         "ISAPNP\\Other\\1",
         {}},
        {"PciRevision=99999999999\nDatagramQueue=0\nPnpInstance=" + longPath + "\n",
         1,
         64,
         "ISAPNP\\Ostra\\3",
         {"SimulatedBoard: bad value for PciRevision: 99999999999 (a whole number in range), ignored",
          "SimulatedBoard: bad value for DatagramQueue: 0 (a whole number in range), ignored",
          "SimulatedBoard: bad value for PnpInstance: " + longPath.substr(0, 255) +
              " (longer than 255 characters), ignored"}},
        {"PciRevision=-1\nDatagramQueue=12abc\n",
         1,
         64,
         "ISAPNP\\Ostra\\3",
         {"SimulatedBoard: bad value for PciRevision: -1 (a whole number in range), ignored",
          "SimulatedBoard: bad value for DatagramQueue: 12abc (a whole number in range), ignored"}},
        {"DatagramQueue=4097\nPciRevision=2.5\n",
         1,
         64,
         "ISAPNP\\Ostra\\3",
         {"SimulatedBoard: bad value for PciRevision: 2.5 (a whole number in range), ignored",
          "SimulatedBoard: bad value for DatagramQueue: 4097 (a whole number in range), ignored"}},
    };
    bd::setStageLogHook(recordStageLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        gStageLines.clear();
        bd::removeSimulatedBoards();
        writeIni("[SimulatedBoard]\nHuxAxisPci=1\n" + c.board);
        std::vector<std::string> problems;
        // The direct read hands its complaints to the vector and logs nothing. That is why the
        // hook's lines, compared after the open, hold each complaint once and not twice.
        const bd::SimulatedBoardConfig config = bd::readBoardConfig(problems);
        EXPECT_EQ(config.pciRevision, c.revision);
        EXPECT_EQ(config.datagramQueue, c.queue);
        EXPECT_EQ(config.pnpInstance, c.pnp);
        EXPECT_EQ(problems, c.lines);
        // Opening the device reads the same and logs the same lines.
        bd::DeviceHandle h = bd::openDevice(bd::kPciDeviceName);
        ASSERT_NE(h, bd::kInvalidDevice);
        EXPECT_EQ(gStageLines, c.lines);
        bd::closeDevice(h);
    }
    bd::setStageLogHook(nullptr);
}

// A switch of the section is 0 or 1, as every flag of the simulated machine: a value the old
// leading-number rule took for 1 ("1.5", "1x") or for 0 ("yes") opens nothing and is logged.
TEST_F(SimulatedBoardTest, aSwitchIsZeroOrOneAndAnythingElseIsLoggedAndLeftOff)
{
    const std::string pci = "HuxAxisPci=1\nPciRevision=201326608\n";
    // The first row shows that a semicolon after a blank or a tab starts a comment and does not
    // spoil the value. The last row shows that a bad stage switch leaves the board's own switch
    // working: the PCI device opens, without a stage.
    struct Case {
        std::string board;
        bool isa, pci, stage;
        std::vector<std::string> lines;
    } cases[] = {
        {"HuxAXIS=1 ; on\n" + pci + "DspStage=1\t; a stage\n", true, true, true, {}},
        {"HuxAXIS=1.5\nHuxAxisPci=yes\n",
         false,
         false,
         false,
         {"SimulatedBoard: bad value for HuxAXIS: 1.5 (0 or 1), ignored",
          "SimulatedBoard: bad value for HuxAxisPci: yes (0 or 1), ignored"}},
        {pci + "DspStage=1x\n", false, true, false, {"SimulatedBoard: bad value for DspStage: 1x (0 or 1), ignored"}},
    };
    bd::setStageLogHook(recordStageLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        gStageLines.clear();
        bd::removeSimulatedBoards();
        writeIni("[SimulatedBoard]\n" + c.board);
        bd::DeviceHandle isa = bd::openDevice(bd::kIsaDeviceName);
        bd::DeviceHandle pci = bd::openDevice(bd::kPciDeviceName);
        EXPECT_EQ(isa != bd::kInvalidDevice, c.isa);
        EXPECT_EQ(pci != bd::kInvalidDevice, c.pci);
        int32_t counts[3];
        EXPECT_EQ(bd::dspStageCounts(counts), c.stage);
        // Two devices are opened in each row, yet a bad value is reported once, with the ISA
        // switch's line first.
        EXPECT_EQ(gStageLines, c.lines);
        bd::closeDevice(isa);
        bd::closeDevice(pci);
    }
    bd::setStageLogHook(nullptr);
}

// A list of marks is taken whole or not at all: one longer than a line is refused, never read as
// the marks before the cut.
TEST_F(SimulatedBoardTest, aListOfMarksIsTakenWholeOrRefused)
{
    std::string whole, padded;
    std::vector<int32_t> marks;
    // Builds the same 64 marks twice. At 11 characters each, the compact list is 767 characters
    // long; the blanks after the commas stretch the other to about 1200, so length alone separates
    // the accepted list from the refused one.
    for (int i = 0; i < 64; ++i) {
        marks.push_back(-1999999000 + i * 1000);
        whole += (i > 0 ? "," : "") + std::to_string(marks.back());
        padded += (i > 0 ? ",       " : "") + std::to_string(marks.back());
    }
    // The marks lie near -2000000000, far outside the default travel of 400000 either way. Without
    // the wider travel the list would be refused for its values and not for its length.
    const std::string travel = "XMin=-2000000000\nXMax=2000000000\n";
    writeIni("[SimulatedStage]\n" + travel + "XMarks=" + whole + "\n");
    std::vector<std::string> problems;
    EXPECT_EQ(bd::readStageDescription(problems).axes[0].marks, marks);
    EXPECT_TRUE(problems.empty());

    writeIni("[SimulatedStage]\n" + travel + "XMarks=" + padded + "\n");
    problems.clear();
    // The refused list leaves the default mark 5000, not the marks that came before the cut.
    EXPECT_EQ(bd::readStageDescription(problems).axes[0].marks, std::vector<int32_t>{5000});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("bad value for XMarks: "), std::string::npos);
    EXPECT_NE(problems[0].find(" (cut) (counts within the travel, at most 64), ignored"), std::string::npos);
}

// The stage behind "DspStage=1" takes its description from the section "SimulatedStage": usable
// values over the defaults, each unusable one logged and its default kept.
TEST_F(SimulatedBoardTest, theConfiguredStageTakesItsDescriptionAndLogsWhatItRefuses)
{
    // The axis index runs X, Y, Z, Q from 0, and the expected values are travel flag, travel,
    // switches, marks, home and following error limit. In the Z row the new travel of 10000 to
    // 90000 excludes the default mark 5000 and the default home 0, so the mark goes and home
    // becomes 10000, with nothing logged. In the Q row both ends are dropped, since neither can be
    // kept on its own.
    struct Case {
        const char* name;
        const char* stage;
        int axis;
        bd::StageAxis expected;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing said: travel, switches and one mark", "", 0, {true, {-400000, 400000}, true, {5000}, 0, 4000}, {}},
        {"all keys of an axis",
         "YMin=-1000\nYMax=50000\nYLimitSwitches=0\nYMarks=2000, 22040\nYHome=1200\nYFollowingError=0\n",
         1,
         {true, {-1000, 50000}, false, {2000, 22040}, 1200, 0},
         {}},
        {"a default mark outside a new travel goes",
         "ZMin=10000\nZMax=90000\n",
         2,
         {true, {10000, 90000}, true, {}, 10000, 4000},
         {}},
        {"unusable values keep their defaults",
         "XMin=nan\nXMax=abc\nXLimitSwitches=2\nXMarks=1,inf\nXHome=9000000\nXFollowingError=-3\n",
         0,
         {true, {-400000, 400000}, true, {5000}, 0, 4000},
         {"SimulatedStage: bad value for XMin: nan (not a count in range), ignored",
          "SimulatedStage: bad value for XMax: abc (not a count in range), ignored",
          "SimulatedStage: bad value for XLimitSwitches: 2 (not a count in range), ignored",
          "SimulatedStage: bad value for XMarks: 1,inf (counts within the travel, at most 64), ignored",
          "SimulatedStage: bad value for XHome: 9000000 (outside the travel), ignored",
          "SimulatedStage: bad value for XFollowingError: -3 (negative), ignored"}},
        {"counts that are not whole are refused, not rounded",
         "XMin=-1000.4\nXMarks=2000.5\nXHome=0.5\n",
         0,
         {true, {-400000, 400000}, true, {5000}, 0, 4000},
         {"SimulatedStage: bad value for XMin: -1000.4 (not a count in range), ignored",
          "SimulatedStage: bad value for XMarks: 2000.5 (counts within the travel, at most 64), ignored",
          "SimulatedStage: bad value for XHome: 0.5 (not a count in range), ignored"}},
        {"ends the wrong way round",
         "QMin=500\nQMax=400\n",
         3,
         {true, {-360000, 360000}, true, {5000}, 0, 4000},
         {"SimulatedStage: QMin 500 not below QMax 400, ignored"}},
    };
    bd::setStageLogHook(recordStageLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStageLines.clear();
        bd::removeSimulatedBoards();
        writeIni(std::string("[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=201326608\nDspStage=1\n[SimulatedStage]\n") +
                 c.stage);
        std::vector<std::string> problems;
        const bd::StageAxis a = bd::readStageDescription(problems).axes[c.axis];
        EXPECT_EQ(a.hasTravel, c.expected.hasTravel);
        EXPECT_EQ(a.travel[0], c.expected.travel[0]);
        EXPECT_EQ(a.travel[1], c.expected.travel[1]);
        EXPECT_EQ(a.switches, c.expected.switches);
        EXPECT_EQ(a.marks, c.expected.marks);
        EXPECT_EQ(a.home, c.expected.home);
        EXPECT_EQ(a.followingErrorLimit, c.expected.followingErrorLimit);
        EXPECT_EQ(problems, c.lines);
        // The device's stage stands at the described power-on place and logged the same lines.
        bd::DeviceHandle h = bd::openDevice(bd::kPciDeviceName);
        ASSERT_NE(h, bd::kInvalidDevice);
        int32_t counts[3] = {-1, -1, -1};
        ASSERT_TRUE(bd::dspStageCounts(counts));
        // The counts cover X, Y and Z; the Q axis has index 3 and would read past the array.
        if (c.axis < 3) {
            EXPECT_EQ(counts[c.axis], c.expected.home);
        }
        EXPECT_EQ(gStageLines, c.lines);
        bd::closeDevice(h);
    }
    bd::setStageLogHook(nullptr);
}

// The stage's probe scene comes from the section "SimulatedProbe": usable values over the
// defaults, each unusable one logged and its default kept; the hand on the configured stage
// triggers the probe only where one is mounted.
TEST_F(SimulatedBoardTest, theConfiguredProbeSceneTakesItsValuesAndLogsWhatItRefuses)
{
    // Complaints again follow the reading order, with a diameter reported before its centre. When
    // the block's corners are the wrong way round, both are dropped and the low corner returns to
    // 40000. In the last row the sphere has radius 20000 and its centre is 1000 from the power-on
    // place, so the stylus would start inside it: the probe is not mounted, but the sphere keeps
    // its configured values.
    struct Case {
        const char* name;
        const char* probe;
        bool mounted;
        double tip;
        double sphere[4];  // centre, diameter
        double blockLow0;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing said: no probe", "", false, 4000, {0, 0, -30000, 40000}, 40000, {}},
        {"all keys",
         "Mounted=1\nTipDiameter=6000\nSphereCentre=1000, -2000,-50000\nSphereDiameter=50000\nBallCentre=0,0,-300000\n"
         "BallDiameter=1000\nBlockLow=60000,0,-90000\nBlockHigh=70000,10000,-80000\n",
         true,
         6000,
         {1000, -2000, -50000, 50000},
         60000,
         {}},
        {"unusable values keep their defaults",
         "Mounted=yes\nTipDiameter=nan\nSphereCentre=1,2\nSphereDiameter=-5\nBallCentre=1,2,3,4\nBallDiameter=1e999\n"
         "BlockLow=inf,0,0\n",
         false,
         4000,
         {0, 0, -30000, 40000},
         40000,
         {"SimulatedProbe: bad value for Mounted: yes (0 or 1), ignored",
          "SimulatedProbe: bad value for TipDiameter: nan (not a number in range), ignored",
          "SimulatedProbe: bad value for SphereDiameter: -5 (not a number in range), ignored",
          "SimulatedProbe: bad value for SphereCentre: 1,2 (three counts X, Y, Z), ignored",
          "SimulatedProbe: bad value for BallDiameter: 1e999 (not a number in range), ignored",
          "SimulatedProbe: bad value for BallCentre: 1,2,3,4 (three counts X, Y, Z), ignored",
          "SimulatedProbe: bad value for BlockLow: inf,0,0 (three counts X, Y, Z), ignored"}},
        {"corners the wrong way round",
         "Mounted=1\nBlockLow=50000,0,0\nBlockHigh=40000,10000,10000\n",
         true,
         4000,
         {0, 0, -30000, 40000},
         40000,
         {"SimulatedProbe: BlockLow not below BlockHigh, ignored"}},
        {"a sphere round the ball at power-on",
         "Mounted=1\nSphereCentre=0,0,-1000\n",
         false,
         4000,
         {0, 0, -1000, 40000},
         40000,
         {"SimulatedProbe: the stylus stands in material at power-on, no probe mounted"}},
    };
    bd::setStageLogHook(recordStageLine);
    // Where the stage stands at power-on; readProbeScene needs it to tell whether the stylus would
    // start in material.
    const double powerOn[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gStageLines.clear();
        bd::removeSimulatedBoards();
        writeIni(std::string("[SimulatedBoard]\nHuxAxisPci=1\nPciRevision=201326608\nDspStage=1\n[SimulatedProbe]\n") +
                 c.probe);
        std::vector<std::string> problems;
        const bd::ProbeScene s = bd::readProbeScene(powerOn, problems);
        EXPECT_EQ(s.mounted, c.mounted);
        EXPECT_EQ(s.tipDiameter, c.tip);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.sphere.centre[i], c.sphere[i]);
        EXPECT_EQ(s.sphere.diameter, c.sphere[3]);
        EXPECT_EQ(s.blockLow[0], c.blockLow0);
        EXPECT_EQ(problems, c.lines);

        // The device's stage logged the same lines; the hand pushes the ball down onto the sphere.
        bd::DeviceHandle h = bd::openDevice(bd::kPciDeviceName);
        ASSERT_NE(h, bd::kInvalidDevice);
        EXPECT_EQ(gStageLines, c.lines);
        // Empties the queue first, so that a hit found below can come just from the push.
        while (nextCode(h) != 0) {
        }
        // Far enough to pass through the sphere: with the default sizes, tip radius 2000 and
        // sphere radius 20000 meet when the ball is at -30000 + 22000 = -8000.
        const double down[3] = {0, 0, -200000};
        ASSERT_TRUE(bd::moveDspStageByHand(down));
        int32_t counts[3] = {};
        ASSERT_TRUE(bd::dspStageCounts(counts));
        // The hand is not stopped by the contact; the stage ends where it was pushed, with or
        // without a probe.
        EXPECT_EQ(counts[2], -200000);
        bool hit = false;
        // Looks without waiting, so the trigger's datagram has to be queued by the time
        // moveDspStageByHand returns.
        for (uint16_t code = nextCode(h); code != 0; code = nextCode(h))
            hit = hit || code == 0xF020;
        EXPECT_EQ(hit, c.mounted);
        bd::closeDevice(h);
    }
    bd::setStageLogHook(nullptr);
}
