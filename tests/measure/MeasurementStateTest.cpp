/*
 * Checks the rules that depend on the global measurement state: which feature is measured, whether
 * measuring is on, and how many points are entered or still needed. Some tests put a feature into
 * gMeasuredFeature, switch measuring on through testUnit() and ask a predicate or count directly.
 * Others go through beginMeasurement or beginSkewOrLevelMeasurement, which create the feature at
 * once but may leave the start of measuring in the event queue until runEvents() is called. Video
 * tool, playback and program control are globals too, so they have to be set before the question
 * is asked.
 */
#include "MeasureFixture.h"

#include "features/core/AngleFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/SkewFeature.h"
#include "features/core/SlotFeature.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/Finish.h"
#include "measure/Measurement.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "partprograms/ProgramControl.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/PartProgramsFake.h"
#include "video/core/LiveVideo.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoDraw.h"

#include <functional>
#include <vector>

namespace {

using Measurement = MeasureTest;

// Each predicate by the measured feature's class, measuring and not.
TEST_F(Measurement, predicatesFollowTheMeasuredFeature)
{
    struct Case {
        const char* name;
        bool (*predicate)();
        // Answers for an angle, a circle, a skew line and a slot, while measuring.
        bool angle, circle, skew, slot;
        // False means the predicate looks at the feature alone and keeps its answer when measuring
        // is switched off; true means it must then answer false.
        bool needsMeasuring;
    };
    const Case cases[] = {
        {"multi-edge", isMeasuringMultiEdgeType, false, true, true, false, true},
        {"playback target", isPlaybackTargetType, true, true, true, false, false},
        {"linear or round", isMeasuringLinearOrRoundType, true, true, true, false, true},
        {"linear or round, any time", isLinearOrRoundType, true, true, true, false, false},
        {"line-like", isMeasuringLineLike, true, false, true, false, true},
        {"line or angle", isMeasuringLineOrAngle, true, false, true, false, true},
        {"angle", isMeasuringAngle, true, false, false, false, true},
        {"skew line", isMeasuringSkewLine, false, false, true, false, true},
        {"circle", isMeasuringCircle, false, true, false, false, true},
        {"arc", isMeasuringArc, false, false, false, false, true},
        {"image", isMeasuringImageFeature, false, false, false, false, true},
        {"more points", canTakeMorePoints, true, true, true, true, true},
    };
    // The order angle, circle, skew, slot has to match expected[] in the loop, since both are
    // indexed by i. A maker returns a new raw feature, which the loop hands to a CountPtr.
    const std::function<Feature*()> makers[] = {[] { return new AngleFeature; }, [] { return new CircleFeature; },
                                                [] { return new SkewFeature; }, [] { return new SlotFeature; }};
    for (const Case& c : cases) {
        const bool expected[] = {c.angle, c.circle, c.skew, c.slot};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(i));
            gMeasuredFeature = CountPtr<Feature>(makers[i]());
            testUnit().setMeasuring(true);
            EXPECT_EQ(c.predicate(), expected[i]);
            testUnit().setMeasuring(false);
            EXPECT_EQ(c.predicate(), c.needsMeasuring ? false : expected[i]);
        }
        // With no feature even the two predicates that ignore the measuring flag must answer
        // false, so the empty pointer has to be checked before the type is asked for.
        gMeasuredFeature = CountPtr<Feature>();
        testUnit().setMeasuring(true);
        EXPECT_FALSE(c.predicate()) << c.name << " without a measured feature";
        testUnit().setMeasuring(false);
    }
}

// The slot stops at its own maximum and the circle at the limit of 99: four points in a slot leave
// room for a fifth, five do not, and a circle turns from yes at 98 to no at 99. The counts are
// written straight into gPointsEntered, so no point list is involved.
TEST_F(Measurement, morePointsStopAtTheFeaturesMaximumAndAt99)
{
    testUnit().setMeasuring(true);
    gMeasuredFeature = CountPtr<Feature>(new SlotFeature);
    gPointsEntered = 4;
    EXPECT_TRUE(canTakeMorePoints());
    gPointsEntered = 5;
    EXPECT_FALSE(canTakeMorePoints());
    gMeasuredFeature = CountPtr<Feature>(new CircleFeature);
    gPointsEntered = 98;
    EXPECT_TRUE(canTakeMorePoints());
    gPointsEntered = 99;
    EXPECT_FALSE(canTakeMorePoints());
    gMeasuredFeature = CountPtr<Feature>(new AngleFeature);
    EXPECT_EQ(getMeasuredLegCount(), 0);
    gMeasuredFeature = CountPtr<Feature>();
    EXPECT_EQ(getMeasuredLegCount(), 0);
}

TEST_F(Measurement, neededCountsByTypeAndVideoMode)
{
    gSetupSettings->setFwdLine(4);
    gSetupSettings->setMinSkewPts(20);
    struct Case {
        int32_t type;
        bool multiEdge;
        // Nothing owns these raw pointers until the loop wraps them in a CountPtr, so the table
        // can be run through only once.
        Feature* measured;
        // -2 is this table's marker for the feature's own getMinPoints(). -1 is a real result, the
        // one type 8 gives with the crosshair and no feature.
        int32_t expected;
    };
    const Case cases[] = {
        {0, false, new AngleFeature, 4},   // "FWDLine"
        {0, true, new AngleFeature, 16},   // the line edge points
        {1, false, new CircleFeature, 3},  // the circle's minimum
        {1, true, new CircleFeature, 40},  // "circlePoints"
        {5, true, new LineFeature, 16},    // "linePoints"
        {10, true, nullptr, 12},           // "arcPoints", no feature needed
        {12, true, new SkewFeature, 20},   // the larger of "linePoints" and "MinSkewPts"
        {12, false, new SkewFeature, -2},  // the skew line's own minimum
        {7, true, new PointFeature, 1},   {8, false, nullptr, -1},
    };
    // Together with the 4 and the 20 set above, these counts all differ, so a result tells which
    // setting was read.
    setVedCount("circlePoints", 40);
    setVedCount("arcPoints", 12);
    setVedCount("linePoints", 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        gMeasuredFeature = CountPtr<Feature>(c.measured);
        setVideoTool(c.multiEdge ? videoTool::kMultiEdge : videoTool::kCrosshair);
        // No row expects 77, so a call that left the old count in place would fail.
        gMeasurement.setPointsNeeded(77);
        getNeededPointCount(c.type);
        EXPECT_EQ(gMeasurement.pointsNeeded(), c.expected == -2 ? gMeasuredFeature->getMinPoints() : c.expected);
    }
}

TEST_F(Measurement, anAnglesNeededCountIsCappedAtItsMaximum)
{
    gSetupSettings->setFwdLine(150);
    gMeasuredFeature = CountPtr<Feature>(new AngleFeature);
    getNeededPointCount(0);
    EXPECT_EQ(gMeasurement.pointsNeeded(), gMeasuredFeature->getMaxPoints());
    // The cap has to hold on both routes: the first call reads the 150 set by setFwdLine, this one
    // the 300 of "linePoints" because the multi-edge tool is chosen.
    setVideoTool(videoTool::kMultiEdge);
    setVedCount("linePoints", 300);
    getNeededPointCount(0);
    EXPECT_EQ(gMeasurement.pointsNeeded(), gMeasuredFeature->getMaxPoints());
}

TEST_F(Measurement, aRunningProgramNeedsTheReplayedCount)
{
    gMeasurement.setProgrammedPointCount(7);
    gMeasuredFeature = CountPtr<Feature>(new AngleFeature);
    gProgramControl.start(false);
    ASSERT_TRUE(gProgramManager.isRunning());
    // The feature stays an angle while the requested type changes, yet 7 comes back for all three:
    // the replayed count wins over type and feature.
    for (int32_t type : {0, 1, 12}) {
        getNeededPointCount(type);
        EXPECT_EQ(gMeasurement.pointsNeeded(), 7);
    }
    gProgramControl.stop();
}

TEST_F(Measurement, beginningACircleClearsTheMarksAndMeasuresAtOnce)
{
    CountPtr<Feature> marked(new PointFeature);
    gFeatureList->add(marked);
    marked->setMarked(true);
    // A kept point gives the beginning something to clear. Its count of 1 is asserted first, so
    // that the 0 at the end proves the clearing.
    CountPtr<ProbedPointList> last(new ProbedPointList);
    last->addPoint(ProbedPt());
    keepPointMarkers(last);
    ASSERT_EQ(keptPointCount(), 1);
    // Measuring starts inside this call, so the checks below need no runEvents(). The second
    // argument decides the height-feature flag: false here, true in the next test.
    beginMeasurement(1, false);
    EXPECT_FALSE(marked->isMarked());
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 1);
    EXPECT_TRUE(gMeasuring) << "the handler ran before beginMeasurement returned";
    EXPECT_EQ(gMeasurement.pointsNeeded(), 3);
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_EQ(gMeasurement.lastType(), 1);
    EXPECT_EQ(keptPointCount(), 0) << "the last measurement's points are no longer marked";
    EXPECT_FALSE(gMeasuredFeature->flags().isHeightFeature());
}

TEST_F(Measurement, repeatedMeasuringQueuesTheBeginning)
{
    // Repetition moves the start into the event queue: the feature and its height flag exist when
    // beginMeasurement returns, but measuring turns on only once the events are run.
    gMeasurement.repeatMeasurements();
    beginMeasurement(7, true);
    EXPECT_FALSE(gMeasuring);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_TRUE(gMeasuredFeature->flags().isHeightFeature());
    runEvents();
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gMeasurement.lastType(), 7);
}

TEST_F(Measurement, typesWithoutAClassBeginNothing)
{
    // Type 12 is listed although skew lines exist, because those are begun by
    // beginSkewOrLevelMeasurement. The circle set beforehand shows that such a begin drops the old
    // feature instead of leaving it measured.
    for (int32_t type : {12, 13, 16, -1}) {
        SCOPED_TRACE(type);
        gMeasuredFeature = CountPtr<Feature>(new CircleFeature);
        beginMeasurement(type, false);
        EXPECT_FALSE(gMeasuredFeature.isValid());
        EXPECT_FALSE(gMeasuring);
        EXPECT_EQ(gMeasurement.lastType(), 15);
    }
}

// Each create window that opens: the measured feature's type, measuring and create mode; then
// the window is quit.
struct OpenedWindow {
    int32_t type;
    bool measuring, createMode;
    bool operator==(const OpenedWindow& other) const
    {
        return type == other.type && measuring == other.measuring && createMode == other.createMode;
    }
};
std::vector<OpenedWindow> gOpened;

// Idle callback that plays the user: it takes the last child of the desktop as the top window,
// records the state if that is a create window, and quits it by key. With an empty desktop or
// another control on top it does nothing, so repeated calls do no harm.
void quitCreateWindows(void*)
{
    CountPtr<Control> child, top;
    ControlIterator it(*gDesktop->getChildren());
    for (it.first(); it.get(child); it.next())
        top = child;
    auto* window = top.isValid() ? dynamic_cast<CreateFeatureWindow*>(&*top) : nullptr;
    if (window == nullptr)
        return;
    // Recorded before the key press, because quitting the window ends the measurement and
    // gMeasuring would then read false.
    gOpened.push_back(
        {gMeasuredFeature.isValid() ? gMeasuredFeature->getType() : -1, gMeasuring, gMeasurement.createMode()});
    window->keyPress(19);
}

TEST_F(Measurement, createModeOpensTheCreateWindowAndRestartReopensIt)
{
    gOpened.clear();
    // In create mode the window opens and closes within beginMeasurement, so the callback that
    // quits it must be in place before that call.
    addIdleCallback(quitCreateWindows, nullptr);
    gMeasurement.setCreateMode(true);
    beginMeasurement(1, false);
    EXPECT_EQ(gOpened, (std::vector<OpenedWindow>{{1, true, true}}));
    EXPECT_FALSE(gMeasuring);
    // Create mode is switched off first, yet the second window sees it on: restartCreateFeature
    // turns it on itself and reopens for type 1, the type begun before.
    gMeasurement.setCreateMode(false);
    ParamList in, out;
    EXPECT_EQ(restartCreateFeature(in, out), 0);
    EXPECT_EQ(gOpened, (std::vector<OpenedWindow>{{1, true, true}, {1, true, true}}));
    removeIdleCallback(quitCreateWindows);
}

TEST_F(Measurement, skewAndLevelBeginQueued)
{
    gSetupSettings->setMinSkewPts(6);
    // Argument 5 yields a feature of type code 12, argument 6 one of type 6. The start is queued
    // here even without repeatMeasurements().
    beginSkewOrLevelMeasurement(5);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getTypeCode(), 12);
    EXPECT_FALSE(gMeasuring);
    runEvents();
    EXPECT_TRUE(gMeasuring);
    beginSkewOrLevelMeasurement(6);
    EXPECT_EQ(gMeasuredFeature->getType(), 6);
    EXPECT_TRUE(takeBoxes().empty());
}

// The main window hands the keys no child took to the measurement: ENTER takes a point, a key
// the measurement has no use for is not taken.
TEST_F(Measurement, theMainWindowHandsUntakenKeysToTheMeasurement)
{
    setAutoFinish(false);
    measure(5, {});
    EXPECT_TRUE(pressEnterAt(PosVec(1.0, 2.0, 0.0)));
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_FALSE(mainWindow()->keyPress(20));
    EXPECT_EQ(gPointsEntered, 1);
}

// The video's ENTER point moves on a program step that awaits an edge in view (run event 2), and
// only such a step.
TEST_F(Measurement, aVideoEnterPointTellsAProgramWaitingInEdgeView)
{
    setAutoFinish(false);
    measure(5, {});
    int32_t entered = 0;
    for (const bool inEdgeView : {true, false}) {
        SCOPED_TRACE(inEdgeView ? "in edge view" : "no edge awaited");
        // A new fake in each round starts with no recorded events, so the event of the first round
        // cannot show up in the second.
        PartProgramsFake programs;
        programs.inEdgeView = inEdgeView;
        ASSERT_TRUE(pressEnterAt(PosVec(1.0, 2.0 + entered, 0.0)));
        EXPECT_EQ(gPointsEntered, ++entered);
        EXPECT_EQ(programs.runEvents, inEdgeView ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    }
}

}  // namespace

// Outside programs and with "Annotation" 1 a measurement finishes by itself only in the multi-edge
// tool, for the kinds it completes, or while a target playback plays it.
TEST_F(Measurement, theEdgeToolsAndAPlaybackFinishAMeasurementByThemselves)
{
    setAutoFinish(false);
    struct Case {
        const char* name;
        std::function<Feature*()> make;
        bool multiEdge, playback, expected;
    };
    const Case cases[] = {
        {"circle, crosshair", [] { return new CircleFeature; }, false, false, false},
        {"circle, multi-edge", [] { return new CircleFeature; }, true, false, true},
        {"angle, multi-edge", [] { return new AngleFeature; }, true, false, true},
        {"skew line, multi-edge", [] { return new SkewFeature; }, true, false, true},
        {"point, multi-edge", [] { return new PointFeature; }, true, false, false},
        {"slot, multi-edge", [] { return new SlotFeature; }, true, false, false},
        {"point, playback", [] { return new PointFeature; }, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMeasuredFeature = CountPtr<Feature>(c.make());
        testUnit().setMeasuring(true);
        setVideoTool(c.multiEdge ? videoTool::kMultiEdge : videoTool::kCrosshair);
        gPlayback.active = c.playback;
        EXPECT_EQ(isAutoFinishOn(), c.expected);
    }
    // With tool and playback reset, setAutoFinish(true) is the only thing left that can turn the
    // answer. The feature is still the point of the last row, which needed the playback to finish.
    setVideoTool(videoTool::kCrosshair);
    gPlayback.active = false;
    setAutoFinish(true);
    EXPECT_TRUE(isAutoFinishOn()) << "\"Annotation\" 0 finishes every kind";
    gMeasuredFeature = CountPtr<Feature>();
    EXPECT_FALSE(isAutoFinishOn()) << "nothing measured";
    testUnit().setMeasuring(false);
}

// The points a video measurement needs are the video module's rule, in and outside programs.
TEST_F(Measurement, enoughPointsFollowTheVideoModulesRule)
{
    struct Case {
        const char* name;
        bool running, multiEdge, basicTool;
        int32_t needed;
    };
    // The video module asks for "minCount" (75 %) of the 16 edge points, 12; the circle's own
    // minimum is 3; the replayed step's 16 with the crosshair, 75 % of them with the edge tool.
    const Case cases[] = {
        {"multi-edge tool", false, true, false, 12},
        {"crosshair tool", false, false, true, 3},
        {"replayed, edge tool", true, true, false, 12},
        {"replayed, crosshair tool", true, false, true, 16},
    };
    const KeepGlobal<SystemConfig> config{gSystemConfig};
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    gMeasuredFeature = CountPtr<Feature>(new CircleFeature);
    testUnit().setMeasuring(true);
    // This count and "circlePoints" are both 16, so the edge tool needs 12 with or without a
    // program. The crosshair rows, 3 against 16, are the ones that show which source was used.
    gMeasurement.setProgrammedPointCount(16);
    setVedCount("circlePoints", 16);
    setVedCount("minCount", 75);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.running)
            gProgramControl.start(false);
        ASSERT_EQ(gProgramManager.isRunning(), c.running);
        setVideoTool(c.multiEdge ? videoTool::kMultiEdge : videoTool::kCrosshair);
        ASSERT_EQ(vedIsCrosshairMode(), c.basicTool);
        // Both sides of the limit are tried: with 12 needed, 11 entered must answer false with 1
        // missing, and 12 must answer true with 0 missing.
        for (const int32_t entered : {c.needed - 1, c.needed}) {
            gPointsEntered = entered;
            // No row expects -1, so a call that failed to write the out parameter would be
            // noticed.
            int32_t missing = -1;
            EXPECT_EQ(hasEnoughPoints(missing), entered >= c.needed) << entered;
            EXPECT_EQ(missing, c.needed - entered);
        }
        gProgramControl.stopIfRunning();
    }
    setVideoTool(videoTool::kCrosshair);
    testUnit().setMeasuring(false);
    gPointsEntered = 0;
    gMeasurement.setProgrammedPointCount(0);
}
