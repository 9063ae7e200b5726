/*
 * Checks the algorithms that build a point by intersecting, deriving or extracting, each on
 * parents made by hand. buildPoint fills a new result with marker values and runs the algorithm;
 * builtAt then compares success, projection and position, while failedUntouched demands that a
 * refusal left the markers alone. The fixture starts each test in the two-dimensional class, and
 * set2D and set3D switch it from there. Such a switch lasts for the rest of the test, so the order
 * of the blocks inside a test matters.
 */
#include "HandMadeParents.h"

#include "constructions/Construction.h"
#include "constructions/DerivedPoints.h"
#include "constructions/ExtractedPoints.h"
#include "constructions/IntersectionPoints.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/ProbedPointList.h"

#include <cmath>

namespace handMade {

// The point an algorithm builds from the parents, in a fresh result made with the projection "**".
struct Built {
    // No case expects the place 999 or the code -1, so a Built that was not filled in cannot pass
    // for a good one.
    bool ok = false;
    PosVec pos{999.0, 999.0, 999.0};
    int32_t code = -1;
};

// Position and projection are read back after a failure too, since a refusal must leave both as
// they were set here.
Built buildPoint(ConstructionAlgorithm algorithm, ParentResults list)
{
    CountPtr<MathFeat> result(new MathPoint);
    // The code 4 and the position 999 are the markers failedUntouched looks for. They must stay
    // the same in both functions.
    result->setProjection(4);
    MathPoint& p = static_cast<MathPoint&>(*result);
    p.setPos(PosVec(999.0, 999.0, 999.0));
    Built built;
    built.ok = algorithm(list, result);
    built.pos = p.getPos();
    built.code = result->getProjectionCode();
    return built;
}

::testing::AssertionResult builtAt(const Built& built, const PosVec& expected, int32_t code)
{
    // A failure is reported first, then a wrong projection and last a wrong place, so the message
    // names the first thing that went wrong.
    if (!built.ok)
        return ::testing::AssertionFailure() << "the construction failed";
    if (built.code != code)
        return ::testing::AssertionFailure() << "projection " << built.code << " instead of " << code;
    return samePlace(built.pos, expected);
}

::testing::AssertionResult failedUntouched(const Built& built)
{
    // Returning false is not enough: an algorithm that writes the projection or the position
    // before it finds its parents unusable fails this check.
    if (built.ok)
        return ::testing::AssertionFailure() << "the construction succeeded";
    if (built.code != 4)
        return ::testing::AssertionFailure() << "the projection was written";
    return samePlace(built.pos, PosVec(999.0, 999.0, 999.0));
}

// A point feature's result holding probed points at the positions given.
CountPtr<MathFeat> probed(std::initializer_list<PosVec> positions, bool withList = true)
{
    // An empty list of positions still attaches a probed point list, one without points. With
    // withList false no list is attached at all, and the two cases are tested apart.
    CountPtr<MathFeat> result = point(PosVec(0, 0, 0));
    if (withList) {
        CountPtr<ProbedPointList> list(new ProbedPointList);
        for (const PosVec& p : positions)
            list->addPoint(ProbedPt(p, UnitVec(1, 0, 0), CountPtr<ProbeTip>()));
        result->setProbedPoints(list);
    }
    return result;
}

// Three empty classes give each group of tests a suite name of its own while they share the set-up
// and clean-up of MachineClass.
class IntersectionPoints : public MachineClass {};
class DerivedPoints : public MachineClass {};
class ExtractedPoints : public MachineClass {};

TEST_F(IntersectionPoints, linesCrossAtTheMeanDepthInThePlaneTheMachineClassGives)
{
    // The lines y = x at z 0 and y = 10 - x at z 2 cross at (5, 5), and the mean depth is 1. That
    // place is the same in all three cases; the projection code is what changes.
    struct Case {
        const char* name;
        bool full3D;
        int32_t system;
        int32_t code;
    };
    const Case cases[] = {
        {"two-dimensional class", false, k3D, kXY},
        {"three-dimensional class, system XY", true, kXY, kXY},
        {"three-dimensional class, system 3D", true, k3D, k3D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // set2D takes no system code, so the system value of a two-dimensional case is not
        // applied.
        if (c.full3D)
            set3D(c.system);
        else
            set2D();
        Built b =
            buildPoint(constructLLInt,
                       parents({line(PosVec(0, 0, 0), PosVec(10, 10, 0)), line(PosVec(0, 10, 2), PosVec(10, 0, 2))}));
        EXPECT_TRUE(builtAt(b, PosVec(5, 5, 1), c.code));
    }
    set2D();
    EXPECT_TRUE(failedUntouched(buildPoint(
        constructLLInt, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0)), line(PosVec(0, 1, 0), PosVec(5, 1, 0))}))))
        << "parallel";
    // The first line has both ends at (1, 1, 0) and so no direction to intersect along.
    EXPECT_TRUE(failedUntouched(buildPoint(
        constructLLInt, parents({line(PosVec(1, 1, 0), PosVec(1, 1, 0)), line(PosVec(0, 1, 0), PosVec(5, 2, 0))}))))
        << "coincident ends";
}

TEST_F(IntersectionPoints, circlesAndArcsCrossLeftOfTheLineFromTheLargerCentre)
{
    // first and second are the places expected from constructCCInt1 and constructCCInt2 for the
    // same two parents.
    struct Case {
        const char* name;
        CountPtr<MathFeat> a, b;
        PosVec first, second;
    };
    // Two circles of radius 5 with centres 6 apart meet at x 3, y 4 and -4. Seen from (0, 0) the
    // left side is +y; swapped, the view is from (6, 0) along -x and left is -y. With unequal
    // radii the larger centre is the starting point in either order: for 5 and sqrt 20 at distance
    // 5, x is (25 - 20 + 25) / 10 = 3.
    const Case cases[] = {
        {"equal circles", circle(PosVec(0, 0, 0), 5), circle(PosVec(6, 0, 0), 5), PosVec(3, 4, 0), PosVec(3, -4, 0)},
        {"equal circles swapped", circle(PosVec(6, 0, 0), 5), circle(PosVec(0, 0, 0), 5), PosVec(3, -4, 0),
         PosVec(3, 4, 0)},
        {"smaller first", circle(PosVec(5, 0, 0), std::sqrt(20.0)), circle(PosVec(0, 0, 0), 5), PosVec(3, 4, 0),
         PosVec(3, -4, 0)},
        {"smaller second", circle(PosVec(0, 0, 0), 5), circle(PosVec(5, 0, 0), std::sqrt(20.0)), PosVec(3, 4, 0),
         PosVec(3, -4, 0)},
        // The points lie on the larger circle, at its depth.
        {"arcs at two depths", arc(PosVec(0, 0, 0), 5), arc(PosVec(6, 0, 2), 5), PosVec(3, 4, 0), PosVec(3, -4, 0)},
        {"touching at two depths", circle(PosVec(0, 0, 1), 5), circle(PosVec(8, 0, 3), 3), PosVec(5, 0, 1),
         PosVec(5, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(builtAt(buildPoint(constructCCInt1, parents({c.a, c.b})), c.first, kXY));
        EXPECT_TRUE(builtAt(buildPoint(constructCCInt2, parents({c.a, c.b})), c.second, kXY));
    }
    // The parents are in XY, yet the code of the result is 3D, because the class is now
    // three-dimensional and so is the system projection.
    set3D(k3D);
    EXPECT_TRUE(builtAt(buildPoint(constructCCInt1, parents({circle(PosVec(0, 0, 0), 5), circle(PosVec(6, 0, 0), 5)})),
                        PosVec(3, 4, 0), k3D))
        << "a three-dimensional system projection makes the point three-dimensional";

    // Parents bound to frames of different primary axes share no plane, whatever the system's.
    set3D(kXY);
    CountPtr<MathFeat> own = circle(PosVec(0, 0, 0), 5), tiltedOwn = circle(PosVec(6, 0, 0), 5);
    // The components 0.6 and 0.8 give vectors of length 1, since 0.36 + 0.64 = 1, and the third
    // vector is the cross product of the first two. The frame's first vector therefore leans away
    // from z without spoiling the frame.
    CountPtr<RefFrame> tilted(new RefFrame);
    tilted->setVectors(UnitVec(0, 0.6, 0.8), UnitVec(1, 0, 0), UnitVec(0, 0.8, -0.6));
    tiltedOwn->setRefFrame(tilted);
    own->traits().setLocked(true);
    tiltedOwn->traits().setLocked(true);
    EXPECT_TRUE(failedUntouched(buildPoint(constructCCInt1, parents({own, tiltedOwn}))));

    // The class must go back to two-dimensional here, as the block above left it
    // three-dimensional.
    set2D();
    struct Miss {
        const char* name;
        CountPtr<MathFeat> a, b;
    };
    // Apart means a distance of 6 against radii that add up to 2. Nested means a distance of 1
    // against radii that differ by 4. Concentric centres leave no direction between them. The last
    // two cases have radii that would cross but no plane to cross in.
    const Miss misses[] = {
        {"apart", circle(PosVec(0, 0, 0), 1), circle(PosVec(6, 0, 0), 1)},
        {"concentric", circle(PosVec(0, 0, 0), 5), circle(PosVec(0, 0, 0), 3)},
        {"nested", circle(PosVec(0, 0, 0), 5), circle(PosVec(1, 0, 0), 1)},
        {"in space", circle(PosVec(0, 0, 0), 5, k3D), circle(PosVec(6, 0, 0), 5, k3D)},
        {"no common plane", circle(PosVec(0, 0, 0), 5, kXY), circle(PosVec(6, 0, 0), 5, kYZ)},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(failedUntouched(buildPoint(constructCCInt1, parents({m.a, m.b}))));
    }
}

TEST_F(IntersectionPoints, aLineCrossesACircleOrASphereWithEitherFirst)
{
    // The line runs towards +x. The first algorithm gives the crossing further along that
    // direction, (5, 0), and the second the earlier one, (-5, 0), whichever parent comes first.
    CountPtr<MathFeat> across = line(PosVec(-10, 0, 0), PosVec(10, 0, 0));
    CountPtr<MathFeat> round = circle(PosVec(0, 0, 0), 5);
    for (bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst ? "line first" : "circle first");
        ParentResults list = lineFirst ? parents({across, round}) : parents({round, across});
        EXPECT_TRUE(builtAt(buildPoint(constructLCInt1, list), PosVec(5, 0, 0), kXY));
        EXPECT_TRUE(builtAt(buildPoint(constructLCInt2, list), PosVec(-5, 0, 0), kXY));
    }
    EXPECT_TRUE(builtAt(buildPoint(constructLCInt1, parents({line(PosVec(-10, 5, 0), PosVec(10, 5, 0)), round})),
                        PosVec(0, 5, 0), kXY))
        << "tangent";
    // At y 6 the line passes outside the radius of 5.
    EXPECT_TRUE(
        failedUntouched(buildPoint(constructLCInt1, parents({line(PosVec(-10, 6, 0), PosVec(10, 6, 0)), round}))));
    // The same shapes as above, but with three-dimensional codes: a line and a circle need a
    // common plane, so this is refused.
    EXPECT_TRUE(failedUntouched(buildPoint(
        constructLCInt2, parents({line(PosVec(-10, 0, 0), PosVec(10, 0, 0), k3D), circle(PosVec(0, 0, 0), 5, k3D)}))));

    // A sphere needs no plane. The line at y 3 enters and leaves at x -4 and 4, since 25 - 9 = 16,
    // and the first algorithm again gives the point further along the line.
    set3D(kXY);
    CountPtr<MathFeat> ball = sphere(PosVec(0, 0, 0), 5);
    CountPtr<MathFeat> through = line(PosVec(-10, 3, 0), PosVec(10, 3, 0), k3D);
    for (bool lineFirst : {true, false}) {
        SCOPED_TRACE(lineFirst ? "line first" : "sphere first");
        ParentResults list = lineFirst ? parents({through, ball}) : parents({ball, through});
        EXPECT_TRUE(builtAt(buildPoint(constructLSInt1, list), PosVec(4, 3, 0), kXY))
            << "a planar system projection gives its plane";
        EXPECT_TRUE(builtAt(buildPoint(constructLSInt2, list), PosVec(-4, 3, 0), kXY));
    }
    // The line passes at height 6 over a sphere of radius 5.
    EXPECT_TRUE(
        failedUntouched(buildPoint(constructLSInt1, parents({line(PosVec(-10, 0, 6), PosVec(10, 0, 6), k3D), ball}))));
}

TEST_F(IntersectionPoints, aThinCylinderAxisPiercesTheThickCylinder)
{
    // The thin axis runs along y at height 4 over the axis of the thick cylinder, so it meets the
    // radius of 10 at y plus and minus sqrt(100 - 16), about 9.17. The radius decides which
    // cylinder is pierced, not the order of the parents.
    set3D(k3D);
    CountPtr<MathFeat> thick = cylinder(PosVec(-20, 0, 0), PosVec(20, 0, 0), 10);
    CountPtr<MathFeat> thin = cylinder(PosVec(0, -30, 4), PosVec(0, 30, 4), 2);
    const double h = std::sqrt(84.0);
    for (bool thickFirst : {true, false}) {
        SCOPED_TRACE(thickFirst ? "thick first" : "thin first");
        ParentResults list = thickFirst ? parents({thick, thin}) : parents({thin, thick});
        EXPECT_TRUE(builtAt(buildPoint(constructCylAxInt1, list), PosVec(0, -h, 4), k3D)) << "against the thin axis";
        EXPECT_TRUE(builtAt(buildPoint(constructCylAxInt2, list), PosVec(0, h, 4), k3D));
    }
    // A crossing at an angle: both points stay on the thin axis, one radius from the thick one.
    CountPtr<MathFeat> slanted = cylinder(PosVec(-30, -30, 4), PosVec(30, 30, 4), 2);
    // Here x equals y along the thin axis, and the point expected is about (-9.17, -9.17, 4). The
    // thick axis is the x axis, so the distance from it is the root of y and z squared. A negative
    // x shows that this is the crossing met first along the thin axis.
    Built b = buildPoint(constructCylAxInt1, parents({thick, slanted}));
    ASSERT_TRUE(b.ok);
    EXPECT_NEAR(std::hypot(b.pos.y(), b.pos.z()), 10.0, 1e-9);
    EXPECT_NEAR(b.pos.x(), b.pos.y(), 1e-9);
    EXPECT_LT(b.pos.x(), 0.0);

    // The thin axis is 12 away from the thick one, beyond its radius of 10.
    EXPECT_TRUE(failedUntouched(
        buildPoint(constructCylAxInt1, parents({thick, cylinder(PosVec(0, -30, 12), PosVec(0, 30, 12), 2)}))))
        << "the thin axis passes outside";
    // This axis lies inside the thick cylinder, sqrt 2 from its axis, and runs parallel to it, so
    // it does not reach the surface.
    EXPECT_TRUE(failedUntouched(
        buildPoint(constructCylAxInt2, parents({thick, cylinder(PosVec(-5, 1, 1), PosVec(5, 1, 1), 2)}))))
        << "parallel axes";
}

TEST_F(IntersectionPoints, planesMeetALineOrEachOther)
{
    // The line climbs 10 while x and y grow by 1, so it reaches z 2 at a fifth of its length, at
    // (0.2, 0.2). The projection comes from the system's ZX.
    set3D(kZX);
    CountPtr<MathFeat> floor = plane(PosVec(0, 0, 2), UnitVec(0, 0, 1));
    CountPtr<MathFeat> rising = line(PosVec(0, 0, 0), PosVec(1, 1, 10), k3D);
    EXPECT_TRUE(builtAt(buildPoint(constructPlnLinInt, parents({floor, rising})), PosVec(0.2, 0.2, 2), kZX));
    EXPECT_TRUE(builtAt(buildPoint(constructPlnLinInt, parents({rising, floor})), PosVec(0.2, 0.2, 2), kZX));
    // A line at z 0 along x stays 2 below the plane.
    EXPECT_TRUE(
        failedUntouched(buildPoint(constructPlnLinInt, parents({floor, line(PosVec(0, 0, 0), PosVec(1, 0, 0), k3D)}))));

    const PosVec at(1, 2, 3);
    CountPtr<MathFeat> x = plane(at, UnitVec(1, 0, 0)), y = plane(at, UnitVec(0, 1, 0)),
                       z = plane(at, UnitVec(0, 0, 1));
    // The system projection is still ZX, but the common point of three planes is marked
    // three-dimensional.
    EXPECT_TRUE(builtAt(buildPoint(construct3PlnInt, parents({x, y, z})), at, k3D));
    EXPECT_TRUE(
        failedUntouched(buildPoint(construct3PlnInt, parents({x, y, plane(PosVec(0, 5, 0), UnitVec(0, 1, 0))}))))
        << "two parallel planes";
    // x = 0, y = 10 and x + y = 20 bound a prism: no pair is parallel, and no point is common.
    EXPECT_TRUE(failedUntouched(buildPoint(
        construct3PlnInt, parents({plane(PosVec(0, 0, 0), UnitVec(1, 0, 0)), plane(PosVec(0, 10, 0), UnitVec(0, 1, 0)),
                                   plane(PosVec(10, 10, 0), UnitVec(1, 1, 0))}))))
        << "normals in one plane";
    // Two planes share a line, not a point, so a list of two is refused.
    EXPECT_TRUE(failedUntouched(buildPoint(construct3PlnInt, parents({x, y}))));
}

// Each algorithm is shown to work on its parents first. The refusals that follow can then be
// blamed on the null result, the result of the wrong type or the empty parent list, and not on
// poor geometry.
TEST_F(IntersectionPoints, aMissingOrForeignResultFailsEveryAlgorithm)
{
    set3D(k3D);
    struct Case {
        const char* name;
        ConstructionAlgorithm algorithm;
        ParentResults list;
    };
    // The parents need to be good in the three-dimensional class set above. The line paired with
    // the plane starts at z 1 and climbs, so it meets z 0 behind its start, at (0, -1, 0): the
    // line counts as unbounded.
    const Case cases[] = {
        {"lines", constructLLInt,
         parents({line(PosVec(0, 0, 0), PosVec(1, 0, 0)), line(PosVec(0, 0, 0), PosVec(0, 1, 0))})},
        {"cylinders", constructCylAxInt1,
         parents(
             {cylinder(PosVec(-20, 0, 0), PosVec(20, 0, 0), 10), cylinder(PosVec(0, -30, 4), PosVec(0, 30, 4), 2)})},
        {"plane and line", constructPlnLinInt,
         parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), line(PosVec(0, 0, 1), PosVec(0, 1, 2))})},
        {"circles", constructCCInt2, parents({circle(PosVec(0, 0, 0), 5), circle(PosVec(6, 0, 0), 5)})},
        {"line and circle", constructLCInt2,
         parents({line(PosVec(-9, 0, 0), PosVec(9, 0, 0)), circle(PosVec(0, 0, 0), 5)})},
        {"line and sphere", constructLSInt2,
         parents({line(PosVec(-9, 0, 0), PosVec(9, 0, 0)), sphere(PosVec(0, 0, 0), 5)})},
        {"three planes", construct3PlnInt,
         parents({plane(PosVec(0, 0, 0), UnitVec(1, 0, 0)), plane(PosVec(0, 0, 0), UnitVec(0, 1, 0)),
                  plane(PosVec(0, 0, 0), UnitVec(0, 0, 1))})},
        {"mid point", constructMidPt, parents({point(PosVec(0, 0, 0)), point(PosVec(1, 0, 0))})},
        {"average", constructAvePt, parents({point(PosVec(0, 0, 0)), point(PosVec(1, 0, 0)), point(PosVec(0, 1, 0))})},
        {"foot on a line", constructPerpPt, parents({line(PosVec(0, 0, 0), PosVec(1, 0, 0)), point(PosVec(0, 1, 0))})},
        {"foot on a plane", constructPerpPtPln,
         parents({plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), point(PosVec(0, 1, 3))})},
        {"closest approach", constructCPtA,
         parents({line(PosVec(0, 0, 0), PosVec(1, 0, 0)), line(PosVec(0, 0, 1), PosVec(0, 1, 1))})},
        {"offset", constructOffPt, parents({point(PosVec(0, 0, 0)), distance(PosVec(0, 0, 0), PosVec(1, 1, 0))})},
        {"extracted", constructPlnAnchor, parents({plane(PosVec(0, 0, 2), UnitVec(0, 0, 1))})},
        {"probed", constructMaxYPt, parents({probed({PosVec(0, 1, 0)})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParentResults list = c.list;
        CountPtr<MathFeat> point(new MathPoint);
        EXPECT_TRUE(c.algorithm(list, point)) << "the parents are good";
        CountPtr<MathFeat> none;
        EXPECT_FALSE(c.algorithm(list, none));
        // A line is a feature but not a point, so the algorithm has to check the type of the
        // result before it writes a position.
        CountPtr<MathFeat> foreign(new MathLine);
        EXPECT_FALSE(c.algorithm(list, foreign));
        ParentResults empty;
        EXPECT_FALSE(c.algorithm(empty, point));
    }
}

TEST_F(DerivedPoints, middleAndAverageOfPositions)
{
    // The circle counts with its centre, so the middle of x 0 and x 10 is 5.
    EXPECT_TRUE(builtAt(buildPoint(constructMidPt, parents({circle(PosVec(0, 0, 0), 2), point(PosVec(10, 0, 0))})),
                        PosVec(5, 0, 0), kXY));
    EXPECT_TRUE(failedUntouched(
        buildPoint(constructMidPt, parents({point(PosVec(0, 0, 0)), cylinder(PosVec(0, 0, 0), PosVec(0, 0, 1), 1)}))))
        << "a cylinder has no position";

    const PosVec corners[] = {PosVec(0, 0, 0), PosVec(3, 0, 0), PosVec(0, 3, 0)};
    struct Case {
        const char* name;
        bool full3D;
        int32_t system;
        int32_t codes[3];
        int32_t code;
    };
    // Parents that share a plane keep it in the two-dimensional class, and one parent in another
    // plane makes the average three-dimensional. In the three-dimensional class the system
    // projection decides. The place is (1, 1, 0) in each case.
    const Case cases[] = {
        {"all XY", false, k3D, {kXY, kXY, kXY}, kXY},
        {"one in YZ", false, k3D, {kXY, kXY, kYZ}, k3D},
        {"in space, system XY", true, kXY, {k3D, k3D, k3D}, kXY},
        {"all XY, system 3D", true, k3D, {kXY, kXY, kXY}, k3D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.full3D)
            set3D(c.system);
        else
            set2D();
        Built b = buildPoint(constructAvePt, parents({point(corners[0], c.codes[0]), point(corners[1], c.codes[1]),
                                                      point(corners[2], c.codes[2])}));
        EXPECT_TRUE(builtAt(b, PosVec(1, 1, 0), c.code));
    }

    // The x values count up from 0, so their mean is half the last one. A mean of 49 means a last
    // value of 98, which ties this check to a limit of 99 parents; changing the limit changes the
    // expected place.
    set2D();
    ParentResults many;
    for (int32_t i = 0; i < kMaxAveragedParents; ++i)
        many.append(point(PosVec(i, 0, 0)));
    EXPECT_TRUE(builtAt(buildPoint(constructAvePt, many), PosVec(49, 0, 0), kXY));
    // One parent more makes the whole construction fail; the surplus is not just left out of the
    // average.
    many.append(point(PosVec(99, 0, 0)));
    EXPECT_TRUE(failedUntouched(buildPoint(constructAvePt, many))) << "one parent too many";
}

TEST_F(DerivedPoints, feetOnALineAndAPlaneWithEitherFirst)
{
    // The point sits at z 5, but its foot takes the depth of the line, 0, and not the mean of the
    // two.
    CountPtr<MathFeat> axis = line(PosVec(0, 0, 0), PosVec(10, 0, 0));
    CountPtr<MathFeat> above = point(PosVec(3, 4, 5));
    EXPECT_TRUE(builtAt(buildPoint(constructPerpPt, parents({axis, above})), PosVec(3, 0, 0), kXY));
    EXPECT_TRUE(builtAt(buildPoint(constructPerpPt, parents({above, axis})), PosVec(3, 0, 0), kXY));

    CountPtr<MathFeat> level = plane(PosVec(0, 0, 2), UnitVec(0, 0, 1));
    // The foot keeps x and y and takes the height of the plane, 2.
    CountPtr<MathFeat> high = point(PosVec(3, 4, 7), k3D);
    for (bool planeFirst : {true, false}) {
        SCOPED_TRACE(planeFirst ? "plane first" : "point first");
        Built b = buildPoint(constructPerpPtPln, planeFirst ? parents({level, high}) : parents({high, level}));
        EXPECT_TRUE(b.ok);
        EXPECT_TRUE(samePlace(b.pos, PosVec(3, 4, 2)));
        EXPECT_EQ(b.code, 4) << "the projection stays as the result was made";
    }
}

TEST_F(DerivedPoints, closestApproachAndOffset)
{
    // The nearest places on the two lines are (5, 0, 0) and (5, 0, 2), and the result is the
    // middle between them. The plane comes from the system projection, although both lines are
    // three-dimensional.
    set3D(kXY);
    EXPECT_TRUE(builtAt(buildPoint(constructCPtA, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0), k3D),
                                                           line(PosVec(5, -5, 2), PosVec(5, 5, 2), k3D)})),
                        PosVec(5, 0, 1), kXY));
    // Parallel lines, even when they point in opposite directions, are equally near all along, so
    // no single place is the closest.
    EXPECT_TRUE(failedUntouched(buildPoint(constructCPtA, parents({line(PosVec(0, 0, 0), PosVec(10, 0, 0), k3D),
                                                                   line(PosVec(0, 1, 2), PosVec(-4, 1, 2), k3D)}))));

    set2D();
    struct Case {
        const char* name;
        int32_t code;
        bool distanceFirst;
        PosVec moved;
    };
    // In XY the point moves by 3 and 4 and keeps its z of 5. In space the 9 is added as well,
    // giving 14. The code of the parents decides this, even though the class is two-dimensional.
    const Case cases[] = {
        {"in XY", kXY, false, PosVec(4, 5, 5)},
        {"in XY, distance first", kXY, true, PosVec(4, 5, 5)},
        {"in space", k3D, false, PosVec(4, 5, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountPtr<MathFeat> p = point(PosVec(1, 1, 5), c.code);
        CountPtr<MathFeat> d = distance(PosVec(0, 0, 0), PosVec(3, 4, 9), c.code);
        EXPECT_TRUE(
            builtAt(buildPoint(constructOffPt, c.distanceFirst ? parents({d, p}) : parents({p, d})), c.moved, c.code));
    }
}

TEST_F(ExtractedPoints, positionsEndsAndApexes)
{
    EXPECT_TRUE(builtAt(buildPoint(constructDupPt, parents({circle(PosVec(2, 3, 0), 4)})), PosVec(2, 3, 0), kXY));
    EXPECT_TRUE(builtAt(buildPoint(constructDupPt, parents({point(PosVec(2, 3, 0))})), PosVec(2, 3, 0), kXY));
    // A distance has a start and an end like a line and is accepted in its place.
    CountPtr<MathFeat> d = distance(PosVec(0, 0, 0), PosVec(10, 0, 0));
    EXPECT_TRUE(builtAt(buildPoint(constructLineEnd1, parents({d})), PosVec(0, 0, 0), kXY));
    EXPECT_TRUE(builtAt(buildPoint(constructLineEnd2, parents({d})), PosVec(10, 0, 0), kXY));
    // The middle is taken in all three coordinates: z is 3, half of 6, although the line is in XY.
    EXPECT_TRUE(
        builtAt(buildPoint(constructLineMid, parents({line(PosVec(0, 0, 0), PosVec(4, 2, 6))})), PosVec(2, 1, 3), kXY));
    // The anchor is the place on the line nearest the origin. For the line at x 5 that is (5, 0),
    // and for one through the origin it is the origin itself.
    EXPECT_TRUE(builtAt(buildPoint(constructLineAnchor, parents({line(PosVec(5, 5, 0), PosVec(5, -5, 0))})),
                        PosVec(5, 0, 0), kXY));
    EXPECT_TRUE(builtAt(buildPoint(constructLineAnchor, parents({line(PosVec(-1, -1, 0), PosVec(3, 3, 0))})),
                        PosVec(0, 0, 0), kXY));
    // Both ends are the same, so there is no direction to drop a perpendicular on.
    EXPECT_TRUE(failedUntouched(buildPoint(constructLineAnchor, parents({line(PosVec(5, 5, 0), PosVec(5, 5, 0))}))));

    // share puts the raw pointer into a CountPtr, so the test must not delete the angle itself.
    // The same holds for the cone below.
    MathAngle* angle = new MathAngle;
    angle->setCenterPos(PosVec(1, 2, 3));
    EXPECT_TRUE(builtAt(buildPoint(constructAngApex, parents({share(angle, kXY)})), PosVec(1, 2, 3), kXY));
    MathCone* cone = new MathCone;
    cone->setApex(PosVec(4, 5, 6));
    // The cone is three-dimensional, so its apex takes the plane of the system, ZX. The setting
    // also covers the plane checks that follow.
    set3D(kZX);
    EXPECT_TRUE(builtAt(buildPoint(constructConeApex, parents({share(cone, k3D)})), PosVec(4, 5, 6), kZX));

    // Turning the normal round must not move the anchor. For (0, 0, -1) the signed distance is -7,
    // and -7 times the normal is z 7 again. The anchor is the foot from the origin, while
    // constructPlanePos gives the centre of the plane.
    for (const UnitVec& normal : {UnitVec(0, 0, 1), UnitVec(0, 0, -1)}) {
        CountPtr<MathFeat> level = plane(PosVec(3, 4, 7), normal);
        EXPECT_TRUE(builtAt(buildPoint(constructPlnAnchor, parents({level})), PosVec(0, 0, 7), kZX));
        EXPECT_TRUE(builtAt(buildPoint(constructPlanePos, parents({level})), PosVec(3, 4, 7), kZX));
    }
    ParentResults empty;
    EXPECT_TRUE(failedUntouched(buildPoint(constructDupPt, empty)));
    // A point and a circle both have a position, but neither is the kind of parent these two
    // algorithms take.
    EXPECT_TRUE(failedUntouched(buildPoint(constructPlanePos, parents({point(PosVec(1, 1, 1))}))));
    EXPECT_TRUE(failedUntouched(buildPoint(constructConeApex, parents({circle(PosVec(1, 1, 1), 1)}))));
}

TEST_F(ExtractedPoints, projectionsFollowTheMachineClass)
{
    struct Case {
        const char* name;
        ConstructionAlgorithm algorithm;
        CountPtr<MathFeat> parent;
        bool full3D;
        int32_t system;
        int32_t code;
    };
    // The circle's XY gives way to a three-dimensional system projection, while the cone's YZ is
    // kept under the same setting. The two-dimensional class ignores the system and keeps the
    // parent's plane.
    const Case cases[] = {
        {"plane, system XY", constructPlanePos, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), true, kXY, kXY},
        {"plane, system 3D", constructPlanePos, plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)), true, k3D, k3D},
        {"XY circle, system 3D", constructDupPt, circle(PosVec(0, 0, 0), 1), true, k3D, k3D},
        {"XY circle, two-dimensional class", constructDupPt, circle(PosVec(0, 0, 0), 1), false, k3D, kXY},
        {"a cone's apex keeps a plane", constructConeApex, share(new MathCone, kYZ), true, k3D, kYZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.full3D)
            set3D(c.system);
        else
            set2D();
        Built b = buildPoint(c.algorithm, parents({c.parent}));
        // The place does not matter here, so success and code are checked without builtAt.
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.code, c.code);
    }
}

TEST_F(ExtractedPoints, probedPointsWithTheLargestAndSmallestY)
{
    // The largest y is at the last point and the smallest at the first, so a search that stops
    // early or skips an end is found out. The whole position is copied, including z 7.
    CountPtr<MathFeat> four = probed({PosVec(0, 1, 0), PosVec(1, 5, 0), PosVec(2, 5, 0), PosVec(3, 9, 7)});
    EXPECT_TRUE(builtAt(buildPoint(constructMaxYPt, parents({four})), PosVec(3, 9, 7), kXY));
    EXPECT_TRUE(builtAt(buildPoint(constructMinYPt, parents({four})), PosVec(0, 1, 0), kXY));
    CountPtr<MathFeat> three = probed({PosVec(0, 1, 0), PosVec(1, 5, 0), PosVec(2, 5, 0)});
    EXPECT_TRUE(builtAt(buildPoint(constructMaxYPt, parents({three})), PosVec(1, 5, 0), kXY)) << "the first of equals";
    // The smallest y, 2, occurs at both ends of the list, and the first of them wins here too. An
    // equal value must not replace the one already held.
    CountPtr<MathFeat> ties = probed({PosVec(4, 2, 0), PosVec(1, 5, 0), PosVec(2, 2, 0)});
    EXPECT_TRUE(builtAt(buildPoint(constructMinYPt, parents({ties})), PosVec(4, 2, 0), kXY));
    // With one probed point the smallest is that point itself.
    EXPECT_TRUE(builtAt(buildPoint(constructMinYPt, parents({probed({PosVec(6, 6, 6)})})), PosVec(6, 6, 6), kXY));

    EXPECT_TRUE(failedUntouched(buildPoint(constructMaxYPt, parents({probed({})})))) << "a list without points";
    EXPECT_TRUE(failedUntouched(buildPoint(constructMinYPt, parents({probed({})}))));
    EXPECT_TRUE(failedUntouched(buildPoint(constructMaxYPt, parents({probed({}, false)})))) << "no list";
}

}  // namespace handMade
