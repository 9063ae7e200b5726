/*
 * Checks bring-up, firmware loading and queries of the PCI boards against a simulated board with a
 * board model and a DSP model. The first tests build a CNC board through a fixture, where a helper
 * thread can play the start notification that bring-up waits for after loading. The later ones use
 * PciBoard directly and look at the memory words, configurations and DSP starts the model
 * recorded. In both, the simulated board with its revision word is installed before the board
 * object is made, and a file is written before the load that should find it.
 */
#include "PciFixture.h"

#include "axisbd/core/DspWords.h"
#include "axisbd/core/PciCncBd.h"
#include "platform/boarddrv/DspModel.h"

#include <sys/stat.h>
#include <thread>

namespace {

// The start notification's wait shortened for the test.
class TestPciCncBd : public PciCncBd {
public:
    // The pause between retries is cut to 1 ms as well, so failed attempts do not slow the run.
    explicit TestPciCncBd(uint32_t waitMs) { mDspStartWaitMs = waitMs, mRetryPauseMs = 1; }
};

class PciCncBdTest : public PciTest {
protected:
    void TearDown() override
    {
        // The starter thread reads mCnc, so it is stopped and joined before the board is
        // destroyed.
        mStarter.request_stop();
        if (mStarter.joinable())
            mStarter.join();
        if (mCnc != nullptr) {
            mCnc->stopDsp();
            EXPECT_FALSE(mCnc->dsp().threadsRunning());
            mCnc.reset();
        }
        PciTest::TearDown();
    }
    TestPciCncBd& board(uint32_t revision, uint32_t waitMs = 2000)
    {
        // The DSP model attaches to the installed board, and the board object reads the revision
        // on construction, which fixes this order.
        installPci(revision);
        mDsp = bd::DspModel::attach(mBoard);
        mCnc = std::make_unique<TestPciCncBd>(waitMs);
        return *mCnc;
    }
    // The DSP model sends its start notification a while after each start of the DSP, as the
    // DSP does once its program runs, and again every 50 ms until the board has it: the board
    // listens for it only after its link has started.
    void startNotifications()
    {
        mStarter = std::jthread([this](std::stop_token stop) {
            // Number of DSP starts already served, so a further start gets its own round of
            // notifications.
            int seen = 0;
            while (!stop.stop_requested()) {
                if (mModel->dspStarts() > seen) {
                    seen = mModel->dspStarts();
                    // Up to 100 tries 50 ms apart, about 5 s, ending early once the board has the
                    // notification or the test stops.
                    for (int i = 0; i < 100 && !mCnc->isDspStarted() && !stop.stop_requested(); ++i) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        // Asked again after the sleep, as the board may have been marked started
                        // meanwhile.
                        if (!mCnc->isDspStarted())
                            mDsp->pciStart();
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    // The default image is one group of four bytes and a rest of two, so it covers the incomplete
    // tail too. The 10 inside the FPGA file agrees with its name.
    void writeFirmware(const std::vector<uint8_t>& dsp = {1, 2, 3, 4, 5, 6})
    {
        writeFpgaFile("sptn10.bin", 10);
        writeFile("dsp15.bin", dsp);
    }
    // Gives what the model has received so far; after a command without a reply the caller has to
    // wait first.
    std::vector<bd::DspModel::Command> sentWith(uint16_t code) const
    {
        std::vector<bd::DspModel::Command> found;
        for (const auto& c : mDsp->commands())
            if (c.code == code)
                found.push_back(c);
        return found;
    }

    std::shared_ptr<bd::DspModel> mDsp;
    std::unique_ptr<TestPciCncBd> mCnc;
    std::jthread mStarter;
};

TEST_F(PciCncBdTest, theRevisionWordGivesTypeKindsAndSection)
{
    // Bit 23 stands for the DSP, bit 22 separates the 2D types from the others, and the low 16
    // bits are the revision. 0xC00003 is thus a 2D board of revision 3 with section
    // Board_PCI_CNC_3.
    struct Case {
        uint32_t revision;
        int32_t type;
        bool cnc;
        std::vector<int32_t> kinds;
    } cases[] = {
        {0x800005, kBoardPciCnc, true, {0, 2, 3}},
        {0x800004, kBoardPciDsp, false, {2, 3}},
        {0xC00003, kBoardPci2DCnc, true, {0, 1, 2, 3}},
        {0xC00002, kBoardPci2DDsp, false, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revision);
        TestPciCncBd& b = board(c.revision);
        EXPECT_TRUE(b.isBoardPresent());
        EXPECT_TRUE(b.hasDsp());
        EXPECT_EQ(b.getBoardType(), c.type);
        EXPECT_EQ(b.isCncAllowed(), c.cnc);
        EXPECT_EQ(b.getBoardRevision(), double(c.revision & 0xFFFF));
        std::vector<int32_t> kinds;
        // -1 and 4 lie outside the known kinds and must be refused.
        for (int32_t k = -1; k <= 4; ++k)
            if (b.isDspFunctionAllowed(k))
                kinds.push_back(k);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_TRUE(b.prepareBoardForLoading());
        EXPECT_EQ(b.boardSection(), "Board_PCI_CNC_" + std::to_string(c.revision & 0xFFFF));
        mCnc.reset();
    }
    // No DSP on board: bit 23 clear.
    EXPECT_FALSE(board(0x000005).hasDsp());
}

TEST_F(PciCncBdTest, bringUpLoadsFpgaAndDspWaitsForTheStartAndSendsTheRevision)
{
    TestPciCncBd& b = board(0x800005);
    writeFirmware();
    // Must run before initializeBoard, which blocks until the notification comes or the 2000 ms
    // are over.
    startNotifications();
    ASSERT_TRUE(b.initializeBoard(false));
    EXPECT_TRUE(b.isDspStarted());
    EXPECT_GE(mLog.count("DSP Start Notification Received"), 1);
    EXPECT_EQ(mLog.count("Dsp Started = 1, Dsp Reload Count = 0"), 1);
    // One group of the six bytes went in, the last two did not.
    EXPECT_EQ(mModel->dspWord(0), 0x02010403u);
    EXPECT_EQ(mModel->dspWord(4), 0u);
    EXPECT_EQ(mModel->dspStarts(), 1);
    const auto revision = sentWith(0x1640);
    ASSERT_EQ(revision.size(), 1u);
    // 0x800005 is folded into one word: its top digit 8 moves to bits 8 to 11 and the revision 5
    // stays in the low byte.
    EXPECT_EQ(revision[0].words, std::vector<uint16_t>{0x0805});
    EXPECT_TRUE(sentWith(0x0FA0).empty());  // The clock is the ISA board's.
}

TEST_F(PciCncBdTest, aStartNotificationWithWordsIsIgnored)
{
    TestPciCncBd& b = board(0x800005, 300);
    // The link is started by hand, without loading, so the test registers the start callback
    // itself.
    ASSERT_TRUE(b.dsp().start(false, false));
    ASSERT_TRUE(
        b.registerReturnFunction(kEventDspStart, reinterpret_cast<BoardUserData>(&b), &PciCncBd::dspStartCallback));
    // The genuine notification carries no words. This one has a word and must not count, so the
    // wait below runs its full 300 ms.
    ASSERT_TRUE(mDsp->sendUnsolicited(0xF1A0, {7}));
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(b.waitForDspStartup());
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(295));  // whole ticks
    EXPECT_EQ(mLog.count("Warning: DSP Start Notification not received"), 1);
    EXPECT_EQ(mLog.count("DSP Start Notification Received"), 0);
    // Once started it stays so.
    ASSERT_TRUE(mDsp->pciStart());
    EXPECT_TRUE(mLog.waitFor("DSP Start Notification Received"));
    EXPECT_TRUE(b.waitForDspStartup());
    // The test class sets its own wait, so the board's normal 10 s is checked as a constant.
    EXPECT_EQ(PciCncBd::kDspStartWaitMs, 10000u);
}

TEST_F(PciCncBdTest, theRevisionSentToTheDspAndTheBoardQueries)
{
    TestPciCncBd& b = board(0xF0000B);
    ASSERT_TRUE(b.dsp().start(false, false));
    b.sendBoardRevisionToDsp();
    waitUntil([&] { return !sentWith(0x1640).empty(); });
    ASSERT_EQ(sentWith(0x1640).size(), 1u);
    // 0xF0000B folds the same way: F above, 0B below.
    EXPECT_EQ(sentWith(0x1640)[0].words, std::vector<uint16_t>{0x0F0B});

    // Starts at a value neither reply uses, which shows that the raw word is handed back even when
    // the answer is false. 0x0100 does not count as installed, 0x0002 does.
    uint16_t status = 1;
    mDsp->setReply(0xE900, {0x0100});
    EXPECT_FALSE(b.isOeBoardInstalled(status));
    EXPECT_EQ(status, 0x0100);
    mDsp->setReply(0xE900, {0x0002});
    EXPECT_TRUE(b.isOeBoardInstalled(status));
    // Both start opposite to the expected answer, so an output left untouched would fail. A word
    // need not be 1 to count as on: 5 gives true.
    bool first = true, second = false;
    mDsp->setReply(0xE9C0, {0, 5});
    EXPECT_TRUE(b.getZoomLimitStates(first, second));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    mDsp->setReply(0xE8E0, {1});
    EXPECT_TRUE(b.getPciZoomOutputState(2, first));
    EXPECT_TRUE(first);
    // The number of the output travels as the command's single word.
    EXPECT_EQ(sentWith(0xE8E0).back().words, std::vector<uint16_t>{2});
    uint16_t r[4] = {};
    const uint16_t supply[4] = {960, 0xFC40, 410, 2048};
    mDsp->setEncoderVoltages(supply);
    EXPECT_TRUE(b.getEncoderVoltages(r));
    EXPECT_EQ(std::vector<uint16_t>(r, r + 4), std::vector<uint16_t>(supply, supply + 4));
}

TEST_F(PciCncBdTest, aDspBoardWithoutZoomOutputsSendsNothingForThem)
{
    TestPciCncBd& b = board(0xC00002);  // 2D DSP: kinds 1 and 2
    ASSERT_TRUE(b.dsp().start(false, false));
    // Starts as true to show that the refused call still sets the output to false.
    bool on = true;
    EXPECT_FALSE(b.getPciZoomOutputState(0, on));
    EXPECT_FALSE(on);
    EXPECT_TRUE(sentWith(0xE8E0).empty());
}

using PciBoardTest = PciTest;

TEST_F(PciBoardTest, theDspImageIsWrittenThroughTheHostPortAndReadBack)
{
    writeUnitFile("OTBOOT.INI", "[CORE]\nLogCNC=1\n");
    installPci(0x800005);
    mModel->setMemoryInterfaceAnswer(0x3F78);
    std::vector<uint8_t> image;
    // 4002 bytes are 1000 whole groups and two bytes over, which are not written. The step of 7
    // makes neighbouring words differ, so a shifted address would show.
    for (int i = 0; i < 4002; ++i)
        image.push_back(uint8_t(i * 7));
    writeFile("prog.bin", image);
    writeUnitFile("Hardware.kvl", "[Sec]\nDSPFile=prog.bin\nEncSetDSPFile=missing.bin\n");
    PciBoard hw;
    hw.setBoardSection("Sec");
    ASSERT_TRUE(hw.loadDsp(false));
    for (uint32_t a = 0; a < 4000; a += 4) {
        // Each pair is low byte first, and the first pair is the upper half: bytes 0x00, 0x07,
        // 0x0E, 0x15 give 0x0700150E.
        ASSERT_EQ(mModel->dspWord(a),
                  uint32_t(image[a + 1] << 8 | image[a]) << 16 | (image[a + 3] << 8 | image[a + 2]));
    }
    EXPECT_EQ(mModel->dspStarts(), 1);
    EXPECT_EQ(mLog.count("PciBoard::loadDsp: DSP programming complete, wrote 4000 bytes"), 1);

    // The flag picks EncSetDSPFile, which names a file that does not exist.
    EXPECT_FALSE(hw.loadDsp(true));
    EXPECT_EQ(mLog.countStartingWith("PciBoard::loadDsp: Unable to open "), 1);
}

TEST_F(PciBoardTest, aWordReadBackWrongFailsTheLoad)
{
    installPci(0x800005);
    writeFile("dsp15.bin", {1, 2, 3, 4, 5, 6, 7, 8});
    PciBoard hw;
    // Correct and wrong are counted in 16-bit halves. The two words have four, and just the low
    // half at address 4 differs (0x0807 against 0x0806), so 3 are correct and 1 is wrong.
    mModel->corruptDspWord(4);
    EXPECT_FALSE(hw.loadDsp(false));
    EXPECT_EQ(mLog.lines(), (std::vector<std::string>{"Error A:00000004 Wrote D:0x06050807 Read D:0x06050806",
                                                      "DSP Programming: correct = 3, wrong = 1"}));
    EXPECT_EQ(mModel->dspStarts(), 0);  // Not started.
}

TEST_F(PciBoardTest, aMemoryInterfaceThatNeverAnswersStopsAfterTwentyResets)
{
    installPci(0x800005);
    writeFile("dsp15.bin", {1, 2, 3, 4});
    // 0x1234 is the 4660 in the log. Resets are limited, so an interface that gives the wrong
    // answer ends the load with false instead of looping.
    mModel->setMemoryInterfaceAnswer(0x1234);
    PciBoard hw;
    EXPECT_FALSE(hw.loadDsp(false));
    EXPECT_EQ(mLog.count("DSP_6713_EMIF_GBLCTL was 4660"), 20);
    EXPECT_EQ(mLog.count("PciBoard::loadDsp: Unable to write to address 0"), 1);
}

TEST_F(PciBoardTest, theFpgaIsConfiguredOnEveryLoadAndChecked)
{
    installPci(0x800005);
    PciBoard hw;
    EXPECT_FALSE(hw.loadFpga());
    EXPECT_EQ(mLog.countStartingWith("PciBoard::loadFpga: Unable to open "), 1);
    writeFpgaFile("sptn10.bin", 10);
    // Unlike the ISA board, a chip already at the file's revision is configured again, so two
    // loads count 2. The call above found no file and added none.
    EXPECT_TRUE(hw.loadFpga());
    EXPECT_TRUE(hw.loadFpga());
    EXPECT_EQ(mModel->fpgaConfigurations(), 2);
    // The name says 10 and the content 9, so the check after configuring fails.
    writeFpgaFile("sptn10.bin", 9);
    EXPECT_FALSE(hw.loadFpga());
    EXPECT_EQ(mLog.count("PciBoard::loadFpga: Failed to Configure Varda PCI Axis Board FPGA"), 1);
    // "SAC" chooses "LNCMFile".
    writeUnitFile("Settings.oem", "[Options]\nSAC=(long4)1\n");
    writeUnitFile("Hardware.kvl", "[S]\nLNCMFile=lncm12.bin\n");
    writeFpgaFile("lncm12.bin", 12);
    hw.setBoardSection("S");
    // The same board object picks up settings written after its construction; the 12 belongs to
    // the newly chosen file.
    EXPECT_TRUE(hw.loadFpga());
    EXPECT_EQ(hw.getFpgaFileNumber(), 12);
}

// A firmware file without end (/dev/zero), one that blocks (a FIFO) or one larger than the board's
// part takes is refused before anything goes to the board.
TEST_F(PciBoardTest, firmwareFilesThatAreNotRegularOrTooLargeAreRefused)
{
    installPci(0x800005);
    mModel->setMemoryInterfaceAnswer(0x3F78);
    // Opening a FIFO for reading normally waits for a writer, so a loader that simply opened it
    // would hang the test.
    ASSERT_EQ(mkfifo(mHome.file("fifo.bin").c_str(), 0600), 0);
    writeFile("huge.bin", std::vector<uint8_t>((4u << 20) + 1, 0));
    // Over the limit by a whole group of four bytes, so the excess cannot pass as a dropped tail.
    writeFile("large.bin", std::vector<uint8_t>((256u << 10) + 4, 0));
    struct Case {
        const char* name;
        const char* hardware;
        bool fpga;
        const char* log;
    } cases[] = {
        {"FPGA /dev/zero", "[S]\nFPGAFile=/dev/zero\n", true, "PciBoard::loadFpga: /dev/zero is not a regular file"},
        {"FPGA FIFO", "[S]\nFPGAFile=fifo.bin\n", true, "is not a regular file"},
        {"FPGA over 4 MiB", "[S]\nFPGAFile=huge.bin\n", true, "bytes, more than the 4194304 the board takes"},
        {"DSP /dev/zero", "[S]\nDSPFile=/dev/zero\n", false, "PciBoard::loadDsp: /dev/zero is not a regular file"},
        {"DSP FIFO", "[S]\nDSPFile=fifo.bin\n", false, "is not a regular file"},
        {"DSP over 256 KiB", "[S]\nDSPFile=large.bin\n", false, "bytes, more than the 262144 the board takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeUnitFile("Hardware.kvl", c.hardware);
        PciBoard hw;
        hw.setBoardSection("S");
        mLog.clear();
        EXPECT_FALSE(c.fpga ? hw.loadFpga() : hw.loadDsp(false));
        bool logged = false;
        for (const std::string& line : mLog.lines())
            logged = logged || line.find(c.log) != std::string::npos;
        EXPECT_TRUE(logged);
        // A refusal leaves two lines: the reason and the general failure to open.
        EXPECT_EQ(mLog.countStartingWith(c.fpga ? "PciBoard::loadFpga: Unable to open "
                                                : "PciBoard::loadDsp: Unable to open "),
                  1);
    }
    EXPECT_EQ(mModel->fpgaConfigurations(), 0);
    EXPECT_EQ(mModel->dspStarts(), 0);
}

TEST_F(PciBoardTest, anUnreadableRevisionLeavesTheBoardWithoutDsp)
{
    installPci(0x800005);
    // Set before the board is built, since the constructor reads the revision.
    mBoard->injectFault(bd::kReadPciRevision, bd::Fault::Refuse);
    PciBoard hw;
    // The failed read does not close the driver; the board stays usable as one without a DSP.
    EXPECT_TRUE(hw.isDriverOpen());
    EXPECT_FALSE(hw.hasDsp());
    EXPECT_EQ(mLog.countStartingWith("PciBoard::getPciRevision - read failure:"), 1);
    EXPECT_EQ(mLog.count("ERROR: Unable to read revision from PCI chip"), 1);
    // With the revision failure already logged, this makes preparation stop at the interrupt mode,
    // which has its own line.
    mBoard->injectFault(bd::kSetInterruptMode, bd::Fault::Refuse);
    EXPECT_FALSE(hw.prepareBoardForLoading());
    EXPECT_EQ(mLog.count("PciBoard::prepareBoardForLoading: Unable to set driver interrupt mode"), 1);
}

}  // namespace
