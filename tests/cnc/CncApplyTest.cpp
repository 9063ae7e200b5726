// The settings as the simulated 2D PCI CNC board receives them: the conversions into counts and
// board fields, the groups skipped for axes without a resolution or outside CNC, the fence, and
// the run-time modes.
#include "CncFixture.h"

#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Tests here work against a board that is already installed. The commands it receives pile up in
// mDsp, so a test that applies settings more than once clears them between passes.
class CncApply : public CncTest {
protected:
    // The base fixture has to be set up before the board is installed on top of it.
    void SetUp() override
    {
        CncTest::SetUp();
        installBoard();
    }
    // A float travels as two 16-bit words, low word first. The bits are copied with memcpy because
    // reading them through a cast pointer would break the aliasing rules. There is no bounds
    // check, so at + 1 must lie inside words.
    static float floatAt(const std::vector<uint16_t>& words, size_t at)
    {
        const uint32_t bits = uint32_t(words[at]) | uint32_t(words[at + 1]) << 16;
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

TEST_F(CncApply, followingLimitsRoundToCountsAndSaturate)
{
    // At 0.001 per count, 0.0101 is 10.1 counts and rounds down to 10, while 0.0106 is 10.6 and
    // rounds up to 11. 3e6 would be 3e9 counts, more than an int32 holds, so it stops at INT32_MAX
    // instead of wrapping to a negative limit.
    struct Case {
        double limit;
        int32_t counts;
    } cases[] = {{0.0101, 10}, {0.0106, 11}, {3e6, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        gCncSettings.setFollowLimit(0, c.limit);
        // Without this the second pass would find two 0x0720 commands for X and fail the size
        // check.
        mDsp->clearCommands();
        gCncSettings.applyMotionSettings();
        const std::vector<Command> x = sentForAxis(0x0720, 0);
        ASSERT_EQ(x.size(), 1u);
        // The limit is the last field, words 15 and 16, so the length must be certain before
        // int32At reads it.
        ASSERT_EQ(x[0].words.size(), 17u);
        EXPECT_EQ(int32At(x[0].words, 15), c.counts);
    }
}

TEST_F(CncApply, joystickVoltagesBecomeInputCountsWithinTheBoardsRange)
{
    // 200 V and -300 V stop at 1023 and -1024, the ends of an 11-bit signed range, and 0 V stays
    // 0.
    struct Case {
        double volts;
        int16_t counts;
    } cases[] = {{2.0, 410}, {0.0, 0}, {200.0, 1023}, {-300.0, -1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volts);
        gCncSettings.setJoyCalCenter(1, c.volts);
        mDsp->clearCommands();
        gCncSettings.applyJoystickSettings();
        const std::vector<Command> y = sent(0x0920);
        ASSERT_EQ(y.size(), 1u);
        // The words are unsigned: -1024 arrives as 0xFC00 (64512), and the cast turns it back into
        // a negative number.
        EXPECT_EQ(int16_t(y[0].words[0]), c.counts);
    }
}

TEST_F(CncApply, anAxisWithoutResolutionGetsOnlyItsDriftVoltage)
{
    // With a resolution of 0 there is no way to turn a distance into counts, so the values that
    // depend on counts must be held back for Y.
    gSetupSettings->setEncoderResolution(1, 0.0);
    gCncSettings.applyMotionSettings();
    // Each code is also looked for on X. Otherwise an empty result for Y could just mean that the
    // command was not sent for either axis.
    for (uint16_t code : {0x0720, 0x0A00, 0x0D40}) {
        EXPECT_TRUE(sentForAxis(code, 1).empty()) << std::hex << code;
        EXPECT_EQ(sentForAxis(code, 0).size(), 1u) << std::hex << code;
    }
    // This command has a code of its own per axis, 0x1100 for X and 0x1120 for Y, so it is looked
    // up by code and not by an axis word.
    EXPECT_TRUE(sent(0x1120).empty());
    EXPECT_EQ(sent(0x1100).size(), 1u);
    EXPECT_EQ(sentForAxis(0x0840, 1).size(), 1u);
    EXPECT_TRUE(sentForAxis(0x0720, 2).empty()) << "Z is not under CNC";
}

// Joystick PID in the machine configuration and X's own PID set: motion leaves X's joystick PID
// to the PID group, which sends X's joystick factors; without the option that group sends nothing.
TEST_F(CncApply, joystickPidGoesWithTheMachinesOption)
{
    // The two proportional factors differ, 7 for the joystick and 3 for the axis itself, so the
    // float checked below shows which of them was sent.
    gCncSettings.setJoyPidEnable(0, true);
    gCncSettings.setJoyProportional(0, 7);
    gCncSettings.setProportional(0, 3);
    for (bool option : {true, false}) {
        SCOPED_TRACE(option ? "option" : "no option");
        gSystemConfig.setJoystickPidEnabled(option);
        mDsp->clearCommands();
        gCncSettings.applyMotionSettings();
        const std::vector<Command> motion = sent(0x1100);
        // Exactly one group may send X's joystick PID. With the option on, motion sends none and
        // the PID group sends it; with it off, motion sends the one command.
        EXPECT_EQ(motion.size(), option ? 0u : 1u);
        // Cleared again so that the PID group is judged without the commands motion has just sent.
        mDsp->clearCommands();
        gCncSettings.applyPidSettings();
        const std::vector<Command> pid = sent(0x1100);
        if (option) {
            ASSERT_EQ(pid.size(), 1u);
            EXPECT_EQ(floatAt(pid[0].words, 0), 7.0f);
            EXPECT_EQ(sent(0x07A0).size(), 1u);
        } else {
            EXPECT_TRUE(mDsp->commands().empty());
        }
    }
}

TEST_F(CncApply, cncOnSwitchesOnlyTheCncAxes)
{
    // The enable flags of all four axes are written straight to storage, and the reload below
    // brings them into the settings. Z and Q are therefore enabled in storage although the machine
    // does not have them under CNC.
    for (int32_t axis = 0; axis < 4; ++axis)
        ASSERT_TRUE(sramWrite(21, AxisKey("mCncEnable", axis).text, true));
    reload();
    gCncSettings.enableCnc(true);
    std::vector<Command> on = sent(0x07A0);
    ASSERT_EQ(on.size(), 1u);
    // The second word is a bit mask by axis: X is 1 and Y is 2, together 3. With Z and Q let
    // through it would be 15.
    EXPECT_EQ(on[0].words, (std::vector<uint16_t>{1, 3}));
    EXPECT_TRUE(gCncSettings.isCncEnabled());
    // Switching on drops the flag for Z without writing that back, so the stored choice survives.
    EXPECT_TRUE(sramRead(21, "mCncEnable2", false)) << "cleared in memory only";
    mDsp->clearCommands();
    gCncSettings.enableCnc(false);
    on = sent(0x07A0);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].words, (std::vector<uint16_t>{0, 0}));
}

TEST_F(CncApply, limitSwitchesGoOutForEveryAxis)
{
    gCncSettings.setLimitEnable(0, true);
    // This flag goes to storage with no reload after it, and the switches of that axis, 4 and 5,
    // are still expected to go out as 0.
    ASSERT_TRUE(sramWrite(21, "mLimitEnable2", true));
    gCncSettings.applyLimitSwitchSettings();
    const std::vector<Command> switches = sent(0x0500);
    ASSERT_EQ(switches.size(), 8u);
    // Each axis has two switches, numbered 2 * axis and 2 * axis + 1, and they go out in ascending
    // order. X's single flag therefore covers switches 0 and 1.
    for (uint16_t s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(switches[s].words.size(), 2u);
        EXPECT_EQ(switches[s].words[0], s);
        EXPECT_EQ(switches[s].words[1], s < 2 ? 8 : 0) << "enabled, one-sided, only on X";
    }
    EXPECT_EQ(sent(0x0B00).size(), 8u);
}

TEST_F(CncApply, theFenceGoesOutInCountsOrderedAndActiveWhenReferenced)
{
    gCncSettings.setEnableSoftFence(false, 0, true);
    gCncSettings.setEnableSoftFence(false, 1, true);
    // The ends are deliberately the wrong way round here and for Q below, the maximum lying under
    // the minimum; the settings accept that and the order is put right on sending.
    gCncSettings.setSoftFenceMax(false, 0, -2.0);
    gCncSettings.setSoftFenceMin(false, 0, 3.0);
    gCncSettings.setSoftFenceMax(false, 1, 3e6);
    gCncSettings.setSoftFenceMax(false, 3, -1.0);
    gCncSettings.setSoftFenceMin(false, 3, 1.0);
    // Q has no length per count of its own: a teach distance of 1.0 over 1000 counts gives 0.001,
    // so its ends at 1.0 and -1.0 become 1000 and -1000.
    gSetupSettings->setQTeachDistance(1.0);
    gSetupSettings->setEncoderResolution(3, 1000.0);  // counts over the teach distance: 0.001 a count
    gDatum = new Datum;
    // Setting an offset, even one of 0, is what makes X count as referenced. Y gets none, so its
    // fence stays inactive although it is enabled.
    gDatum->setReferenceOffset(0, 0.0);
    gCncSettings.applySoftFenceSettings();
    const std::vector<Command> fences = sent(0x0A20);
    ASSERT_EQ(fences.size(), 4u);
    // The words are axis, active flag, upper end and lower end, each end as an int32 with the low
    // word first. 3.0 becomes 3000, and -2.0 becomes -2000, whose high word is 0xFFFF.
    EXPECT_EQ(fences[0].words, (std::vector<uint16_t>{0, 1, 3000, 0, uint16_t(-2000), 0xFFFF}));
    EXPECT_EQ(fences[1].words[1], 0) << "Y is not referenced";
    EXPECT_EQ(int32At(fences[1].words, 2), INT32_MAX);
    EXPECT_EQ(fences[2].words[1], 0) << "Z is not under CNC";
    // Q was never enabled, so its flag is 0, yet its ends are still converted, ordered and sent.
    EXPECT_EQ(fences[3].words, (std::vector<uint16_t>{3, 0, 1000, 0, uint16_t(-1000), 0xFFFF})) << "Q in counts";
}

// The current magnification's fence replaces the machine's only with video edges and its use flag.
TEST_F(CncApply, aMagnificationChangeSendsTheMagnificationsFence)
{
    gDatum = new Datum;
    gMagnificationList.load();
    // The upper ends differ, 1.0 for the magnification and 4.0 for the machine, so 1000 or 4000
    // counts tells which fence went out.
    gCncSettings.setSoftFenceMax(true, 0, 1.0);
    gCncSettings.setUseMagFence(true);
    gCncSettings.setSoftFenceMax(false, 0, 4.0);
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "video edges" : "no video edges");
        gSystemConfig.setVideoPresent(video);
        gSystemConfig.setVedEnabled(video);
        mDsp->clearCommands();
        ParamList none;
        // Nothing here applies the fence directly; the event alone has to lead to the four
        // commands.
        ASSERT_TRUE(EVT_SendEventName("MagChangeEvent", none));
        const std::vector<Command> fences = sent(0x0A20);
        ASSERT_EQ(fences.size(), 4u);
        EXPECT_EQ(int32At(fences[0].words, 2), video ? 1000 : 4000);
    }
}

TEST_F(CncApply, partFollowingNeedsACncBoardAndFollowsTheIdentityWithoutAFrame)
{
    gCncSettings.setPartFollow(true);
    EXPECT_TRUE(gCncSettings.isPartFollow());
    ASSERT_EQ(sent(0x0F00).size(), 1u);
    EXPECT_EQ(sent(0x0F00)[0].words, (std::vector<uint16_t>{1}));
    const std::vector<Command> matrix = sent(0x0EE0);
    ASSERT_EQ(matrix.size(), 1u);
    ASSERT_EQ(matrix[0].words.size(), 18u);
    // The matrix is nine floats of two words each. Indices 0, 4 and 8 are the diagonal of a 3 x 3
    // matrix, hence i % 4 == 0.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(floatAt(matrix[0].words, 2 * i), i % 4 == 0 ? 1.0f : 0.0f) << i;

    // Following is switched off first; otherwise the check at the end could not tell a refused
    // request from the state left by the first one.
    gCncSettings.setPartFollow(false);
    AxisBd manual;
    gAxisBd = &manual;
    gCncSettings.setPartFollow(true);
    EXPECT_FALSE(gCncSettings.isPartFollow());
}

TEST_F(CncApply, swappingZsJoystickFollowsItsShare)
{
    cncOnZ();
    struct Case {
        int32_t share;
        bool first[3];  // X, Y, Z after the first swap; the second inverts Z and the share
    } cases[] = {{1, {false, false, true}}, {2, {false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Each case starts from reloaded settings and not from the flags the previous swaps left
        // in memory.
        reload();
        gCncSettings.setZJoyShare(c.share);
        gCncSettings.swapZJoystick();
        EXPECT_EQ(gCncSettings.getEnableJoyAxis(1), c.first[1]);
        EXPECT_EQ(gCncSettings.getEnableJoyAxis(2), c.first[2]);
        mDsp->clearCommands();
        gCncSettings.swapZJoystick();
        EXPECT_EQ(gCncSettings.getEnableJoyAxis(1), c.share == 1);
        EXPECT_EQ(gCncSettings.getEnableJoyAxis(2), c.share == 2);
        ASSERT_EQ(sent(0x0800).size(), 1u);
        // The word is a mask of the axes whose joystick is on: 1 << 1 is 2 when Y has it, 1 << 2
        // is 4 when Z has it.
        EXPECT_EQ(sent(0x0800)[0].words[0], c.share == 1 ? 2 : 4);
    }
}

TEST_F(CncApply, storedValuesTheSettersRefuseNeverReachTheBoard)
{
    // Writing to storage goes round the setters, so it is the loading that has to deal with the
    // NaN and the negative count.
    ASSERT_TRUE(sramWrite(21, "mVelocity0", std::numeric_limits<double>::quiet_NaN()));
    ASSERT_TRUE(sramWrite(21, "mDpDebounceCounts0", int32_t(-4)));
    reload();
    gCncSettings.setDpDebounceCounts(1, 70000);
    gCncSettings.applyMotionSettings();
    gCncSettings.applyDigitalPositionerSettings();
    const std::vector<Command> x = sentForAxis(0x0720, 0);
    ASSERT_EQ(x.size(), 1u);
    // A NaN compares unequal to everything, itself included, so equality with 0 shows that it was
    // replaced.
    EXPECT_EQ(floatAt(x[0].words, 1), 0.0f);
    // The value must be replaced before it gets to the board class; had that class refused the
    // command, this line would be in its log.
    EXPECT_EQ(boardLines("CncBd: Invalid value for DSP command 0x0720, not sent"), 0);
    // The stored -4 turns into 10, not into 0, while the 70000 given to the setter for Y ends at
    // 65535, the most a word can hold.
    EXPECT_EQ(sent(0x0980)[0].words[2], 10);
    EXPECT_EQ(sent(0x09A0)[0].words[2], 65535);
}

// The three buttons on the board's input lines: enabled when they have a function, edge triggered
// unless level based; the foot switches and wide keys send nothing. The retract goes in X counts.
TEST_F(CncApply, buttonsConfigureTheirInputLinesAndTheRetractGoesInCounts)
{
    gCncSettings.setButtonFunction(1, 3);
    gCncSettings.setButtonActiveState(1, true);
    gCncSettings.setButtonFunction(2, 1);
    gCncSettings.setButtonIsLevelBased(2, true);
    gCncSettings.applyButtonSettings();
    EXPECT_EQ(sent(0x0440).size(), 3u);
    const std::vector<std::vector<uint16_t>> lines = {{4, 0}, {7, 0}, {1, 0}};
    for (uint16_t line = 0; line < 3; ++line) {
        ASSERT_EQ(sent(uint16_t(0x0460 + 0x20 * line)).size(), 1u) << line;
        EXPECT_EQ(sent(uint16_t(0x0460 + 0x20 * line))[0].words, lines[line]) << line;
    }
    EXPECT_TRUE(sent(0x04C0).empty());
    gCncSettings.setRetractDistance(0.5);
    gCncSettings.applyProbePathSettings();
    ASSERT_EQ(sent(0x0DC0).size(), 1u);
    EXPECT_EQ(floatAt(sent(0x0DC0)[0].words, 0), 500.0f);
    mDsp->clearCommands();
    // The retract is sent in X counts, 0.5 being 500 at 0.001, so without a resolution for X the
    // group sends nothing at all.
    gSetupSettings->setEncoderResolution(0, 0.0);
    gCncSettings.applyProbePathSettings();
    EXPECT_TRUE(mDsp->commands().empty());
}

TEST_F(CncApply, theGeneralGroupSendsTheInverseOfTheInhibitLevel)
{
    // No setter runs first, so the expected words follow from the settings as the fixture leaves
    // them.
    gCncSettings.applyGeneralSettings();
    ASSERT_EQ(sent(0x0AE0).size(), 1u);
    EXPECT_EQ(sent(0x0AE0)[0].words, (std::vector<uint16_t>{0}));
    EXPECT_EQ(sent(0x0FE0)[0].words, (std::vector<uint16_t>{1}));
    EXPECT_EQ(sent(0x1620).size(), 1u);
}

}  // namespace
