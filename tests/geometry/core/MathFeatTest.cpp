/*
 * Tests what the feature results have in common: the frames they hold, their projection, locking,
 * shared point lists and displayed values. A result takes its frame from gCurrentRefFrame when it
 * is built, so tests that need a frameless result change that id first. Moving it to another frame
 * can alter its projection and records the frame it came from. The last tests use ProbedPointList
 * alone and run without the fixture, as they need no frames.
 */
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "services/UnitState.h"

#include "GeometryFixture.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"

namespace {

using MathFeatTest = GeometryFixture;

TEST_F(MathFeatTest, aResultWithoutACurrentFrameHasNoFrames)
{
    gCurrentRefFrame = 42;
    MathFeat result;
    EXPECT_FALSE(result.getRefFrame().isValid());
    EXPECT_FALSE(result.getMeasureFrame().isValid());
    EXPECT_EQ(result.getProjectionCode(), Projection::k3D);
    EXPECT_EQ(result.getType(), 15);
    EXPECT_FALSE(result.traits().isLocked());
    EXPECT_FALSE(result.getDisplayFrame().isValid());
    PosVec c;
    // The call fails, and the output then holds 999 in each component, so the return value has to
    // be checked before the position is used.
    EXPECT_FALSE(result.getCenter(c));
    expectNear(c, PosVec(999, 999, 999), 0.0);
}

TEST_F(MathFeatTest, projectionFollowsTheTiltOfTheNewFrame)
{
    struct Case {
        const char* name;
        int32_t code;
        double turn;
        double tilt;
        int32_t expected;
    };
    // A turn about Z leaves the XY plane in place, so XY survives, but it swings the YZ plane away
    // and YZ becomes 3D. A tilt does the same to XY. A result without a projection stays without
    // one.
    const Case cases[] = {
        {"XY turned about Z", Projection::kXY, 0.6, 0.0, Projection::kXY},
        {"XY tilted", Projection::kXY, 0.0, 0.1, Projection::k3D},
        {"none tilted", Projection::kNone, 0.0, 0.1, Projection::kNone},
        {"YZ turned about Z", Projection::kYZ, 0.6, 0.0, Projection::k3D},
    };
    for (const Case& c : cases) {
        MathFeat result;
        result.setProjection(c.code);
        ASSERT_TRUE(result.moveToFrame(tiltedFrame(c.turn, c.tilt, PosVec(1, 2, 3)), false));
        EXPECT_EQ(result.getProjectionCode(), c.expected) << c.name;
    }
}

TEST_F(MathFeatTest, lockedResultsStayUnlessForced)
{
    MathFeat result;
    result.traits().setLocked(true);
    CountPtr<RefFrame> frame(tiltedFrame(0.2, 0.0, PosVec()));
    // A refused move leaves the frame as it was. The forced move passes the lock and keeps frame 1
    // as the previous frame.
    EXPECT_FALSE(result.moveToFrame(frame, false));
    EXPECT_EQ(result.getRefFrame()->getId(), 1);
    EXPECT_TRUE(result.moveToFrame(frame, true));
    EXPECT_EQ(result.getPreviousFrame()->getId(), 1);
}

TEST_F(MathFeatTest, setRefFrameKeepsTheFrameBefore)
{
    // Starting without a frame makes the first setRefFrame leave no previous one. Only the second
    // call has a frame to remember, so previous is 10 once 11 is set.
    gCurrentRefFrame = 42;
    MathFeat result;
    CountPtr<RefFrame> a(new RefFrame), b(new RefFrame);
    a->setId(10);
    b->setId(11);
    result.setRefFrame(a);
    EXPECT_FALSE(result.getPreviousFrame().isValid());
    result.setRefFrame(b);
    EXPECT_EQ(result.getRefFrame()->getId(), 11);
    EXPECT_EQ(result.getPreviousFrame()->getId(), 10);
}

TEST_F(MathFeatTest, copiesShareThePointList)
{
    MathFeat result;
    result.setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
    CountPtr<MathFeat> copy;
    result.clone(copy);
    // The clone holds a pointer to the same list, so a point added through the copy also appears
    // in the original. Code that edits the points of a clone changes both.
    copy->getProbedPoints()->addPoint(ProbedPt());
    EXPECT_EQ(result.getPointCount(), 1);
}

TEST_F(MathFeatTest, missingDisplayedValuesLogOnce)
{
    MathFeat result;
    LogCapture log;
    EXPECT_EQ(result.GetDisplayedDiameter(), 1000000.0);
    EXPECT_EQ(result.GetDisplayedTaper(), 1000000.0);
    // Two calls give two lines, so each missing value is reported once per call.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("illegal call to GetDisplayed? in Mathfeat"));
}

TEST_F(MathFeatTest, displayFrameIsTheCurrentFrameUnlessBound)
{
    MathFeat result;
    CountPtr<RefFrame> frame(new RefFrame);
    // With the unit idle, the display follows the frame installed in the datum. While a program is
    // edited it returns to the result's own frame, id 1.
    gDatum->installFrame(frame);
    EXPECT_EQ(result.getDisplayFrame()->getId(), frame->getId());
    testUnit().setProgram(kProgramEditing);
    EXPECT_EQ(result.getDisplayFrame()->getId(), 1);
    testUnit().setProgram(kProgramIdle);
}

TEST_F(MathFeatTest, guidePositionShowsOnlyWhileNoProgramIsRecordedEditedOrRun)
{
    MathPoint point;
    point.setGuidePos(PosVec(9, 9, 9));
    PosVec guide;
    EXPECT_TRUE(point.getDisplayedGuidePos(guide));
    // The checks in this loop do not stop the test when they fail, so the unit is set back to idle
    // in any case.
    for (ProgramState state : {kProgramRecording, kProgramRunning, kProgramEditing}) {
        testUnit().setProgram(state);
        EXPECT_FALSE(point.getDisplayedGuidePos(guide)) << state;
    }
    testUnit().setProgram(kProgramIdle);
}

TEST_F(MathFeatTest, axisLabelsAndTexts)
{
    MathFeat result;
    result.setProjection(Projection::kZX);
    String first, normal;
    result.getFirstAxisLabel(first);
    result.getNormalAxisLabel(normal);
    // In ZX the first axis is Z and the remaining Y is the normal.
    EXPECT_TRUE(first == String("Z"));
    EXPECT_TRUE(normal == String("Y"));
    // Code 7 has no text of its own and gets the general one, whereas code 4 has an entry.
    EXPECT_STREQ(Projection(7).getText(), "Unknown Projection");
    EXPECT_STREQ(Projection(4).getText(), "**");
    EXPECT_STREQ(MathFeat::materialText(2), "Outside");
}

TEST(ProbedPointList, radiusFlags)
{
    struct Case {
        const char* name;
        std::vector<double> radii;
        bool zero;
        bool mixed;
    };
    // An empty list counts as all zero and not mixed. Mixed means that the radii differ, so {0, 0,
    // 0.5} is mixed while {0.5, 0.5} is neither mixed nor zero.
    const Case cases[] = {
        {"empty", {}, true, false},
        {"zero, zero, half", {0, 0, 0.5}, false, true},
        {"half, half", {0.5, 0.5}, false, false},
        {"zeros", {0, 0}, true, false},
    };
    for (const Case& c : cases) {
        ProbedPointList list;
        for (double r : c.radii) {
            CountPtr<ProbeTip> tip(new ProbeTip);
            tip->setMajorRadius(r);
            list.addPoint(ProbedPt(PosVec(), UnitVec(1, 0, 0), tip));
        }
        EXPECT_EQ(list.allRadiiZero(), c.zero) << c.name;
        EXPECT_EQ(list.hasMixedRadii(), c.mixed) << c.name;
    }
}

TEST(ProbedPointList, savedPointsReturnAtTheEnd)
{
    ProbedPointList list;
    for (int i = 0; i < 3; ++i) {
        ProbedPt p;
        p.setId(i);
        list.addPoint(p);
    }
    ASSERT_TRUE(list.moveToSaved(0));
    // An index past the end is refused and moves nothing, so the count stays at 2 after the one
    // valid move.
    EXPECT_FALSE(list.moveToSaved(5));
    EXPECT_EQ(list.count(), 2);
    list.restoreSavedPoints();
    EXPECT_EQ(list.savedCount(), 0);
    std::vector<int> ids;
    ProbedPtIterator it;
    list.bindIterator(it);
    ProbedPt p;
    // The loop ends when get returns false. Point 0 was moved out and comes back behind the
    // others, so the order is 1, 2, 0 and not the original one.
    for (it.first(); it.get(p); it.next())
        ids.push_back(p.getId());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(ProbedPt().getDirection().x(), 1.0);
}

}  // namespace
