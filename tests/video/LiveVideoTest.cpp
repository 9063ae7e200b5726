// The video probe on the measurement's desktop: the tool modes with their guards, the quality bar's
// median, the 100 ms service, and ENTER on the crosshair and on an edge of a grey frame.
#include "VideoFixture.h"

#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/ProbedPt.h"
#include "measure/Measurement.h"
#include "misc/SetupSettings.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/VideoFake.h"
#include "video/core/EdgeFrame.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <vector>

namespace {

// The picture size sets the numbers used below: its middle is column 320, row 240, which is where
// SetUp places the crosshair.
constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// Gives each test the same starting point: a loaded magnification list, the crosshair in the
// middle of the picture and contrast threshold 60. Tests press ENTER through enter() and then read
// gPointsEntered and lastPoint(), because the return value of vedEnterPoint does not tell whether
// a point was taken.
class LiveVideoProbe : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        gMagnificationList.load();
        gVideoGeometry.centreX = 320.0;
        gVideoGeometry.centreY = 240.0;
        gVedContrastThreshold = 60;
        testUnit().setViewMode(0);
    }
    void TearDown() override
    {
        // mThreshold was read when the fixture was constructed, before SetUp wrote 60, so this
        // puts back the value from before the test.
        gVedContrastThreshold = mThreshold;
        VideoTest::TearDown();
    }
    // Gives the current magnification the same size on both axes; 0.0 makes it uncalibrated. The
    // converter is refreshed after the save, so that positions computed later do not use the
    // former size. A failed ASSERT leaves only this helper, and the test goes on.
    static void calibrate(double size)
    {
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        mag->mPixelSizeX = size;
        mag->mPixelSizeY = size;
        gMagnificationList.saveMag(mag);
        gCoordinateConverter.refresh();
    }
    // A vertical step: dark columns left of the column, the grey level from it on.
    void stepFrame(int32_t column, uint8_t light)
    {
        mPixels.assign(kWidth * kHeight, 0);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = column; x < kWidth; ++x)
                mPixels[y * kWidth + x] = light;
        // The frame is built on a pointer into mPixels, a member, so the buffer is still there
        // when the frame is read after this function has returned.
        mFrame = EdgeFrame::greyFrame(mPixels.data(), kWidth, kHeight);
    }
    // The newest point of the running measurement. Without a valid point list it is a
    // default-constructed point, so callers first check that gPointsEntered has risen.
    static ProbedPt lastPoint()
    {
        ProbedPt point;
        if (gMeasurement.points().isValid())
            gMeasurement.points()->getAt(gMeasurement.points()->count() - 1, point);
        return point;
    }
    static void enter()
    {
        VideoEdgePoint record;
        EXPECT_FALSE(vedEnterPoint(record)) << "the probe deals with the key itself";
    }

    VideoCamera mCamera;
    KeepGlobal<VideoGeometry> mGeometry{gVideoGeometry};
    ScopedUnitState mViewMode;
    KeepGlobal<int32_t> mCrosshairTimeout{gVedCrosshairTimeout};
    // Initialised at construction, which is what lets TearDown restore a global that SetUp
    // overwrites.
    int32_t mThreshold = gVedContrastThreshold;
    std::vector<uint8_t> mPixels;
    EdgeFrame mFrame;
};

TEST_F(LiveVideoProbe, theBarShowsTheMedianOfEveryFiveSamples)
{
    // The bar maps quality 2000 to 0 and 1000 to 100, 10 units a percent. These four give 100, 0,
    // 50 and 80; the 1800 below adds 20, and the median of the five is 50.
    for (int32_t q : {1000, 2000, 1500, 1200})
        gVideoProbe.addQualitySample(q);
    EXPECT_EQ(gVideoProbe.getEdgeQuality(), 0.0) << "nothing before the fifth";
    gVideoProbe.addQualitySample(1800);
    EXPECT_EQ(gVideoProbe.getEdgeQuality(), 50.0) << "sorted 0, 20, 50, 80, 100";
    // The bar works in blocks of five and not over a sliding window. A sliding window would hold
    // 50, 80, 20, 100, 100 after the second of these samples and show 80; here the old 50 must
    // stand until the block is full.
    for (int32_t q : {1000, 1000, 1000, 1000}) {
        gVideoProbe.addQualitySample(q);
        EXPECT_EQ(gVideoProbe.getEdgeQuality(), 50.0);
    }
    gVideoProbe.addQualitySample(900);
    EXPECT_EQ(gVideoProbe.getEdgeQuality(), 100.0) << "a quality below 1000 counts as 100";
    vedResetEdgeQuality();
    EXPECT_EQ(vedGetEdgeQuality(), 0.0);
}

TEST_F(LiveVideoProbe, theTickServesOnlyAfterMoreThanAHundredMilliseconds)
{
    // In the crosshair mode every served tick samples the quality once.
    struct Case {
        uint32_t start;
        const char* what;
    };
    // The second start lies 41 ms before the 32-bit tick count returns to 0. After 100 ms the
    // clock reads 59, less than the time of the last service, so only an unsigned difference still
    // gives 100.
    for (const Case& c : {Case{5000, "plain"}, Case{0xFFFFFFFFu - 40, "across the wrap"}}) {
        SCOPED_TRACE(c.what);
        gVideoProbe.resetAll();
        // Moves the clock by the difference, so that the first tick falls on the start time of the
        // case.
        mHost.advanceClock(c.start - mHost.tickCount());
        vedTick(true);
        const int32_t served = gVideoProbe.qualitySampleIndex();
        EXPECT_EQ(served, 1);
        // The limit is exclusive: exactly 100 ms is not enough. An unserved tick must not restart
        // the interval either, or the tick 1 ms later would not be served.
        mHost.advanceClock(100);
        vedTick(true);
        EXPECT_EQ(gVideoProbe.qualitySampleIndex(), served) << "100 ms: nothing";
        mHost.advanceClock(1);
        vedTick(true);
        EXPECT_EQ(gVideoProbe.qualitySampleIndex(), served + 1) << "101 ms: served";
    }
}

TEST_F(LiveVideoProbe, crosshairAndEdgePointsAreNeverMixed)
{
    calibrate(0.005);
    beginMeasurement(1, false);
    runEvents();
    vedSelectToolMode(videoTool::kSingleEdge);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kSingleEdge) << "no point taken: allowed";
    vedSelectToolMode(videoTool::kCrosshair);
    enter();
    ASSERT_EQ(gPointsEntered, 1);
    // Empties the recorded boxes, so that the comparison below sees the refusal alone.
    takeBoxes();
    vedSelectToolMode(videoTool::kSingleEdge);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
    EXPECT_EQ(takeBoxes(),
              std::vector<std::string>{"Sorry, but mixed probe types are not allowed during a measurement."});
    vedSelectToolMode(videoTool::kOffsetCrosshair);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kOffsetCrosshair) << "one crosshair to the other";
    EXPECT_EQ(getCrosshairMode(), videoTool::kOffsetCrosshair) << "stored";
}

TEST_F(LiveVideoProbe, edgeToolsNeedACalibratedMagnification)
{
    // With size 0 a distance in pixels cannot be turned into a position, so the edge tools are
    // refused, while both crosshair modes remain available.
    calibrate(0.0);  // the camera's factory calibration taken back
    takeBoxes();
    vedSelectToolMode(videoTool::kSingleEdge);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You must calibrate the pixel size to proceed."});
    vedSelectToolMode(videoTool::kOffsetCrosshair);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kOffsetCrosshair);
    calibrate(0.005);
    vedSelectToolMode(videoTool::kMultiEdge);
    ASSERT_EQ(gVideoProbe.getToolMode(), videoTool::kMultiEdge);
    EXPECT_TRUE(isVedMultiEdgeMode());
    // The size is lost while an edge tool is already selected. The guard in the selection does not
    // run again by itself; vedCheckMagnification is what drops the tool.
    calibrate(0.0);
    vedCheckMagnification();
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair) << "back to the crosshair, silently";
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(LiveVideoProbe, aCalibrationReturnsToTheModeItInterrupted)
{
    calibrate(0.005);
    vedSelectToolMode(videoTool::kMultiEdge);
    // The calibration becomes the tool mode of the probe, but the stored crosshair mode stays at
    // multi edge throughout.
    vedStartCircleCal();
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCircleCal);
    EXPECT_TRUE(vedIsCalibrationMode());
    vedCancelCalibration();
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kMultiEdge);
    EXPECT_EQ(getCrosshairMode(), videoTool::kMultiEdge) << "calibration modes are never stored";
}

TEST_F(LiveVideoProbe, aSecondCalibrationReturnsToTheFirstAndCancelEndsAPlayback)
{
    calibrate(0.005);
    vedSelectToolMode(videoTool::kMultiEdge);
    vedStartCircleCal();
    // Started on top of the circle calibration, so the mode to return to is now the circle
    // calibration and no longer multi edge.
    vedStartLineCalX();
    ASSERT_EQ(gVideoProbe.getToolMode(), videoTool::kLineCal);
    vedCancelCalibration();
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCircleCal) << "one level: the running calibration";
    // A pending playback's marks go first; its end restores the tool it saved.
    gPlayback.savedToolMode = videoTool::kSingleEdge;
    gPlayback.active = true;
    vedCancelCalibration();
    EXPECT_FALSE(gPlayback.active);
    EXPECT_EQ(getCrosshairMode(), videoTool::kSingleEdge);
    // The playback record is global, so it is reset here and does not reach the next test.
    resetTargetPlayback();
}

TEST_F(LiveVideoProbe, enterTakesTheCrosshairInItsModesAndNothingInTheCalibrations)
{
    beginMeasurement(1, false);
    runEvents();
    enter();
    ASSERT_EQ(gPointsEntered, 1);
    const UnitVec direction = lastPoint().getDirection();
    EXPECT_EQ(direction.x(), 1.0);
    EXPECT_EQ(direction.y(), 0.0);
    // Relies on the calibration modes being consecutive values from kCircleCal to kHalvaneCal. The
    // mode is set on the probe itself, without going through vedSelectToolMode.
    for (int32_t mode = videoTool::kCircleCal; mode <= videoTool::kHalvaneCal; ++mode) {
        SCOPED_TRACE(mode);
        gVideoProbe.setToolMode(mode, false);
        enter();
        EXPECT_EQ(gPointsEntered, 1);
    }
}

TEST_F(LiveVideoProbe, theCrosshairAtRestEntersAcrossTheLine)
{
    // At 0.0001 a count, the axis stands at 10000 counts for position 1.0 and moves to 20000
    // counts for 2.0.
    for (int32_t axis = 0; axis < 3; ++axis)
        gSetupSettings->setEncoderResolution(axis, 0.0001);
    gDatum->setAxisCount(0, 1.0 / 0.0001);
    gVedCrosshairTimeout = 2000;
    gVideoAutoEnter.setOn(true);
    beginMeasurement(1, false);
    runEvents();
    // Each served tick is one dwell step: armed, then moved, then at rest past the timeout.
    for (int32_t step = 0; step < 3; ++step) {
        // 101 ms, because a tick after 100 ms or less is not served and would not count as a dwell
        // step.
        mHost.advanceClock(101);
        vedTick(true);
        if (step == 1)
            gDatum->setAxisCount(0, 2.0 / 0.0001);
    }
    EXPECT_EQ(gPointsEntered, 0);
    mHost.advanceClock(2001);
    vedTick(true);
    // Reset ahead of the ASSERT, which would leave the test on failure and keep the global dwell
    // state for the next one.
    gVideoAutoEnter.resetAll();
    ASSERT_EQ(gPointsEntered, 1);
    // The stage travelled along X, so the direction of the entered point is Y, at right angles to
    // the travel. A point entered by the key has direction X instead.
    const UnitVec direction = lastPoint().getDirection();
    EXPECT_EQ(direction.x(), 0.0);
    EXPECT_EQ(direction.y(), 1.0);
}

TEST_F(LiveVideoProbe, enterInTheSingleEdgeToolTakesTheEdgeWithinTheThreshold)
{
    calibrate(0.005);
    vedSelectToolMode(videoTool::kSingleEdge);
    // A step of 153 grey levels: gradient 4 x 153 = 612, quality 1400, the limit of threshold 60.
    stepFrame(330, 153);
    EdgeFrameScope scope(mFrame);
    beginMeasurement(1, false);
    runEvents();
    // The limit falls by 10 for each step of the threshold: 2000 - 10 x 61 = 1390, and 2000 - 10 x
    // 60 = 1400. The edge must be at or below it.
    gVedContrastThreshold = 61;
    enter();
    EXPECT_EQ(gPointsEntered, 0) << "quality 1400 above the limit 1390";
    gVedContrastThreshold = 60;
    enter();
    ASSERT_EQ(gPointsEntered, 1) << "quality 1400 at the limit 1400";
    const ProbedPt point = lastPoint();
    EXPECT_NEAR(std::fabs(point.getDirection().x()), 1.0, 1e-9);
    PosVec centre;
    vedGetCrosshairPartPosition(centre);
    // The step lies between columns 329 and 330, at 329.5, and the crosshair at 320: 9.5 x 0.005 =
    // 0.0475. The tolerance of 0.002 is 0.4 of a pixel.
    EXPECT_NEAR(std::fabs(point.getPosition().x() - centre.x()), 9.5 * 0.005, 0.002)
        << "the edge lies 9.5 pixels off the crosshair";
    double held[3];
    // ENTER finds its edge without filling the tracked one, which comes from a served tick. After
    // the tick both must agree on the same edge.
    EXPECT_FALSE(vedGetLastEdgePoint(held)) << "no tick has tracked it";
    mHost.advanceClock(200);
    vedTick(true);
    ASSERT_TRUE(vedGetLastEdgePoint(held));
    EXPECT_NEAR(held[0], point.getPosition().x(), 1e-9);
}

TEST_F(LiveVideoProbe, theScreenBoundsFollowTheCameraType)
{
    struct Case {
        int32_t type, left, right, top, bottom;
    };
    for (const Case& c :
         {Case{2, 70, 729, 35, 564}, Case{3, 70, 729, 35, 564}, Case{1, 80, 719, 72, 528}, Case{0, 80, 719, 72, 528}}) {
        int32_t l = 0, r = 0, t = 0, b = 0;
        // The out parameters come as left, right, top, bottom, and the fields of Case follow that
        // order.
        getVideoScreenBounds(c.type, l, r, t, b);
        EXPECT_EQ(std::vector<int32_t>({l, r, t, b}), std::vector<int32_t>({c.left, c.right, c.top, c.bottom}))
            << "camera type " << c.type;
    }
}

}  // namespace
