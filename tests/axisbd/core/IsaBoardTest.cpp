/*
 * Drives the ISA board classes against a simulated device and checks what reaches its ports, the
 * log and the warning box. The fixture installs a simulated board whose plug-and-play text carries
 * the wanted revision, attaches a port-level model, then builds a CNC or a manual board on it.
 * That order matters: the board knows its revision as soon as it is constructed, so the record
 * must exist first. The tests steer the model (chip revision, handshake, registers, voltages),
 * call the board and compare the recorded writes. Tear-down stops the board's threads before the
 * objects go.
 */
#include "BoardFixture.h"

#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/DspWords.h"
#include "axisbd/core/IsaCncBd.h"
#include "axisbd/core/IsaManBd.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/IsaBoardModel.h"

#include <memory>
#include <sys/stat.h>

namespace {

namespace bd = platform::boarddrv;
using Handshake = bd::IsaBoardModel::Handshake;

// A test may hold a CNC and a manual board at once, each in its own pointer, but mBoard and mModel
// follow the latest installation.
class IsaTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // Set before a board is built, because constructing one with an unlisted revision already
        // raises a warning.
        setBoardWarningBox(&IsaTest::warningBox);
        gWarnings.clear();
    }
    void TearDown() override
    {
        if (mManual != nullptr) {
            // Threads are stopped and checked before the reset below, so none runs on into a
            // destroyed board.
            mManual->stopThreads();
            EXPECT_FALSE(mManual->threadsRunning());
        }
        if (mCnc != nullptr) {
            mCnc->stopDsp();
            EXPECT_FALSE(mCnc->dsp().threadsRunning());
        }
        mManual.reset();
        mCnc.reset();
        // Put back after both boards are gone, so a warning raised during their shutdown still
        // lands in gWarnings.
        setBoardWarningBox(nullptr);
        BoardTest::TearDown();
    }
    // The board with its plug-and-play record ending in the revision text.
    void installIsa(const std::string& revision, bool manual)
    {
        bd::SimulatedBoardConfig config;
        config.pnpInstance = "ISAPNP\\Ostra\\" + revision;
        mBoard = bd::installSimulatedBoard(bd::kIsaDeviceName, config);
        // Text "0" is the revision that takes its FPGA data a byte at a time, so the model has to
        // be told of it.
        mModel = bd::IsaBoardModel::attach(mBoard, revision == "0", manual);
    }
    // Installs first, then constructs. A second call replaces the board, which leaves references
    // from the first one dangling.
    IsaManBd& manual(const std::string& revision = "3")
    {
        installIsa(revision, true);
        mManual = std::make_unique<IsaManBd>();
        return *mManual;
    }
    IsaCncBd& cnc(const std::string& revision = "3")
    {
        installIsa(revision, false);
        mCnc = std::make_unique<IsaCncBd>();
        return *mCnc;
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        writeUnitFile(name, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<uint16_t> controlWrites() const
    {
        // Keeps the order of writing since the model was attached or last cleared, as the tests
        // compare whole pulse sequences.
        std::vector<uint16_t> values;
        for (const auto& w : mModel->writes())
            if (w.port == 4)
                values.push_back(w.value);
        return values;
    }
    static void warningBox(const char* text, const char* title)
    {
        gWarnings.push_back(std::string(title) + ": " + text);
    }

    // Static because the warning box is a plain function pointer without user data. The tests
    // share it, hence the clearing in SetUp.
    static inline std::vector<std::string> gWarnings;
    BoardLog mLog;
    std::shared_ptr<bd::SimulatedBoard> mBoard;
    std::shared_ptr<bd::IsaBoardModel> mModel;
    std::unique_ptr<IsaManBd> mManual;
    std::unique_ptr<IsaCncBd> mCnc;
};

TEST_F(IsaTest, thePlugAndPlayRecordGivesRevisionSectionAndDsp)
{
    // The last digit of the text is the major number and the one before it the fraction: "13" is
    // 3.1, "33" is 3.3 and "01" is 1.0.
    struct Case {
        const char* text;
        double revision;
        const char* section;
        bool dsp;
    } cases[] = {
        {"3", 3.0, "BOARD", true},      {"13", 3.1, "BOARD", true},  {"33", 3.3, "BOARD_C1", true},
        {"01", 1.0, "BOARD_M1", false}, {"0", 0.0, "BOARD0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IsaCncBd& b = cnc(c.text);
        EXPECT_TRUE(b.isBoardPresent());
        EXPECT_DOUBLE_EQ(b.getBoardRevision(), c.revision);
        EXPECT_STREQ(b.boardSection(), c.section);
        EXPECT_EQ(b.hasDsp(), c.dsp);
        // Destroyed before the next round installs another board under the same device name.
        mCnc.reset();
    }
    EXPECT_TRUE(mLog.lines().empty());
    EXPECT_TRUE(gWarnings.empty());
}

TEST_F(IsaTest, aRevisionNotInTheListAsksForTheUpdateEachTime)
{
    // "34" reads as 4.3, which has no entry. The driver still opens, so the board counts as
    // present, but it has neither section nor DSP.
    IsaCncBd& b = cnc("34");
    EXPECT_TRUE(b.isBoardPresent());
    EXPECT_FALSE(b.hasDsp());
    EXPECT_STREQ(b.boardSection(), "");
    EXPECT_EQ(mLog.count("readPnpRevisionFromRegistry: Pnp Data Update required"), 1);
    ASSERT_EQ(gWarnings.size(), 1u);
    EXPECT_EQ(gWarnings[0].rfind("Initialization Error: Board requires Plug and Play data upgrade.", 0), 0u);
    // Preparing for loading asks for the revision again, so the box comes up a second time.
    EXPECT_FALSE(b.prepareBoardForLoading());
    EXPECT_EQ(gWarnings.size(), 2u);
    EXPECT_EQ(mLog.count("IsaBoard::prepareBoardForLoading: Unable to get board revision"), 1);
}

TEST_F(IsaTest, unreadableRecordsAreRefusedWithTheirLines)
{
    // One record for each stage at which the read can stop: empty value, another board's name,
    // nothing after the name, and a number too long for a 64-bit integer, which ends like an
    // unlisted revision.
    struct Case {
        const char* value;
        const char* line;
    } cases[] = {
        {"", "readPnpRevisionFromRegistry: Cannot read registry key"},
        {"ISAPNP\\Other\\3", "readPnpRevisionFromRegistry: Board name not found"},
        {"ISAPNP\\Ostra\\", "readPnpRevisionFromRegistry: Insufficient revision length"},
        {"ISAPNP\\Ostra\\99999999999999999999", "readPnpRevisionFromRegistry: Pnp Data Update required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bd::SimulatedBoardConfig config;
        config.pnpInstance = c.value;
        bd::installSimulatedBoard(bd::kIsaDeviceName, config);
        mLog.clear();
        IsaCncBd b;
        EXPECT_TRUE(b.isBoardPresent());
        EXPECT_FALSE(b.hasDsp());
        EXPECT_EQ(mLog.count(c.line), 1);
    }
    // With no device the constructor writes nothing about the registry key; the one expected line
    // comes from the explicit call.
    bd::removeSimulatedBoards();
    IsaManBd absent;
    EXPECT_FALSE(absent.isBoardPresent());
    EXPECT_FALSE(absent.readPnpRevisionFromRegistry());
    EXPECT_EQ(mLog.count("readPnpRevisionFromRegistry: Cannot open registry key"), 1);
}

TEST_F(IsaTest, anFpgaAtItsRevisionIsLeftButTheControlPulseFollows)
{
    IsaCncBd& b = cnc("3");
    // 9 matches the default file sptn09.bin, so the load succeeds without configuring and without
    // the file, which this test does not write.
    mModel->setFpgaRevision(9);
    EXPECT_TRUE(b.loadFpga());
    EXPECT_EQ(mModel->fpgaConfigurations(), 0);
    // Bit 0x4000 is raised and dropped over 0x1000, then 0x1000 goes off too.
    EXPECT_EQ(controlWrites(), (std::vector<uint16_t>{0x5000, 0x1000, 0x0000}));

    // Another revision and no file: still the pulse.
    mModel->setFpgaRevision(7);
    mModel->clearWrites();
    EXPECT_FALSE(b.loadFpga());
    EXPECT_EQ(mLog.countStartingWith("IsaBoard::loadFpga: Unable to open fpga file "), 1);
    EXPECT_EQ(controlWrites(), (std::vector<uint16_t>{0x5000, 0x1000, 0x0000}));
}

TEST_F(IsaTest, theFpgaIsSentBitWiseOrByteWideAndChecked)
{
    // The load passes when the leading bytes, here 9 and 0, agree with the number in the file
    // name.
    const std::vector<uint8_t> image = {9, 0, 0x81, 0x7E};
    writeFile("sptn09.bin", image);
    IsaCncBd& serial = cnc("3");
    EXPECT_TRUE(serial.loadFpga());
    EXPECT_EQ(mModel->fpgaBytes(), image);
    EXPECT_EQ(serial.getFpgaFileNumber(), 9);

    IsaManBd& parallel = manual("0");
    EXPECT_TRUE(parallel.loadFpga());
    EXPECT_EQ(mModel->fpgaBytes(), image);
    // Revision 0 takes whole bytes at port 0, so the four bytes of the image make four writes.
    int dataWrites = 0;
    for (const auto& w : mModel->writes())
        dataWrites += w.port == 0;
    EXPECT_EQ(dataWrites, 4);  // one byte each

    writeUnitFile("Hardware.kvl", "[BOARD0]\nFPGAFile=sptn08.bin\n");
    // The name says 8 and the content 7, so the check after configuring fails, with one log line
    // and one box.
    writeFile("sptn08.bin", {7, 0});
    EXPECT_FALSE(parallel.loadFpga());
    EXPECT_EQ(mLog.countStartingWith("IsaBoard::loadFpga: Failed to Configure Varda Axis/Motor Board FPGA using file "),
              1);
    EXPECT_EQ(gWarnings,
              std::vector<std::string>{"Initialization Error: Failed to Configure Varda Axis/Motor Board FPGA"});
}

TEST_F(IsaTest, firmwareFilesThatAreNotRegularOrTooLargeAreRefused)
{
    // 65537 bytes, one more than the limit.
    writeFile("huge.bin", std::vector<uint8_t>((64u << 10) + 1, 7));
    // /dev/zero has no end, so a loader that read until the end of the file would not return. The
    // kind of file has to be checked before its content is read.
    struct Case {
        const char* hardware;
        bool fpga;
        const char* log;
    } cases[] = {
        {"[BOARD0]\nFPGAFile=/dev/zero\n", true, "IsaBoard::loadFpga: /dev/zero is not a regular file"},
        {"[BOARD0]\nFPGAFile=huge.bin\n", true, "bytes, more than the 65536 the board takes"},
        {"[BOARD0]\nDSPFile=/dev/zero\n", false, "IsaBoard::loadDsp: /dev/zero is not a regular file"},
    };
    IsaManBd& parallel = manual("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hardware);
        writeUnitFile("Hardware.kvl", c.hardware);
        mModel->setFpgaRevision(7);
        mLog.clear();
        gWarnings.clear();
        EXPECT_FALSE(c.fpga ? parallel.loadFpga() : parallel.loadDsp(false));
        bool logged = false;
        for (const std::string& line : mLog.lines())
            logged = logged || line.find(c.log) != std::string::npos;
        EXPECT_TRUE(logged);
    }
    // A refused file must leave the chip as it was: no configuration begun and no byte sent.
    EXPECT_EQ(mModel->fpgaConfigurations(), 0);
    EXPECT_TRUE(mModel->fpgaBytes().empty());
}

TEST_F(IsaTest, theDspBootsWordByWordWithItsHandshake)
{
    IsaCncBd& b = cnc("3");
    // Bytes pair up low one first, so 0x34 and 0x12 give 0x1234. The odd 0x99 has no partner and
    // is dropped.
    writeFile("dsp10.bin", {0x34, 0x12, 0x99});
    EXPECT_TRUE(b.loadDsp(false));
    EXPECT_EQ(mModel->dspWords(), std::vector<uint16_t>{0x1234});
    // With 0x1000 held, 0x4000 is pulsed and then 0x2000. The whole sequence is compared, so a
    // lost, extra or swapped write fails the test.
    EXPECT_EQ(controlWrites(), (std::vector<uint16_t>{0x1000, 0x5000, 0x1000, 0x3000, 0x1000, 0x1000}));

    writeFile("enc10.bin", {1, 0, 2, 0});
    // The wait for the DSP has a limit: one that stays busy ends the load with false, a log line
    // and a box instead of a hang.
    mModel->setHandshake(Handshake::NeverReady);
    EXPECT_FALSE(b.loadDsp(true));
    EXPECT_EQ(mLog.count("IsaBoard::loadDsp: Unable to load DSP - DSP is not ready to receive data -> 0"), 1);
    EXPECT_EQ(gWarnings, std::vector<std::string>{
                             "Initialization Error: Unable to load DSP - DSP is not ready to receive data -> 0"});

    mModel->setHandshake(Handshake::NeverAcknowledges);
    EXPECT_FALSE(b.loadDsp(true));
    EXPECT_EQ(mLog.count("IsaBoard::loadDsp: Unable to load DSP - DSP will not acknowledge data sent -> 0"), 1);

    // The handshake failures above left their boxes here, and the next check wants exactly one.
    gWarnings.clear();
    writeUnitFile("Hardware.kvl", "[BOARD]\nDSPFile=gone.bin\n");
    EXPECT_FALSE(b.loadDsp(false));
    ASSERT_EQ(gWarnings.size(), 1u);
    EXPECT_EQ(gWarnings[0].rfind("File Error: Unable to read from DSP file ", 0), 0u);
}

TEST_F(IsaTest, theClockFollowsTheRevisionAndTheSupplyQueryHasThreeWords)
{
    // "23" is revision 3.2 and gets 40 MHz, while 3.3 and 4.0 ("04") get 60 MHz.
    struct Case {
        const char* text;
        double hertz;
    } cases[] = {{"23", 40000000.0}, {"33", 60000000.0}, {"04", 60000000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IsaCncBd& b = cnc(c.text);
        auto dsp = bd::DspModel::attach(mBoard);
        ASSERT_TRUE(b.dsp().start(false, false));
        b.setDatagramTrace(true);
        b.initializeCpuSpeed();
        std::vector<bd::DspModel::Command> clock;
        // The command may reach the model after the call has returned, so the test polls. The wait
        // ends on the first find, so repeated polling does not collect the same command twice.
        waitUntil([&] {
            for (const auto& cmd : dsp->commands())
                if (cmd.code == 0x0FA0)
                    clock.push_back(cmd);
            return !clock.empty();
        });
        ASSERT_EQ(clock.size(), 1u);
        ASSERT_EQ(clock[0].words.size(), 2u);
        // The rate travels as a float split into two words. Both rates fit a float exactly
        // (40000000 is 78125 x 512), so plain equality holds.
        EXPECT_EQ(dspFloat(clock[0].words.data()), c.hertz);
        EXPECT_EQ(mLog.count(std::string("IsaCncBd::initializeCpuSpeed: setting clock speed to ") +
                             (c.hertz > 5e7 ? "60" : "40")),
                  1);

        uint16_t r[4];
        // Four words are one more than this board's answer has. The call still returns true, but
        // the four readings become 0x7FFF, the mark for no reading.
        dsp->setReply(0xEE00, {700, 0xFC40, 410, 2000});
        EXPECT_TRUE(b.getEncoderVoltages(r));
        EXPECT_EQ(std::vector<uint16_t>(r, r + 4), std::vector<uint16_t>(4, 0x7FFF));
        // Three words fill the first three places and the fourth keeps 0x7FFF.
        dsp->setReply(0xEE00, {700, 0xFC40, 410});
        EXPECT_TRUE(b.getEncoderVoltages(r));
        EXPECT_EQ(std::vector<uint16_t>(r, r + 4), (std::vector<uint16_t>{700, 0xFC40, 410, 0x7FFF}));
        mCnc.reset();
        mLog.clear();
    }
}

TEST_F(IsaTest, theIsaCncBoardComesUpOnTheDspModel)
{
    IsaCncBd& b = cnc("33");
    // Replies and files are in place before bring-up, which loads both images and then talks to
    // the DSP without giving the test a chance to step in.
    auto dsp = bd::DspModel::attach(mBoard);
    dsp->setFpgaFileNumber(9);
    dsp->setReply(0xEE00, {960, 0xFC40, 410});
    writeFile("sptn09.bin", {9, 0});
    writeFile("dsp10.bin", {1, 2, 3, 4});
    ASSERT_TRUE(b.initializeBoard(false)) << ::testing::PrintToString(mLog.snapshot());
    EXPECT_EQ(mModel->dspWords(), (std::vector<uint16_t>{0x0201, 0x0403}));
    EXPECT_EQ(b.getBoardType(), kBoardIsaCnc);
    EXPECT_TRUE(b.isCncAllowed());
    EXPECT_EQ(mLog.count("Dsp Started = 1, Dsp Reload Count = 0"), 1);
    int clocks = 0;
    for (const auto& c : dsp->commands())
        clocks += c.code == 0x0FA0;
    EXPECT_EQ(clocks, 1);
}

TEST_F(IsaTest, theManualBoardsRegistersAndConverters)
{
    IsaManBd& b = manual("3");
    EXPECT_EQ(b.getBoardType(), 2);
    // Register 13 holds the high word and 12 the low one. Different halves show that they are not
    // swapped.
    mModel->setRegister(13, 0x0001);
    mModel->setRegister(12, 0xFFFF);
    EXPECT_EQ(b.readCounter(2), 0x0001FFFF);
    mModel->clearWrites();
    // Counter 4 is out of range and gives 0 without touching a port.
    EXPECT_EQ(b.readCounter(4), 0);
    EXPECT_TRUE(mModel->writes().empty());

    // The axes share one register, three bits each: 2 for axis 0 stays at the bottom and 1 for
    // axis 2 is shifted by six, so 2 + (1 << 6) = 0x0042. Axis 1 first gets 3, then 7, which is
    // not a known setting.
    b.setInterpolation(0, 2);
    b.setInterpolation(1, 3);
    b.setInterpolation(2, 1);
    b.setInterpolation(1, 7);
    EXPECT_EQ(mModel->written(10, 49), 0x0042);  // axis 1's bits cleared, 0 and 2 kept

    mModel->setSignals(1, 0x0ABC, 0x0123);
    uint16_t first = 0, second = 0;
    EXPECT_TRUE(b.readEncoderSignals(1, first, second));
    EXPECT_EQ(first, 0x0ABC);
    EXPECT_EQ(second, 0x0123);
    // A conversion that does not finish must not block the caller. It returns false, and the
    // output holds 0x7FFF rather than the earlier 0x0ABC.
    mModel->setConvertersStuck(true);
    EXPECT_FALSE(b.readEncoderSignals(1, first, second));
    EXPECT_EQ(first, 0x7FFF);
    uint16_t r[4];
    EXPECT_FALSE(b.getEncoderVoltages(r));
    EXPECT_FALSE(b.checkEncoderVoltages());
    EXPECT_EQ(mLog.count("IsaManBd::checkEncoderVoltages: Read failure"), 1);

    // The probe interrupt line goes off, a reference-mark interrupt keeps the board's line.
    const bool on[4] = {false, false, true, false}, off[4] = {};
    b.setProbeSource(2);
    b.startReferenceMarkSearch(on, off, off, false, false);
    b.enableInterrupts(false);
    EXPECT_EQ(mModel->written(8, 2) & 0x4000, 0);
    std::vector<uint16_t> control;
    for (const auto& w : mModel->writes())
        if (w.port == 4)
            control.push_back(w.value);
    ASSERT_FALSE(control.empty());
    // The last write to the control port is the state that holds now, so earlier ones are not
    // compared.
    EXPECT_EQ(control.back() & 0x0008, 0x0008);
    // With no axis searching, nothing needs the board's line any more and bit 0x0008 drops.
    b.startReferenceMarkSearch(off, off, off, false, false);
    b.enableInterrupts(false);
    control.clear();
    for (const auto& w : mModel->writes())
        if (w.port == 4)
            control.push_back(w.value);
    EXPECT_EQ(control.back() & 0x0008, 0);
}

TEST_F(IsaTest, supplyReadingsOfTheIsaManualBoard)
{
    IsaManBd& b = manual("3");
    // The rows sit on both sides of each limit: +12 passes from 700 up, -12 from -700 (0xFD44)
    // down, +5 from 200 to 600. The printed volts fit reading x 12.5 / 1024, so 699 gives 8.53 and
    // 0xFD45, which is -699, gives -8.53. 0x7FFF means no reading and has its own text.
    struct Case {
        uint16_t r[3];
        const char* warning;  // null: passes
    } cases[] = {
        {{700, 0xFC29, 200}, nullptr},
        {{700, 0xFD44, 600}, nullptr},
        {{699, 0xFC29, 410}, "Potential Encoder Cable Short: +12 Volts reads as 8.53 Volts"},
        {{700, 0xFE0C, 410}, "Potential Encoder Cable Short: -12 Volts reads as -6.10 Volts"},
        {{700, 0xFD45, 410}, "Potential Encoder Cable Short: -12 Volts reads as -8.53 Volts"},
        {{700, 0xFC29, 601}, "Potential Encoder Cable Short: +5 Volts reads as 7.34 Volts"},
        {{700, 0xFC29, 199}, "Potential Encoder Cable Short: +5 Volts reads as 2.43 Volts"},
        {{0x7FFF, 0xFC29, 410}, "Unable to read +12 Volts"},
        {{700, 0x7FFF, 410}, "Unable to read -12 Volts"},
        {{700, 0xFC29, 0x7FFF}, "Unable to read +5 Volts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning != nullptr ? c.warning : "passes");
        gWarnings.clear();
        for (int i = 0; i < 3; ++i)
            mModel->setVoltage(i, c.r[i]);
        EXPECT_EQ(b.checkEncoderVoltages(), c.warning == nullptr);
        if (c.warning != nullptr) {
            EXPECT_EQ(gWarnings, std::vector<std::string>{std::string("IsaManBd::checkEncoderVoltages: ") + c.warning});
        } else {
            EXPECT_TRUE(gWarnings.empty());
        }
    }
}

// Collects the callback's records. The lock is needed because a board thread adds to them while
// the test thread polls the size.
struct Marks {
    std::mutex guard;
    std::vector<std::vector<uint16_t>> records;
    static void record(int32_t, BoardUserData user, const uint16_t* words, int32_t count)
    {
        // The callback is static, so the object comes back through the user value given at
        // registration.
        Marks* self = reinterpret_cast<Marks*>(user);
        std::lock_guard<std::mutex> lock(self->guard);
        // Copied, so the record does not depend on the caller's buffer after the return.
        self->records.emplace_back(words, words + count);
    }
    std::size_t size()
    {
        std::lock_guard<std::mutex> lock(guard);
        return records.size();
    }
};

TEST_F(IsaTest, theIsaManualBoardComesUpAndReportsMarksFromItsThreads)
{
    IsaManBd& b = manual("3");
    writeFile("sptn09.bin", {9, 0});
    ASSERT_TRUE(b.initializeBoard(false));
    EXPECT_TRUE(b.threadsRunning());
    // The interrupt below is raised after this thread has reported in, so there is someone to pass
    // it on.
    ASSERT_TRUE(mLog.waitFor("Starting Device Driver Event Signal Thread"));
    Marks marks;
    ASSERT_TRUE(b.registerReturnFunction(kEventReferenceMark, reinterpret_cast<BoardUserData>(&marks), &Marks::record));
    mModel->setCount(1, 4242);
    mModel->interrupt(0x0400);
    waitUntil([&] { return marks.size() != 0; });
    ASSERT_EQ(marks.size(), 1u);
    // Axis 1, then the count as low and high word. 4242 fits into the low word, so the high one is
    // 0.
    EXPECT_EQ(marks.records[0], (std::vector<uint16_t>{1, 4242, 0}));
}

}  // namespace
