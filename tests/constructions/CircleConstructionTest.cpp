/*
 * Checks the functions that build circles: fits through points, the mean of two circles, a circle
 * moved by a distance, gage circles resting between lines or in a cone, cuts of planes, cylinders
 * and cones, and a circle touching three lines. Each test builds its parents with the helpers,
 * passes them through run(), and compares the returned snapshot of centre, radius, normal and
 * projection. The gage tests also prepare an operator entry beforehand, or start a part program so
 * that the diameter comes from the result circle instead. Settings, typed input and messages are
 * shared through the fixture, so their order within a test matters.
 */
#include "ConstructionFixture.h"

#include "constructions/CircleConstructions.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathDistance.h"
#include "partprograms/ProgramControl.h"

#include <cmath>

namespace {

using CircleTest = ConstructionTest;

// Snapshot of a result taken right after the construction, so it stays unchanged when the same
// MathCircle is reused for a later call.
struct Circle {
    bool ok;
    PosVec center;
    double radius;
    UnitVec normal;
    int32_t code;
};

// Without a third argument the construction gets a new empty circle. Passing one lets its earlier
// state show: the fitting test uses this to see whether the normal is overwritten, the program
// test to supply the recorded radius.
Circle run(ConstructionAlgorithm algorithm, ParentResults list, CountPtr<MathFeat> result = CountPtr<MathFeat>())
{
    if (!result.isValid())
        result = ConstructionTest::empty<MathCircle>();
    const bool ok = algorithm(list, result);
    // The values are read even when the construction fails, so after a false `ok` the tests look
    // at nothing else in the snapshot. The cast requires the result to be a MathCircle.
    const MathCircle& c = static_cast<const MathCircle&>(*result);
    double r = 0.0;
    c.getRadius(r);
    return {ok, c.getCenterPos(), r, c.getProjectionVec(), result->getProjectionCode()};
}

// Points on the circle of radius 5 about (1, 2) at height 4, constructed, in XY.
ParentResults onCircle(int count)
{
    ParentResults list;
    for (int i = 0; i < count; ++i) {
        // Spaces the points evenly from 40 degrees on: four points lie at 40, 130, 220 and 310
        // degrees.
        const double a = (40.0 + 360.0 * i / count) * kOneDegree;
        list.append(ConstructionTest::constructedPoint(1 + 5 * std::cos(a), 2 + 5 * std::sin(a), 4));
    }
    return list;
}

// Takes ownership of the raw pointer and returns it in a counted handle. The axis ends are set
// separately for cylinder and cone; another kind of shape would get only the projection.
CountPtr<MathFeat> axisShape(MathFeat* shape, const PosVec& start, const PosVec& end)
{
    if (MathCylinder* c = dynamic_cast<MathCylinder*>(shape)) {
        c->setStartPos(start);
        c->setEndPos(end);
    } else if (MathCone* k = dynamic_cast<MathCone*>(shape)) {
        k->setStartPos(start);
        k->setEndPos(end);
    }
    shape->setProjection(Projection::k3D);
    return CountPtr<MathFeat>(shape);
}

CountPtr<MathFeat> cylinderOf(const PosVec& start, const PosVec& end, double radius)
{
    MathCylinder* c = new MathCylinder;
    c->setRadius(radius);
    return axisShape(c, start, end);
}

// The taper is the angle between axis and wall in radians, so the radius at a distance h from the
// apex is h * tan(taper). With atan(0.5) it grows by 0.5 per unit.
CountPtr<MathFeat> coneOf(const PosVec& apex, const PosVec& start, const PosVec& end, double taper)
{
    MathCone* c = new MathCone;
    c->setApex(apex);
    c->setTaper(taper);
    return axisShape(c, start, end);
}

TEST_F(CircleTest, fittedCirclesInThePointsPlane)
{
    CountPtr<MathFeat> result = empty<MathCircle>();
    // The normal starts along X, away from the fitting plane's Z, so it can be seen which fits
    // replace it. constructMaxInscribed leaves it alone; constructLSBFCircle sets it to Z on the
    // same object.
    static_cast<MathCircle&>(*result).setProjectionVec(UnitVec(1, 0, 0));
    Circle inscribed = run(constructMaxInscribed, onCircle(6), result);
    ASSERT_TRUE(inscribed.ok);
    EXPECT_TRUE(near(inscribed.center, PosVec(1, 2, 4), 1e-4));
    EXPECT_NEAR(inscribed.radius, 5.0, 1e-4);
    EXPECT_TRUE(near(inscribed.normal, UnitVec(1, 0, 0))) << "the form-based fits leave the normal";

    Circle lsbf = run(constructLSBFCircle, onCircle(4), result);
    ASSERT_TRUE(lsbf.ok);
    EXPECT_TRUE(near(lsbf.center, PosVec(1, 2, 4), 1e-6));
    EXPECT_NEAR(lsbf.radius, 5.0, 1e-6);
    EXPECT_TRUE(near(lsbf.normal, UnitVec(0, 0, 1)));
    EXPECT_EQ(lsbf.code, Projection::kXY);

    LogCapture log;
    // The points were constructed in XY, so with the system in YZ the three fits must refuse them.
    gSystemProjection.setCode(Projection::kYZ);
    for (ConstructionAlgorithm fit : {constructLSBFCircle, constructMinSuperscribed, constructLeastRadialDist})
        EXPECT_FALSE(run(fit, onCircle(5)).ok) << "another plane than the system's";
    EXPECT_FALSE(log.contains("fit status")) << "refused silently";
}

TEST_F(CircleTest, tooFewPointsAndASystemInSpace)
{
    // With a minimum of four points, three are one short, which is the 1 in the expected message.
    // The reply is prepared before the fit because the message comes up during it.
    gSetupSettings->setFwdCircle(4);
    answerEnter();
    EXPECT_FALSE(run(constructLSBFCircle, onCircle(3)).ok);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "1 more points are required to complete this measurement.");

    // Lowering the minimum to three lets the three-point case get past the count check and reach
    // the refusal for circles in space.
    gSetupSettings->setFwdCircle(3);
    gSystemProjection.setCode(Projection::k3D);
    struct Case {
        ConstructionAlgorithm fit;
        int points;
        const char* line;
    };
    // The same fit logs a different line for three points than for four, so the point count is
    // part of each case.
    const Case cases[] = {
        {constructLSBFCircle, 4, "No LSBF for circle in space."},
        {constructLSBFCircle, 3, "3d Circle not implemented"},
        {constructMaxInscribed, 4, "No 3d mp max circle fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        EXPECT_FALSE(run(c.fit, onCircle(c.points)).ok);
        EXPECT_TRUE(log.contains(c.line));
    }
}

TEST_F(CircleTest, theMeanOfTwoCirclesAndACircleMovedByADistance)
{
    Circle mean = run(constructAveCircle, parents({circle(PosVec(0, 0, 0), 5), circle(PosVec(4, 2, 0), 7)}));
    ASSERT_TRUE(mean.ok);
    // The radius is (5 + 7) / 2 = 6 and the centre is halfway between (0, 0) and (4, 2).
    EXPECT_NEAR(mean.radius, 6.0, 1e-12);
    EXPECT_TRUE(near(mean.center, PosVec(2, 1, 0)));
    EXPECT_TRUE(near(mean.normal, UnitVec(0, 0, 1)));
    EXPECT_FALSE(run(constructAveCircle, parents({circle(PosVec(0, 0, 0), 5),
                                                  circle(PosVec(4, 2, 0), 7, Projection::kXY, UnitVec(0, 0, -1))}))
                     .ok)
        << "opposite normals cancel";
    // A third parent that is not a circle makes the construction refuse, although the two circles
    // alone are enough.
    EXPECT_FALSE(
        run(constructAveCircle, parents({circle(PosVec(0, 0, 0), 5), circle(PosVec(4, 2, 0), 7), point(1, 1, 1)})).ok);

    // The distance is marked as XY, so of its offset (3, 4, 5) only (3, 4) is applied: (1, 2, 3)
    // moves to (4, 6, 3) and the depth stays.
    MathDistance* d = new MathDistance;
    d->setStartPos(PosVec(0, 0, 0));
    d->setEndPos(PosVec(3, 4, 5));
    d->setProjection(Projection::kXY);
    Circle moved = run(constructOffCircle, parents({CountPtr<MathFeat>(d), circle(PosVec(1, 2, 3), 2)}));
    ASSERT_TRUE(moved.ok);
    EXPECT_TRUE(near(moved.center, PosVec(4, 6, 3))) << "within the plane only";
    EXPECT_DOUBLE_EQ(moved.radius, 2.0);
}

TEST_F(CircleTest, aGageCircleRestsInTheCornerAtTheEnteredDiameter)
{
    // The entry is queued before the construction runs, because the construction asks for the
    // diameter while it works.
    type("2F");
    // One line runs away from the corner and the other towards it, yet the circle still rests on
    // the side where both segments lie. A diameter of 2 gives radius 1, hence the centre (1, 1).
    Circle corner = run(constructGageCircle,
                        parents({line(PosVec(0, 0, 0), PosVec(5, 0, 0)), line(PosVec(0, 5, 0), PosVec(0, 0, 0))}));
    ASSERT_TRUE(corner.ok);
    EXPECT_TRUE(near(corner.center, PosVec(1, 1, 0))) << "one unit from each line";
    EXPECT_DOUBLE_EQ(corner.radius, 1.0);
    EXPECT_TRUE(near(corner.normal, UnitVec(0, 0, 1)));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Please enter the diameter of the circle");

    // Half the opening between the lines. The centre lies at radius / sin(half) from the corner: a
    // diameter of 100 puts it about 11459 away, which is refused, while 10 puts it about 1146
    // away, which is accepted.
    const double half = 0.25 * kOneDegree;
    ParentResults narrow = parents({line(PosVec(0, 0, 0), PosVec(10 * std::cos(half), 10 * std::sin(half), 0)),
                                    line(PosVec(0, 0, 0), PosVec(10 * std::cos(half), -10 * std::sin(half), 0))});
    type("100F");
    EXPECT_FALSE(run(constructGageCircle, narrow).ok) << "the centre would lie beyond reach";
    type("10F");
    Circle far = run(constructGageCircle, narrow);
    ASSERT_TRUE(far.ok);
    EXPECT_NEAR(projectedDistance(0, far.center, PosVec(0, 0, 0)), 5.0 / std::sin(half), 1e-6);
    EXPECT_NEAR(projectedDistance(0, far.center, PosVec(0, 0, 0)), 1146.0, 1.0);

    // Drops the earlier prompts, so that the count of one below belongs to this run alone.
    mLinks.texts.clear();
    type("Q");
    EXPECT_FALSE(run(constructGageCircle,
                     parents({line(PosVec(0, 0, 0), PosVec(5, 0, 0)), line(PosVec(0, 0, 0), PosVec(0, 5, 0))}))
                     .ok);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(CircleTest, whileAProgramRunsTheGageCirclesTakeTheRecordedDiameter)
{
    // A program has to be running before the constructions are called; only then do they take the
    // diameter from the circle passed as the result.
    recordProgram("Gage", {new TestStep});
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    // Only the radius of 3 is used. The centre (9, 9, 9) is replaced by (3, 3, 0), three units
    // from each line.
    CountPtr<MathFeat> recorded = circle(PosVec(9, 9, 9), 3);
    Circle corner =
        run(constructGageCircle,
            parents({line(PosVec(0, 0, 0), PosVec(5, 0, 0)), line(PosVec(0, 0, 0), PosVec(0, 5, 0))}), recorded);
    ASSERT_TRUE(corner.ok);
    EXPECT_TRUE(near(corner.center, PosVec(3, 3, 0)));
    // Radius 1 is reached where 0.5 * z = 1, so the circle sits at z = 2 on the cone's axis.
    recorded = circle(PosVec(9, 9, 9), 1);
    Circle inCone = run(constructConeGageCircle,
                        parents({coneOf(PosVec(0, 0, 0), PosVec(0, 0, 1), PosVec(0, 0, 5), std::atan(0.5))}), recorded);
    ASSERT_TRUE(inCone.ok);
    EXPECT_TRUE(near(inCone.center, PosVec(0, 0, 2))) << "where the diameter 2 fits";
    EXPECT_TRUE(near(inCone.normal, UnitVec(0, 0, 1)));
    EXPECT_EQ(inCone.code, Projection::k3D);
    EXPECT_TRUE(messages().empty());
}

TEST_F(CircleTest, planesCylindersAndConesMeetInCircles)
{
    CountPtr<MathFeat> floor = plane(PosVec(0, 0, 0), UnitVec(0, 0, 1));
    for (bool planeFirst : {true, false}) {
        // The cylinder spans z = 1 to 6 and does not reach the floor, so its axis is extended to z
        // = 0 to place the circle.
        CountPtr<MathFeat> cyl = cylinderOf(PosVec(2, 3, 1), PosVec(2, 3, 6), 4);
        Circle cut = run(constructPlnCylInt, planeFirst ? parents({floor, cyl}) : parents({cyl, floor}));
        ASSERT_TRUE(cut.ok);
        EXPECT_TRUE(near(cut.center, PosVec(2, 3, 0)));
        EXPECT_DOUBLE_EQ(cut.radius, 4.0);
        EXPECT_EQ(cut.code, Projection::k3D);
    }
    const double tilt = 10 * kOneDegree;
    EXPECT_FALSE(
        run(constructPlnCylInt,
            parents({floor, cylinderOf(PosVec(0, 0, 1), PosVec(0, 5 * std::sin(tilt), 1 + 5 * std::cos(tilt)), 4)}))
            .ok)
        << "an axis tilted 10 degrees from the normal";

    // The apex is 5 below the floor, so the radius at the cut is 5 * 0.5 = 2.5.
    Circle coneCut = run(constructPlnConeInt,
                         parents({coneOf(PosVec(0, 0, -5), PosVec(0, 0, -4), PosVec(0, 0, 2), std::atan(0.5)), floor}));
    ASSERT_TRUE(coneCut.ok);
    EXPECT_TRUE(near(coneCut.center, PosVec(0, 0, 0)));
    EXPECT_NEAR(coneCut.radius, 2.5, 1e-12);

    // The cone reaches the cylinder's radius of 2 at a distance 2 / 0.5 = 4 from its apex.
    Circle seat =
        run(constructCylConeInt, parents({coneOf(PosVec(0, 0, 0), PosVec(0, 0, 1), PosVec(0, 0, 9), std::atan(0.5)),
                                          cylinderOf(PosVec(0, 0, 1), PosVec(0, 0, 9), 2)}));
    ASSERT_TRUE(seat.ok);
    EXPECT_TRUE(near(seat.center, PosVec(0, 0, 4)));
    EXPECT_DOUBLE_EQ(seat.radius, 2.0);
}

TEST_F(CircleTest, theCutterCircleTouchesThreeLines)
{
    // For the right triangle with sides 3, 4 and 5 the inscribed radius is (3 + 4 - 5) / 2 = 1, so
    // the centre is one unit from each leg.
    Circle triangle = run(constructCutterDatumCircle,
                          parents({line(PosVec(0, 0, 0), PosVec(4, 0, 0)), line(PosVec(0, 0, 0), PosVec(0, 3, 0)),
                                   line(PosVec(4, 0, 0), PosVec(0, 3, 0))}));
    ASSERT_TRUE(triangle.ok);
    EXPECT_TRUE(near(triangle.center, PosVec(1, 1, 0))) << "the inscribed circle";
    EXPECT_NEAR(triangle.radius, 1.0, 1e-9);

    // The parallel lines are 4 apart, which fixes the radius at 2 and the centre at y = 2;
    // touching the line x = 0 then puts it at x = 2.
    Circle slot = run(constructCutterDatumCircle,
                      parents({line(PosVec(0, 0, 0), PosVec(4, 0, 0)), line(PosVec(0, 4, 0), PosVec(4, 4, 0)),
                               line(PosVec(0, 0, 0), PosVec(0, 4, 0))}));
    ASSERT_TRUE(slot.ok) << "the first two parallel: the pairs are swapped";
    EXPECT_TRUE(near(slot.center, PosVec(2, 2, 0)));
    EXPECT_NEAR(slot.radius, 2.0, 1e-9);
}

}  // namespace
