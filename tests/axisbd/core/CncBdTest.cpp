/*
 * Drives a CncBd against a simulated DSP and checks both directions of the link. Tests prepare
 * mModel with replies, faults or readings, call the board, and then look at the returned values,
 * the commands the model recorded, the log and gWarnings. Start-up tests take a board from
 * unstartedBoard and call initializeBoard themselves, while the others use the fixture's board().
 * Log lines pile up within a test, so the expected counts depend on where mLog is cleared.
 */
#include "DspFixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Fault = bd::DspModel::ReplyFault;

// Splits a value into the two words of a 32-bit float, low word first. For example 10.0 is
// 0x41200000 and becomes 0x0000, 0x4120.
std::vector<uint16_t> floatWords(double v)
{
    DspWords w;
    w.real(v);
    return std::vector<uint16_t>(w.words(), w.words() + w.count());
}

class CncBdTest : public DspTest {
protected:
    // A board whose link has not started: initializeBoard starts it.
    TestCncBd& unstartedBoard()
    {
        // The new board replaces the one in mCnc and destroys it, so a reference from an earlier
        // call must not be used after this.
        mCnc = std::make_unique<TestCncBd>();
        mCnc->setAxisBdHw(mHw.get());
        return *mCnc;
    }
    std::vector<bd::DspModel::Command> sent() const { return mModel->commands(); }
};

// A float of a reply that is not finite is refused with a line; the last good value stays.
TEST_F(CncBdTest, nonFiniteFloatsOfRepliesKeepTheLastGoodValue)
{
    TestCncBd& b = board();
    // Low word first, these are the bit patterns 0x7FC00000, a quiet NaN, and 0x7F800000, positive
    // infinity.
    const std::vector<uint16_t> nan = {0x0000, 0x7FC0};
    const std::vector<uint16_t> infinity = {0x0000, 0x7F80};
    auto joined = [](std::initializer_list<std::vector<uint16_t>> parts) {
        std::vector<uint16_t> words;
        for (const auto& part : parts)
            words.insert(words.end(), part.begin(), part.end());
        return words;
    };
    // This finite reply has to come first, because it supplies the last good values. In the next
    // reply the second and fourth floats are bad, so 2 and 4 stay while 1.5 and 2.5 replace 1 and
    // 3. The call still returns true, since one bad float does not fail the whole reply.
    mModel->setReply(0xED60, joined({floatWords(1.0), floatWords(2.0), floatWords(3.0), floatWords(4.0)}));
    double volts[4] = {};
    ASSERT_TRUE(b.readJoystickVoltages(volts));
    mModel->setReply(0xED60, joined({floatWords(1.5), nan, floatWords(2.5), infinity}));
    ASSERT_TRUE(b.readJoystickVoltages(volts));
    EXPECT_EQ(std::vector<double>(volts, volts + 4), (std::vector<double>{1.5, 2.0, 2.5, 4.0}));
    EXPECT_EQ(mLog.count("CncBd: the board's joystick voltage is not finite, the last good value 2 is kept"), 1);
    EXPECT_EQ(mLog.count("CncBd: the board's joystick voltage is not finite, the last good value 4 is kept"), 1);

    // The first two words are the 32-bit count, 16 with the low word first, and the float follows
    // them.
    mModel->setReply(0xEE40, joined({{0x0010, 0x0000}, floatWords(0.75)}));
    int32_t count = 0;
    bool flag = false;
    double value = 0;
    ASSERT_TRUE(b.readReferenceMark(1, count, flag, value));
    mModel->setReply(0xEE40, joined({{0x0010, 0x0000}, infinity}));
    ASSERT_TRUE(b.readReferenceMark(1, count, flag, value));
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(mLog.count("CncBd: the board's reference mark value is not finite, the last good value 0.75 is kept"), 1);
}

TEST_F(CncBdTest, aDspFailingThePacketTestFourTimesStartsOnTheFifthAttempt)
{
    TestCncBd& board = unstartedBoard();
    // The fault is used up after four replies, so attempts one to four fail and the fifth passes.
    // That makes five loads of the DSP but a reload count of 4, because the first load is not a
    // reload.
    mModel->injectReplyFault(0xEEE0, Fault::WrongEcho, 4);
    ASSERT_TRUE(board.initializeBoard(false));
    EXPECT_EQ(mLog.count("Packet Integrity Test Failure: Received for data aaab instead of aaaa"), 4);
    EXPECT_EQ(mLog.count("CncBd::initializeBoard: Test Dsp Communications failure"), 4);
    EXPECT_EQ(mLog.count("Dsp Started = 1, Dsp Reload Count = 4"), 1);
    EXPECT_EQ(mHw->dspLoads, 5);
    EXPECT_EQ(gWarnings, std::vector<std::string>(4, "Communication Error: Failed DSP communications test"));
    EXPECT_TRUE(board.isInitialised());
    EXPECT_FALSE(mHw->isDatagramTraceOn());
    // Initialised: a second call touches nothing.
    const std::size_t before = sent().size();
    EXPECT_TRUE(board.initializeBoard(false));
    // An unchanged number of recorded commands shows that the second call returned without talking
    // to the DSP.
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(mHw->dspLoads, 5);
}

TEST_F(CncBdTest, eachPacketTestFaultFailsItsAttemptWithItsLine)
{
    struct Case {
        const char* name;
        uint16_t code;
        Fault fault;
        const char* line;
    } cases[] = {
        {"wrong float", 0xEEE0, Fault::WrongFloat,
         "Packet Integrity Test Failed, Float returned = 1.500 instead of 123.456"},
        {"short reply", 0xEEE0, Fault::ShortReply, "Packet Integrity Test Failed, Number of returned datagrams = 9"},
        {"revision", 0xEEC0, Fault::WrongEcho, "Read DSP Revision Register Failed, data = b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCncBd& board = unstartedBoard();
        // One faulty reply costs one attempt, so each case ends with a started DSP and a reload
        // count of 1. A wrong echo comes back one too high, as in aaab for aaaa.
        mModel->injectReplyFault(c.code, c.fault, 1);
        EXPECT_TRUE(board.initializeBoard(false));
        EXPECT_EQ(mLog.count(c.line), 1);
        EXPECT_EQ(mLog.count("Dsp Started = 1, Dsp Reload Count = 1"), 1);
        // The board goes before the log is cleared, so nothing it writes while shutting down can
        // leak into the next case. Without the clearing, the "Dsp Started" line would be counted
        // twice from the second case on.
        mCnc.reset();
        mLog.clear();
    }
}

TEST_F(CncBdTest, aDspThatNeverPassesLeavesTheBoardUninitialised)
{
    TestCncBd& board = unstartedBoard();
    // A count of -1 keeps the fault in place for good. The attempts stop after the fifth failure,
    // and the reload count then reads 5, against 4 when the fifth attempt succeeds.
    mModel->injectReplyFault(0xEEE0, Fault::WrongEcho, -1);
    EXPECT_FALSE(board.initializeBoard(false));
    EXPECT_EQ(mLog.count("Dsp Started = 0, Dsp Reload Count = 5"), 1);
    EXPECT_FALSE(board.isInitialised());
    // A failed start leaves the link running, so its threads still have to be stopped when the
    // board is destroyed.
    EXPECT_TRUE(board.dsp().threadsRunning());
}

TEST_F(CncBdTest, supplyReadingsAtTheEdgesOfTheirRanges)
{
    TestCncBd& board = this->board();
    struct Case {
        // The readings are for +12, -12, +5 and -5 volts in that order. Negative ones are in two's
        // complement: 0xFD44 is -700 and passes, while 0xFD45 is -699 and is too weak. The +5
        // reading passes from 200 to 600 and the -5 reading from 1824 to 2336, where a higher
        // number means a voltage nearer zero. 0x7FFF means unreadable for the first three, yet the
        // first case shows that it passes in the fourth place.
        uint16_t r[4];
        const char* warning;  // null: passes
    } cases[] = {
        {{700, 0xFD44, 200, 0x7FFF}, nullptr},
        {{960, 0xFC40, 600, 1824}, nullptr},
        {{960, 0xFC40, 410, 2336}, nullptr},
        {{699, 0xFD44, 200, 2000}, "Potential Encoder Cable Short: +12 Volts reads as 8.53 Volts"},
        {{0x7FFF, 0xFD44, 200, 2000}, "Unable to read +12 Volts"},
        {{700, 0xFD45, 200, 2000}, "Potential Encoder Cable Short: -12 Volts reads as -8.53 Volts"},
        {{700, 0x7FFF, 200, 2000}, "Unable to read -12 Volts"},
        {{700, 0xFD44, 601, 2000}, "Potential Encoder Cable Short: +5 Volts reads as 7.34 Volts"},
        {{700, 0xFD44, 199, 2000}, "Potential Encoder Cable Short: +5 Volts reads as 2.43 Volts"},
        {{700, 0xFD44, 0x7FFF, 2000}, "Unable to read +5 Volts"},
        {{700, 0xFD44, 200, 1823}, "Potential Encoder Cable Short: -5 Volts reads as -6.56 Volts"},
        {{700, 0xFD44, 200, 2337}, "Potential Encoder Cable Short: -5 Volts reads as -3.95 Volts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning != nullptr ? c.warning : "passes");
        // gWarnings is global and keeps growing, so without this a case would also see the
        // warnings of the cases before it.
        gWarnings.clear();
        mModel->setEncoderVoltages(c.r);
        EXPECT_EQ(board.checkEncoderVoltages(), c.warning == nullptr);
        if (c.warning != nullptr)
            EXPECT_EQ(gWarnings, std::vector<std::string>{std::string("CncBd::checkEncoderVoltages: ") + c.warning});
        else
            EXPECT_TRUE(gWarnings.empty());
    }
}

TEST_F(CncBdTest, aMissingEncoderSignalFailsTheStart)
{
    TestCncBd& board = unstartedBoard();
    // 0x7FFF stands for a signal that could not be read, as it does for the first three supply
    // readings. Here it ends the start, and no second attempt hides it.
    mModel->setEncoderSignals(2, 100, 0x7FFF);
    EXPECT_FALSE(board.initializeBoard(false));
    EXPECT_EQ(mLog.count("CncBd::checkA2DSamples: Unable to read encoder signals from encoder 2"), 1);
    EXPECT_EQ(mLog.count("CncBd::initializeBoard: A2D Sampling failure"), 1);
    EXPECT_FALSE(board.isInitialised());
}

TEST_F(CncBdTest, eachCommandGoesOutInItsWireForm)
{
    const std::vector<uint16_t> f25 = floatWords(2.5);
    // Each row is divided by its largest magnitude. The first row has 4 as its largest, so 2, -4,
    // 1 go out as 0.5, -1, 0.25. The divisor has a floor of 1e-6, which keeps the row of zeros
    // from dividing by zero and turns 1e-9 into 0.001, the words 0x126F, 0x3A83.
    const double zeroRow[3][3] = {{2, -4, 1}, {0, 0, 0}, {0, 0, 1e-9}};
    struct Case {
        const char* name;
        // The bus can change the code as well as the words. The lamp level goes out on PCI as
        // 0x0C00 with lamp and level, but on ISA as 0x0C60 with the level alone. Likewise the PCI
        // parameters carry the axis as their first word, and the ISA parameters of the zoom do
        // not.
        bool pci;
        std::set<int32_t> kinds;
        std::function<void(TestCncBd&)> call;
        int32_t code;  // -1: nothing is sent
        // Values of 32 bits take two words, low word first: the fence limit 100000 is 0x186A0 and
        // becomes 0x86A0, 0x0001, and -3 becomes 0xFFFD, 0xFFFF. The last CNC parameter is rounded
        // to such an integer, so 41.6 goes out as 42, 0.
        std::vector<uint16_t> words;
    } cases[] = {
        {"velocity of the zoom, zoom only",
         false,
         {2},
         [](TestCncBd& b) { b.motion().setVelocity(4, 2.5); },
         0x0D80,
         {4, f25[0], f25[1]}},
        {"velocity of Q, zoom only", false, {2}, [](TestCncBd& b) { b.motion().setVelocity(3, 2.5); }, -1, {}},
        {"acceleration",
         false,
         {0},
         [](TestCncBd& b) { b.motion().setAcceleration(2, 10.0); },
         0x0DA0,
         {2, 0x0000, 0x4120}},
        {"parameters of the zoom on ISA",
         false,
         {0, 2},
         [](TestCncBd& b) { b.motion().setCncParameters(4, 1, 1, 1, 1, 1, 1, 1, 41.6); },
         0x0780,
         {0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 42, 0}},
        {"parameters of Y on PCI",
         true,
         {0},
         [](TestCncBd& b) { b.motion().setCncParameters(1, 1, 1, 1, 1, 1, 1, 1, -2); },
         0x0720,
         {1, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0, 0x3F80, 0xFFFE, 0xFFFF}},
        {"selector out of range", false, {1}, [](TestCncBd& b) { b.edge().setOeSelector(7); }, 0x12E0, {0}},
        {"selector without the edge", false, {0}, [](TestCncBd& b) { b.edge().setOeSelector(3); }, -1, {}},
        {"screen pot", false, {1}, [](TestCncBd& b) { b.edge().setOePot(true, 0x10F); }, 0x1300, {0xF0}},
        {"joystick limits clamped",
         false,
         {0},
         [](TestCncBd& b) { b.motion().setupJoystick(1, 2000, 100, 3000, true, 1, 0, 0, 0, 0); },
         0x0920,
         {1023, 1023, 1023, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"matrix rows scaled",
         false,
         {0},
         [&](TestCncBd& b) { b.motion().setPartFollowingMatrix(zeroRow); },
         0x0EE0,
         {0, 0x3F00, 0, 0xBF80, 0, 0x3E80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x126F, 0x3A83}},
        {"reference mark search",
         false,
         {},
         [](TestCncBd& b) {
             // Each of the four axes has exactly one flag set across the three arrays, so a
             // mixed-up array or axis would change the word. Together with the single true
             // argument that makes five flags, matching the five bits set in 0x4291.
             const bool s[4] = {true, false, false, true}, d[4] = {false, true, false, false},
                        r[4] = {false, false, true, false};
             b.startReferenceMarkSearch(s, d, r, true, false);
         },
         0x0EC0,
         {0x4291}},
        {"one-sided limit switch on PCI",
         true,
         {0},
         [](TestCncBd& b) { b.settings().setupLimitSwitch(5, true, false, true, true); },
         0x0500,
         {5, 0x9}},
        {"limit switch on ISA",
         false,
         {2},
         [](TestCncBd& b) { b.settings().setupLimitSwitch(3, false, true, true, false); },
         0x0560,
         {0x6}},
        {"enable CNC, zoom not allowed",
         false,
         {0},
         [](TestCncBd& b) { b.motion().enableCnc(false, true, false, true, false, true); },
         0x07A0,
         {1, 0x5}},
        {"lamp level on PCI", true, {}, [](TestCncBd& b) { b.setLampLevel(3, 200); }, 0x0C00, {3, 200}},
        {"lamp level on ISA", false, {}, [](TestCncBd& b) { b.setLampLevel(3, 200); }, 0x0C60, {200}},
        {"encoder gain", false, {}, [](TestCncBd& b) { b.setEncoderGain(1, 1, 0x1FF); }, 0x0220, {0xFF}},
        {"encoder type of no axis", false, {}, [](TestCncBd& b) { b.setEncoderType(4, 1); }, -1, {}},
        {"extended input line taken as the nearer",
         false,
         {},
         [](TestCncBd& b) { b.settings().configureExtendedInputLine(9, true, false, true, 3); },
         0x0640,
         {0x5, 3}},
        {"zoom limits",
         true,
         {2},
         [](TestCncBd& b) { b.zoom().setZoomLimits(true, false, true, false); },
         0x1480,
         {1, 0, 1, 1}},
        {"zoom mode on ISA", false, {2}, [](TestCncBd& b) { b.zoom().setZoomMode(1); }, -1, {}},
        {"a goto to NaN",
         false,
         {0},
         [](TestCncBd& b) { b.motion().absoluteGoto(1, std::numeric_limits<double>::quiet_NaN(), 0, 0); },
         -1,
         {}},
        {"a velocity beyond a float", false, {0}, [](TestCncBd& b) { b.motion().setVelocity(0, 1e300); }, -1, {}},
        {"a fence limit",
         false,
         {0},
         [](TestCncBd& b) { b.motion().setupSoftwareFence(2, true, 100000, -3); },
         0x0A60,
         {1, 0x86A0, 0x0001, 0xFFFD, 0xFFFF}},
        {"expansion output 4", true, {}, [](TestCncBd& b) { b.settings().setExpansionBoardOutput(4, true); }, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCncBd& b = board(c.pci, c.kinds);
        // Commands sent while the board was being set up are dropped here, so that what remains
        // comes from the call under test.
        mModel->clearCommands();
        c.call(b);
        auto commands = sent();
        if (c.code < 0) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].code, c.code);
            EXPECT_EQ(commands[0].words, c.words);
        }
        mCnc.reset();
    }
    // The log is not cleared between cases, so these counts cover the whole table. The NaN goto
    // and the 1e300 velocity, which is far above the largest float of about 3.4e38, each leave one
    // line in place of a command.
    EXPECT_EQ(mLog.count("Error: CncBd::setZoomMode only valid for PCI board"), 1);
    EXPECT_EQ(mLog.countStartingWith("CncBd: Invalid value for DSP command 0x06E0"), 1);
    EXPECT_EQ(mLog.countStartingWith("CncBd: Invalid value for DSP command 0x0D80"), 1);
}

TEST_F(CncBdTest, queriesReadTheirRepliesOrFallBackToTheirDefaults)
{
    TestCncBd& b = board();
    mModel->setCount(1, 123456);
    // The nines make sure that the second array is really written, since its expected values are 1
    // and 0.
    int32_t counts[4], second[4] = {9, 9, 9, 9};
    bool errors[4];
    // Bit 1 belongs to the axis with index 1, so errors[1] alone becomes true.
    mModel->setCounterError(0x2);
    ASSERT_TRUE(b.getCounts(counts, second, errors));
    EXPECT_EQ(counts[1], 123456);
    EXPECT_EQ(std::vector<int32_t>(second, second + 4), (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<bool>(errors, errors + 4), (std::vector<bool>{false, true, false, false}));

    // A reference-mark reply of five words carries the flag and the value.
    std::vector<uint16_t> mark = {0x0010, 0x0000};
    for (uint16_t w : floatWords(0.75))
        mark.push_back(w);
    // With a zero as the fifth word the flag comes back true.
    mark.push_back(0);
    mModel->setReply(0xEE40, mark);
    int32_t count = 0;
    bool flag = false;
    double value = 0;
    ASSERT_TRUE(b.readReferenceMark(1, count, flag, value));
    EXPECT_EQ(count, 16);
    EXPECT_TRUE(flag);
    EXPECT_EQ(value, 0.75);
    // Too short a reply: the cached count, no flag, no value.
    mModel->setReply(0xEE40, {7});
    EXPECT_FALSE(b.readReferenceMark(1, count, flag, value));
    EXPECT_EQ(count, 16);
    EXPECT_FALSE(flag);
    EXPECT_EQ(value, 0.0);
    // The counts survive a failed readout.
    mModel->injectReplyFault(0xEEA0, Fault::ShortReply, 1);
    uint16_t counterError = 7;
    EXPECT_FALSE(b.readAllCounters(counts, counterError));
    // The expected 16 comes from the reference mark reply, not from the 123456 read by getCounts.
    // Reading a mark therefore also updates the count kept for that axis.
    EXPECT_EQ(counts[1], 16);
    EXPECT_EQ(counterError, 0);

    double directions[4] = {};
    ASSERT_TRUE(b.getCountDirection(directions));
    EXPECT_EQ(directions[3], 1.0);
    int32_t temperature = 0;
    mModel->setReply(0xE840, {1, 300, 0});
    EXPECT_FALSE(b.settings().getExpansionBoardTemperature(2, temperature)) << "the sensor must be repeated";
    EXPECT_EQ(mLog.count("Error: CncBd::getExpansionBoardTemperature only valid for Embedded board"), 1);
    uint16_t port = 0;
    ASSERT_TRUE(b.readDspInPort(port));
    EXPECT_EQ(sent().back().code, 0xEC00);
    EXPECT_EQ(sent().back().words, std::vector<uint16_t>{340});
}

TEST_F(CncBdTest, eventsTheBoardCannotRaiseAreRefused)
{
    // This board is built without kind 1, which the optical edge cases above use, so the optical
    // edge event is refused while the zoom event is accepted.
    TestCncBd& b = board(false, {0, 2});
    auto ignore = [](int32_t, BoardUserData, const uint16_t*, int32_t) {};
    EXPECT_FALSE(b.registerReturnFunction(kEventOpticalEdge, 0, ignore));
    EXPECT_FALSE(b.registerReturnFunction(14, 0, ignore));
    EXPECT_FALSE(b.registerReturnFunction(kEventProbe, 0, nullptr));
    EXPECT_TRUE(b.registerReturnFunction(kEventZoomMoveComplete, 0, ignore));
    // The refused registrations must leave nothing behind, so this optical edge event finds no
    // function and ends in the error line. The test waits for that line because the datagram is
    // handled on another thread.
    mModel->sendUnsolicited(0xF080, {1});
    EXPECT_TRUE(mLog.waitFor("ERROR: Received an unsolicited datagram from the DSP with no return function registered: "
                             "cmd 0xF080, id 0"));
}

}  // namespace
