/*
 * Drives the axis check with counts set on a fake board and watches what comes out: raised events,
 * the activity tick, the datum's counts, error flags, log lines and message boxes. move() runs the
 * usual path of setting a count, checking and then delivering the events. Errors take two steps:
 * checkAxisMotion() flags and logs them, and showAxisErrorMessages() later sounds and opens the
 * box. The tests share global settings and devices, so SetUp() must bring up the hardware and take
 * a first reading before a test moves anything.
 */
#include "DeviceFixture.h"

#include "geometry/core/Datum.h"
#include "services/UnitState.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/FeaturePaneFake.h"
#include "text/TextList.h"

namespace {

// Keeps the unit state and the datum that were in place before the test and puts them back
// afterwards, since both are globals that other tests use too.
class AxisMotionTest : public DeviceTest {
protected:
    void SetUp() override
    {
        mOldUnitState = gUnitState;
        DeviceTest::SetUp();
        mOldDatum = gDatum;
        gDatum = new Datum;
        ASSERT_TRUE(initializeHardware());
        // The main screens are up; the box's own loop runs further checks while it is open.
        testUnit().setMainScreensBuilt(true);
        testUnit().setMainStartupPending(false);
        mToolkit.answer = 1;
        // Runs the check again from inside an open box, so the tests also cover a check nested in
        // the showing of a message.
        mToolkit.whileOpen = [] { checkAxisMotion(); };
        // 0.01 mm at 0.0005 mm per count: moves of more than 20 counts count.
        ASSERT_DOUBLE_EQ(gSetupSettings->getAutoDroThreshold() / gSetupSettings->getEncoderResolution(0), 20.0);
        // This first check takes the starting counts; the events it may raise are dropped so that
        // each test begins with an empty list.
        checkAxisMotion();
        raisedEvents().clear();
    }
    void move(int32_t axis, int32_t count)
    {
        // The count is an absolute position, not a step: move(0, 15) followed by move(0, 21) ends
        // at 21.
        board()->setCount(axis, count);
        checkAxisMotion();
        EVT_ProcessEvents();
    }
    void TearDown() override
    {
        testUnit().play(mOldUnitState);
        gDatum = mOldDatum;
        DeviceTest::TearDown();
    }
    static double datumCount(int32_t axis) { return gDatum->getAxisCounts(axis); }
    CountPtr<Datum> mOldDatum;
    FeaturePaneFake mPane;
    UnitState mOldUnitState;
};

TEST_F(AxisMotionTest, aMoveFromTheBaselineWhileTheFeatureListShowsBringsTheDroBack)
{
    mPane.featureListShown = true;
    checkAxisMotion();  // Takes the baseline.
    uint32_t before = gLastActivityTick;
    mHost.advanceClock(500);
    move(0, 15);  // Within the limit of the last counts too: nothing.
    EXPECT_TRUE(raisedEvents().empty());
    // Only 6 counts from the last position but 21 from the baseline of 0, which is over the limit
    // of 20.
    move(0, 21);
    EXPECT_EQ(raisedEvents(), std::vector<std::string>{"Show DRO Event"});
    EXPECT_EQ(gLastActivityTick, before);  // That check was not an activity.
    mPane.featureListShown = false;
    raisedEvents().clear();
    // The count is still 21, yet an event comes: the last counts compared here are not those of
    // the check before, which found the same position.
    move(0, 21);  // Disarmed: now it moved against the last counts.
    EXPECT_EQ(raisedEvents(), std::vector<std::string>{"Video DRO Move Event"});
    EXPECT_EQ(gLastActivityTick, mHost.tickCount());
}

TEST_F(AxisMotionTest, aZMoveIsActivityButNotAVideoMove)
{
    gSystemConfig.setZAxisEnabled(true);
    gLampSettings.setScreenSaverTimeout(1);
    // With the timeout set to 1, just over 60 seconds without activity starts the saver.
    mHost.advanceClock(60001);
    runIdleCallbacks();
    ASSERT_TRUE(isScreenSaverActive());
    move(2, 100);
    EXPECT_TRUE(raisedEvents().empty());
    EXPECT_FALSE(isScreenSaverActive());
    EXPECT_EQ(gLastActivityTick, mHost.tickCount());
}

TEST_F(AxisMotionTest, disabledAxesAndAxesWithoutResolutionNeverMove)
{
    gSystemConfig.setQAxisEnabled(false);
    move(3, 100000);
    EXPECT_TRUE(raisedEvents().empty());
    gSetupSettings->setEncoderResolution(1, 0.0);
    // The zero is tested only if the setter accepted it; otherwise the axis keeps a usable
    // resolution and would rightly move.
    if (gSetupSettings->getEncoderResolution(1) == 0.0) {
        move(1, 100000);
        EXPECT_TRUE(raisedEvents().empty());
    }
}

TEST_F(AxisMotionTest, countsReachTheCoordinateSystem)
{
    board()->setCount(0, 123);
    board()->setCount(3, -7);
    checkAxisMotion();
    EXPECT_EQ(datumCount(0), 123.0);
    EXPECT_EQ(datumCount(3), -7.0);
}

TEST_F(AxisMotionTest, withAModalWindowOpenNoMotionEventButErrorsAreReported)
{
    testUnit().setModalActive(true);
    LogCapture log;
    // The error sits on axis 1 while axis 0 moves, so the logged count is axis 1's own 0 and not
    // 500.
    board()->raiseError(1);
    move(0, 500);
    EXPECT_TRUE(raisedEvents().empty());
    EXPECT_TRUE(isAxisErrorFlagged(1));
    EXPECT_TRUE(log.contains("***** Axis Error occurred on the "));
    EXPECT_TRUE(log.contains(" axis, count = 0"));
}

TEST_F(AxisMotionTest, errorsOfOneReadingAreEachLoggedAndNamedTogetherInOneBox)
{
    // One axis is named in the singular, two or more in the plural.
    struct Case {
        std::vector<int32_t> axes;
        const char* named;
    };
    // The "#" in the text is replaced by the axis names joined with commas, and the number of axes
    // picks between the two texts: one axis takes "ScaleErrorMsg", two or more take
    // "ScaleErrorMsgAxes".
    const std::vector<Case> cases = {{{1}, "on the Y Axis."},
                                     {{0, 1}, "on the X, Y Axes."},
                                     {{0, 1, 2}, "on the X, Y, Z Axes."},
                                     {{0, 2}, "on the X, Z Axes."}};
    // Puts the old text list back from its destructor, so it returns however the test is left.
    struct TextsPutBack {
        CountPtr<TextList> saved = gCurrentText;
        ~TextsPutBack() { gCurrentText = saved; }
    } putBack;
    gCurrentText = new TextList;
    gCurrentText->init();
    gCurrentText->insert("ScaleErrorMsg", "on the # Axis.");
    gCurrentText->insert("ScaleErrorMsgAxes", "on the # Axes.");
    for (const char* key : {"ListX", "ListY", "ListZ"})
        gCurrentText->insert(key, key + 4);
    gSystemConfig.setZAxisEnabled(true);
    gAudioDevice->setBeeper(&mBeeper);
    enableSound(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        LogCapture log;
        mToolkit.boxes.clear();
        mBeeper.tones.clear();
        for (int32_t axis : c.axes)
            board()->raiseError(axis);
        checkAxisMotion();
        for (int32_t axis : c.axes)
            EXPECT_TRUE(isAxisErrorFlagged(axis));
        // A position query runs the check: it neither sounds nor opens a box; the status step does.
        EXPECT_TRUE(mToolkit.boxes.empty());
        EXPECT_TRUE(mBeeper.tones.empty());
        showAxisErrorMessages();
        EXPECT_EQ(mToolkit.boxTexts(), std::vector<std::string>{c.named});
        EXPECT_FALSE(mBeeper.tones.empty());
        showAxisErrorMessages();
        EXPECT_EQ(mToolkit.boxes.size(), 1u);  // Shown once.
        std::size_t logged = 0;
        for (const std::string& l : log.lines())
            logged += l.find("***** Axis Error") != std::string::npos;
        EXPECT_EQ(logged, c.axes.size());
        // The following cases raise some of the same axes again and expect them to be named anew,
        // so the flags must go first.
        clearAxisErrorFlags();
        EXPECT_FALSE(isAxisErrorFlagged(c.axes[0]));
    }
}

TEST_F(AxisMotionTest, aCancelledMessageIsNeverShownAgain)
{
    // Answer 4 cancels the box and thereby turns the message off, unlike the answer of 1 set in
    // SetUp().
    mToolkit.answers = {4};
    board()->raiseError(0);
    board()->raiseError(1);
    checkAxisMotion();
    showAxisErrorMessages();
    EXPECT_EQ(mToolkit.boxes.size(), 1u);  // One box named both, and was cancelled.
    EXPECT_FALSE(isScaleErrorMessageOn());
    board()->raiseError(0);
    checkAxisMotion();
    showAxisErrorMessages();
    EXPECT_EQ(mToolkit.boxes.size(), 1u);
    // Cancelling silences only the box; the axis stays flagged.
    EXPECT_TRUE(isAxisErrorFlagged(1));
}

TEST_F(AxisMotionTest, errorsAreIgnoredWhileTheMainScreensStartOrReportingIsOff)
{
    testUnit().setMainStartupPending(true);
    reportAxisError(0, 5);
    EXPECT_FALSE(isAxisErrorFlagged(0));
    testUnit().setMainStartupPending(false);
    // Reporting is switched off for axis 0 alone, so the checks below test their own conditions:
    // an index past Q, which is 3, and a disabled Z.
    setAxisErrorReporting(0, false);
    reportAxisError(0, 5);
    EXPECT_FALSE(isAxisErrorFlagged(0));
    reportAxisError(4, 5);
    EXPECT_FALSE(isAxisErrorFlagged(4));
    gSystemConfig.setZAxisEnabled(false);
    reportAxisError(2, 5);
    EXPECT_FALSE(isAxisErrorFlagged(2));
}

TEST_F(AxisMotionTest, aFailedCountReadIsNotTakenForAMove)
{
    move(0, 500);
    raisedEvents().clear();
    // From here the board refuses reads. The zero and the error set next must both stay unseen:
    // the datum keeps 500 and no flag is raised.
    mBoard.readable = false;
    mBoard.setCount(0, 0);  // What a read that left its zeros would show.
    mBoard.raiseError(0);
    checkAxisMotion();
    EVT_ProcessEvents();
    EXPECT_TRUE(raisedEvents().empty());
    EXPECT_EQ(datumCount(0), 500.0);
    EXPECT_FALSE(isAxisErrorFlagged(0));
}

// The main loop's service polls a polled board before the check; a check alone only reads.
TEST_F(AxisMotionTest, theServicePollsTheBoardBeforeItsCheck)
{
    checkAxisMotion();
    EXPECT_EQ(mBoard.pollCount, 0);
    mBoard.setCount(0, 500);
    serviceAxisMotion();
    EXPECT_EQ(mBoard.pollCount, 1);
    EXPECT_EQ(datumCount(0), 500.0);
}

}  // namespace
