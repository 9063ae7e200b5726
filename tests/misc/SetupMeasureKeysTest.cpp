/*
 * Checks the rules that the measuring, squareness, debounce and serial settings apply to their
 * values: which are clamped, which are refused, and which depend on another setting. Most tests
 * run a table through a setter and its getter, often reading the image as well to see that member
 * and stored value agree. Values that the load itself must correct or interpret are written to the
 * image before loadAll. In several tables the rows build on each other, so their order matters.
 */
#include "MiscTestSupport.h"

#include <cmath>

namespace {

class SetupMeasureKeysTest : public SettingsImageTest {
protected:
    SetupSettings& settings() { return *gSetupSettings; }
};

// A count outside its range is moved to the nearest limit and not refused: 150 becomes 99 and -5
// becomes 1. The lower limit depends on the feature, for example 1 for a point, 3 for a circle, 4
// for a sphere and 6 for a cone.
TEST_F(SetupMeasureKeysTest, pointCountsAreClampedToTheirRanges)
{
    loadAll();
    struct Case {
        const char* name;
        void (SetupSettings::*set)(int32_t);
        int32_t (SetupSettings::*get)() const;
        int32_t given;
        int32_t stored;
    };
    const Case cases[] = {
        {"FWDCircle", &SetupSettings::setFwdCircle, &SetupSettings::getFwdCircle, 0, 3},
        {"FWDCircle", &SetupSettings::setFwdCircle, &SetupSettings::getFwdCircle, 100, 99},
        {"FWDCircle", &SetupSettings::setFwdCircle, &SetupSettings::getFwdCircle, 150, 99},
        {"FWDCircle", &SetupSettings::setFwdCircle, &SetupSettings::getFwdCircle, 42, 42},
        {"FWDPoint", &SetupSettings::setFwdPoint, &SetupSettings::getFwdPoint, -5, 1},
        {"FWDArc", &SetupSettings::setFwdArc, &SetupSettings::getFwdArc, 2, 3},
        {"FWDPlane", &SetupSettings::setFwdPlane, &SetupSettings::getFwdPlane, 99, 99},
        {"MinLevelPts", &SetupSettings::setMinLevelPts, &SetupSettings::getMinLevelPts, 1, 3},
        {"FWDSphere", &SetupSettings::setFwdSphere, &SetupSettings::getFwdSphere, 3, 4},
        {"FWDCone", &SetupSettings::setFwdCone, &SetupSettings::getFwdCone, 5, 6},
        {"FWDCylinder", &SetupSettings::setFwdCylinder, &SetupSettings::getFwdCylinder, INT32_MIN, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.given));
        (settings().*c.set)(c.given);
        EXPECT_EQ((settings().*c.get)(), c.stored);
        // The row's name is also its key in section 11. The fallback -1 lies below every range, so
        // a missing key cannot pass.
        EXPECT_EQ(sramRead(11, c.name, int32_t(-1)), c.stored);
    }
}

// The skew count may not be lower than the line count. With 10 lines, asking for 5 gives 10;
// raising the lines to 20 pulls the skew count up and stores it, but lowering them to 4 leaves it
// at 20.
TEST_F(SetupMeasureKeysTest, skewCountFollowsTheLineCount)
{
    loadAll();
    settings().setFwdLine(10);
    settings().setMinSkewPts(5);
    EXPECT_EQ(settings().getMinSkewPts(), 10);
    settings().setFwdLine(20);
    EXPECT_EQ(settings().getMinSkewPts(), 20);
    EXPECT_EQ(sramRead(11, "MinSkewPts", int32_t(0)), 20);
    settings().setFwdLine(4);
    EXPECT_EQ(settings().getMinSkewPts(), 20);
}

TEST_F(SetupMeasureKeysTest, loadCorrectsStoredCountsAndWritesThemBack)
{
    struct Case {
        int32_t line;
        int32_t skew;
        int32_t loadedSkew;
    };
    // Each round writes all three keys again, because the load before it has put corrected values
    // in the image. A line count of 2 leaves the skew count 5 alone, while 8 raises it to 8.
    for (const Case c : {Case{2, 5, 5}, Case{8, 5, 8}}) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(sramWrite(11, "FWDLine", c.line));
        ASSERT_TRUE(sramWrite(11, "MinSkewPts", c.skew));
        ASSERT_TRUE(sramWrite(11, "FWDCone", int32_t(500)));
        loadAll();
        EXPECT_EQ(settings().getFwdLine(), c.line);
        EXPECT_EQ(settings().getMinSkewPts(), c.loadedSkew);
        EXPECT_EQ(sramRead(11, "MinSkewPts", int32_t(0)), c.loadedSkew);
        EXPECT_EQ(settings().getFwdCone(), 99);
        EXPECT_EQ(sramRead(11, "FWDCone", int32_t(0)), 99);
    }
}

TEST_F(SetupMeasureKeysTest, rangeSettersStoreOnlyValuesInsideTheirRange)
{
    loadAll();
    struct Case {
        const char* name;
        void (SetupSettings::*set)(const QuickString&);
        double (SetupSettings::*get)() const;
        const char* text;
        double expected;
    };
    // Rows for the same item continue from each other. 0.2 is refused, so 0.75 stands; 0.25 is the
    // lowest value taken; the empty text then leaves 0.25. In the same way 4 is accepted as a
    // limit, and 4.01 and nan leave it in place.
    const Case cases[] = {
        {"ProportionFactor", &SetupSettings::setProportionFactor, &SetupSettings::getProportionFactor, "0.2", 0.75},
        {"ProportionFactor", &SetupSettings::setProportionFactor, &SetupSettings::getProportionFactor, "0.25", 0.25},
        {"ProportionFactor", &SetupSettings::setProportionFactor, &SetupSettings::getProportionFactor, "", 0.25},
        {"QuantizationFactor", &SetupSettings::setQuantizationFactor, &SetupSettings::getQuantizationFactor, "abc",
         0.0},
        {"SigmaFactor", &SetupSettings::setSigmaFactor, &SetupSettings::getSigmaFactor, "4", 4.0},
        {"SigmaFactor", &SetupSettings::setSigmaFactor, &SetupSettings::getSigmaFactor, "4.01", 4.0},
        {"SigmaFactor", &SetupSettings::setSigmaFactor, &SetupSettings::getSigmaFactor, "nan", 4.0},
        {"CrosshairTimeout", &SetupSettings::setCrosshairTimeout, &SetupSettings::getCrosshairTimeout, "10", 10.0},
        {"CrosshairTimeout", &SetupSettings::setCrosshairTimeout, &SetupSettings::getCrosshairTimeout, "0.1", 10.0},
        {"CrosshairDistance", &SetupSettings::setCrosshairDistance, &SetupSettings::getCrosshairDistance, "0", 0.001},
        {"CrosshairDistance", &SetupSettings::setCrosshairDistance, &SetupSettings::getCrosshairDistance, " 2.5 mm",
         2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " '" + c.text + "'");
        (settings().*c.set)(c.text);
        EXPECT_DOUBLE_EQ((settings().*c.get)(), c.expected);
    }
    EXPECT_EQ(settings().isPointFiltrationEnabled(), 0);
    EXPECT_TRUE(settings().setPointFiltrationEnabled(1));
    EXPECT_EQ(settings().isPointFiltrationEnabled(), 1);
}

TEST_F(SetupMeasureKeysTest, opticalEdgeDebounceIsStoredAndCountedInXSteps)
{
    loadAll();
    board.cnc = true;
    // The load itself sends values to the board, so the record is cleared here for the last check
    // to cover only what follows.
    board.calls.clear();
    struct Case {
        double distance;
        int32_t counts;
    };
    // With the default X resolution of 0.0005, 0.001 is 2 steps and 0.0021 is 4.2, counted as 4.
    // The result is never below 2, so 0.0 gives 2, and 1e12 is held at the largest 32-bit value.
    const Case cases[] = {{0.001, 2}, {0.0021, 4}, {0.0, 2}, {1e12, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_TRUE(settings().setOeDebounceDistance(c.distance));
        int32_t counts = 0;
        EXPECT_TRUE(settings().getOeDebounceCounts(counts));
        EXPECT_EQ(counts, c.counts);
        EXPECT_DOUBLE_EQ(sramRead(7, "OeDebDistance", -1.0), c.distance);
    }

    // Negative and NaN values are refused, and the last accepted distance, 1e12, must still be
    // there.
    EXPECT_FALSE(settings().setOeDebounceDistance(-0.5));
    EXPECT_FALSE(settings().setOeDebounceDistance(std::nan("")));
    EXPECT_FALSE(settings().setOeDebounceTime(-1.0));
    EXPECT_DOUBLE_EQ(settings().getOeDebounceDistance(), 1e12);

    EXPECT_TRUE(settings().setOeDebounceTime(0.5));
    EXPECT_DOUBLE_EQ(sramRead(7, "OeDebTime", 0.0), 0.5);

    // With a resolution of zero there is nothing to divide by: the getter returns false and leaves
    // the caller's variable untouched, which the -1 makes visible.
    settings().setEncoderResolution(0, 0.0);
    int32_t counts = -1;
    EXPECT_FALSE(settings().getOeDebounceCounts(counts)) << "no resolution to count in";
    EXPECT_EQ(counts, -1);
    EXPECT_TRUE(board.calls.empty()) << "the settings hand nothing to the board";
}

// Plane 3 uses the plain key ObsAngle, while plane 1 has YZ in front of its key. Planes 0 and 4
// are ignored by the setters; reading plane 0 gives a right angle in radians, the same as plane 2,
// which was not set.
TEST_F(SetupMeasureKeysTest, squarenessAccessorsTakePlanesOneToThree)
{
    loadAll();
    settings().setObservedSquareness(3, 1.5);
    settings().setStandardSquareness(1, 1.6);
    settings().setSquarenessEnabled(4, 1);
    settings().setObservedSquareness(0, 1.0);
    EXPECT_DOUBLE_EQ(sramRead(8, "ObsAngle", 0.0), 1.5);
    EXPECT_DOUBLE_EQ(sramRead(8, "YZStdAngle", 0.0), 1.6);
    EXPECT_EQ(settings().getSquarenessEnabled(4), 0);
    EXPECT_DOUBLE_EQ(settings().getObservedSquareness(0), 1.570796326794897);
    EXPECT_DOUBLE_EQ(settings().getStandardSquareness(2), 1.570796326794897);
}

TEST_F(SetupMeasureKeysTest, machineClassDecidesWhichLockFlagIsRead)
{
    ASSERT_TRUE(sramWrite(11, "LockFeatures", true));
    ASSERT_TRUE(sramWrite(11, "AutoSaveRF", false));
    // Full3D must be in the image before the load. With it set, the stored LockFeatures flag is
    // not what isLockFeatures reports, and the threshold is 100 instead of the 0.01 an empty image
    // gives.
    ASSERT_TRUE(sramWrite(0, "Full3D", true));
    loadAll();
    EXPECT_FALSE(settings().isLockFeatures());
    EXPECT_FALSE(settings().isAutoSaveRF());
    EXPECT_DOUBLE_EQ(settings().getAutoDroThreshold(), 100.0);
}

TEST_F(SetupMeasureKeysTest, createFeatureValuesStayInMemoryOnly)
{
    loadAll();
    settings().setCircleX(4.0);
    settings().setSkewAngle(0.25);
    // The line angle follows the skew angle, although only the skew setter was called. The cone
    // taper keeps its own default.
    EXPECT_DOUBLE_EQ(settings().getLineAngle(), 0.25);
    EXPECT_DOUBLE_EQ(settings().getConeTaperAngle(), 0.523598775598298);
    EXPECT_DOUBLE_EQ(settings().getSlotLength(), 3.0);
    restartImage();
    loadAll();
    EXPECT_DOUBLE_EQ(settings().getCircleX(), 0.0);
}

TEST_F(SetupMeasureKeysTest, serialLineComesFromTheCodes)
{
    loadAll();
    struct Case {
        const char* baud;
        const char* word;
        const char* parity;
        const char* stop;
        const char* call;
    };
    // Word code 0 means 7 data bits and 1 means 8; stop code 0 means 1 stop bit and 1 means 2. The
    // largest codes stay at 2147483647 instead of overflowing when the offset is added. Baud code
    // -1 gives 115200 and parity code 5 gives 0.
    const Case cases[] = {
        {"7", "1", "0", "0", "115200 8 0 1 0"},
        {"3", "0", "2", "0", "9600 7 2 1 0"},
        {"0", "1", "5", "1", "1200 8 0 2 0"},
        {"6", "1", "1", "0", "57600 8 1 1 0"},
        {"-1", "1", "0", "0", "115200 8 0 1 0"},
        {"0", "2147483647", "0", "2147483647", "1200 2147483647 0 2147483647 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        settings().setBaudRate(c.baud);
        settings().setWordLength(c.word);
        settings().setParity(c.parity);
        settings().setStopBits(c.stop);
        const SetupSettings::SerialLine line = settings().serialLine();
        EXPECT_EQ(std::to_string(line.baud) + " " + std::to_string(line.dataBits) + " " + std::to_string(line.parity) +
                      " " + std::to_string(line.stopBits) + " " + std::to_string(line.handshake),
                  c.call);
    }
}

}  // namespace
