/*
 * Drives the finish of a measurement through the shared measuring globals and checks what it
 * leaves behind: the feature list, the recorded program steps, tones, message boxes and view
 * events. A test enters points or selects parents, calls finishMeasurement or presses the key for
 * it, and then reads the state. Part of the outcome travels through the event queue, so runEvents
 * has to run before the list, gMeasuring or the view events are read. Several tests then call
 * undoLast, which has to bring the unfinished measurement back and take the recorded step away.
 * The helpers that sort and renumber probed points are checked directly at the end.
 */
#include "MeasureFixture.h"

#include "features/core/AngleFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathFeat.h"
#include "measure/Finish.h"
#include "measure/Measurement.h"
#include "measure/ProgramStepMeasure.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramStep.h"

namespace {

// Recording is on from SetUp, so a successful finish adds a program step that the tests can count
// and name.
class Finish : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        gProgramManager.setLocked(false);
        gProgramManager.beginRecording();
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so a program started by a test is stopped even when that
        // test leaves early.
        gProgramControl.stop();
        MeasureTest::TearDown();
    }

    // Gives 0 both for no step list and for an empty one. The tests therefore compare with a count
    // taken earlier instead of relying on an absolute number.
    static int32_t stepCount()
    {
        CountPtr<ProgramSteps> steps;
        return gProgramManager.getSteps(steps) && steps.isValid() ? static_cast<int32_t>(steps->count()) : 0;
    }
    // An empty string stands for a program without a last step; the pointer decides, not the
    // return value of lastStep.
    static std::string lastStepType()
    {
        CountPtr<ProgramStep> last;
        gProgramManager.lastStep(last);
        return last.isValid() ? plainText(last->getTypeName()) : std::string();
    }
    // Point features named "1", "2", ... in the list.
    static std::vector<CountPtr<Feature>> addPoints(const std::vector<PosVec>& at)
    {
        std::vector<CountPtr<Feature>> added;
        // Each position gets a complete measurement of its own. The events run before the point is
        // entered and again after the finish, so gLastFeature is the new feature when it is
        // stored. EXPECT is used because ASSERT cannot return from a function that yields a value.
        for (const PosVec& position : at) {
            beginMeasurement(7, false);
            runEvents();
            enterAt(position);
            EXPECT_EQ(finishMeasurement(true), 1);
            runEvents();
            added.push_back(gLastFeature);
        }
        return added;
    }
};

// All three points lie 10 from the origin, so the fitted circle has a radius of 10.
const std::vector<PosVec> kCircle = {PosVec(10, 0, 0), PosVec(0, 10, 0), PosVec(-10, 0, 0)};

TEST_F(Finish, aCircleNeedsThreePointsAndOneUndoReturnsToIt)
{
    measure(1, {kCircle[0], kCircle[1]});
    const int32_t steps = stepCount();
    EXPECT_FALSE(press(17)) << "the finish answers 0; the measurement goes on";
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"1 more points are required to complete this measurement."});
    EXPECT_TRUE(gMeasuring);
    enterAt(kCircle[2]);
    // Drops the tones and view events of the point entry, so what is read further down comes from
    // the finish.
    takeTones();
    takeViewEvents();
    EXPECT_EQ(finishMeasurement(true), 1);
    // Read before runEvents: the tone is played within the finish call, not by a queued event.
    EXPECT_EQ(takeTones(), tonesOf(4));
    runEvents();
    EXPECT_FALSE(gMeasuring);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(gLastFeature->getId(), 1);
    EXPECT_EQ(plainText(gLastFeature->getName()), "1");
    EXPECT_NEAR(gLastFeature->values().getRadius(), 10.0, 1e-9);
    const auto events = takeViewEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), std::make_pair(std::string("Show FL Event"), 1)), events.end());
    EXPECT_EQ(stepCount(), steps + 1);
    EXPECT_EQ(lastStepType(), "ProgramStepProbed");

    // One undo reverses the whole finish: the feature leaves the list, its step leaves the program
    // and the three points are back.
    undoLast();
    runEvents();
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(gPointsEntered, 3);
    EXPECT_EQ(stepCount(), steps) << "the recorded step is gone";
    EXPECT_EQ(finishMeasurement(true), 1) << "the same points finish again";
}

TEST_F(Finish, aFailedFitPlaysTheFailureAndShowsTheDro)
{
    // Three points satisfy the count, but they lie on one line and no circle passes through them.
    // The finish gets past the point check and fails in the fit.
    measure(1, {PosVec(0, 0, 0), PosVec(1, 0, 0), PosVec(2, 0, 0)});
    takeTones();
    EXPECT_EQ(finishMeasurement(true), 0);
    EXPECT_EQ(takeTones(), tonesOf(5));
    EXPECT_FALSE(gMeasuredFeature.isValid());
    EXPECT_EQ(gDesktop->getPendingFailure(), 1) << "the desktop shows the measurement failure";
    runEvents();
    // Unlike a finish with too few points, a failed fit ends the measurement although both return
    // 0.
    EXPECT_FALSE(gMeasuring);
    EXPECT_EQ(gFeatureList->getCount(), 0);
}

TEST_F(Finish, aRunningProgramsFailedFitOffersARetry)
{
    measure(1, {PosVec(0, 0, 0), PosVec(1, 0, 0), PosVec(2, 0, 0)});
    // Ends the recording begun in SetUp, so that the control can start running the program
    // instead.
    gProgramControl.stop();
    gProgramControl.start(false);
    ASSERT_TRUE(gProgramManager.isRunning());
    // Clears the pending failure first; the 0 checked after the retry then shows that this finish
    // signalled none.
    gDesktop->signalFailure(0);
    answerBoxesWith(MessageBoxWindow::kAnswerYes);
    // The finish only reports that a retry was chosen; the caller then carries it out with
    // retry().
    EXPECT_EQ(finishProbedMeasurement().outcome, FinishResult::Outcome::kRetry);
    EXPECT_TRUE(gMeasurement.retry());
    EXPECT_EQ(takeBoxes().size(), 1U);
    EXPECT_EQ(gPointsEntered, 0) << "the points are dropped for the retry";
    EXPECT_EQ(gDesktop->getPendingFailure(), 0) << "no failure message";
    EXPECT_FALSE(gProgramRun.isModalShown());
    gProgramControl.stop();
}

TEST_F(Finish, aFeatureTheListRefusesLeavesTheMeasurementAsItWas)
{
    measure(1, kCircle);
    // A name already listed: the list refuses the finished circle.
    CountPtr<Feature> blocker(new PointFeature);
    blocker->setName(String("1"));
    blocker->setId(50);
    gFeatureList->add(blocker);
    gMeasuredFeature->setName(String("1"));
    // The ids differ, 50 and 60, so the shared name alone is what makes the list refuse the
    // feature.
    gMeasuredFeature->setId(60);
    const int32_t steps = stepCount();
    // Entering points may leave undo entries. With the stack emptied here, a count of 0 afterwards
    // proves that the refused finish pushed nothing.
    clearUndo();
    EXPECT_EQ(finishMeasurement(true), 0);
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gPointsEntered, 3);
    EXPECT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(stepCount(), steps);
    EXPECT_EQ(gUndoStack.count(), 0);
}

TEST_F(Finish, anAngleClosesItsFirstLegThenTheAngle)
{
    gSetupSettings->setFwdLine(2);
    measure(0, {PosVec(0, 0, 0), PosVec(10, 0, 0)});
    ASSERT_EQ(gMeasurement.pointsNeeded(), 2);
    // The first finish closes only the first leg: its two points move to firstLegPoints, the
    // entered count restarts at 0 and the measurement stays open for leg 2.
    EXPECT_EQ(finishMeasurement(true), 1);
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(getMeasuredLegCount(), 2);
    EXPECT_EQ(gPointsEntered, 0);
    ASSERT_TRUE(gMeasurement.firstLegPoints().isValid());
    EXPECT_EQ(gMeasurement.firstLegPoints()->count(), 2);
    enterAt(PosVec(0, 1, 0));
    // With one point in the second leg the finish still returns 1, so only the box and the
    // continuing measurement tell that nothing was finished.
    EXPECT_EQ(finishMeasurement(true), 1);
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"You need to enter more points before finishing the measurement."});
    enterAt(PosVec(10, 11, 0));
    EXPECT_EQ(finishMeasurement(true), 1);
    runEvents();
    EXPECT_FALSE(gMeasuring);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    ProbedPt first;
    ASSERT_TRUE(gLastFeature->getProbedPoints()->getAt(0, first));
    EXPECT_EQ(first.getPosition(), PosVec(0, 0, 0)) << "the first leg first";
    EXPECT_EQ(gLastFeature->getProbedPoints()->count(), 4);

    undoLast();
    runEvents();
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gMeasurement.firstLegPoints()->count(), 2) << "back in the second leg";
    EXPECT_EQ(gMeasurement.points()->count(), 2);
    // Counts both legs after the undo, 2 + 2 = 4, while points() holds the two of the second leg.
    EXPECT_EQ(gPointsEntered, 4);
}

TEST_F(Finish, parentsSelectedByEnterAreConstructedInListOrder)
{
    const auto points = addPoints({PosVec(0, 0, 0), PosVec(5, 0, 0), PosVec(10, 0, 0)});
    beginMeasurement(5, false);
    runEvents();
    // The feature list shows during the measurement; ENTER selects its cursor row and moves up.
    gFeatureList->setDisp(true);
    CountPtr<Feature> current;
    // Rows count from 0, so row 2 is the third point. The two ENTER presses mark points[2] and
    // then points[1].
    ASSERT_TRUE(gFeatureList->setCur(2, current));
    gLastFeature = current;
    EXPECT_TRUE(press(16));
    EXPECT_TRUE(press(16));
    EXPECT_EQ(gParentCount, 2);
    EXPECT_TRUE(points[2]->isMarked());
    EXPECT_TRUE(points[1]->isMarked());
    ASSERT_TRUE(gFeatureList->setCur(2, current));
    gLastFeature = current;
    EXPECT_TRUE(press(16)) << "ENTER on a marked feature changes nothing";
    EXPECT_EQ(gParentCount, 2);
    // The cursor stays on row 2: ENTER moves up only when it has marked something.
    EXPECT_EQ(gFeatureList->getCur(), 2);
    // CANCEL unmarks the one selected last; Undo marks it again.
    EXPECT_TRUE(press(18));
    EXPECT_EQ(gParentCount, 1);
    EXPECT_FALSE(points[1]->isMarked());
    undoLast();
    EXPECT_EQ(gParentCount, 2);
    EXPECT_TRUE(points[1]->isMarked());

    // No point was entered here; the finish builds the feature from the two selected parents, and
    // the list grows from 3 to 4.
    EXPECT_EQ(finishMeasurement(true), 1);
    runEvents();
    ASSERT_EQ(gFeatureList->getCount(), 4);
    const CountPtr<ParentNameList> parents = gLastFeature->getParentNames();
    ASSERT_TRUE(parents.isValid());
    std::vector<std::string> names;
    for (auto* node = parents->firstPos(); parents->validPos(node); node = parents->nextPos(node)) {
        CountPtr<String> name;
        parents->getPos(node, name);
        names.push_back(plainText(*name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"2", "3"})) << "list order, not the order of selection";
    EXPECT_EQ(lastStepType(), "ProgramStepConstructed");
    EXPECT_FALSE(gMeasuring);

    undoLast();
    runEvents();
    EXPECT_EQ(gFeatureList->getCount(), 3);
    // With the constructed step gone, the last step is again the one recorded for the third point.
    EXPECT_EQ(lastStepType(), "ProgramStepProbed");
    EXPECT_TRUE(gMeasuring);
}

TEST_F(Finish, markedFeaturesWithoutASelectionNeedPoints)
{
    const auto points = addPoints({PosVec(0, 0, 0), PosVec(5, 0, 0)});
    beginMeasurement(5, false);
    runEvents();
    // Marked directly instead of by ENTER. A mark alone does not make a feature a selected parent,
    // so the finish asks for points.
    points[0]->setMarked(true);
    points[1]->setMarked(true);
    EXPECT_EQ(finishMeasurement(true), 0);
    EXPECT_EQ(takeBoxes().size(), 1U);
    EXPECT_EQ(gFeatureList->getCount(), 2);
}

TEST_F(Finish, anUndoLeavesAStepOfAnotherFeatureInPlace)
{
    measure(1, kCircle);
    ASSERT_EQ(finishMeasurement(true), 1);
    runEvents();
    // A later step of the same kind that holds another feature.
    CountPtr<Feature> other(new PointFeature);
    // The step has the same kind as the one the finish recorded, so its type is not enough to
    // identify it. The undo has to look at the feature the step holds before removing it.
    gProgramManager.addStep(new ProgramStepMeasure(other));
    const int32_t steps = stepCount();
    undoLast();
    runEvents();
    EXPECT_EQ(stepCount(), steps);
    EXPECT_EQ(gFeatureList->getCount(), 0);
}

TEST_F(Finish, finishOutsideAMeasurementReturnsToTheDro)
{
    gFeatureList->setDisp(true);
    takeViewEvents();
    EXPECT_EQ(finishMeasurement(true), 1);
    runEvents();
    const auto events = takeViewEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].first, "Show DRO Event");
    // Ends the recording that SetUp began, so the key finds neither a measurement nor a program
    // being edited and goes unhandled.
    gProgramControl.stop();
    EXPECT_FALSE(press(17)) << "outside a measurement and program editing";
}

TEST_F(Finish, pointsAreSortedById)
{
    CountPtr<ProbedPointList> points(new ProbedPointList);
    // The y value is the place of entry, so the points are (3, 0), (1, 1), (2, 2), (1, 3) as id
    // and y. Sorted, the two with id 1 must keep y 1 before y 3: equal ids stay in the order they
    // were entered.
    for (int32_t id : {3, 1, 2, 1}) {
        ProbedPt point(PosVec(id, points->count(), 0), UnitVec(1, 0, 0), CountPtr<ProbeTip>());
        point.setId(id);
        points->addPoint(point);
    }
    sortPointsById(points);
    std::vector<std::pair<int32_t, double>> order;
    ProbedPt point;
    for (int32_t i = 0; points->getAt(i, point); ++i)
        order.emplace_back(point.getId(), point.getPosition().y());
    EXPECT_EQ(order, (std::vector<std::pair<int32_t, double>>{{1, 1}, {1, 3}, {2, 2}, {3, 0}}));
    // Numbering restarts at 0 in list order and removes the duplicate id: 1, 1, 2, 3 becomes 0, 1,
    // 2, 3.
    renumberPoints(points);
    for (int32_t i = 0; points->getAt(i, point); ++i)
        EXPECT_EQ(point.getId(), i);
}

}  // namespace
