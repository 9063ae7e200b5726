/*
 * Runs the distance constructions, and those that extract a line, on hand-made parents and
 * compares both ends and the projection code with coordinates worked out by hand. Each check goes
 * through buildSegment, which fills a result with marker values before the algorithm runs, and
 * then through runsFrom for a success or refused for a failure. Parents are often given in both
 * orders, because some constructions choose their reference by size or kind and others by position
 * in the list. The machine class, the system projection and the Z axis setting are global and
 * change the expected depth and code, so tests set them before building.
 */
#include "HandMadeParents.h"

#include "constructions/CentreDistances.h"
#include "constructions/CombinedDistances.h"
#include "constructions/Construction.h"
#include "constructions/ExtractedDistances.h"
#include "constructions/LinePlaneDistances.h"
#include "geometry/core/MathRectangle.h"
#include "geometry/core/MathSlot.h"

#include <cmath>

namespace handMade {

// The segment an algorithm builds, in a fresh result made with the projection "**".
struct Segment {
    // The defaults are values no case expects, so a member that was not filled in cannot pass for
    // a result.
    bool ok = false;
    PosVec start{999.0, 999.0, 999.0};
    PosVec end{999.0, 999.0, 999.0};
    int32_t code = -1;
};

// Makes a line or a distance as the result, runs the algorithm on it and reads both ends and the
// code back, whether or not it succeeded. The list comes by value, so the caller's own list object
// is not passed to the algorithm.
Segment buildSegment(ConstructionAlgorithm algorithm, ParentResults list, bool asLine = false)
{
    CountPtr<MathFeat> result;
    if (asLine) {
        MathLine* line = new MathLine;
        // The ends start at 999 in every component, a place no case uses, so that refused() can
        // tell whether a failing algorithm wrote to them.
        line->setStartPos(PosVec(999.0, 999.0, 999.0));
        line->setEndPos(PosVec(999.0, 999.0, 999.0));
        result = line;
    } else {
        MathDistance* distance = new MathDistance;
        distance->setStartPos(PosVec(999.0, 999.0, 999.0));
        distance->setEndPos(PosVec(999.0, 999.0, 999.0));
        result = distance;
    }
    // Code 4 is the other marker: refused() demands it unchanged, and a success that still shows 4
    // means the algorithm left the projection alone.
    result->setProjection(4);
    Segment built;
    built.ok = algorithm(list, result);
    result->getStart(built.start);
    result->getEnd(built.end);
    built.code = result->getProjectionCode();
    return built;
}

::testing::AssertionResult runsFrom(const Segment& built, const PosVec& start, const PosVec& end, int32_t code)
{
    // The first mismatch is the one reported: success, then code, then start, then end. The ends
    // are ordered, so a segment running the wrong way fails.
    if (!built.ok)
        return ::testing::AssertionFailure() << "the construction failed";
    if (built.code != code)
        return ::testing::AssertionFailure() << "projection " << built.code << " instead of " << code;
    ::testing::AssertionResult s = samePlace(built.start, start);
    if (!s)
        return ::testing::AssertionFailure() << "start " << s.message();
    ::testing::AssertionResult e = samePlace(built.end, end);
    if (!e)
        return ::testing::AssertionFailure() << "end " << e.message();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult refused(const Segment& built)
{
    // Returning false is not enough. The code and both ends must still hold their markers, so an
    // algorithm that writes part of its result before giving up is caught.
    if (built.ok)
        return ::testing::AssertionFailure() << "the construction succeeded";
    if (built.code != 4)
        return ::testing::AssertionFailure() << "the projection was written";
    if (!samePlace(built.start, PosVec(999, 999, 999)) || !samePlace(built.end, PosVec(999, 999, 999)))
        return ::testing::AssertionFailure() << "an end was written";
    return ::testing::AssertionSuccess();
}

CountPtr<MathFeat> slot(const PosVec& s, const PosVec& e)
{
    MathSlot* r = new MathSlot;
    r->setStartPos(s);
    r->setEndPos(e);
    return share(r, kXY);
}

// Empty fixtures that exist to group the tests by the header whose algorithms they exercise.
// Set-up and the machine class helpers come from MachineClass.
class LinePlaneDistances : public MachineClass {};
class CentreDistances : public MachineClass {};
class CombinedDistances : public MachineClass {};
class ExtractedDistances : public MachineClass {};

TEST_F(LinePlaneDistances, fromTheLargerPlaneToTheSmallerPlanesCentre)
{
    // The last argument of plane sets its size, and the larger one is the reference whatever its
    // place in the list. The smaller plane's centre (1, 1, 5) drops onto z = 0 at (1, 1, 0), which
    // is the start.
    CountPtr<MathFeat> large = plane(PosVec(0, 0, 0), UnitVec(0, 0, 1), 10);
    CountPtr<MathFeat> small = plane(PosVec(1, 1, 5), UnitVec(0, 0, 1), 2);
    EXPECT_TRUE(
        runsFrom(buildSegment(constructPlnPlnDist, parents({large, small})), PosVec(1, 1, 0), PosVec(1, 1, 5), k3D));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructPlnPlnDist, parents({small, large})), PosVec(1, 1, 0), PosVec(1, 1, 5), k3D));
    // As large as the other plane, but at z = 5. Listed first it becomes the reference, so the
    // other centre (0, 0, 0) is projected onto it at (0, 0, 5).
    CountPtr<MathFeat> same = plane(PosVec(1, 1, 5), UnitVec(0, 0, 1), 10);
    EXPECT_TRUE(
        runsFrom(buildSegment(constructPlnPlnDist, parents({same, large})), PosVec(0, 0, 5), PosVec(0, 0, 0), k3D))
        << "equal sizes: the first is the reference";
    EXPECT_TRUE(refused(buildSegment(constructPlnPlnDist, parents({large, point(PosVec(0, 0, 1))}))));
}

TEST_F(LinePlaneDistances, fromTheLongerLineToTheShorterOnesMiddleOrEnds)
{
    // The depths are 0 and 2, and a planar result lies at their mean, so z is 1 throughout. The
    // shorter line has its middle at (3, 4), its nearer end at (2, 3) and its farther end at (4,
    // 5); the start is the foot of that point on the longer line.
    CountPtr<MathFeat> longer = line(PosVec(0, 0, 0), PosVec(10, 0, 0));
    CountPtr<MathFeat> shorter = line(PosVec(2, 3, 2), PosVec(4, 5, 2));
    for (bool longerFirst : {true, false}) {
        SCOPED_TRACE(longerFirst ? "longer first" : "shorter first");
        ParentResults list = longerFirst ? parents({longer, shorter}) : parents({shorter, longer});
        EXPECT_TRUE(runsFrom(buildSegment(constructLinesDist, list), PosVec(3, 0, 1), PosVec(3, 4, 1), kXY));
        EXPECT_TRUE(runsFrom(buildSegment(constructLinesNearDist, list), PosVec(2, 0, 1), PosVec(2, 3, 1), kXY));
        EXPECT_TRUE(runsFrom(buildSegment(constructLinesFarDist, list), PosVec(4, 0, 1), PosVec(4, 5, 1), kXY));
    }
    // Both ends lie 3 away, so neither is nearer or farther, and both constructions settle on the
    // start, (2, 3, 0).
    CountPtr<MathFeat> parallel = line(PosVec(2, 3, 0), PosVec(6, 3, 0));
    EXPECT_TRUE(runsFrom(buildSegment(constructLinesNearDist, parents({longer, parallel})), PosVec(2, 0, 0),
                         PosVec(2, 3, 0), kXY))
        << "equally near ends take the start";
    EXPECT_TRUE(runsFrom(buildSegment(constructLinesFarDist, parents({longer, parallel})), PosVec(2, 0, 0),
                         PosVec(2, 3, 0), kXY));

    // Both lines are 4 long, so swapping them changes the result. With across first, the middle of
    // up, (0, 5, 0), is projected; with up first, it is the middle of across, (2, 0, 0). That
    // foot, (0, 0, 0), lies outside up, which runs from y = 3 to 7, so the line is extended beyond
    // its ends.
    CountPtr<MathFeat> across = line(PosVec(0, 0, 0), PosVec(4, 0, 0));
    CountPtr<MathFeat> up = line(PosVec(0, 3, 0), PosVec(0, 7, 0));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructLinesDist, parents({across, up})), PosVec(0, 0, 0), PosVec(0, 5, 0), kXY))
        << "equal lengths: the first counts as the longer";
    EXPECT_TRUE(
        runsFrom(buildSegment(constructLinesDist, parents({up, across})), PosVec(0, 0, 0), PosVec(2, 0, 0), kXY));
    // A line whose ends coincide has no direction and is refused, even as the shorter one.
    EXPECT_TRUE(refused(buildSegment(constructLinesDist, parents({longer, line(PosVec(1, 1, 0), PosVec(1, 1, 0))}))));
}

TEST_F(LinePlaneDistances, unboundedLinesOnlyInSpace)
{
    // The lines must be given in space too: the same pair with the maker's default projection is
    // refused below.
    set3D(k3D);
    EXPECT_TRUE(refused(buildSegment(constructUnboundDist, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0)),
                                                                    line(PosVec(5, -1, 3), PosVec(5, 1, 3))}))))
        << "a common plane";
    // One line runs along X, the other along Y at x = 5 and z = 3. Their common perpendicular goes
    // from (5, 0, 0) to (5, 0, 3), and it starts on the longer line in both orders.
    CountPtr<MathFeat> longer = line(PosVec(0, 0, 0), PosVec(10, 0, 0), k3D);
    CountPtr<MathFeat> skew = line(PosVec(5, -1, 3), PosVec(5, 1, 3), k3D);
    for (bool longerFirst : {true, false}) {
        SCOPED_TRACE(longerFirst ? "longer first" : "shorter first");
        Segment s = buildSegment(constructUnboundDist, longerFirst ? parents({longer, skew}) : parents({skew, longer}));
        EXPECT_TRUE(s.ok);
        EXPECT_TRUE(samePlace(s.start, PosVec(5, 0, 0)));
        EXPECT_TRUE(samePlace(s.end, PosVec(5, 0, 3)));
        EXPECT_EQ(s.code, 4) << "the projection stays as the result was made";
    }
    // Parallel lines have no single common perpendicular, so the middle of the shorter one, (3, 1,
    // 1), is taken with its foot on the longer, (3, 0, 0). Note that the segment now starts on the
    // shorter line, the other way round from the skew case.
    Segment parallel =
        buildSegment(constructUnboundDist, parents({longer, line(PosVec(2, 1, 1), PosVec(4, 1, 1), k3D)}));
    EXPECT_TRUE(parallel.ok);
    EXPECT_TRUE(samePlace(parallel.start, PosVec(3, 1, 1))) << "parallel: from the shorter line";
    EXPECT_TRUE(samePlace(parallel.end, PosVec(3, 0, 0)));
}

TEST_F(LinePlaneDistances, betweenTheSurfacesOfTwoCylinders)
{
    set3D(k3D);
    // Parallel axes 10 apart, each with radius 2. The near distance runs from x = 2 to 8, and the
    // far one from -2 to 12. The height of 3 is half the shorter axis, which is 6 long.
    CountPtr<MathFeat> a = cylinder(PosVec(0, 0, 0), PosVec(0, 0, 10), 2);
    CountPtr<MathFeat> b = cylinder(PosVec(10, 0, 0), PosVec(10, 0, 6), 2);
    EXPECT_TRUE(runsFrom(buildSegment(constructNearBtCyls, parents({a, b})), PosVec(2, 0, 3), PosVec(8, 0, 3), k3D))
        << "the middle of the shorter axis";
    EXPECT_TRUE(runsFrom(buildSegment(constructFarBtCyls, parents({a, b})), PosVec(-2, 0, 3), PosVec(12, 0, 3), k3D));

    // An axis tilted by 3 degrees has a common perpendicular with the other; by 1 degree it counts
    // as parallel.
    CountPtr<MathFeat> upright = cylinder(PosVec(0, 0, -20), PosVec(0, 0, 20), 2);
    for (double degrees : {3.0, 1.0}) {
        SCOPED_TRACE(degrees);
        const double t = degrees * 3.141592653589793 / 180.0;
        const UnitVec d(0, std::sin(t), std::cos(t));
        // The axis passes through (10, 0, 0) but reaches 5 to one side of it and 15 to the other.
        // Its middle is therefore 5 along the axis, which keeps the two ways of choosing the
        // height apart. At 20 long it is the shorter axis, since the upright one measures 40.
        CountPtr<MathFeat> tilted = cylinder(PosVec(10, 0, 0) - d * 5.0, PosVec(10, 0, 0) + d * 15.0, 1);
        Segment s = buildSegment(constructNearBtCyls, parents({upright, tilted}));
        ASSERT_TRUE(s.ok);
        // With a common perpendicular the segment lies at height 0, where the axes come closest.
        // Counted as parallel, it lies at the middle of the shorter axis, 5 * cos(1 degree), about
        // 4.999.
        const double height = degrees == 3.0 ? 0.0 : 5.0 * std::cos(t);
        EXPECT_NEAR(s.start.z(), height, 1e-9);
        // The axes are 10 apart and the radii are 2 and 1, which leaves 7. At 1 degree the middle
        // is also about 0.087 off in y, which makes the length about 7.0004, so the tolerance is
        // wider than for the height.
        EXPECT_NEAR((s.end - s.start).length(), 7.0, 1e-3);
    }
    // The axes meet at the origin, so there is no direction from one to the other along which to
    // lay off the radii.
    EXPECT_TRUE(
        refused(buildSegment(constructNearBtCyls, parents({upright, cylinder(PosVec(-5, 0, 0), PosVec(5, 0, 0), 1)}))))
        << "crossing axes";
    EXPECT_TRUE(refused(buildSegment(constructFarBtCyls, parents({a, cylinder(PosVec(5, 5, 5), PosVec(5, 5, 5), 1)}))))
        << "an axis without length";
}

TEST_F(CentreDistances, centreToCentreFailsOnlyWithoutACentre)
{
    // Points count as their own centres, and the segment runs from the first parent to the second.
    EXPECT_TRUE(runsFrom(buildSegment(constructRadDist, parents({point(PosVec(1, 2, 0)), point(PosVec(4, 6, 0))})),
                         PosVec(1, 2, 0), PosVec(4, 6, 0), kXY));
    EXPECT_TRUE(runsFrom(
        buildSegment(constructRadDist, parents({slot(PosVec(0, 0, 0), PosVec(4, 0, 0)), point(PosVec(2, 5, 0))})),
        PosVec(2, 0, 0), PosVec(2, 5, 0), kXY))
        << "a slot's middle";
    EXPECT_TRUE(runsFrom(
        buildSegment(constructRadDist, parents({circle(PosVec(0, 0, 0), 1, k3D), circle(PosVec(3, 0, 4), 1, k3D)})),
        PosVec(0, 0, 0), PosVec(3, 0, 4), k3D))
        << "circles without a common plane still have their centres";
    EXPECT_TRUE(refused(buildSegment(constructRadDist,
                                     parents({point(PosVec(0, 0, 0)), cylinder(PosVec(0, 0, 0), PosVec(0, 0, 1), 1)}))))
        << "a cylinder has no centre";

    // The depths of the two centres are 0 and 4. They are kept where the class has a Z axis and
    // otherwise replaced by their mean, 2.
    struct Case {
        const char* name;
        bool full3D;
        bool zAxis;
        int32_t first, second;
        PosVec start, end;
        int32_t code;
    };
    // In the last case the parents have different projections, and the result takes the system's
    // XY, with the mean depth that goes with it.
    const Case cases[] = {
        {"two-dimensional class with a Z axis", false, true, kXY, kXY, PosVec(0, 0, 0), PosVec(3, 0, 4), kXY},
        {"two-dimensional class without a Z axis", false, false, kXY, kXY, PosVec(0, 0, 2), PosVec(3, 0, 2), kXY},
        {"three-dimensional class, system XY", true, true, kXY, kYZ, PosVec(0, 0, 2), PosVec(3, 0, 2), kXY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases switch the machine class back and forth, so each one sets it anew instead of
        // relying on the case before.
        if (c.full3D)
            set3D(kXY);
        else
            set2D();
        gSystemConfig.setZAxisEnabled(c.zAxis);
        Segment s = buildSegment(constructRadDist,
                                 parents({circle(PosVec(0, 0, 0), 1, c.first), circle(PosVec(3, 0, 4), 1, c.second)}));
        EXPECT_TRUE(runsFrom(s, c.start, c.end, c.code));
    }
}

TEST_F(CentreDistances, nearestAndFarthestOfTwoRoundFeatures)
{
    // All the cases below are worked out without a Z axis.
    gSystemConfig.setZAxisEnabled(false);
    struct Case {
        const char* name;
        CountPtr<MathFeat> a, b;
        PosVec nearStart, nearEnd, farStart, farEnd;
    };
    // Apart: radius 2 at 0 and radius 1 at 10 give 2 to 9 for near and -2 to 11 for far. With one
    // circle inside the other, both points lie on the same side: 5 and 3 for near, -5 and -3 for
    // far. Concentric circles have no direction between centres, so a fixed axis of the plane is
    // used: X in XY, Y in YZ and Z in ZX. Crossing circles are treated like separate ones, and a
    // point counts as radius 0.
    const Case cases[] = {
        {"apart", circle(PosVec(0, 0, 0), 2), circle(PosVec(10, 0, 0), 1), PosVec(2, 0, 0), PosVec(9, 0, 0),
         PosVec(-2, 0, 0), PosVec(11, 0, 0)},
        {"concentric", circle(PosVec(0, 0, 0), 5), circle(PosVec(0, 0, 0), 3), PosVec(5, 0, 0), PosVec(3, 0, 0),
         PosVec(-5, 0, 0), PosVec(-3, 0, 0)},
        {"concentric in YZ", circle(PosVec(0, 0, 0), 5, kYZ), circle(PosVec(0, 0, 0), 3, kYZ), PosVec(0, 5, 0),
         PosVec(0, 3, 0), PosVec(0, -5, 0), PosVec(0, -3, 0)},
        {"concentric in ZX", arc(PosVec(0, 0, 0), 5, kZX), arc(PosVec(0, 0, 0), 3, kZX), PosVec(0, 0, 5),
         PosVec(0, 0, 3), PosVec(0, 0, -5), PosVec(0, 0, -3)},
        {"touching from inside", circle(PosVec(2, 0, 0), 1), circle(PosVec(0, 0, 0), 3), PosVec(3, 0, 0),
         PosVec(3, 0, 0), PosVec(1, 0, 0), PosVec(-3, 0, 0)},
        {"crossing, larger first", circle(PosVec(0, 0, 0), 5), circle(PosVec(6, 0, 0), 3), PosVec(5, 0, 0),
         PosVec(3, 0, 0), PosVec(-5, 0, 0), PosVec(9, 0, 0)},
        {"crossing, smaller first", circle(PosVec(0, 0, 0), 3), arc(PosVec(6, 0, 0), 5), PosVec(3, 0, 0),
         PosVec(1, 0, 0), PosVec(-3, 0, 0), PosVec(11, 0, 0)},
        {"a point and a circle", point(PosVec(0, 0, 0)), circle(PosVec(0, 10, 0), 4), PosVec(0, 0, 0), PosVec(0, 6, 0),
         PosVec(0, 0, 0), PosVec(0, 14, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parents of a case share one projection, and the result must carry it too.
        const int32_t code = c.a->getProjectionCode();
        EXPECT_TRUE(runsFrom(buildSegment(constructRadNearDist, parents({c.a, c.b})), c.nearStart, c.nearEnd, code));
        EXPECT_TRUE(runsFrom(buildSegment(constructRadFarDist, parents({c.a, c.b})), c.farStart, c.farEnd, code));
    }
    // A slot has a centre, as shown for constructRadDist, but it does not pass as a round feature
    // here.
    EXPECT_TRUE(refused(buildSegment(constructRadNearDist,
                                     parents({slot(PosVec(0, 0, 0), PosVec(4, 0, 0)), circle(PosVec(9, 0, 0), 1)}))));
    EXPECT_TRUE(refused(
        buildSegment(constructRadFarDist, parents({circle(PosVec(0, 0, 0), 1, k3D), circle(PosVec(9, 0, 0), 1, k3D)}))))
        << "a circle has no radius in space";
    EXPECT_TRUE(refused(buildSegment(
        constructRadFarDist, parents({point(PosVec(0, 0, 0)), cylinder(PosVec(0, 0, 0), PosVec(0, 0, 1), 1)}))));
}

TEST_F(CentreDistances, fromALine)
{
    // The line lies on the X axis, so the foot of (3, 4, 0) is (3, 0, 0). The segment starts on
    // the line in both orders of the parents.
    CountPtr<MathFeat> axis = line(PosVec(0, 0, 0), PosVec(10, 0, 0));
    CountPtr<MathFeat> off = point(PosVec(3, 4, 0));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructToLineDist, parents({axis, off})), PosVec(3, 0, 0), PosVec(3, 4, 0), kXY));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructToLineDist, parents({off, axis})), PosVec(3, 0, 0), PosVec(3, 4, 0), kXY));
    // Without a direction there is no foot to find.
    EXPECT_TRUE(refused(buildSegment(constructToLineDist, parents({line(PosVec(2, 2, 0), PosVec(2, 2, 0)), off}))))
        << "a line without length";
    EXPECT_TRUE(runsFrom(buildSegment(constructToLineDist, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0), k3D),
                                                                    circle(PosVec(3, 4, 0), 1, k3D)})),
                         PosVec(3, 0, 0), PosVec(3, 4, 0), k3D))
        << "a circle in space still has its centre";

    // The centre is 4 from the line and the radius is 2, so the near point is at y = 4 - 2 = 2 and
    // the far one at 4 + 2 = 6.
    CountPtr<MathFeat> ring = circle(PosVec(3, 4, 0), 2);
    EXPECT_TRUE(
        runsFrom(buildSegment(constructNearToLineDist, parents({axis, ring})), PosVec(3, 0, 0), PosVec(3, 2, 0), kXY));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructFarToLineDist, parents({ring, axis})), PosVec(3, 0, 0), PosVec(3, 6, 0), kXY));
    // With the centre on the line there is no direction from foot to centre. The fixed axis in XY
    // is X, which gives 3 + 2 = 5 for near and 3 - 2 = 1 for far.
    CountPtr<MathFeat> onLine = circle(PosVec(3, 0, 0), 2);
    EXPECT_TRUE(
        runsFrom(buildSegment(constructNearToLineDist, parents({axis, onLine})), PosVec(3, 0, 0), PosVec(5, 0, 0), kXY))
        << "a centre on the line: along the plane's fixed axis";
    EXPECT_TRUE(
        runsFrom(buildSegment(constructFarToLineDist, parents({onLine, axis})), PosVec(3, 0, 0), PosVec(1, 0, 0), kXY));
    // Unlike the distance to the centre above, this one needs the radius, which a circle in space
    // does not give.
    EXPECT_TRUE(refused(buildSegment(constructNearToLineDist, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0), k3D),
                                                                       circle(PosVec(3, 4, 0), 1, k3D)}))));
}

TEST_F(CentreDistances, fromAPlaneToACentreOrASphere)
{
    set3D(k3D);
    // The sphere's centre is 20 above the plane and its radius is 5, so the ends lie at z = 20, 15
    // and 25 for centre, near and far. The segment starts on the plane in both orders.
    CountPtr<MathFeat> floor = plane(PosVec(0, 0, 0), UnitVec(0, 0, 1));
    CountPtr<MathFeat> ball = sphere(PosVec(1, 2, 20), 5);
    for (bool planeFirst : {true, false}) {
        SCOPED_TRACE(planeFirst ? "plane first" : "sphere first");
        ParentResults list = planeFirst ? parents({floor, ball}) : parents({ball, floor});
        EXPECT_TRUE(runsFrom(buildSegment(constructCenterToPlane, list), PosVec(1, 2, 0), PosVec(1, 2, 20), k3D));
        EXPECT_TRUE(runsFrom(buildSegment(constructNearToPlane, list), PosVec(1, 2, 0), PosVec(1, 2, 15), k3D));
        EXPECT_TRUE(runsFrom(buildSegment(constructFarToPlane, list), PosVec(1, 2, 0), PosVec(1, 2, 25), k3D));
    }
    // Without a distance between plane and centre, nothing tells the near side of the sphere from
    // the far side, and both constructions refuse.
    CountPtr<MathFeat> inPlane = sphere(PosVec(1, 2, 0), 5);
    EXPECT_TRUE(refused(buildSegment(constructNearToPlane, parents({inPlane, floor})))) << "a centre in the plane";
    EXPECT_TRUE(refused(buildSegment(constructFarToPlane, parents({floor, inPlane}))));
}

TEST_F(CombinedDistances, sumAverageAndExtremes)
{
    // The sum adds the vectors (3, 0, 0) and (0, -6, 0) and lays the total off from the origin.
    // Where the second distance stood, at (10, 10, 0), does not matter.
    EXPECT_TRUE(runsFrom(buildSegment(constructSumDist, parents({distance(PosVec(0, 0, 0), PosVec(3, 0, 0)),
                                                                 distance(PosVec(10, 10, 0), PosVec(10, 4, 0))})),
                         PosVec(0, 0, 0), PosVec(3, -6, 0), kXY));

    // The lengths are 4 and 2, so the average is 3 long and points along the sum of the vectors,
    // (4, 2, 0). It starts at the origin of the plane, not between the parents' starts, at the
    // mean depth of 0 and 2.
    CountPtr<MathFeat> low = distance(PosVec(0, 0, 0), PosVec(4, 0, 0));
    CountPtr<MathFeat> high = distance(PosVec(1, 1, 2), PosVec(1, 3, 2));
    const UnitVec along(4, 2, 0);
    EXPECT_TRUE(runsFrom(buildSegment(constructAveDistOf, parents({low, high})), PosVec(0, 0, 1),
                         PosVec(0, 0, 1) + along * 3.0, kXY));
    // The vectors (4, 0, 0) and (-4, 0, 0) add up to nothing, which leaves the average without a
    // direction.
    EXPECT_TRUE(refused(buildSegment(constructAveDistOf, parents({low, distance(PosVec(4, 0, 0), PosVec(0, 0, 0))}))))
        << "the vectors cancel";
    // In YZ the depth is x, so it is the x values 1 and 3 that are averaged to 2.
    EXPECT_TRUE(runsFrom(buildSegment(constructAveDistOf, parents({distance(PosVec(1, 0, 0), PosVec(1, 4, 0), kYZ),
                                                                   distance(PosVec(3, 0, 0), PosVec(3, 4, 0), kYZ)})),
                         PosVec(2, 0, 0), PosVec(2, 4, 0), kYZ))
        << "YZ: at the mean x";

    // The lengths are 5, 7 and 7. Of two equally long distances the one listed first wins, and its
    // own ends are copied. The shortest is chosen below by the same rule.
    CountPtr<MathFeat> five = distance(PosVec(0, 0, 0), PosVec(3, 4, 0));
    CountPtr<MathFeat> seven = distance(PosVec(1, 0, 0), PosVec(8, 0, 0));
    CountPtr<MathFeat> otherSeven = distance(PosVec(0, 1, 0), PosVec(0, 8, 0));
    EXPECT_TRUE(runsFrom(buildSegment(constructMaxDistOf, parents({five, seven, otherSeven})), PosVec(1, 0, 0),
                         PosVec(8, 0, 0), kXY));
    CountPtr<MathFeat> three = distance(PosVec(0, 0, 0), PosVec(0, 0, 3)),
                       otherThree = distance(PosVec(0, 0, 0), PosVec(3, 0, 0));
    EXPECT_TRUE(runsFrom(
        buildSegment(constructMinDistOf, parents({five, otherThree, distance(PosVec(1, 1, 0), PosVec(4, 1, 0))})),
        PosVec(0, 0, 0), PosVec(3, 0, 0), kXY));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructMinDistOf, parents({five, three})), PosVec(0, 0, 0), PosVec(0, 0, 3), kXY))
        << "lengths within the plane";
    // When no distance has a length, the longest is still a success, but it runs from the origin
    // to the origin and not from the parents' own (2, 2, 2).
    CountPtr<MathFeat> none = distance(PosVec(2, 2, 2), PosVec(2, 2, 2), k3D);
    EXPECT_TRUE(
        runsFrom(buildSegment(constructMaxDistOf, parents({none, none})), PosVec(0, 0, 0), PosVec(0, 0, 0), k3D));

    // Lies in YZ while five lies in XY. Average, longest and shortest need one projection for all
    // their parents and refuse the pair.
    CountPtr<MathFeat> sideways = distance(PosVec(0, 0, 0), PosVec(0, 5, 0), kYZ);
    for (ConstructionAlgorithm algorithm : {constructAveDistOf, constructMaxDistOf, constructMinDistOf}) {
        EXPECT_TRUE(refused(buildSegment(algorithm, parents({five, sideways})))) << "two projections";
        EXPECT_TRUE(refused(buildSegment(algorithm, parents({five, point(PosVec(0, 0, 0))})))) << "not a distance";
    }
    // The sum does accept the mixed pair: (3, 4, 0) plus (0, 5, 0) gives (3, 9, 0), and with no
    // common plane the result is in space.
    EXPECT_TRUE(
        runsFrom(buildSegment(constructSumDist, parents({five, sideways})), PosVec(0, 0, 0), PosVec(3, 9, 0), k3D))
        << "the sum takes the projection they share";
}

TEST_F(ExtractedDistances, copiesReversalsAndLines)
{
    // The ends lie at depths 0 and 2, so each planar copy is flattened to z = 1, whether it is
    // plain, reversed or made into a line.
    CountPtr<MathFeat> d = distance(PosVec(0, 0, 0), PosVec(3, 4, 2));
    EXPECT_TRUE(runsFrom(buildSegment(constructDupDist, parents({d})), PosVec(0, 0, 1), PosVec(3, 4, 1), kXY));
    EXPECT_TRUE(runsFrom(buildSegment(constructRevDist, parents({d})), PosVec(3, 4, 1), PosVec(0, 0, 1), kXY));
    EXPECT_TRUE(runsFrom(buildSegment(constructDistLine, parents({d}), true), PosVec(0, 0, 1), PosVec(3, 4, 1), kXY));

    // The system projection decides and not the parent's: with XY a distance given in space is
    // flattened, and with 3D one given in XY keeps its depths and becomes spatial.
    set3D(kXY);
    CountPtr<MathFeat> inSpace = distance(PosVec(0, 0, 0), PosVec(3, 4, 2), k3D);
    EXPECT_TRUE(runsFrom(buildSegment(constructDupDist, parents({inSpace})), PosVec(0, 0, 1), PosVec(3, 4, 1), kXY))
        << "a planar system projection";
    set3D(k3D);
    EXPECT_TRUE(runsFrom(buildSegment(constructDupDist, parents({d})), PosVec(0, 0, 0), PosVec(3, 4, 2), k3D));

    // A cylinder yields the two ends of its axis, both as a distance and as a line. Its radius
    // plays no part.
    CountPtr<MathFeat> tube = cylinder(PosVec(1, 1, 0), PosVec(1, 1, 8), 2);
    EXPECT_TRUE(runsFrom(buildSegment(constructLineDist, parents({tube})), PosVec(1, 1, 0), PosVec(1, 1, 8), k3D));
    EXPECT_TRUE(
        runsFrom(buildSegment(constructExtractLine, parents({tube}), true), PosVec(1, 1, 0), PosVec(1, 1, 8), k3D));
    // Back to the two-dimensional class for the slot and the rectangle, whose axes run from their
    // start to their end position.
    set2D();
    EXPECT_TRUE(runsFrom(buildSegment(constructSlotAxis, parents({slot(PosVec(0, 0, 0), PosVec(6, 0, 0))}), true),
                         PosVec(0, 0, 0), PosVec(6, 0, 0), kXY));
    MathRectangle* box = new MathRectangle;
    box->setStartPos(PosVec(0, 1, 0));
    box->setEndPos(PosVec(0, 5, 0));
    EXPECT_TRUE(runsFrom(buildSegment(constructRectangleAxis, parents({share(box, kXY)}), true), PosVec(0, 1, 0),
                         PosVec(0, 5, 0), kXY));

    // A distance of zero length can be copied, but no line can be made from it, nor from a line
    // without length.
    CountPtr<MathFeat> zero = distance(PosVec(2, 2, 2), PosVec(2, 2, 2));
    EXPECT_TRUE(runsFrom(buildSegment(constructDupDist, parents({zero})), PosVec(2, 2, 2), PosVec(2, 2, 2), kXY));
    EXPECT_TRUE(refused(buildSegment(constructDistLine, parents({zero}), true))) << "a line needs a direction";
    EXPECT_TRUE(refused(buildSegment(constructExtractLine, parents({line(PosVec(1, 1, 1), PosVec(1, 1, 1))}), true)));
    ParentResults empty;
    EXPECT_TRUE(refused(buildSegment(constructDupDist, empty)));
    EXPECT_TRUE(refused(buildSegment(constructLineDist, parents({point(PosVec(1, 1, 1))})))) << "a point has no ends";
    // The algorithm checks the kind of the result as well as the parents: a distance construction
    // refuses a line, and on the next line a line construction refuses a distance.
    EXPECT_TRUE(refused(buildSegment(constructDupDist, parents({d}), true))) << "a line result is not a distance";
    EXPECT_TRUE(refused(buildSegment(constructDistLine, parents({d}))));
}

TEST_F(ExtractedDistances, aMissingOrForeignResultFailsEveryDistance)
{
    set3D(k3D);
    // One set of usable parents for each construction, so that a failure below can be put down to
    // the result or to the empty list.
    struct Case {
        const char* name;
        ConstructionAlgorithm algorithm;
        ParentResults list;
    };
    const Case cases[] = {
        {"planes", constructPlnPlnDist,
         parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), plane(PosVec(0, 0, 3), UnitVec(0, 0, 1), 2)})},
        {"lines", constructLinesNearDist,
         parents({line(PosVec(0, 0, 0), PosVec(5, 0, 0)), line(PosVec(0, 1, 0), PosVec(2, 2, 0))})},
        {"unbound", constructUnboundDist,
         parents({line(PosVec(0, 0, 0), PosVec(5, 0, 0), k3D), line(PosVec(0, 1, 1), PosVec(0, 2, 1), k3D)})},
        {"cylinders", constructFarBtCyls,
         parents({cylinder(PosVec(0, 0, 0), PosVec(0, 0, 5), 1), cylinder(PosVec(4, 0, 0), PosVec(4, 0, 5), 1)})},
        {"centres", constructRadDist, parents({point(PosVec(0, 0, 0)), point(PosVec(1, 0, 0))})},
        {"circles", constructRadNearDist, parents({circle(PosVec(0, 0, 0), 1), circle(PosVec(5, 0, 0), 1)})},
        {"to a line", constructFarToLineDist,
         parents({line(PosVec(0, 0, 0), PosVec(5, 0, 0)), circle(PosVec(2, 3, 0), 1)})},
        {"to a plane", constructNearToPlane,
         parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), sphere(PosVec(0, 0, 9), 1)})},
        {"sum", constructSumDist,
         parents({distance(PosVec(0, 0, 0), PosVec(1, 0, 0)), distance(PosVec(0, 0, 0), PosVec(0, 1, 0))})},
        {"average", constructAveDistOf,
         parents({distance(PosVec(0, 0, 0), PosVec(1, 0, 0)), distance(PosVec(0, 0, 0), PosVec(0, 1, 0))})},
        {"longest", constructMaxDistOf,
         parents({distance(PosVec(0, 0, 0), PosVec(1, 0, 0)), distance(PosVec(0, 0, 0), PosVec(0, 1, 0))})},
        {"reversed", constructRevDist, parents({distance(PosVec(0, 0, 0), PosVec(1, 0, 0))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the algorithms take the list by non-const reference and the cases are
        // const.
        ParentResults list = c.list;
        CountPtr<MathFeat> good(new MathDistance);
        // The control run: the same parents succeed with a proper result, so the refusals that
        // follow come from the result and not from them.
        EXPECT_TRUE(c.algorithm(list, good)) << "the parents are good";
        // A null result must make the algorithm return false before it writes anything through the
        // pointer.
        CountPtr<MathFeat> none;
        EXPECT_FALSE(c.algorithm(list, none));
        // A point cannot hold a distance, so a result of another kind counts as a failure too.
        CountPtr<MathFeat> foreign(new MathPoint);
        EXPECT_FALSE(c.algorithm(list, foreign));
        ParentResults empty;
        // The reverse of the checks above: the result is usable again, but there are no parents.
        EXPECT_FALSE(c.algorithm(empty, good));
    }
}

}  // namespace handMade
