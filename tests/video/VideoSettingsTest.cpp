// The video edge-detection settings in the real settings image: the setup page's record written
// and read back through the video library, the group load into the copies and the edge finder,
// and the point-count rules over real measurements of the main screen.
#include "VideoFixture.h"

#include "measure/Measurement.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "video/core/EdgeFinder.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoLibrary.h"

#include <cmath>
#include <limits>

namespace {

// Writes settings through commands, setters or straight into the store, then checks the stored
// keys, the gVed copies and the point counts worked out from them. A value written with sramWrite
// reaches the copies through loadVedSettings, while the minimum count and the point counts follow
// the store without a load. Rules that depend on the measured type need a running measurement,
// which beginMeasuring starts and which is abandoned before the next one. The commands must be
// registered before exchange or answer runs them.
class VedSettings : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        registerVideoLibrary();
    }
    void TearDown() override
    {
        // The point counts depend on the running measurement, so none may outlive its test.
        gMeasurement.abandon();
        resetVedSettings();
        VideoTest::TearDown();
    }

    // Direction 0 fills the record from the settings and 1 stores it. The command works through a
    // pointer to this by-value copy, so the caller's record stays unchanged and the result is the
    // returned one.
    static VedSetupRecord exchange(int32_t direction, VedSetupRecord record)
    {
        ParamList input, output;
        input.setLong(0, direction);
        input.setPointer(1, &record);
        EXPECT_EQ(CMD_Execute("VedSetupData", input, output), 1);
        return record;
    }
    static int32_t answer(const char* command)
    {
        ParamList input, output;
        EXPECT_EQ(CMD_Execute(command, input, output), 1);
        // Neither 0 nor 1, so a command that sets no answer cannot pass for a valid one.
        int32_t value = -1;
        EXPECT_TRUE(output.getLong(0, value));
        return value;
    }
    static int32_t stored(const char* key, int32_t fallback = -99)
    {
        return sramRead(vedKeys::kSection, key, fallback);
    }
    void beginMeasuring(int32_t type)
    {
        if (type == 12)
            beginSkewOrLevelMeasurement(5);
        else
            beginMeasurement(type, false);
        // The start is completed by the events, so they run before the check.
        runEvents();
        ASSERT_TRUE(isMeasuring()) << type;
    }
};

// The record starts with values other than the defaults, so a field the command skips would show;
// mUnused is the one expected to keep its 4.5.
TEST_F(VedSettings, aNewUnitsRecordReadsTheDefaults)
{
    VedSetupRecord record;
    record.mUnused = 4.5;
    record.mCameraSkew = 9.0;
    record.mMinCount = record.mContrastThreshold = record.mFocusThreshold = -7;
    record.mActiveCrosshairRadius = record.mStitchRadius = -7;
    record.mAllowDroZeroing = false;
    record.mAllowTeaching = record.mLockContrast = true;
    const VedSetupRecord read = exchange(0, record);
    EXPECT_EQ(read.mUnused, 4.5) << "the leading field is not this code's";
    EXPECT_EQ(read.mCameraSkew, 0.0);
    EXPECT_EQ(read.mMinCount, 75);
    EXPECT_EQ(read.mContrastThreshold, 60);
    EXPECT_EQ(read.mFocusThreshold, 5) << "the threshold the auto focus uses on a new unit";
    EXPECT_EQ(read.mActiveCrosshairRadius, 20);
    EXPECT_EQ(read.mStitchRadius, 10);
    EXPECT_TRUE(read.mAllowDroZeroing);
    EXPECT_FALSE(read.mAllowTeaching);
    EXPECT_FALSE(read.mLockContrast);
}

// A minimum count of 10 is stored as 25, and radius 33 gives the diagonal 23, since 33 / sqrt(2)
// is about 23.3. With the contrast locked, the query for changing the threshold answers 0.
TEST_F(VedSettings, theSetupPagesStoreReachesTheKeysTheCopiesAndTheEdgeFinder)
{
    VedSetupRecord record;
    record.mCameraSkew = 0.0125;
    record.mMinCount = 10;
    record.mContrastThreshold = 45;
    record.mFocusThreshold = 9;
    record.mActiveCrosshairRadius = 33;
    record.mStitchRadius = 14;
    record.mAllowDroZeroing = false;
    record.mAllowTeaching = true;
    record.mLockContrast = true;
    exchange(1, record);
    EXPECT_EQ(stored("minCount"), 25) << "limited when stored";
    EXPECT_EQ(stored("focusThreshold"), 9);
    EXPECT_EQ(sramRead(vedKeys::kStitchSection, "stitchRadius", int32_t{-99}), 14);
    EXPECT_EQ(gVedCameraSkew, 0.0125);
    EXPECT_EQ(gVedContrastThreshold, 45);
    EXPECT_EQ(gVedStitchRadius, 14);
    EXPECT_EQ(gVedActiveCrosshairRadius, 33);
    EXPECT_EQ(activeCrosshairRadius(), 33);
    EXPECT_EQ(diagonalCrosshairRadius(), 23);
    EXPECT_FALSE(gVedAllowDroZeroing);
    EXPECT_TRUE(gVedLockContrast);
    EXPECT_EQ(answer("VedTeachEnable"), 1);
    EXPECT_EQ(answer("VedCanChangeThreshold"), 0);

    const VedSetupRecord read = exchange(0, VedSetupRecord());
    EXPECT_EQ(read.mCameraSkew, 0.0125);
    EXPECT_EQ(read.mMinCount, 25);
    EXPECT_EQ(read.mContrastThreshold, 45);
    EXPECT_EQ(read.mFocusThreshold, 9);
    EXPECT_EQ(read.mActiveCrosshairRadius, 33);
    EXPECT_EQ(read.mStitchRadius, 14);
    EXPECT_FALSE(read.mAllowDroZeroing);
    EXPECT_TRUE(read.mAllowTeaching);
    EXPECT_TRUE(read.mLockContrast);

    // The threshold alone is refused: 45 stays, while the cleared lock in the same record is
    // stored and changes are allowed again.
    record.mContrastThreshold = 101;
    record.mLockContrast = false;
    exchange(1, record);
    EXPECT_EQ(stored("contrastThreshold"), 45) << "above 100 is not stored";
    EXPECT_EQ(gVedContrastThreshold, 45);
    EXPECT_EQ(answer("VedCanChangeThreshold"), 1);
}

// sramWrite bypasses the limit applied on storing, so reading has to limit too: 10 and -5 give 25,
// 150 gives 100, and both ends pass unchanged.
TEST_F(VedSettings, theMinimumCountIsAlwaysUsedWithinItsRange)
{
    struct Case {
        int32_t stored;
        int32_t used;
    };
    for (const Case& c : {Case{10, 25}, Case{150, 100}, Case{25, 25}, Case{100, 100}, Case{60, 60}, Case{-5, 25}}) {
        sramWrite(vedKeys::kSection, "minCount", c.stored);
        EXPECT_EQ(getMinCount(), c.used) << c.stored;
        EXPECT_EQ(exchange(0, VedSetupRecord()).mMinCount, c.used) << c.stored;
    }
}

// The negative halves matter: floor(x + 0.5) would turn -10.5 into -10 and -0.5 into 0, not -11
// and -1.
TEST_F(VedSettings, roundingGoesHalfAwayFromZero)
{
    struct Case {
        double value;
        int32_t rounded;
    };
    for (const Case& c : {Case{10.5, 11}, Case{-10.5, -11}, Case{10.49, 10}, Case{-0.5, -1}, Case{12.0, 12}})
        EXPECT_EQ(roundHalfAway(c.value), c.rounded) << c.value;
}

TEST_F(VedSettings, requiredCountsFollowTheMeasuredType)
{
    // Four different fit minimums, so a raised result shows which one was applied.
    gSetupSettings->setFwdLine(4);
    gSetupSettings->setFwdCircle(3);
    gSetupSettings->setFwdArc(5);
    gSetupSettings->setMinSkewPts(6);
    sramWrite(vedKeys::kSection, "circlePoints", int32_t{16});
    sramWrite(vedKeys::kSection, "arcPoints", int32_t{20});
    sramWrite(vedKeys::kSection, "linePoints", int32_t{10});
    enum Rule { kRequired, kMultiEdge, kAccepted };
    struct Case {
        int32_t type;  // 0 angle, 1 circle, 5 line, 7 point, 10 arc, 12 skew line, -1 none
        int32_t minCount;
        Rule rule;
        int32_t argument;
        int32_t expected;
    };
    // minCount is a percentage: 75 % of 16 is 12, and 50 % of 9 is 4.5, rounded to 5. Accepted
    // counts rise to the type's fit minimum: 25 % of 6 is 1.5, which becomes 4 for a line or
    // angle, 5 for an arc and 6 for a skew line. Multi-edge counts take the percentage of the
    // stored points or the argument, whichever is larger: 25 % of 16 is 4, so 7 stays. A point
    // keeps its accepted count, and without a measurement the argument comes back unchanged.
    const Case cases[] = {
        {1, 75, kRequired, 16, 12},   {1, 75, kAccepted, 16, 12},  {5, 25, kAccepted, 6, 4},
        {0, 25, kAccepted, 6, 4},     {12, 25, kAccepted, 6, 6},   {10, 25, kAccepted, 6, 5},
        {7, 50, kRequired, 9, 5},     {7, 50, kAccepted, 9, 9},    {-1, 50, kRequired, 9, 9},
        {1, 75, kMultiEdge, 2, 12},   {10, 50, kMultiEdge, 2, 10}, {5, 50, kMultiEdge, 2, 5},
        {12, 100, kMultiEdge, 2, 10}, {7, 50, kMultiEdge, 2, 2},   {1, 25, kMultiEdge, 7, 7},
    };
    for (const Case& c : cases) {
        sramWrite(vedKeys::kSection, "minCount", c.minCount);
        if (c.type >= 0)
            beginMeasuring(c.type);
        const int32_t got = c.rule == kRequired    ? getRequiredEdgePoints(c.argument, 2)
                            : c.rule == kMultiEdge ? getRequiredMultiEdgePoints(c.argument)
                                                   : getAcceptedPointCount(c.argument);
        EXPECT_EQ(got, c.expected) << "type " << c.type << " m " << c.minCount << " rule " << c.rule;
        gMeasurement.abandon();
    }
}

// The stored 5 is below the skew minimum of 8. getLinePoints gives 5 until a skew line is measured
// and 8 during it, while the count for angles stays at 5.
TEST_F(VedSettings, lineCountsRiseForASkewLine)
{
    gSetupSettings->setMinSkewPts(8);
    sramWrite(vedKeys::kSection, "linePoints", int32_t{5});
    EXPECT_EQ(getLinePoints(), 5);
    EXPECT_EQ(getSkewLinePoints(), 8);
    beginMeasuring(12);
    EXPECT_EQ(getLinePoints(), 8);
    EXPECT_EQ(getLinePointsForAngle(), 5);
}

// The command corrects the stored keys themselves: lines go from 1 to 4 and arcs from 0 to 5,
// while 30 circle points exceed 6 and stay.
TEST_F(VedSettings, setupNumPointsRaisesCountsBelowTheFitMinimums)
{
    gSetupSettings->setFwdLine(4);
    gSetupSettings->setFwdCircle(6);
    gSetupSettings->setFwdArc(5);
    sramWrite(vedKeys::kSection, "linePoints", int32_t{1});
    sramWrite(vedKeys::kSection, "circlePoints", int32_t{30});
    sramWrite(vedKeys::kSection, "arcPoints", int32_t{0});
    ParamList input, output;
    EXPECT_EQ(CMD_Execute("VedSetupNumPoints", input, output), 1);
    EXPECT_EQ(stored("linePoints"), 4);
    EXPECT_EQ(stored("circlePoints"), 30);
    EXPECT_EQ(stored("arcPoints"), 5);
}

TEST_F(VedSettings, settersWriteThroughAndRefuseAThresholdAbove100)
{
    setContrastThreshold(40);
    setContrastThreshold(101);
    EXPECT_EQ(stored("contrastThreshold"), 40);
    EXPECT_EQ(gVedContrastThreshold, 40);
    setContrastThreshold(-3);
    EXPECT_EQ(gVedContrastThreshold, -3) << "no lower limit";
    setCrosshairColor(0xE007);
    EXPECT_EQ(sramRead(vedKeys::kSection, "crosshairColor", uint16_t{0}), 0xE007);
    EXPECT_EQ(gVedCrosshairColor, 0xE007);
    setCrosshairMode(3, false);
    EXPECT_EQ(getCrosshairMode(), 3);
    setCameraSkew(-0.25);
    EXPECT_EQ(getCameraSkew(), -0.25);
    EXPECT_EQ(sramRead(vedKeys::kSection, "cameraSkew", 0.0), -0.25);
    // Whole-number drawing offsets come first, then the fractional crosshair offset; four
    // different values would reveal a swap.
    storeCrosshairCalibration(3, -4, 1.5, -2.25);
    int32_t dx = 0, dy = 0;
    double ox = 0.0, oy = 0.0;
    readCrosshairDrawOffset(dx, dy);
    readCrosshairOffset(ox, oy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, -4);
    EXPECT_EQ(ox, 1.5);
    EXPECT_EQ(oy, -2.25);
}

// A stored mode 2 survives the load with edge detection on and becomes 0 with it off. The last
// pass leaves it off, so the checks after the loop show that the other settings load without it.
TEST_F(VedSettings, theGroupLoadResetsTheModeOnlyWithoutEdgeDetection)
{
    for (const bool enabled : {true, false}) {
        setVideoEdges(enabled);
        sramWrite(vedKeys::kSection, "crosshairMode", int32_t{2});
        loadVedSettings();
        EXPECT_EQ(getCrosshairMode(), enabled ? 2 : 0) << enabled;
    }
    sramWrite(vedKeys::kSection, "crosshairTimeout", int32_t{1500});
    sramWrite(vedKeys::kSection, "edgeTimeout", int32_t{250});
    sramWrite(vedKeys::kSection, "resetDistance", 0.01);
    sramWrite(vedKeys::kSection, "crosshairAngle", 0.5);
    sramWrite(vedKeys::kSection, "crosshairThickness", int32_t{3});
    loadVedSettings();
    EXPECT_EQ(gVedCrosshairTimeout, 1500);
    EXPECT_EQ(gVedEdgeTimeout, 250);
    EXPECT_EQ(gVedResetDistance, 0.01);
    EXPECT_EQ(gVedCrosshairAngle, 0.5);
    EXPECT_EQ(gVedCrosshairThickness, 3);
}

// The settings image is outside input: the stitch radius sizes a work buffer, and a stored NaN
// would spread into every converted position.
TEST_F(VedSettings, hostileStoredValuesAreLimitedOrReadAsDefaults)
{
    struct Case {
        int32_t stored;
        int32_t used;
        bool logged;
    };
    // Both ends of the range 0 to 100 are allowed. The log names the key when a value had to be
    // changed, and the setup record reports the limited value too.
    for (const Case& c : {Case{-5, 0, true}, Case{1000, 100, true}, Case{100, 100, false}, Case{0, 0, false}}) {
        sramWrite(vedKeys::kStitchSection, "stitchRadius", c.stored);
        LogCapture log;
        loadVedSettings();
        EXPECT_EQ(gVedStitchRadius, c.used) << c.stored;
        EXPECT_EQ(exchange(0, VedSetupRecord()).mStitchRadius, c.used) << c.stored;
        EXPECT_EQ(log.contains("stitchRadius"), c.logged) << c.stored;
    }
    // A NaN makes ordered comparisons false, so a plain range check can let it through; infinity
    // is tried as well, and the negated value adds minus infinity for the distance.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        sramWrite(vedKeys::kSection, "cameraSkew", bad);
        sramWrite(vedKeys::kSection, "resetDistance", -bad);
        sramWrite(vedKeys::kSection, "crosshairAngle", bad);
        LogCapture log;
        loadVedSettings();
        EXPECT_EQ(gVedCameraSkew, 0.0);
        // The distance falls back to its default of 0.002, where skew and angle fall back to 0.
        EXPECT_EQ(gVedResetDistance, 0.002);
        EXPECT_EQ(gVedCrosshairAngle, 0.0);
        EXPECT_TRUE(log.contains("cameraSkew"));
        EXPECT_EQ(exchange(0, VedSetupRecord()).mCameraSkew, 0.0);
    }
}

}  // namespace
