/*
 * Follows points into a measurement by its different roads: the ENTER key, lines and files of test
 * data, events of the controller board, and device and video records. Accepted points end up in
 * the list of gMeasurement.points() and raise gPointsEntered, so the tests compare these two and
 * look at single points through pointAt. Most tests first turn automatic finishing off and begin a
 * measurement, because a finish would end it in the middle of the entries. Undo, the cancel key
 * and the point limit are checked on the same state.
 */
#include "MeasureFixture.h"
#include "support/fakes/RecordingMeasurementListener.h"

#include "features/core/CircleFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/ProbeSettings.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"

#include <cstdio>
#include <fstream>

namespace {

using PointEntry = MeasureTest;

// A circle that takes more than 99 points.
struct WideCircle : CircleFeature {
    // 200 lies well above the general limit, so a refusal at 99 points cannot come from the
    // feature's own maximum.
    int32_t getMaxPoints() override { return 200; }
};

// Returns a copy of the point at index. A missing list or a bad index is recorded as a test
// failure and yields a default point. The check is EXPECT because a fatal assertion cannot be used
// in a function that returns a value.
ProbedPt pointAt(int32_t index)
{
    ProbedPt point;
    EXPECT_TRUE(gMeasurement.points().isValid() && gMeasurement.points()->getAt(index, point));
    return point;
}

TEST_F(PointEntry, enterTakesTheEdgePointAndOneUndoTakesItBack)
{
    setAutoFinish(false);
    measure(5, {});
    LogCapture log;
    EXPECT_TRUE(pressEnterAt(PosVec(1.0, 2.0, 3.0)));
    EXPECT_TRUE(log.contains("handleKeyPress: enterPoint"));
    ASSERT_EQ(gPointsEntered, 1);
    EXPECT_EQ(pointAt(0).getPosition(), PosVec(1.0, 2.0, 3.0));
    // Compares addresses, not contents: points added to the measurement's list must appear in the
    // feature without copying.
    EXPECT_EQ(&*gMeasuredFeature->getProbedPoints(), &*gMeasurement.points()) << "the feature shares the list";
    EXPECT_TRUE(pressEnterAt(PosVec(4.0, 5.0, 6.0)));
    // Takes back the point at (4, 5, 6). The second undo below finds nothing stored and leaves the
    // first point alone.
    undoLast();
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_EQ(gMeasurement.points()->count(), 1);
    undoLast();
    EXPECT_EQ(gPointsEntered, 1) << "one level of undo";
}

TEST_F(PointEntry, enterAt99PointsIsRefusedEvenWhenTheFeatureTakesMore)
{
    setAutoFinish(false);
    beginMeasurement(1, false);
    // The swap has to follow beginMeasurement, which puts its own circle into gMeasuredFeature.
    gMeasuredFeature = CountPtr<Feature>(new WideCircle);
    for (int i = 0; i < 98; ++i)
        enterAt(PosVec(i, 0.0, 0.0));
    EXPECT_TRUE(pressEnterAt(PosVec(0.0, 1.0, 0.0)));
    EXPECT_EQ(gPointsEntered, 99) << "the 99th point is taken";
    EXPECT_TRUE(takeBoxes().empty());
    // The refused key still counts as taken and returns true; the box and the unchanged count are
    // the only signs of the refusal.
    EXPECT_TRUE(pressEnterAt(PosVec(0.0, 2.0, 0.0)));
    EXPECT_EQ(gPointsEntered, 99);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You've entered the maximum number of points for this feature."});
}

TEST_F(PointEntry, anImageFeatureCountsEnterWithoutAPoint)
{
    measure(14, {});
    EXPECT_TRUE(press(16));
    // An image feature has no probed points, so the counter goes up while the list stays missing
    // or empty.
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_TRUE(!gMeasurement.points().isValid() || gMeasurement.points()->count() == 0);
}

TEST_F(PointEntry, cancelTakesTheLastPointAndUndoBringsItBack)
{
    setAutoFinish(false);
    measure(5, {PosVec(1, 0, 0), PosVec(2, 0, 0)});
    EXPECT_TRUE(press(18));
    EXPECT_EQ(gPointsEntered, 1);
    undoLast();
    ASSERT_EQ(gPointsEntered, 2);
    EXPECT_EQ(pointAt(1).getPosition(), PosVec(2, 0, 0));
    // Nothing to take back: the key is still taken.
    startNewPointList();
    // With an empty list the count must stay at 0 and not drop below it.
    EXPECT_TRUE(press(18));
    EXPECT_EQ(gPointsEntered, 0);
}

TEST_F(PointEntry, anEnterThatFinishesIsUndoneWithItsPointInOneStep)
{
    setAutoFinish(true);  // the circle finishes by itself at its third point
    measure(1, {PosVec(10, 0, 0), PosVec(0, 10, 0)});
    EXPECT_TRUE(pressEnterAt(PosVec(-10, 0, 0)));
    // The finish is completed through the event queue, so the feature reaches the list only after
    // this. The three points lie on a circle of radius 10 around the origin, which gives the fit a
    // proper solution.
    runEvents();
    EXPECT_FALSE(gMeasuring);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    undoLast();
    runEvents();
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(gPointsEntered, 2) << "the finish and its point together";
    EXPECT_EQ(gMeasurement.points()->count(), 2);
}

TEST_F(PointEntry, dataSetLines)
{
    // Fields are split at blanks and tabs: 1 to 3 are the position, 5 to 7 the direction, 9 the
    // radius, while 4 and 8 are skipped. "1 2 3 9 0 0 1 9 0.5" thus gives direction (0, 0, 1) and
    // radius 0.5. A missing or zero direction becomes (1, 0, 0), and text after the ninth field is
    // ignored. A number that is not finite, be it nan, inf or the overflowing 1e999, rejects the
    // whole line.
    struct Case {
        const char* line;
        bool enters;
        PosVec position;
        UnitVec direction;
        double radius;
    };
    const Case cases[] = {
        {"1 2 3", true, PosVec(1, 2, 3), UnitVec(1, 0, 0), 0.0},
        {"1 2 3\n", true, PosVec(1, 2, 3), UnitVec(1, 0, 0), 0.0},
        {"1 2 3 ", false, {}, {}, 0.0},
        {"1  2  3", true, PosVec(1, 2, 3), UnitVec(1, 0, 0), 0.0},
        {"1\t \t2 3\r\n", true, PosVec(1, 2, 3), UnitVec(1, 0, 0), 0.0},
        {"1 2", false, {}, {}, 0.0},
        {"", false, {}, {}, 0.0},
        {"1 2 3 9 0 0 1 9 0.5", true, PosVec(1, 2, 3), UnitVec(0, 0, 1), 0.5},
        {"1 2 3 9 0 0 0 9 0.25 tail", true, PosVec(1, 2, 3), UnitVec(1, 0, 0), 0.25},
        {"1  2  3  9  0  1  0  9  2", true, PosVec(1, 2, 3), UnitVec(0, 1, 0), 2.0},
        {"nan 2 3", false, {}, {}, 0.0},
        {"1 2 3 9 0 0 1 9 inf", false, {}, {}, 0.0},
        {"1e999 2 3", false, {}, {}, 0.0},
    };
    setAutoFinish(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Begins anew for each line, so the count starts at 0 and an accepted point has index 0.
        measure(5, {});
        parseNistLine(c.line);
        ASSERT_EQ(gPointsEntered, c.enters ? 1 : 0);
        if (!c.enters)
            continue;
        const ProbedPt point = pointAt(0);
        EXPECT_EQ(point.getPosition(), c.position);
        EXPECT_TRUE(point.getDirection().equals(c.direction));
        EXPECT_EQ(point.getRadius(), c.radius);
    }
    // Outside a measurement nothing is entered.
    testUnit().setMeasuring(false);
    startNewPointList();
    parseNistLine("1 2 3");
    EXPECT_EQ(gPointsEntered, 0);
}

TEST_F(PointEntry, aDataSetFileFeedsEveryLineButTheFirst)
{
    setAutoFinish(false);
    const std::string path = mHome.path() + "/test.ds";
    {
        // The inner block closes the stream, so the text is on disk before feedNistFile opens the
        // file.
        std::ofstream file(path);
        // The first line would parse as a point, so two points in the end prove that it was
        // skipped by position and not by content.
        file << "7 7 7\n1 0 0\n" << std::string(3000, '5') << " 1 1\n0 2 0\n";
    }
    measure(5, {});
    ASSERT_TRUE(feedNistFile(String(path.c_str())));
    // The over-long line is cut and its rest dropped: it reads one huge number and ends.
    ASSERT_EQ(gPointsEntered, 2);
    EXPECT_EQ(pointAt(0).getPosition(), PosVec(1, 0, 0));
    EXPECT_EQ(pointAt(1).getPosition(), PosVec(0, 2, 0));
    LogCapture log;
    EXPECT_FALSE(feedNistFile(String((mHome.path() + "/missing.ds").c_str())));
    EXPECT_TRUE(log.contains("could not open test data"));
    // The help command's road: only with the debug setting and "NistTest".
    RecordingMeasurementListener listener;
    // A valid file is on offer, so zero questions mean that runNistTest gave up before asking for
    // one.
    listener.chosenFile = path;
    EXPECT_FALSE(runNistTest());
    EXPECT_EQ(listener.fileQuestions, 0);
}

// Test data obey the point limit of the other roads: the file stops at 99 points with ENTER's box.
TEST_F(PointEntry, aDataSetFileStopsAtThePointLimit)
{
    setAutoFinish(false);
    const std::string path = mHome.path() + "/many.ds";
    {
        std::ofstream file(path);
        file << "header\n";
        // The x coordinate equals the index of the point, so 98 at index 98 shows that the first
        // 99 data lines were kept in order. One box, not one for each further line, shows that
        // reading stopped.
        for (int i = 0; i < 3000; ++i)
            file << i << " 0 0\n";
    }
    beginMeasurement(1, false);
    gMeasuredFeature = CountPtr<Feature>(new WideCircle);
    ASSERT_TRUE(feedNistFile(String(path.c_str())));
    EXPECT_EQ(gPointsEntered, 99);
    EXPECT_EQ(pointAt(98).getPosition(), PosVec(98, 0, 0));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You've entered the maximum number of points for this feature."});
    // A line of the serial device past the limit is dropped too.
    parseNistLine("1 2 3");
    EXPECT_EQ(gPointsEntered, 99);
}

TEST_F(PointEntry, boardEventsEnterProbeHitsAndPrintOpticalEdgeCrossings)
{
    setAutoFinish(false);
    measure(5, {});
    uint16_t words[25] = {};
    words[0] = 100;  // X counts, low word first
    words[2] = 0;
    words[3] = 1;  // Y = 65536 counts
    const float one = 1.0F;
    uint32_t bits = 0;
    __builtin_memcpy(&bits, &one, sizeof(bits));
    // A float is split like the counts, low word first: 1.0F has the bits 0x3F800000, so word 12
    // is 0 and word 13 is 0x3F80.
    words[12] = static_cast<uint16_t>(bits & 0xFFFF);  // Z direction
    words[13] = static_cast<uint16_t>(bits >> 16);
    ParamList event;
    event.setInt(0, 0);
    event.setLong(1, 0);
    // The event carries only the address of words, so the array has to outlive the sends below.
    // Parameter 0 is the kind of event and parameter 3 the length of the block.
    event.setPointer(2, words);
    event.setInt(3, 17);
    EVT_SendEventName("Cnc Event Callback", event);
    ASSERT_EQ(gPointsEntered, 1);
    PosVec expected;
    // The expected position goes through the same converter, so the test does not depend on the
    // counts per unit of length.
    gCoordinateConverter.countsToPartPosition(expected, 100, 65536, 0);
    EXPECT_EQ(pointAt(0).getPosition(), expected);
    EXPECT_TRUE(pointAt(0).getDirection().equals(UnitVec(0, 0, 1)));
    EXPECT_EQ(tonesOf(3), takeTones());
    // A hard probe's hits are entered by ENTER only.
    KeepGlobal<ProbeSettings> keepProbe{gProbeSettings};
    gProbeSettings.setHardProbe(true);
    EVT_SendEventName("Cnc Event Callback", event);
    EXPECT_EQ(gPointsEntered, 1);
    // An optical-edge crossing counts while the optical edge takes edges (present and enabled on a
    // two-dimensional unit, an edge probe chosen, no calibration); outside a measurement it is
    // still printed.
    testUnit().setMeasuring(false);
    // Earlier prints are removed, so the sizes checked below count optical-edge crossings alone.
    mOutput.printed.clear();
    event.setInt(0, 3);
    event.setInt(3, 25);
    EVT_SendEventName("Cnc Event Callback", event);
    EXPECT_EQ(mOutput.printed.size(), 0U) << "not without the optical edge";
    KeepGlobal<SystemConfig> keepConfig{gSystemConfig};
    KeepGlobal<CountPtr<DisplaySettings>> keepDisplay{gDisplaySettings};
    KeepGlobal<int32_t> keepMode{gOeMode};
    gSystemConfig.setFull3D(false);
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    gDisplaySettings = new DisplaySettings();
    gDisplaySettings->setOeProbe(0);
    gOeMode = 0;
    EVT_SendEventName("Cnc Event Callback", event);
    EXPECT_EQ(mOutput.printed.size(), 1U);
    EXPECT_EQ(gPointsEntered, 1);
    // A short block is ignored.
    event.setInt(3, 4);
    EVT_SendEventName("Cnc Event Callback", event);
    EXPECT_EQ(mOutput.printed.size(), 1U);
}

TEST_F(PointEntry, devicePointsAreGatedAndVideoPointsPrinted)
{
    setAutoFinish(false);
    DevicePoint record;
    record.position[0] = 5.0;
    record.id = 9;
    EXPECT_EQ(enterDevicePoint(record), 0) << "no measurement";
    measure(5, {});
    EXPECT_EQ(enterDevicePoint(record), 1);
    EXPECT_EQ(pointAt(0).getId(), 9);
    const double position[3] = {1, 1, 1};
    const double direction[3] = {0, 0, 0};
    const int32_t gradient[5] = {1, 2, 3, 4, 5};
    enterVideoPoint(position, direction, gradient);
    // Index 1 holds the video point, as the device point came first. The last of the five gradient
    // values must arrive unchanged.
    EXPECT_EQ(pointAt(1).getGrad(4), 5);
    EXPECT_EQ(mOutput.printed.size(), 2U);
    EXPECT_TRUE(gLastEnteredPointNew);
    EXPECT_EQ(gLastEnteredPoint.getPosition(), PosVec(1, 1, 1));
}

}  // namespace
