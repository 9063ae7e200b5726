/*
 * Runs the line-building algorithms on small hand-made parents and checks the ends, the projection
 * code and the refusals against values worked out by hand. Each parent list goes through build,
 * which hands the algorithm an empty line and copies what came back into a LineBuilt. Start and
 * end are compared separately, so the direction of a line is part of what is tested. The system
 * projection, the typed keys and the message texts are shared state, so a test sets them before
 * the build that depends on them.
 */
#include "ConstructionFixture.h"

#include "constructions/GageLine.h"
#include "constructions/LineConstructions.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/MathDistance.h"
#include "partprograms/ProgramControl.h"

#include <cmath>

namespace {

using LineTest = ConstructionTest;

// The ends keep their full z even under a planar code, which lets a test show whether an algorithm
// uses the depth of the distance or drops it.
CountPtr<MathFeat> offsetDistance(const PosVec& start, const PosVec& end, int32_t code = Projection::kXY)
{
    MathDistance* d = new MathDistance;
    d->setStartPos(start);
    d->setEndPos(end);
    d->setProjection(code);
    return CountPtr<MathFeat>(d);
}

// The radius is a fixed 1 because the tests using this are about the axis from start to end. The
// code is 3D, so no plane flattens the axis.
CountPtr<MathFeat> axisCylinder(const PosVec& start, const PosVec& end)
{
    MathCylinder* c = new MathCylinder;
    c->setStartPos(start);
    c->setEndPos(end);
    c->setRadius(1.0);
    c->setProjection(Projection::k3D);
    return CountPtr<MathFeat>(c);
}

// A line from the vertex along the direction at the angle from +x, ten long.
CountPtr<MathFeat> leg(double degrees, const PosVec& vertex = PosVec(0, 0, 0))
{
    // For 30 degrees and the default vertex the end is (8.66, 5, 0). The end's z is 0 whatever the
    // vertex holds, so a leg is level for a vertex at z 0.
    return ConstructionTest::line(vertex, PosVec(vertex.x() + 10 * std::cos(degrees * kOneDegree),
                                                 vertex.y() + 10 * std::sin(degrees * kOneDegree), 0));
}

// Values copied out of the result after the algorithm returns. When ok is false the other fields
// are not a built line, and the tests then look at ok alone.
struct LineBuilt {
    bool ok;
    PosVec start;
    PosVec end;
    int32_t code;
};

LineBuilt build(ConstructionAlgorithm algorithm, ParentResults list)
{
    // A new empty line for each call keeps the ends of an earlier build from passing for the
    // result of this one.
    CountPtr<MathFeat> result = ConstructionTest::empty<MathLine>();
    const bool ok = algorithm(list, result);
    return {ok, ConstructionTest::startOf(result), ConstructionTest::endOf(result), result->getProjectionCode()};
}

TEST_F(LineTest, twoPointsMeetAtTheirMeanDepthAndASetSystemProjectionWins)
{
    // The depths 0 and 2 are averaged to z 1 for both ends, while x and y stay those of the
    // points.
    LineBuilt xy = build(constructTwoPtLine, parents({point(1, 1, 0), point(4, 5, 2)}));
    ASSERT_TRUE(xy.ok);
    EXPECT_TRUE(near(xy.start, PosVec(1, 1, 1)));
    EXPECT_TRUE(near(xy.end, PosVec(4, 5, 1)));
    EXPECT_EQ(xy.code, Projection::kXY);

    // In YZ the depth is x, so both ends move to (1 + 4) / 2 = 2.5. Their z is still 1 and not 0
    // and 2, so the levelling in the parents' XY plane happens as well.
    gSystemProjection.setCode(Projection::kYZ);
    LineBuilt yz = build(constructTwoPtLine, parents({point(1, 1, 0), point(4, 5, 2)}));
    ASSERT_TRUE(yz.ok);
    EXPECT_TRUE(near(yz.start, PosVec(2.5, 1, 1)));
    EXPECT_TRUE(near(yz.end, PosVec(2.5, 5, 1)));
    EXPECT_EQ(yz.code, Projection::kYZ);

    // The system projection has to be cleared first, or YZ would still apply. The points differ in
    // z alone, which XY does not see, so they give no direction.
    gSystemProjection.setCode(Projection::kNone);
    EXPECT_FALSE(build(constructTwoPtLine, parents({point(1, 1, 0), point(1, 1, 5)})).ok) << "one point in XY";
    // Apart in XY, but one point once the system's YZ takes away x: no direction is left.
    gSystemProjection.setCode(Projection::kYZ);
    EXPECT_FALSE(build(constructTwoPtLine, parents({point(0, 1, 1), point(5, 1, 1)})).ok);
}

TEST_F(LineTest, perpendicularAndParallelThroughAPointInEitherOrder)
{
    LineBuilt foot = build(constructPerpLine, parents({point(3, 4, 2), line(PosVec(0, 0, 0), PosVec(10, 0, 0))}));
    ASSERT_TRUE(foot.ok);
    EXPECT_TRUE(near(foot.start, PosVec(3, 0, 1))) << "the foot, at the mean depth";
    EXPECT_TRUE(near(foot.end, PosVec(3, 4, 1)));

    // A point on the line leaves no direction from foot to point. The parent's +x is turned to -y
    // instead, and its length of 10 is laid half on each side of the point, from y 5 to y -5.
    LineBuilt on = build(constructPerpLine, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0)), point(5, 0, 0)}));
    ASSERT_TRUE(on.ok);
    EXPECT_TRUE(near(on.start, PosVec(5, 5, 0))) << "from the turned side";
    EXPECT_TRUE(near(on.end, PosVec(5, -5, 0)));

    // The trailing 0 marks both parents as three-dimensional. Without a plane there is no single
    // perpendicular direction to turn to, so the result lies on the parent, running the opposite
    // way.
    LineBuilt space =
        build(constructPerpLine, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0), 0), point(5, 0, 0, 0)}));
    ASSERT_TRUE(space.ok);
    EXPECT_TRUE(near(space.start, PosVec(10, 0, 0))) << "no turn in space: along the parent";
    EXPECT_TRUE(near(space.end, PosVec(0, 0, 0)));

    // Both orders must give the same line, so the algorithm has to tell the parents apart by type
    // and not by place. The result runs against the parent, from x 10 down to x 0.
    for (bool pointFirst : {true, false}) {
        CountPtr<MathFeat> l = line(PosVec(0, 0, 0), PosVec(10, 0, 0)), p = point(5, 3, 0);
        LineBuilt para = build(constructParaLine, pointFirst ? parents({p, l}) : parents({l, p}));
        ASSERT_TRUE(para.ok);
        EXPECT_TRUE(near(para.start, PosVec(10, 3, 0)));
        EXPECT_TRUE(near(para.end, PosVec(0, 3, 0)));
    }
}

TEST_F(LineTest, turnedByAnAngleAndMovedByADistance)
{
    // The angle goes from +x to +y, 90 degrees. The line's middle is (1, 0), so its start, 1 to
    // the left, turns to 1 below. The angle's own centre is not the pivot: a turn about the origin
    // would give (0, 0) and (0, 2).
    MathAngle* angle = new MathAngle;
    angle->setCenterPos(PosVec(0, 0, 0));
    angle->setStartPos(PosVec(1, 0, 0));
    angle->setEndPos(PosVec(0, 1, 0));
    angle->setProjection(Projection::kXY);
    LineBuilt turned =
        build(constructRotatedLine, parents({CountPtr<MathFeat>(angle), line(PosVec(0, 0, 0), PosVec(2, 0, 0))}));
    ASSERT_TRUE(turned.ok);
    EXPECT_TRUE(near(turned.start, PosVec(1, -1, 0))) << "a quarter turn about the middle";
    EXPECT_TRUE(near(turned.end, PosVec(1, 1, 0)));

    // The capture has to exist before the build, since the text checked below is logged while the
    // algorithm runs. The distance moves the line by 3 in x and 4 in y, and its 7 in z is dropped
    // because XY is the plane.
    LogCapture log;
    LineBuilt moved =
        build(constructOffLine,
              parents({offsetDistance(PosVec(0, 0, 0), PosVec(3, 4, 7)), line(PosVec(0, 0, 1), PosVec(2, 0, 1))}));
    ASSERT_TRUE(moved.ok);
    EXPECT_TRUE(near(moved.start, PosVec(3, 4, 1))) << "only within the plane";
    EXPECT_TRUE(near(moved.end, PosVec(5, 4, 1)));
    EXPECT_TRUE(log.contains("compare fp.getProjection() with pp?"));
}

TEST_F(LineTest, outerTangentsTouchTheLargerCircleOnEitherSide)
{
    // With radii 2 and 1 and centres 10 apart, the direction to the touching points has the cosine
    // (2 - 1) / 10 = 0.1. That gives x 2 * 0.1 = 0.2 on the larger circle and 10 + 0.1 on the
    // smaller. The start is on the larger circle in both orders.
    for (bool largerFirst : {true, false}) {
        SCOPED_TRACE(largerFirst ? "larger first" : "smaller first");
        CountPtr<MathFeat> large = circle(PosVec(0, 0, 0), 2), small = circle(PosVec(10, 0, 0), 1);
        ParentResults list = largerFirst ? parents({large, small}) : parents({small, large});
        LineBuilt left = build(constructTanLine1, list);
        LineBuilt right = build(constructTanLine2, list);
        ASSERT_TRUE(left.ok && right.ok);
        EXPECT_TRUE(near(left.start, PosVec(0.2, std::sqrt(3.96), 0)));
        EXPECT_TRUE(near(left.end, PosVec(10.1, std::sqrt(0.99), 0)));
        EXPECT_TRUE(near(right.start, PosVec(0.2, -std::sqrt(3.96), 0)));
    }
    // With equal radii the order decides. From (10, 0) to (0, 0) the direction is -x, whose left
    // side is -y, so the first tangent touches at y -1.
    LineBuilt equal = build(constructTanLine1, parents({circle(PosVec(10, 0, 0), 1), circle(PosVec(0, 0, 0), 1)}));
    ASSERT_TRUE(equal.ok);
    EXPECT_TRUE(near(equal.start, PosVec(10, -1, 0))) << "equal radii: the first parent is circle 1";
    EXPECT_TRUE(near(equal.end, PosVec(0, -1, 0)));
    LineBuilt toPoint = build(constructTanLine1, parents({point(10, 0, 0), circle(PosVec(0, 0, 0), 2)}));
    ASSERT_TRUE(toPoint.ok);
    EXPECT_TRUE(near(toPoint.end, PosVec(10, 0, 0))) << "a point is a circle of radius 0";
    // The smaller circle lies inside the larger: the centres are 1 apart and the radii differ by
    // 2. The cosine would be 2, so neither tangent exists.
    EXPECT_FALSE(build(constructTanLine1, parents({circle(PosVec(0, 0, 0), 3), circle(PosVec(1, 0, 0), 1)})).ok);
    EXPECT_FALSE(build(constructTanLine2, parents({circle(PosVec(0, 0, 0), 3), circle(PosVec(1, 0, 0), 1)})).ok);
}

TEST_F(LineTest, middleLinesOfParallelAndCrossingLines)
{
    // The lines point in opposite directions and cover x 0 to 10 and x 2 to 12. The middle line
    // covers 0 to 12 at y 2. Parallel lines have no crossing, so the second middle line is
    // refused.
    ParentResults parallel =
        parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0)), line(PosVec(12, 4, 0), PosVec(2, 4, 0))});
    LineBuilt mid = build(constructMidLine1, parallel);
    ASSERT_TRUE(mid.ok);
    EXPECT_TRUE(near(mid.start, PosVec(12, 2, 0))) << "midway, spanning all four ends, the first line turned";
    EXPECT_TRUE(near(mid.end, PosVec(0, 2, 0)));
    EXPECT_FALSE(build(constructMidLine2, parallel).ok);

    // The lines would cross at the origin, one pointing away from it and one towards it. The start
    // is the mean of the near ends (1, 0) and (0, 1), the end the mean of the far ends (5, 0) and
    // (0, 5). The second middle line is square to the first and centred on the crossing.
    ParentResults crossing = parents({line(PosVec(1, 0, 0), PosVec(5, 0, 0)), line(PosVec(0, 5, 0), PosVec(0, 1, 0))});
    LineBuilt opening = build(constructMidLine1, crossing);
    ASSERT_TRUE(opening.ok);
    EXPECT_TRUE(near(opening.start, PosVec(0.5, 0.5, 0)));
    EXPECT_TRUE(near(opening.end, PosVec(2.5, 2.5, 0)));
    LineBuilt square = build(constructMidLine2, crossing);
    ASSERT_TRUE(square.ok);
    EXPECT_TRUE(near(square.start, PosVec(2.5, -2.5, 0)));
    EXPECT_TRUE(near(square.end, PosVec(-2.5, 2.5, 0)));
}

TEST_F(LineTest, theShortestLineJoinsSkewAxesOnly)
{
    // The second axis covers z 3 to 13, yet the joining line ends on it at z 0. The axes therefore
    // count as unbounded lines, not as the lengths of the cylinders.
    LineBuilt skew = build(constructShortestLine, parents({axisCylinder(PosVec(0, 0, 0), PosVec(10, 0, 0)),
                                                           axisCylinder(PosVec(0, 5, 3), PosVec(0, 5, 13))}));
    ASSERT_TRUE(skew.ok);
    EXPECT_TRUE(near(skew.start, PosVec(0, 0, 0)));
    EXPECT_TRUE(near(skew.end, PosVec(0, 5, 0)));
    EXPECT_EQ(skew.code, Projection::k3D);
    // These axes cross at (5, 0, 0), so the shortest line would have no length and no direction.
    EXPECT_FALSE(build(constructShortestLine, parents({axisCylinder(PosVec(0, 0, 0), PosVec(10, 0, 0)),
                                                       axisCylinder(PosVec(5, -5, 0), PosVec(5, 5, 0))}))
                     .ok)
        << "axes that meet";
}

using GageLineTest = ConstructionTest;

TEST_F(GageLineTest, theChordOfTheEnteredWidthStandsInTheOpening)
{
    LogCapture log;
    // No digits are typed, and the length is then 1. The legs open by 60 degrees, so the chord
    // closes an equilateral triangle of side 1 and stands at x cos 30 degrees, with its ends at y
    // -0.5 and 0.5.
    type("F");
    LineBuilt gage = build(constructGageLine, parents({leg(30), leg(-30)}));
    ASSERT_TRUE(gage.ok);
    EXPECT_TRUE(near(gage.start, PosVec(std::cos(30 * kOneDegree), -0.5, 0))) << "the line at -30 degrees first";
    EXPECT_TRUE(near(gage.end, PosVec(std::cos(30 * kOneDegree), 0.5, 0)));
    EXPECT_EQ(gage.code, Projection::kXY);
    EXPECT_TRUE(log.contains("gage line length 1"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Please enter the length of the gage line");

    type("2F");
    LineBuilt up = build(constructGageLine, parents({leg(80), leg(100)}));
    ASSERT_TRUE(up.ok);
    EXPECT_NEAR(up.start.y(), up.end.y(), 1e-9) << "an opening along +y gets a chord along x";
    EXPECT_NEAR(std::fabs(up.end.x() - up.start.x()), 2.0, 1e-9);
}

TEST_F(GageLineTest, refusals)
{
    // Exactly one axis must run through the opening. Legs at 20 and 70 degrees have none between
    // them, and 45 and 200 differ in the sign of both x and y. These two are refused before the
    // question, the other cases after it, as the number of messages shows.
    struct Case {
        const char* name;
        double first, second;
        const char* keys;  // null: no box is shown
    };
    const Case cases[] = {
        {"both on one side of both axes", 20, 70, nullptr},
        {"opposite sides of both axes", 45, 200, nullptr},
        {"width 0", 30, -30, "0F"},
        {"cancelled", 30, -30, "Q"},
        {"a line square to the gage axis", 90, -53, "F"},
        {"a line within the parallel limit of the chord", 89.9, -53, "F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts of the case before must go, or the count below would include them.
        mLinks.texts.clear();
        LogCapture log;
        if (c.keys != nullptr)
            type(c.keys);
        EXPECT_FALSE(build(constructGageLine, parents({leg(c.first), leg(c.second)})).ok);
        EXPECT_EQ(messages().size(), c.keys != nullptr ? 1u : 0u);
        // Cancelling ends the construction before a length is logged.
        if (std::string(c.name) == "cancelled") {
            EXPECT_FALSE(log.contains("gage line length"));
        }
    }
}

TEST_F(GageLineTest, aRunningProgramTakesTheRecordedLengthWithoutAsking)
{
    recordProgram("Gage", {new TestStep});
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    CountPtr<MathFeat> result = line(PosVec(0, 0, 0), PosVec(0, 3, 0));
    ParentResults list = parents({leg(30), leg(-30)});
    ASSERT_TRUE(constructGageLine(list, result));
    EXPECT_NEAR(projectedDistance(Projection::kXY, startOf(result), endOf(result)), 3.0, 1e-9);
    EXPECT_TRUE(messages().empty());
}

}  // namespace
