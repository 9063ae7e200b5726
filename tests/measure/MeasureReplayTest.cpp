/*
 * Replays recorded features through replayMeasureStep, one call for each tick, and checks the
 * answer and the measurement state after each one. The tests supply the tick numbers and set the
 * entered points by hand, so nothing depends on a clock or on real probing. MeasureReplayRun
 * carries the progress of a step from one tick to the next, and countedFinish stands in for the
 * probed finish. Constructed steps do not go through that function, so their tests watch the
 * selection state or the listener's notices instead.
 */
#include "MeasureFixture.h"

#include "features/core/AngleFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/DistanceFeature.h"
#include "geometry/core/MathDistance.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "measure/MeasureReplay.h"
#include "module/OtLog.h"
#include "support/TestSupport.h"
#include "support/fakes/MeasurementListenerRelay.h"

#include <vector>

namespace {

// The probed finish as the step sees it: counted, answering the test's verdict. A fitted
// feature during a run also marks the step done, as the real finish does.
int gFinishes = 0;
// Set to false to play a fit that fails; SetUp turns it back on for each test.
bool gFinishFits = true;
int gListShown = 0;

// Marking the step done is what lets the next tick answer NextStep; the tick that finishes still
// answers Wait.
bool countedFinish()
{
    ++gFinishes;
    if (gFinishFits)
        gMeasurement.setStepDone(true);
    return gFinishFits;
}

// Counts how often the feature list is asked for; the arguments do not matter here.
int32_t countListShown(ParamList&, ParamList&)
{
    ++gListShown;
    return 0;
}

class MeasureReplay : public MeasureTest {
protected:
    void SetUp() override
    {
        // The base comes first, because it registers the real handlers and creates the list that
        // the steps work on.
        MeasureTest::SetUp();
        gFinishes = 0;
        gFinishFits = true;
        gListShown = 0;
        gMeasurement.setStepDone(false);
        gMeasurement.setRetry(false);
        gMeasurement.setStepFeature(CountPtr<Feature>());
        mEvents.push_back(EVT_Register("Show FL Event", 128, true, countListShown));
    }
    void TearDown() override
    {
        // Cleared before the base takes down the list, so the step does not hold on to a test's
        // feature.
        gMeasurement.setStepFeature(CountPtr<Feature>());
        gMeasurement.setStepDone(false);
        gMeasurement.setRetry(false);
        gMeasurement.setAngleSecondLeg(false);
        MeasureTest::TearDown();
    }

    // The tick number is passed in, so a test can place each call exactly and skip ahead without
    // waiting.
    ReplayAnswer tick(const CountPtr<Feature>& recorded, int32_t at)
    {
        return replayMeasureStep(recorded, mRun, at, countedFinish);
    }

    // GoogleTest makes a new fixture object for each test, so a run starts fresh unless the test
    // itself replays twice.
    MeasureReplayRun mRun;
};

TEST_F(MeasureReplay, aCircleWaitsForItsRecordedPointsFinishesAndMovesOn)
{
    CountPtr<Feature> recorded(new CircleFeature);
    recorded->setId(7);
    recorded->counts().setPointCount(4);
    // The first tick only sets the measurement up: it makes a feature of the recorded type and
    // takes over the recorded point count.
    EXPECT_EQ(tick(recorded, 1), ReplayAnswer::Wait);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 1);
    EXPECT_EQ(gMeasurement.programmedPointCount(), 4);
    EXPECT_EQ(&*gMeasurement.stepFeature(), &*recorded);

    // Three of four points is one short, so the finish is not called; the fourth brings it on the
    // next tick.
    gPointsEntered = 3;
    EXPECT_EQ(tick(recorded, 2), ReplayAnswer::Wait);
    EXPECT_EQ(gFinishes, 0);
    gPointsEntered = 4;
    EXPECT_EQ(tick(recorded, 3), ReplayAnswer::Wait);
    EXPECT_EQ(gFinishes, 1);
    // No runEvents comes before this check, so the tick itself must have had the event handled.
    EXPECT_EQ(gListShown, 1) << "the list is shown at once";
    EXPECT_EQ(tick(recorded, 4), ReplayAnswer::NextStep);
    // The flag is used up by moving on, otherwise the following step would count as done at once.
    EXPECT_FALSE(gMeasurement.stepDone());
}

TEST_F(MeasureReplay, anAngleSwitchesToItsSecondLegAfterTheFirstLegsPoints)
{
    CountPtr<Feature> recorded(new AngleFeature);
    // Three of the five recorded points belong to the first leg, which leaves 5 - 3 = 2 for the
    // second.
    static_cast<AngleFeature&>(*recorded).setLegCount(3);
    recorded->counts().setPointCount(5);
    EXPECT_EQ(tick(recorded, 1), ReplayAnswer::Wait);
    EXPECT_EQ(gMeasurement.programmedPointCount(), 3);
    auto* measured = dynamic_cast<AngleFeature*>(&*gMeasuredFeature);
    ASSERT_NE(measured, nullptr);

    // The list is filled along with the counter because the switch hands the points themselves
    // over to the first leg and leaves an empty list for the second.
    gMeasurement.takePoints(new ProbedPointList);
    for (int i = 0; i < 3; ++i)
        gMeasurement.points()->addPoint(ProbedPt());
    gPointsEntered = 3;
    EXPECT_EQ(tick(recorded, 2), ReplayAnswer::Wait);
    EXPECT_EQ(measured->getLegCount(), 3);
    EXPECT_EQ(gMeasurement.pointsNeeded(), 2);
    EXPECT_EQ(gMeasurement.programmedPointCount(), 2);
    // The counter starts again at 0, so the second leg is compared with its own 2 points and not
    // with all 5.
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_EQ(gMeasurement.points()->count(), 0);
    ASSERT_TRUE(gMeasurement.firstLegPoints().isValid());
    EXPECT_EQ(gMeasurement.firstLegPoints()->count(), 3);
    EXPECT_TRUE(gMeasurement.angleSecondLeg());

    gPointsEntered = 1;
    EXPECT_EQ(tick(recorded, 3), ReplayAnswer::Wait);
    EXPECT_EQ(gFinishes, 0);
    gPointsEntered = 2;
    EXPECT_EQ(tick(recorded, 4), ReplayAnswer::Wait);
    EXPECT_EQ(gFinishes, 1) << "finished from all five";
}

TEST_F(MeasureReplay, aFailedFitStartsOverOnRetryAndStopsTheProgramOtherwise)
{
    CountPtr<Feature> recorded(new CircleFeature);
    recorded->counts().setPointCount(3);
    gFinishFits = false;
    tick(recorded, 1);
    // Holding this handle keeps the first feature alive, so the new one cannot get the same
    // address and the comparison below means something.
    CountPtr<Feature> first = gMeasuredFeature;
    gPointsEntered = 3;
    // With retry set the failed fit answers Wait, and the tick after it sets the step up again
    // with a new feature.
    gMeasurement.setRetry(true);
    EXPECT_EQ(tick(recorded, 2), ReplayAnswer::Wait);
    EXPECT_EQ(tick(recorded, 3), ReplayAnswer::Wait) << "set up again";
    EXPECT_NE(&*gMeasuredFeature, &*first) << "a fresh measurement";
    gPointsEntered = 3;
    // The same failure without retry ends the program.
    gMeasurement.setRetry(false);
    EXPECT_EQ(tick(recorded, 4), ReplayAnswer::StopProgram);
}

TEST_F(MeasureReplay, aConstructedStepMarksItsParentsAndFinishesOnTheFourthTick)
{
    CountPtr<Feature> recorded(new DistanceFeature);
    recorded->counts().setFeatureCount(2);
    // The second run shows that a step can be replayed from the start: its ticks begin at 110
    // instead of 10.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Clears the progress left in mRun, which would otherwise carry on from the first run.
        prepareMeasureStepRun(mRun);
        gMeasurement.setConstructionSelect(false);
        // In the first run tick 10 sets up, 11 to 13 wait, 14 selects the parents and finishes, 15
        // to 17 wait and 18 moves on.
        const int32_t t0 = 10 + 100 * run;
        EXPECT_EQ(tick(recorded, t0), ReplayAnswer::Wait);
        EXPECT_EQ(gMeasurement.programmedPointCount(), 2);
        for (int32_t t = t0 + 1; t <= t0 + 3; ++t) {
            EXPECT_EQ(tick(recorded, t), ReplayAnswer::Wait);
            EXPECT_FALSE(gMeasurement.constructionSelect());
        }
        EXPECT_EQ(tick(recorded, t0 + 4), ReplayAnswer::Wait);
        EXPECT_TRUE(gMeasurement.constructionSelect()) << "parents selected, then finished";
        for (int32_t t = t0 + 5; t <= t0 + 7; ++t)
            EXPECT_EQ(tick(recorded, t), ReplayAnswer::Wait);
        EXPECT_EQ(tick(recorded, t0 + 8), ReplayAnswer::NextStep) << "a failed construction does not stop";
    }
    // The recorded feature has no parent names, so its construction fails, and the probed finish
    // is not called in either run.
    EXPECT_EQ(gFinishes, 0);
}

// Hears the replay's finish notice and the finish's outcome, passing neither on: the finish is
// the measurement's own work, not an answer of the screens.
class HearsReplayFinish final : public MeasurementListenerRelay {
public:
    void replayFinishesConstruction() override
    {
        ++told;
        // Taken at the moment of the notice, because the finish that follows may change
        // gMeasuring.
        measuringWhenTold = gMeasuring;
    }
    void featureAdded(const FinishResult& result) override { added.push_back(result.feature); }
    void constructionFailed(const FinishResult&) override { ++failed; }
    int told = 0;
    bool measuringWhenTold = false;
    std::vector<CountPtr<Feature>> added;
    int failed = 0;
};

TEST_F(MeasureReplay, aConstructedStepTellsThePanesThenBuildsItsConstructionItself)
{
    // With automatic finishing each single-point measurement below completes by itself and lands
    // in the list.
    setAutoFinish(true);
    measure(7, {PosVec(0, 0, 0)});
    measure(7, {PosVec(3, 4, 0)});
    ASSERT_EQ(gFeatureList->getCount(), 2);
    CountPtr<ParentNameList> names(new ParentNameList);
    for (int32_t i = 0; i < 2; ++i) {
        CountPtr<Feature> parent;
        ASSERT_TRUE(gFeatureList->getAt(i, parent));
        // The parents are given by the names they have in the list, which is how the replayed step
        // finds them.
        names->append(CountPtr<String>(new String(parent->getName())));
    }
    CountPtr<Feature> recorded(new DistanceFeature);
    recorded->counts().setFeatureCount(2);
    recorded->getMathFeat()->setParentNames(names);

    // Made after the two points are measured, so their own notices are not counted.
    HearsReplayFinish listener;
    // Set up on tick 0, FINISH on the fourth tick after.
    for (int32_t t = 0; t <= 3; ++t)
        EXPECT_EQ(tick(recorded, t), ReplayAnswer::Wait);
    EXPECT_EQ(listener.told, 0);
    EXPECT_EQ(tick(recorded, 4), ReplayAnswer::Wait);
    EXPECT_EQ(listener.told, 1);
    EXPECT_TRUE(listener.measuringWhenTold) << "the panes hear of it before the finish";
    ASSERT_EQ(listener.added.size(), 1u);
    EXPECT_EQ(listener.failed, 0);
    ASSERT_EQ(gFeatureList->getCount(), 3);
    const CountPtr<Feature> built = listener.added[0];
    ASSERT_TRUE(built.isValid());
    EXPECT_EQ(built->getType(), recorded->getType());
    const CountPtr<MathFeat> result = built->getMathFeat();
    auto* distance = dynamic_cast<MathDistance*>(result.isValid() ? &*result : nullptr);
    ASSERT_NE(distance, nullptr);
    // The points lie 3 apart in X and 4 in Y, so the length in the plane is 5.
    EXPECT_NEAR(distance->getDisplayedXYLength(), 5.0, 1e-9) << "built from the two listed points";
    // The step's remaining ticks must neither build the distance a second time nor repeat the
    // notice.
    for (int32_t t = 5; t <= 8; ++t)
        tick(recorded, t);
    EXPECT_EQ(gFeatureList->getCount(), 3);
    EXPECT_EQ(listener.told, 1) << "one FINISH a step";
}

TEST_F(MeasureReplay, theRecordedFramesDecideWhetherThePartIsReferenced)
{
    CountPtr<Feature> recorded(new CircleFeature);
    const int32_t oldFrame = gCurrentRefFrame;
    // Zeroed axes are enough by themselves, before the frames of the result come into it.
    gDatum->setAxesZeroed(true);
    EXPECT_TRUE(measureStepNeedsReference(recorded)) << "every axis zeroed";
    gDatum->setAxesZeroed(false);
    gCurrentRefFrame = 1;
    EXPECT_FALSE(measureStepNeedsReference(recorded)) << "the initial frame";

    // A fresh result takes the current frame as both of its frames; clear them to see the bare case.
    gCurrentRefFrame = 3;
    recorded->getMathFeat()->setMeasureFrame(CountPtr<RefFrame>());
    recorded->getMathFeat()->setRefFrame(CountPtr<RefFrame>());
    EXPECT_FALSE(measureStepNeedsReference(recorded)) << "no frames on the result";
    CountPtr<RefFrame> frame(new RefFrame);
    recorded->getMathFeat()->setMeasureFrame(frame);
    // Both frames are made the same way and differ only as objects, yet they count as different.
    recorded->getMathFeat()->setRefFrame(CountPtr<RefFrame>(new RefFrame));
    EXPECT_FALSE(measureStepNeedsReference(recorded)) << "two different frames";
    recorded->getMathFeat()->setRefFrame(frame);
    EXPECT_TRUE(measureStepNeedsReference(recorded));
    // The question has a side effect: the axes were not zeroed before the call, and a yes leaves
    // them zeroed. They are therefore reset below.
    EXPECT_TRUE(gDatum->allAxesZeroed());
    gDatum->setAxesZeroed(false);
    gCurrentRefFrame = oldFrame;
}

TEST_F(MeasureReplay, aStepWithoutFeatureStopsTheProgram)
{
    // The capture must exist before the tick, or the message would be missed.
    LogCapture log;
    // An empty handle is answered with a stop and a log entry, not with a wait that would never
    // end.
    EXPECT_EQ(tick(CountPtr<Feature>(), 1), ReplayAnswer::StopProgram);
    EXPECT_TRUE(log.contains("mFeatPtr is invalid"));
}

}  // namespace
