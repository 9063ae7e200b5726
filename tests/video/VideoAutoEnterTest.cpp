// The dwell entry on the measurement's desktop over the fake host: the stage's counts move the
// crosshair, the host's clock times the rest, and real measurements and message boxes decide.
#include "VideoFixture.h"

#include "geometry/core/Datum.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "measure/Measurement.h"
#include "misc/SetupSettings.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "support/ScopedUnitState.h"
#include "ui/ModalWindow.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// These tests poll the dwell entry by hand: moveTo() sets the stage's axis count, wait() advances
// the host's clock, and each dwellCrosshair() or dwellEdge() call looks at both and says whether
// to enter a point now. The first crosshair call only arms; a later call that sees the stage moved
// starts the timing, and one made after the stage has rested long enough returns true and arms
// again. SetUp leaves a measurement running, the switch on and the stage at 1.0. The dwell's state
// is global, so it is reset before and after each test.
class Dwell : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        gVideoAutoEnter.resetAll();
        // Must come before moveTo, which divides by the same 0.0001 to turn a position into
        // counts: 1.25 becomes 12500 counts.
        for (int32_t axis = 0; axis < 3; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.0001);
        moveTo(1.0);
        gVideoAutoEnter.setOn(true);
        beginMeasurement(1, false);
        runEvents();
        ASSERT_TRUE(isMeasuring());
    }
    void TearDown() override
    {
        gMeasurement.abandon();
        gVideoAutoEnter.resetAll();
        resetVedSettings();
        resetVideoDraw();
        testUnit().setViewMode(mViewMode);
        VideoTest::TearDown();
    }
    static void moveTo(double x)
    {
        ASSERT_TRUE(gDatum.isValid());
        gDatum->setAxisCount(0, x / 0.0001);
    }
    void wait(uint32_t ms) { mHost.advanceClock(ms); }
    // The live picture in the centre pane, its pixels the video key.
    void showPicture()
    {
        // Saved before the mode is changed, so that TearDown can put it back.
        mViewMode = gViewMode;
        testUnit().setViewMode(0);
        gVideoDraw.setArea(200, 120, 440, 300);
        ScrContext context;
        // fillRect takes left, right, top, bottom, while setArea above takes left, top, right,
        // bottom; both describe the same rectangle.
        context.fillRect(200, 440, 120, 300, VideoDraw::kEraseColour);
        mClear = context.getPixel(250, 170);
    }
    // The colour at the centre of dot j of the ring about the indicator (250, 170).
    static uint16_t dot(int32_t j)
    {
        // Dots lie 30 degrees apart on a radius of 20. As screen y grows downwards they run
        // clockwise from the right: dot 0 is at (270, 170) and dot 9 at (250, 150).
        const double a = j * 30.0 * 3.141592653589793 / 180.0;
        ScrContext context;
        return context.getPixel(static_cast<uint32_t>(250.0 + 20.0 * std::cos(a)),
                                static_cast<uint32_t>(170.0 + 20.0 * std::sin(a)));
    }
    int32_t mViewMode = 0;
    // What the video key reads back as on the screen; a dot with this colour is not drawn or has
    // been erased.
    uint16_t mClear = 0;
    // A period armed where the stage stood, then a move: the timing starts at the new position.
    static void startAfterMove(double x, uint32_t time = 2000)
    {
        EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(time));
        EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kDone);
        EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(time)) << "not moved since";
        moveTo(x);
        // The period starts at this call, not at the move itself, so a caller's wait() counts from
        // here.
        EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(time));
        EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kStart);
        EXPECT_EQ(gVideoAutoEnter.shownDot(), 0);
    }
};

TEST_F(Dwell, theFirstCallNeverEntersAndTheStopCompletesOnce)
{
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0)) << "the first call only arms";
    moveTo(1.25);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0));
    wait(10);
    // Even a dwell time of 0 needs three calls: one arms, one sees the move, and this one enters.
    EXPECT_TRUE(gVideoAutoEnter.dwellCrosshair(0));
    moveTo(1.5);
    // The entry above armed the dwell again at 1.25, so this move starts a period without another
    // arming call.
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kStart);
    EXPECT_EQ(gVideoAutoEnter.shownDot(), 0);
    int32_t entries = 0;
    for (int32_t t = 100; t <= 3000; t += 100) {
        wait(100);
        const bool enter = gVideoAutoEnter.dwellCrosshair(2000);
        entries += enter ? 1 : 0;
        // The dots 0 to 9 span the period: 1000 of 2000 ms shows dot 5, and the end shows the last
        // one, 9. The loop runs on to 3000 ms to prove that a resting stage is entered only once.
        if (t == 1000) {
            EXPECT_EQ(gVideoAutoEnter.shownDot(), 5);
        }
        if (t == 2000) {
            EXPECT_TRUE(enter);
            EXPECT_EQ(gVideoAutoEnter.shownDot(), 9);
        }
    }
    EXPECT_EQ(entries, 1) << "then false until moved and stopped";
    moveTo(2.0);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kStart);
    wait(2000);
    EXPECT_TRUE(gVideoAutoEnter.dwellCrosshair(2000));
}

TEST_F(Dwell, aCreepOfTheResetDistanceIsNoMove)
{
    // Distances exact in binary, so "exactly" is exact.
    gVedResetDistance = 0.25;
    // vedMovedBeyondReset measures from this global reference. With a distance of 0.25 about 1.0,
    // both 1.25 and 0.75 are still at rest, as only more than the distance counts as a move.
    gDwellReference[0] = 1.0;
    gDwellReference[1] = 0.0;
    gDwellReference[2] = 0.0;
    struct Case {
        double x;
        bool moved;
    };
    for (const Case& c : {Case{1.25, false}, Case{0.75, false}, Case{1.2501, true}, Case{0.7499, true}}) {
        const double p[3] = {c.x, 0.0, 0.0};
        EXPECT_EQ(vedMovedBeyondReset(p), c.moved) << c.x;
    }
    const double up[3] = {1.0, 0.0, 0.2501};
    EXPECT_TRUE(vedMovedBeyondReset(up)) << "any one axis";

    gVedResetDistance = 0.002;
    startAfterMove(1.0 - 0.01);
    moveTo(1.0 - 0.01 + 0.0015);
    wait(1500);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000)) << "a creep within the distance";
    EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kProgress);
    moveTo(1.0 + 0.0021);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000)) << "more than the distance restarts";
    // The 1500 ms waited before the restart must not count: with them this call would already be
    // past 2000 ms and would enter.
    wait(1500);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    wait(500);
    EXPECT_TRUE(gVideoAutoEnter.dwellCrosshair(2000));
}

TEST_F(Dwell, theTickCounterMayWrapDuringAPeriod)
{
    // Brings the clock to 0xFFFFFC18, which is 1000 ms before the 32-bit counter wraps, so the
    // wrap falls in the middle of the 2000 ms period. After 1999 ms the counter reads 999, and
    // only an unsigned difference from the start still gives 1999.
    wait(0xFFFFFC18u - 1000u);  // the host's clock starts at 1000
    startAfterMove(3.0);
    EXPECT_EQ(gDwellStartTick, 0xFFFFFC18u);
    wait(1999);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    wait(1);
    EXPECT_TRUE(gVideoAutoEnter.dwellCrosshair(2000));
}

TEST_F(Dwell, nothingIsEnteredWithoutTheSwitchAMeasurementOrRoom)
{
    gVideoAutoEnter.setOn(false);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0));
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0));
    EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kIdle);
    gVideoAutoEnter.setOn(true);

    // The feature takes no more points: the message once, and the period ends.
    answerYes();
    // The points are spread along a circle so that no two coincide; 99 of them fill the feature.
    for (int i = 0; i < 99; ++i)
        enterAt(PosVec(std::cos(i * 0.1), std::sin(i * 0.1), 0));
    ASSERT_FALSE(canTakeMorePoints());
    // Discards the boxes raised while filling the feature, so that the check at the end sees only
    // the dwell's own.
    takeBoxes();
    // With a time of 0 the period is due at the very next call, which meets the full feature and
    // ends the period instead of entering.
    startAfterMove(4.0, 0);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0)) << "at the limit";
    EXPECT_FALSE(gDwellRunning);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0));
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(0));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You've entered the maximum number of points for this feature."})
        << "once";
}

TEST_F(Dwell, anOpenMessageBoxEndsThePeriodAndDrawsNothing)
{
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    ASSERT_TRUE(gDwellRunning);
    const int32_t shows = gVideoAutoEnter.showCount();
    // Registering a rectangle is enough to stand for an open box; no window is created. It is
    // popped again before the checks, so a failed one can't leave it behind for later tests.
    gModalRects.push(CountPtr<ScrRect>(new ScrRect(200, 215, 600, 385)));
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_FALSE(gVideoAutoEnter.dwellEdge(2000, true));
    CountPtr<ScrRect> box;
    gModalRects.pop(box);
    EXPECT_FALSE(gDwellRunning);
    EXPECT_EQ(gVideoAutoEnter.showCount(), shows);
}

TEST_F(Dwell, theEdgeDwellStartsOnlyWhenReady)
{
    EXPECT_FALSE(gVideoAutoEnter.dwellEdge(350, false));
    EXPECT_FALSE(gDwellRunning) << "ready false: done, no period";
    EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kDone);
    wait(1000);
    moveTo(1.75);
    EXPECT_FALSE(gVideoAutoEnter.dwellEdge(350, false));
    EXPECT_FALSE(gDwellRunning);
    // Neither the 1000 ms nor the move made while not ready started a period. The 350 ms run from
    // this first ready call, as the 349 and 1 ms steps show.
    EXPECT_FALSE(gVideoAutoEnter.dwellEdge(350, true));
    EXPECT_TRUE(gDwellRunning);
    wait(349);
    EXPECT_FALSE(gVideoAutoEnter.dwellEdge(350, true));
    wait(1);
    EXPECT_TRUE(gVideoAutoEnter.dwellEdge(350, true));
    EXPECT_FALSE(gVideoAutoEnter.dwellEdge(350, true)) << "rearmed: the stage must move first";
}

TEST_F(Dwell, theIndicatorWalksItsDotsFromGreenToRedOnThePicture)
{
    showPicture();
    moveTo(1.5);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(dot(9), VideoAutoEnter::gaugeColour(9)) << "armed: done";
    moveTo(2.5);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(dot(0), videoColor(0, 255, 0)) << "started";
    EXPECT_EQ(dot(9), mClear) << "the done dot erased";
    wait(1000);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(dot(5), videoColor(255, 255, 0));
    // Only the current dot stays on the picture: each new one erases the one before it.
    EXPECT_EQ(dot(0), mClear);
    wait(1000);
    EXPECT_TRUE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(dot(9), videoColor(255, 0, 0));
    EXPECT_EQ(dot(5), mClear);

    // The switch: a red X while off, and off outside a measurement the idle dot in black.
    gMeasurement.abandon();
    gVideoAutoEnter.toggle();
    EXPECT_FALSE(gVideoAutoEnter.isOn());
    ScrContext context;
    // This pixel is 6 right of and 6 below the indicator's centre (250, 170), on an arm of the X
    // and inside the ring of dots.
    EXPECT_EQ(context.getPixel(256, 176), gVideoDraw.colour(VideoDraw::kRed));
    EXPECT_EQ(dot(0), gVideoDraw.colour(VideoDraw::kBlack));
    EXPECT_EQ(dot(9), mClear);
    gVideoAutoEnter.toggle();
    EXPECT_TRUE(gVideoAutoEnter.isOn());
    EXPECT_EQ(context.getPixel(256, 176), mClear) << "the X taken off";
}

TEST_F(Dwell, noDotIsDrawnWhileThePictureIsNotShown)
{
    showPicture();
    // Set after showPicture, which selects mode 0. The dwell still arms and records what it would
    // show, so its state does not depend on the drawing.
    testUnit().setViewMode(1);
    moveTo(1.5);
    EXPECT_FALSE(gVideoAutoEnter.dwellCrosshair(2000));
    EXPECT_EQ(gVideoAutoEnter.lastShown(), VideoAutoEnter::kDone);
    EXPECT_EQ(dot(9), mClear);
}

}  // namespace
