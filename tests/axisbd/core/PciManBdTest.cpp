/*
 * Drives a PciManBd against the simulated PCI board and checks both sides: the registers it writes
 * and the events it hands back. Tests of settings and readings build a board on the model and call
 * it directly. Tests of delivered events go through runningBoard(), raise interrupts or change
 * lines on the model, and wait for what the board's threads put into Events. The debounce clock is
 * moved by hand, so a test steps it only after the log or some fresh readings show that the
 * threads have seen the previous step.
 */
#include "PciFixture.h"

#include "axisbd/core/DspWords.h"
#include "axisbd/core/PciManBd.h"

#include <mutex>

namespace {

struct Event {
    int32_t index;
    std::vector<uint16_t> words;
};

// What the board's threads delivered.
class Events {
public:
    // Runs on the board's threads while the test thread reads, hence the lock. The user value must
    // come from user(), as it is cast straight back to an Events pointer. The words are copied, so
    // an event does not depend on the caller's buffer afterwards.
    static void record(int32_t index, BoardUserData user, const uint16_t* words, int32_t count)
    {
        Events* self = reinterpret_cast<Events*>(user);
        std::lock_guard<std::mutex> lock(self->mGuard);
        self->mEvents.push_back({index, std::vector<uint16_t>(words, words + count)});
    }
    // Returns copies in order of delivery, so the caller can inspect them without holding the lock
    // while further events arrive.
    std::vector<Event> of(int32_t index) const
    {
        std::lock_guard<std::mutex> lock(mGuard);
        std::vector<Event> found;
        for (const Event& e : mEvents)
            if (e.index == index)
                found.push_back(e);
        return found;
    }
    // Polls through of(), which releases the lock between looks so that record() can get in. More
    // than n events also satisfy it, so tests that need an exact number check the size afterwards.
    bool waitFor(int32_t index, std::size_t n) const
    {
        return waitUntil([&] { return of(index).size() >= n; });
    }
    BoardUserData user() { return reinterpret_cast<BoardUserData>(this); }

private:
    mutable std::mutex mGuard;
    std::vector<Event> mEvents;
};

int32_t int32At(const std::vector<uint16_t>& w, std::size_t i) { return dspInt32(w.data() + i); }

class PciManBdTest : public PciTest {
protected:
    // The threads must end before the board goes, and the board before the base class takes down
    // the warning box and the rest of the fixture.
    void TearDown() override
    {
        if (mManual != nullptr) {
            mManual->stopThreads();
            EXPECT_FALSE(mManual->threadsRunning());
            mManual.reset();
        }
        PciTest::TearDown();
    }
    // Installs a fresh simulated board first, because the PciManBd built next has to find it. The
    // reference stays good until mManual is reset or board() is called again.
    PciManBd& board(uint32_t revision = 0x000004)
    {
        installPci(revision);
        mManual = std::make_unique<PciManBd>();
        return *mManual;
    }
    // Brought up on the model, its threads running on the hand-moved tick.
    PciManBd& runningBoard()
    {
        PciManBd& b = board();
        // This is the file name the board uses when no Hardware.kvl section names another, and it
        // goes with revision 10; the same name holding 11 makes the bring-up fail.
        writeFpgaFile("sptn10.bin", 10);
        // Set before initializeBoard starts the threads, so that they run on the test's tick from
        // the beginning.
        b.setTickSource(&PciTest::tick);
        b.setLogging(true);
        // 0.02 s is 20 ticks of the hand-moved millisecond clock, which is why the probe tests
        // step it by 21 to get past the debounce.
        b.setDebounceTime(0.02);
        EXPECT_TRUE(b.initializeBoard(false));
        EXPECT_TRUE(b.threadsRunning());
        // The driver's notification is in place, and the probe has been seen released.
        EXPECT_TRUE(mLog.waitFor("Starting Device Driver Event Signal Thread"));
        EXPECT_TRUE(waitReadings());
        return b;
    }
    void registerAll(PciManBd& b)
    {
        // One callback serves the three kinds of event; the index stored with each event tells
        // them apart later.
        for (int32_t index : {kEventProbe, kEventInput, kEventReferenceMark}) {
            ASSERT_TRUE(b.registerReturnFunction(index, mEvents.user(), &Events::record));
        }
    }
    // The level is set before the interrupt is raised, so the handler finds the probe already
    // deflected when it looks.
    void deflect()
    {
        mModel->setProbeDeflected(true);
        mModel->interrupt(0x0100);
    }

    // Members are destroyed in reverse order, so mEvents would go before this board. TearDown
    // therefore stops the threads and resets the board by hand, while the place they deliver to
    // still exists.
    std::unique_ptr<PciManBd> mManual;
    Events mEvents;
};

// The low bits give the revision number and two high bits the kind: 0x400007 is a 2D board of
// revision 7, and 0x20000C an OEM board of revision 12.
TEST_F(PciManBdTest, theRevisionWordIdentifiesTheBoard)
{
    struct Case {
        uint32_t revision;
        int32_t type;
        bool twoD, oem;
        double number;
    } cases[] = {
        {0x000004, kBoardPciManual, false, false, 4.0},
        {0x400007, kBoardPci2DManual, true, false, 7.0},
        {0x20000C, kBoardPciManual, false, true, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.revision);
        PciManBd& b = board(c.revision);
        EXPECT_TRUE(b.isBoardPresent());
        EXPECT_FALSE(b.hasDsp());
        EXPECT_EQ(b.getBoardType(), c.type);
        EXPECT_EQ(b.is2DBoard(), c.twoD);
        EXPECT_EQ(b.isOemBoard(), c.oem);
        EXPECT_EQ(b.getBoardRevision(), c.number);
        EXPECT_TRUE(b.isPciBoard());
        EXPECT_FALSE(b.isCncBoard());
        // The old board must be gone before the next round installs another simulated one;
        // otherwise it would still be alive while its successor is built.
        mManual.reset();
    }
    EXPECT_TRUE(mLog.lines().empty());
}

TEST_F(PciManBdTest, bringUpConfiguresTheFpgaFromItsSectionAndStartsTheThreads)
{
    PciManBd& b = board(0x000004);
    writeFpgaFile("pci404.bin", 4);
    // The section name ends in the board's revision number, 4 here, and its FPGAFile entry
    // replaces the default file name.
    writeUnitFile("Hardware.kvl", "[Board_PCI_4]\nFPGAFile=pci404.bin\n");
    ASSERT_TRUE(b.initializeBoard(false));
    EXPECT_STREQ(b.boardSection(), "Board_PCI_4");
    EXPECT_EQ(mBoard->interruptMode(), 0);
    // The whole file reaches the FPGA unchanged, including the two leading bytes that hold the
    // revision, low byte first.
    EXPECT_EQ(mModel->fpgaBytes(), (std::vector<uint8_t>{4, 0, 0xA5, 0x5A}));
    EXPECT_EQ(b.getFpgaFileNumber(), 4);
    EXPECT_TRUE(b.threadsRunning());
    // Lamps set up and all off: every disable bit set.
    EXPECT_EQ(mModel->written(34), 0xFF00);
    EXPECT_TRUE(waitReadings());
    // Again: nothing is touched.
    mModel->clearWrites();
    // Remembered so that the second initializeBoard can be shown to return true without loading
    // the FPGA again.
    const int configurations = mModel->fpgaConfigurations();
    EXPECT_TRUE(b.initializeBoard(false));
    EXPECT_EQ(mModel->fpgaConfigurations(), configurations);
}

// The bring-up checks the FPGA first and the encoder supply second. The same board is tried twice,
// so a failed attempt must leave it able to start over.
TEST_F(PciManBdTest, aWrongFpgaOrSupplyStopsTheBringUp)
{
    PciManBd& b = board();
    writeFpgaFile("sptn10.bin", 11);
    EXPECT_FALSE(b.initializeBoard(false));
    EXPECT_EQ(mLog.count("PciBoard::loadFpga: Failed to Configure Varda PCI Axis Board FPGA"), 1);
    EXPECT_EQ(mLog.count("ManualBd::initializeBoard: Unable to initialize hardware"), 1);

    writeFpgaFile("sptn10.bin", 10);
    // One below 2336, the lowest +12 V reading that passes. The FPGA file is right this time, so
    // the attempt gets as far as the supply check.
    mModel->setVoltage(0, 2335);
    EXPECT_FALSE(b.initializeBoard(false));
    EXPECT_EQ(gWarnings, std::vector<std::string>{"PciManBd::checkEncoderVoltages: Potential Encoder Cable Short: "
                                                  "+12 Volts reads as 8.55 Volts"});
    EXPECT_EQ(mLog.count("ManualBd::initializeBoard: Encoder Voltages failure"), 1);
    EXPECT_FALSE(b.threadsRunning());
    EXPECT_FALSE(b.isInitialized());
}

// Passing readings are 2336 or more for +12 V, 1856 or less for -12 V and 800 to 1920 for +5 V,
// ends included. The +12 V and +5 V texts agree with reading * 15 / 4096, for example 2335 * 15 /
// 4096 = 8.55.
TEST_F(PciManBdTest, supplyReadingsAtTheEdgesOfTheirRanges)
{
    PciManBd& b = board();
    struct Case {
        uint16_t r[3];
        const char* warning;  // null: passes
    } cases[] = {
        {{2336, 1856, 800}, nullptr},
        {{2336, 1856, 1920}, nullptr},
        {{2335, 1856, 800}, "Potential Encoder Cable Short: +12 Volts reads as 8.55 Volts"},
        {{2336, 1857, 800}, "Potential Encoder Cable Short: -12 Volts reads as 11.33 Volts"},
        {{2336, 1856, 799}, "Potential Encoder Cable Short: +5 Volts reads as 2.93 Volts"},
        {{2336, 1856, 1921}, "Potential Encoder Cable Short: +5 Volts reads as 7.03 Volts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning != nullptr ? c.warning : "passes");
        gWarnings.clear();
        // All three are set again for each case, so the bad reading of one case cannot spoil the
        // next.
        for (int i = 0; i < 3; ++i)
            mModel->setVoltage(i, c.r[i]);
        EXPECT_EQ(b.checkEncoderVoltages(), c.warning == nullptr);
        if (c.warning != nullptr) {
            EXPECT_EQ(gWarnings, std::vector<std::string>{std::string("PciManBd::checkEncoderVoltages: ") + c.warning});
        } else {
            EXPECT_TRUE(gWarnings.empty());
        }
    }
    uint16_t r[4];
    EXPECT_TRUE(b.getEncoderVoltages(r));
    EXPECT_EQ(r[3], 0x7FFF);  // -5 V is not measured.
}

TEST_F(PciManBdTest, encoderSignalsComeOverTheSerialLine)
{
    writeUnitFile("OTBOOT.INI", "[CORE]\nLogCNC=1\n");
    PciManBd& b = board();
    mModel->setSignals(0, 0x0123, 0x0FED);
    // 0x0800 and 0x0001 have just the top and the bottom of twelve bits set, so a serial read that
    // is off by one bit would show.
    mModel->setSignals(3, 0x0800, 0x0001);
    uint16_t first = 0, second = 0;
    EXPECT_TRUE(b.readEncoderSignals(3, first, second));
    EXPECT_EQ(first, 0x0800);
    EXPECT_EQ(second, 0x0001);
    EXPECT_TRUE(b.readEncoderSignals(0, first, second));
    EXPECT_EQ(first, 0x0123);
    EXPECT_EQ(second, 0x0FED);

    // With the conversion stuck, both outputs must be overwritten with 0x7FFF rather than keep the
    // 0x0123 and 0x0FED left from axis 0.
    mModel->setSignalConversionStuck(true);
    mLog.clear();
    EXPECT_FALSE(b.readEncoderSignals(1, first, second));
    EXPECT_EQ(first, 0x7FFF);
    EXPECT_EQ(second, 0x7FFF);
    EXPECT_EQ(mLog.lines(), std::vector<std::string>{"Axis: 1, ADC1: 0x7FFF, ADC2: 0x7FFF"});
    EXPECT_FALSE(b.checkA2DSamples());
    EXPECT_EQ(mLog.count("ManualBd::checkA2DSamples: Read failure"), 1);
}

TEST_F(PciManBdTest, settingsReachTheirRegisters)
{
    PciManBd& b = board();
    b.setInterpolation(0, 2);
    b.setInterpolation(1, 3);
    // Each axis has a byte of 0x10 plus its factor, axis 0 in the low byte and axis 1 in the high
    // one: 0x12 and 0x13 give 0x1312. Changing axis 0 afterwards must keep the 0x13.
    EXPECT_EQ(mModel->written(40), 0x1312);
    b.setInterpolation(0, 1);
    EXPECT_EQ(mModel->written(40), 0x1311);
    b.setInterpolation(3, 9);  // Not 1-3: the byte is 0x10.
    EXPECT_EQ(mModel->written(42), 0x1000);

    b.setLampLevel(3, 0);
    // The bit is a disable bit, 8 plus the lamp number: level 0 sets it and level 100 clears it.
    EXPECT_EQ(mModel->written(34) & 0x0800, 0x0800);
    b.setLampLevel(3, 100);
    EXPECT_EQ(mModel->written(34) & 0x0800, 0);

    b.setImpedance(2, 3);
    // For axis 2 the value 3 lands in bits 12 and 13.
    EXPECT_EQ(mModel->written(32), 0x3000);

    EXPECT_TRUE(b.hasScaleError(1, 0x0020));
    EXPECT_TRUE(b.hasScaleError(1, 0x0080));
    b.setEncoderType(1, 1);
    EXPECT_EQ(mModel->written(10), 0x0010);
    EXPECT_EQ(mModel->written(36), 0x0002);
    // Encoder type 1 on this axis stops status bit 0x0080 from counting as an error, while 0x0020
    // still does.
    EXPECT_FALSE(b.hasScaleError(1, 0x0080));
    EXPECT_TRUE(b.hasScaleError(1, 0x0020));

    const bool search[4] = {false, true, false, false}, coded[4] = {false, true, false, false},
               reverse[4] = {false, false, false, true};
    b.startReferenceMarkSearch(search, coded, reverse, false, false);
    // One bit for each true flag: bit 3 for the reversed axis 3, and bits 5 and 9, which are 4 + 1
    // and 8 + 1, for axis 1 in the other two arrays.
    EXPECT_EQ(mModel->written(8), 0x0228);

    b.setProbeSource(2);
    b.setProbeActiveLevel(false);
    b.enableProbeInput(true);
    EXPECT_EQ(mModel->written(4), 0x4010);
    EXPECT_EQ(mModel->written(24), 8);
    b.setProbeSource(1);
    b.enableProbeInput(true);
    EXPECT_EQ(mModel->written(24), 0);
}

TEST_F(PciManBdTest, theMotionTrackerKeepsOnlyStepsBeyondTheThreshold)
{
    PciManBd& b = board();
    b.setProbeDirectionThreshold(10);
    int32_t counts[4], second[4];
    bool errors[4];
    mModel->setCount(0, 6);
    mModel->setCount(1, 8);
    b.updateCounts();
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    // The step from (0, 0) to (6, 8) is sqrt(36 + 64) = 10 long. It just reaches the threshold and
    // is kept.
    EXPECT_EQ(std::vector<int32_t>(second, second + 4), (std::vector<int32_t>{6, 8, 0, 0}));

    mModel->setCount(0, 12);
    mModel->setCount(1, 15);  // (6, 7) from the last step: not one.
    b.updateCounts();
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{12, 15, 0, 0}));
    // The live counts moved on to (12, 15), but that step is sqrt(36 + 49), about 9.2 long, so the
    // tracker still holds the last kept position.
    EXPECT_EQ(std::vector<int32_t>(second, second + 4), (std::vector<int32_t>{6, 8, 0, 0}));

    // The fourth axis counts only when enabled.
    mModel->setCount(3, 77);
    b.updateCounts();
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    EXPECT_EQ(counts[3], 0);
    b.setFourthAxisEnabled(true);
    b.updateCounts();
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    EXPECT_EQ(counts[3], 77);
}

TEST_F(PciManBdTest, aScaleErrorShowsInOneReadingOnly)
{
    PciManBd& b = board();
    mModel->setCount(0, 50);
    mModel->setCount(1, 60);
    b.updateCounts();
    mModel->setAxisStatus(0x0020);  // Y
    // Drops the earlier writes, so the loop below counts only what this one reading sends to
    // register 20.
    mModel->clearWrites();
    b.updateCounts();
    int clears = 0;
    for (const auto& w : mModel->writes())
        clears += w.offset == 20;
    EXPECT_EQ(clears, 1);
    int32_t counts[4], second[4];
    bool errors[4];
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    EXPECT_EQ(std::vector<bool>(errors, errors + 4), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(counts[0], 50);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(std::vector<int32_t>(second, second + 4), (std::vector<int32_t>{0, 0, 0, 0}));
    // No updateCounts in between: fetching the counts once uses up the error flag, so the second
    // fetch no longer shows it.
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    EXPECT_FALSE(errors[1]);

    int32_t count = -1;
    bool flag = true;
    double value = -1;
    // Axis 4 does not exist; the call must fail and leave the caller's variables as they were,
    // here still -1.
    EXPECT_FALSE(b.readReferenceMark(4, count, flag, value));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(b.readReferenceMark(0, count, flag, value));
    EXPECT_EQ(count, 50);
    EXPECT_FALSE(flag);
}

TEST_F(PciManBdTest, returnFunctionsOutsideTheirRange)
{
    PciManBd& b = board();
    EXPECT_FALSE(b.registerReturnFunction(14, mEvents.user(), &Events::record));
    EXPECT_TRUE(b.registerReturnFunction(2, mEvents.user(), &Events::record));
    EXPECT_FALSE(b.registerReturnFunction(2, 0, nullptr));
    b.clearReturnFunction(99);
}

TEST_F(PciManBdTest, aShortDeflectionGivesNoHit)
{
    PciManBd& b = runningBoard();
    registerAll(b);
    deflect();
    // The release has to wait for this line, or it could come before the board has seen the edge
    // at all. The tick stands still meanwhile, so the debounce cannot run out early.
    ASSERT_TRUE(mLog.waitFor("Edge ON in ISR 2"));
    mModel->setProbeDeflected(false);
    ASSERT_TRUE(mLog.waitFor("Edge OFF in timer"));
    // Well past the 20 ms debounce: a hit still pending after the release would be posted during
    // the readings that follow.
    gTick += 50;
    EXPECT_TRUE(waitReadings());
    EXPECT_TRUE(mEvents.of(kEventProbe).empty());
    EXPECT_EQ(mLog.count("Point posted in timer"), 0);
}

TEST_F(PciManBdTest, aLongDeflectionGivesOneHitWithTheCountsAtTheEdge)
{
    PciManBd& b = runningBoard();
    registerAll(b);
    mModel->setCount(0, 100);
    mModel->setCount(1, -200);
    mModel->setCount(2, 300);
    ASSERT_TRUE(waitReadings());
    deflect();
    ASSERT_TRUE(mLog.waitFor("Edge ON in ISR 2"));
    // Moves X after the edge. The hit must still carry 100, the count held at the edge, not the 5
    // that is current when the debounce ends.
    mModel->setCount(0, 5);
    ASSERT_TRUE(waitReadings());
    gTick += 21;
    ASSERT_TRUE(mEvents.waitFor(kEventProbe, 1));
    // The probe stays deflected all this time, and the long wait must not produce a second hit.
    gTick += 500;
    ASSERT_TRUE(waitReadings(20));
    const std::vector<Event> hits = mEvents.of(kEventProbe);
    ASSERT_EQ(hits.size(), 1u);
    const std::vector<uint16_t>& w = hits[0].words;
    ASSERT_EQ(w.size(), 17u);
    // Words 0 to 7 hold four 32-bit counts, and words 8 to 13 repeat the first three as floats.
    EXPECT_EQ(int32At(w, 0), 100);
    EXPECT_EQ(int32At(w, 2), -200);
    EXPECT_EQ(int32At(w, 4), 300);
    EXPECT_EQ(int32At(w, 6), 0);
    EXPECT_EQ(dspFloat(w.data() + 8), 100.0);
    EXPECT_EQ(dspFloat(w.data() + 10), -200.0);
    EXPECT_EQ(dspFloat(w.data() + 12), 300.0);
    EXPECT_EQ(w[16], 0);
    EXPECT_EQ(mLog.count("Probe Hit Generated 1"), 1);
}

TEST_F(PciManBdTest, aSecondHitWithinTheMinimumIntervalIsDropped)
{
    PciManBd& b = runningBoard();
    registerAll(b);
    // Ticks from here on: edge at 1000, hit at 1021, a deflection refused at 1021 because 30 ms
    // have not passed since the edge, a new edge at 1041, and its point posted at 1062. That is 41
    // after the first hit, too soon for a second event.
    b.setProbeDelayTime(0.03);
    deflect();
    ASSERT_TRUE(mLog.waitFor("Edge ON in ISR 2"));
    gTick += 21;
    ASSERT_TRUE(mEvents.waitFor(kEventProbe, 1));
    mModel->setProbeDeflected(false);
    ASSERT_TRUE(waitReadings());
    // Within the probe delay of the last edge: nothing starts.
    mModel->setProbeDeflected(true);
    mModel->interrupt(0x0100);
    ASSERT_TRUE(mLog.waitFor("Edge was already ON in ISR"));
    mModel->setProbeDeflected(false);
    ASSERT_TRUE(waitReadings());
    gTick += 20;  // 41 ms after the first edge, 20 after the hit.
    deflect();
    waitUntil([&] { return mLog.count("Edge ON in ISR 2") >= 2; });
    ASSERT_EQ(mLog.count("Edge ON in ISR 2"), 2);
    gTick += 21;
    // The second point does get through the debounce and is posted; it is dropped later, which is
    // why the log shows two points and Events just one hit.
    waitUntil([&] { return mLog.count("Point posted in timer") >= 2; });
    EXPECT_EQ(mLog.count("Point posted in timer"), 2);
    gTick += 500;
    ASSERT_TRUE(waitReadings(10));
    EXPECT_EQ(mEvents.of(kEventProbe).size(), 1u);
}

TEST_F(PciManBdTest, marksOnTwoAxesInOneInterruptComeInAxisOrder)
{
    PciManBd& b = runningBoard();
    registerAll(b);
    mModel->setCount(0, 70000);
    mModel->setCount(2, -3);
    // 0x0A00 is bits 9 and 11, that is 9 plus the axis number, so axes 0 and 2 report in one
    // interrupt. The counts are set beforehand because the events carry them.
    mModel->interrupt(0x0A00);
    ASSERT_TRUE(mEvents.waitFor(kEventReferenceMark, 2));
    const std::vector<Event> marks = mEvents.of(kEventReferenceMark);
    ASSERT_EQ(marks.size(), 2u);
    // The words are the axis, then the count with its low half first: 70000 is 1 * 65536 + 4464,
    // and -3 is 0xFFFD, 0xFFFF.
    EXPECT_EQ(marks[0].words, (std::vector<uint16_t>{0, uint16_t(70000 & 0xFFFF), 1}));
    EXPECT_EQ(marks[1].words, (std::vector<uint16_t>{2, 0xFFFD, 0xFFFF}));
    EXPECT_EQ(mLog.count("Reference Mark on Axis #0, Count value = 70000"), 1);
    EXPECT_EQ(mLog.count("Reference Mark on Axis #2, Count value = -3"), 1);
}

TEST_F(PciManBdTest, inputLinesReportTheirChanges)
{
    PciManBd& b = runningBoard();
    b.setPollingInterval(2);
    b.configureInputLine(3, true, true, true, 0);    // edge-only, level 1
    b.configureInputLine(4, true, true, false, 0);   // both ways
    b.configureInputLine(5, false, true, false, 0);  // off
    // Without a return function every change is logged.
    mModel->setInputLines(0x0010);
    ASSERT_TRUE(mLog.waitFor("ERROR: Unable to deliver Input Line event - no registered return function"))
        << ::testing::PrintToString(mLog.snapshot());
    ASSERT_TRUE(b.registerReturnFunction(kEventInput, mEvents.user(), &Events::record));
    mModel->setInputLines(0x0038);
    ASSERT_TRUE(mEvents.waitFor(kEventInput, 1));
    mModel->setInputLines(0x0000);
    ASSERT_TRUE(mEvents.waitFor(kEventInput, 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<Event> lines = mEvents.of(kEventInput);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].words, (std::vector<uint16_t>{0x0008, 0}));  // 0 to 1 on line 3
    EXPECT_EQ(lines[1].words, (std::vector<uint16_t>{0x0010, 0}));  // 1 to 0 on line 4
}

}  // namespace
