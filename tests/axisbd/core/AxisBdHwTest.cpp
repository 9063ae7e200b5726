/*
 * Runs AxisBdHw on a simulated ISA driver and checks both the requests it issues and the answers
 * it gives. SimHw opens the simulated device and replaces the firmware steps with preset results
 * and call counters, so the order of a bring-up can be followed without firmware. The simulated
 * board keeps a log of driver accesses, holds registers and datagrams, and can be told to fail a
 * request. BoardLog shows which messages go with a result.
 */
#include "BoardFixture.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/DspDatagram.h"

#include <cerrno>
#include <functional>
#include <memory>

namespace bd = platform::boarddrv;

namespace {

// A hardware access on the simulated ISA driver, with firmware steps that answer as told.
class SimHw : public AxisBdHw {
public:
    void openDevice() override { openDriverDevice(bd::kIsaDeviceName); }
    // The comma expression counts the call first and then returns the preset answer, so failed
    // steps are counted too.
    bool prepareBoardForLoading() override { return ++prepares, prepareOk; }
    bool loadFpga() override { return ++fpgaLoads, fpgaOk; }
    // Keeps the setup flag as well, so a test can see what initializeHardware() passed on.
    bool loadDsp(bool setup) override { return ++dspLoads, lastSetup = setup, dspOk; }
    bool hasDsp() override { return dsp; }
    bool revision(uint32_t& r) { return readPciRevision(r); }

    bool prepareOk = true, fpgaOk = true, dspOk = true, dsp = false, lastSetup = false;
    int prepares = 0, fpgaLoads = 0, dspLoads = 0;
};

class AxisBdHwTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // Installed after the base set-up, because that step removes simulated boards.
        mBoard = bd::installSimulatedBoard(bd::kIsaDeviceName);
    }
    // Constructed after the boot ini is written: LogCNC is read once.
    std::unique_ptr<SimHw> openHw()
    {
        auto hw = std::make_unique<SimHw>();
        hw->openDevice();
        return hw;
    }
    std::vector<bd::DriverAccess> accesses() const { return mBoard->accessLog(); }

    std::shared_ptr<bd::SimulatedBoard> mBoard;
};

std::vector<uint8_t> inputOf(const bd::DriverAccess& a)
{
    // Takes inSize bytes but at most kDatagramBytes, so the copy is never larger than one
    // datagram.
    return std::vector<uint8_t>(a.in, a.in + (a.inSize < bd::kDatagramBytes ? a.inSize : bd::kDatagramBytes));
}

// Each call must cause exactly one driver access, with the listed control code, input bytes and
// output size. Numbers go out low byte first: writing 0xBEEF to offset 10 sends 10, 0, 0, 0 for
// the offset and then 0xEF, 0xBE.
TEST_F(AxisBdHwTest, eachOperationIssuesItsCodeAndLittleEndianBlock)
{
    auto hw = openHw();
    ASSERT_TRUE(hw->isDriverOpen());
    bd::Overlapped overlapped;
    uint8_t latch[4] = {1, 2, 3, 4};
    // Static storage keeps this large buffer off the stack; the latched reads ask the driver for
    // 147460 bytes.
    static uint8_t latched[bd::kLatchedPositionBytes];
    DspDatagram dg;
    dg.id = 0x1234;
    dg.command = 0xEFFF;
    dg.data[0] = 0x0102;
    struct Case {
        const char* name;
        std::function<bool()> call;
        uint32_t code;
        std::vector<uint8_t> in;
        uint32_t outSize;
    } cases[] = {
        {"read byte", [&] { return hw->readUnsignedChar(6) == 0; }, 0x9C406400, {6, 0, 0, 0}, 1},
        {"read word", [&] { return hw->readUnsignedShort(0x2A) == 0; }, 0x9C406404, {0x2A, 0, 0, 0}, 2},
        {"write byte", [&] { return hw->writeUnsignedChar(8, 0x5A); }, 0x9C40A440, {8, 0, 0, 0, 0x5A}, 0},
        {"write word", [&] { return hw->writeUnsignedShort(10, 0xBEEF); }, 0x9C40A444, {10, 0, 0, 0, 0xEF, 0xBE}, 0},
        {"event", [&] { return hw->setDriverEventNotification(0x01020304); }, 0x9C40644C, {4, 3, 2, 1}, 0},
        {"interrupt mode", [&] { return hw->setDriverIntrMode(2); }, 0x9C402580, {2, 0}, 0},
        {"async mode", [&] { return hw->setDriverAsyncIntrMode(&overlapped); }, 0x9C4024C0, {}, 0},
        {"begin latching", [&] { return hw->beginPositionLatching(latch); }, 0x9C402464, {1, 2, 3, 4}, 4},
        {"end latching", [&] { return hw->endPositionLatching(); }, 0x9C40245C, {}, 0},
        {"latched, first", [&] { return hw->getLatchedPositions(latched, true); }, 0x9C402484, {}, 147460},
        {"latched, second", [&] { return hw->getLatchedPositions(latched, false); }, 0x9C402454, {}, 147460},
        {"fast Z", [&] { return hw->readFastZPosition(latch); }, 0x9C4025C0, {}, 4},
        {"get datagram", [&] { return !hw->getDatagram(dg); }, 0x9C406544, {}, 72},
        {"PCI revision",
         [&] {
             uint32_t r;
             return hw->revision(r) && r == 1;
         },
         0x9C406640,
         {},
         4},
    };
    BoardLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mBoard->clearAccessLog();
        EXPECT_TRUE(c.call());
        // This is the list of driver accesses and hides the BoardLog of the same name outside the
        // loop. The outer one is read at the end of the test to show that no message was logged.
        auto log = accesses();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].code, c.code);
        EXPECT_EQ(inputOf(log[0]), c.in);
        EXPECT_EQ(log[0].outSize, c.outSize);
    }
    // Reads the simulated registers back, so the writes of the table are checked by their effect
    // as well as by their bytes.
    EXPECT_EQ(mBoard->reg16(10), 0xBEEF);
    EXPECT_EQ(mBoard->reg8(8), 0x5A);
    EXPECT_EQ(mBoard->interruptMode(), 2);

    mBoard->clearAccessLog();
    ASSERT_TRUE(hw->sendDatagram(dg));  // 0xEFFF is the highest command the driver takes.
    EXPECT_EQ(dg.status, 1u);
    auto sent = accesses();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 0x9C40A504u);
    EXPECT_EQ(sent[0].inSize, 72u);
    EXPECT_EQ(sent[0].outSize, 72u);
    std::vector<uint8_t> head(sent[0].in, sent[0].in + 12);
    // The order is status, id, command, data. Status goes out as 0, id 0x1234 fills bytes 4 to 7
    // as 34 12 00 00, command 0xEFFF follows as FF EF and data[0] 0x0102 as 02 01. It also shows
    // that the empty getDatagram() in the table left these fields of dg alone.
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 0, 0x34, 0x12, 0, 0, 0xFF, 0xEF, 0x02, 0x01}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AxisBdHwTest, datagramsTravelFieldByFieldBothWays)
{
    auto hw = openHw();
    DspDatagram out;
    out.id = 0x00020001;
    out.command = 0x0DA3;
    out.data[0] = 2;
    out.data[30] = 0xA55A;
    ASSERT_TRUE(hw->sendDatagram(out));
    uint8_t bytes[72];
    ASSERT_TRUE(mBoard->popSentDatagram(bytes));
    DspDatagram seen;
    decodeDatagram(bytes, seen);
    EXPECT_EQ(seen.id, out.id);
    EXPECT_EQ(seen.command, out.command);
    EXPECT_EQ(seen.data[30], 0xA55A);
    // Status and id take four bytes each and the command two, so data starts at byte 10. data[30]
    // is then at 10 + 2 * 30 = 70, and its high byte 0xA5 is byte 71, the last of the 72.
    EXPECT_EQ(bytes[71], 0xA5);

    DspDatagram reply;
    reply.status = 7;
    reply.id = 0x4001;
    reply.command = 0xF123;
    reply.data[2] = 0x1234;
    encodeDatagram(reply, bytes);
    ASSERT_TRUE(mBoard->pushDatagram(bytes));
    DspDatagram in;
    ASSERT_TRUE(hw->getDatagram(in));
    EXPECT_EQ(in.status, 7u);
    EXPECT_EQ(in.id, 0x4001u);
    // The low four bits of a command hold its word count: 0xF123 splits into code 0xF120 and 3
    // words, data[0] to data[2].
    EXPECT_EQ(in.code(), 0xF120);
    EXPECT_EQ(in.wordCount(), 3);
    EXPECT_EQ(in.data[2], 0x1234);
}

// A failed register read answers with all bits set, 0xFF or 0xFFFF, while the other operations
// return false. Register reads log a failure only with LogCNC on and getDatagram() only with the
// datagram trace on; the writes, the fast Z read and the send log it even with LogCNC off.
TEST_F(AxisBdHwTest, failedRequestsAnswerFixedValuesAndLogAsTheSwitchesSay)
{
    struct Case {
        const char* name;
        bool logCnc;
        uint32_t code;
        std::function<bool(SimHw&)> call;  // true when the answer is the failure's
        const char* line;                  // the first log line, or null for none
    } cases[] = {
        {"byte read, quiet", false, 0x9C406400, [](SimHw& h) { return h.readUnsignedChar(0) == 0xFF; }, nullptr},
        {"word read, quiet", false, 0x9C406404, [](SimHw& h) { return h.readUnsignedShort(0) == 0xFFFF; }, nullptr},
        {"byte read, LogCNC", true, 0x9C406400, [](SimHw& h) { return h.readUnsignedChar(0) == 0xFF; },
         "AxisBdHw::readUnsignedChar - read failure:"},
        {"word read, LogCNC", true, 0x9C406404, [](SimHw& h) { return h.readUnsignedShort(0) == 0xFFFF; },
         "AxisBdHw::readUnsignedShort - read failure:"},
        {"word write", false, 0x9C40A444, [](SimHw& h) { return !h.writeUnsignedShort(0, 1); },
         "AxisBdHw::writeUnsignedShort - write failure:"},
        {"byte write", false, 0x9C40A440, [](SimHw& h) { return !h.writeUnsignedChar(0, 1); },
         "AxisBdHw::writeUnsignedChar - write failure:"},
        {"interrupt mode", false, 0x9C402580, [](SimHw& h) { return !h.setDriverIntrMode(0); },
         "AxisBdHw::setDriverIntrMode - write failure:"},
        {"event", false, 0x9C40644C, [](SimHw& h) { return !h.setDriverEventNotification(1); },
         "AxisBdHw::setDriverEventNotification - write failure:"},
        {"fast Z", false, 0x9C4025C0,
         [](SimHw& h) {
             uint8_t b[4];
             return !h.readFastZPosition(b);
         },
         "AxisBdHw::readFastZPosition - read failure:"},
        {"send", false, 0x9C40A504,
         [](SimHw& h) {
             DspDatagram d;
             return !h.sendDatagram(d);
         },
         "Unable to send datagram to driver:"},
        {"get, trace off", false, 0x9C406544,
         [](SimHw& h) {
             DspDatagram d;
             return !h.getDatagram(d);
         },
         nullptr},
        {"get, trace on", false, 0x9C406544,
         [](SimHw& h) {
             h.setDatagramTrace(true);
             DspDatagram d;
             return !h.getDatagram(d);
         },
         "Unable to retrieve datagram from driver:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeUnitFile("OTBOOT.INI", c.logCnc ? "[CORE]\nLogCNC=1\n" : "[CORE]\nLogCNC=0\n");
        auto hw = openHw();
        EXPECT_EQ(hw->isLogCncOn(), c.logCnc);
        // The fault is tied to the control code of this case, and its EIO is the error whose text
        // must appear in the log.
        mBoard->injectFault(c.code, bd::Fault::Refuse, 1, EIO);
        // Created after openHw(), so only messages of the call under test are captured.
        BoardLog log;
        EXPECT_TRUE(c.call(*hw));
        if (c.line == nullptr) {
            EXPECT_TRUE(log.lines().empty());
        } else {
            // A logged failure is a pair of lines: the operation's own message, then the system's
            // text for the error.
            ASSERT_EQ(log.lines().size(), 2u);
            EXPECT_EQ(log.lines()[0], c.line);
            char system[128];
            bd::errorText(EIO, system, sizeof system);
            EXPECT_EQ(log.lines()[1], system);
        }
    }
}

TEST_F(AxisBdHwTest, theBoardsOwnCommandRangeIsRefusedAndADriverRefusalIsQuiet)
{
    auto hw = openHw();
    BoardLog log;
    DspDatagram dg;
    dg.command = 0xF000;
    EXPECT_FALSE(hw->sendDatagram(dg));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Error: Command out of range: Cmd = f000"});
    // The range check comes before the driver is touched. 0xF000 is the first refused command, one
    // above the 0xEFFF that is still sent.
    EXPECT_TRUE(accesses().empty());

    log.clear();
    dg.command = 0x0020;
    // Here the request itself goes through but comes back with status 0. sendDatagram() returns
    // false for it without a message, unlike for a request that fails.
    mBoard->injectFault(bd::kSendDatagram, bd::Fault::StatusZero);
    EXPECT_FALSE(hw->sendDatagram(dg));  // The caller retries.
    EXPECT_EQ(dg.status, 0u);
    DspDatagram none;
    EXPECT_FALSE(hw->getDatagram(none));  // Nothing waiting.
    EXPECT_TRUE(log.lines().empty());
    // One access for the send and one for the fetch: neither call tries again by itself.
    EXPECT_EQ(accesses().size(), 2u);
}

TEST_F(AxisBdHwTest, aSetAsynchronousRequestNeedsARecord)
{
    auto hw = openHw();
    EXPECT_FALSE(hw->setDriverAsyncIntrMode(nullptr));
    // The null record is refused before a request is issued, so the driver never gets a request it
    // could not complete.
    EXPECT_TRUE(accesses().empty());
    bd::Overlapped overlapped;
    overlapped.event = bd::createEvent();
    ASSERT_TRUE(hw->setDriverAsyncIntrMode(&overlapped));
    // The request must be in place before the interrupt is raised, since the interrupt is what
    // completes the record and signals its event.
    mBoard->raiseInterrupt();
    EXPECT_TRUE(bd::waitEvent(overlapped.event, 1000));
    EXPECT_EQ(overlapped.completed, 1u);
    bd::closeEvent(overlapped.event);
}

TEST_F(AxisBdHwTest, theFirstBringUpConnectsPreparesAndLoadsOnce)
{
    struct Case {
        const char* name;
        bool open, prepareOk, dsp, fpgaOk;
        bool result;
        int fpgaLoads;
        const char* line;
    } cases[] = {
        {"no driver", false, true, false, true, false, 0, "AxisBdHw::initializeHardware: Unable to connect to driver"},
        {"not prepared", true, false, false, true, false, 0,
         "AxisBdHw::initializeHardware: Unable to prepare board for loading"},
        {"FPGA fails", true, true, false, false, false, 1, "AxisBdHw::initializeHardware: Unable to load FPGA"},
        {"manual board", true, true, false, true, true, 1, nullptr},
        {"DSP board loads later", true, true, true, true, true, 0, nullptr},
    };
    // The steps run in the order driver, preparation, FPGA, and the first failure ends the
    // bring-up with one message. That is why fpgaLoads is 0 in the first two cases. A board with a
    // DSP succeeds without loading its FPGA here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimHw hw;
        if (c.open)
            hw.openDevice();
        hw.prepareOk = c.prepareOk;
        hw.dsp = c.dsp;
        hw.fpgaOk = c.fpgaOk;
        BoardLog log;
        EXPECT_EQ(hw.initializeHardware(), c.result);
        EXPECT_EQ(hw.fpgaLoads, c.fpgaLoads);
        EXPECT_EQ(log.lines(), c.line != nullptr ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        if (c.result) {
            mBoard->clearAccessLog();
            // Holds the count after the successful bring-up; a repeated call must answer true
            // without preparing, loading or reaching the driver again.
            const int prepares = hw.prepares;
            EXPECT_TRUE(hw.initializeHardware());  // Touches nothing.
            EXPECT_EQ(hw.prepares, prepares);
            EXPECT_EQ(hw.fpgaLoads, c.fpgaLoads);
            EXPECT_TRUE(accesses().empty());
        }
    }
}

// With true as argument the FPGA is loaded first, then the DSP if the board has one. A board
// without a DSP gets false but no message, as nothing failed to load. The case works on a fresh
// SimHw, so no first bring-up is needed before it.
TEST_F(AxisBdHwTest, theSecondBringUpLoadsFpgaAndDsp)
{
    struct Case {
        const char* name;
        bool fpgaOk, dsp, dspOk;
        bool result;
        int dspLoads;
        const char* line;
    } cases[] = {
        {"FPGA fails", false, true, true, false, 0, "AxisBdHw::initializeHardware: Unable to load FPGA"},
        {"no DSP", true, false, true, false, 0, nullptr},
        {"DSP fails", true, true, false, false, 1, "AxisBdHw::initializeHardware: Unable to load DSP"},
        {"loaded", true, true, true, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimHw hw;
        hw.openDevice();
        hw.fpgaOk = c.fpgaOk;
        hw.dsp = c.dsp;
        hw.dspOk = c.dspOk;
        BoardLog log;
        EXPECT_EQ(hw.initializeHardware(true), c.result);
        EXPECT_EQ(hw.dspLoads, c.dspLoads);
        // lastSetup starts as false and is set only by loadDsp(), so it means something only when
        // that step ran.
        if (c.dspLoads > 0) {
            EXPECT_TRUE(hw.lastSetup);
        }
        EXPECT_EQ(log.lines(), c.line != nullptr ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}

TEST_F(AxisBdHwTest, theBaseFirmwareStepsOnlyLog)
{
    AxisBdHw hw;
    BoardLog log;
    hw.openDevice();
    EXPECT_FALSE(hw.isDriverOpen());
    EXPECT_FALSE(hw.prepareBoardForLoading());
    EXPECT_FALSE(hw.loadFpga());
    EXPECT_FALSE(hw.loadDsp(false));
    EXPECT_FALSE(hw.hasDsp());
    // One line each from openDevice, prepareBoardForLoading, loadFpga, loadDsp and hasDsp.
    // isDriverOpen() is not a firmware step and adds none.
    EXPECT_EQ(log.lines(), std::vector<std::string>(5, "Error: AxisBdHw virtual function not overwritten"));
    EXPECT_TRUE(hw.usesEventNotification());
    EXPECT_EQ(hw.getFpgaFileNumber(), 0);
    EXPECT_EQ(hw.readUnsignedShort(0), 0xFFFF);  // No device: the failure value.
}

}  // namespace
