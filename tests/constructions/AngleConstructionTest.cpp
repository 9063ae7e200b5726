/*
 * Checks the functions that build an angle from two segments, two planes, or a plane and a line,
 * and the one that duplicates an existing angle. Small helpers make the parent features and pack
 * them into a ParentResults list; the fixture's run() hands that list and a fresh MathAngle to a
 * construction function, and the tests read the vertex, legs, type, projection and displayed angle
 * back from it. The last test reaches the same functions through rows registered in a
 * ConstructionManager, so it also covers which kinds are offered for which parents. System
 * projection, 3D setting and reference frames are global state, so the fixture sets them up and
 * puts them back around each test.
 */
#include "constructions/AngleConstructions.h"
#include "constructions/Construction.h"
#include "constructions/ConstructionManager.h"
#include "constructions/ConstructionTable.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "string/QuickString.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Radians in one degree: multiplying turns degrees into radians, and dividing turns a displayed
// angle back into degrees.
constexpr double kDegree = M_PI / 180.0;

// The projection code is stored as given and does not alter the coordinates, so a segment marked
// kXY can still have ends at different depths, as the upright one below does.
CountPtr<MathFeat> segment(double x1, double y1, double z1, double x2, double y2, double z2, int32_t code)
{
    MathLine* line = new MathLine;
    line->setStartPos(PosVec(x1, y1, z1));
    line->setEndPos(PosVec(x2, y2, z2));
    line->setProjection(code);
    return CountPtr<MathFeat>(line);
}

// A segment of the plane XY from distance `from` to `to` along the direction at `degrees`.
CountPtr<MathFeat> ray(double degrees, double from, double to, double x0 = 0.0, double y0 = 0.0)
{
    // A negative `from` starts the segment on the opposite side of (x0, y0): ray(0, -1, 1) runs
    // from (-1, 0) to (1, 0), which puts its middle on that point.
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    return segment(x0 + from * c, y0 + from * s, 0.0, x0 + to * c, y0 + to * s, 0.0, Projection::kXY);
}

// Sets only the centre and normal; the projection stays as the MathPlane constructor left it. The
// centre matters for near-parallel planes, whose angle is drawn between the centres.
CountPtr<MathFeat> plane(const PosVec& centre, const UnitVec& normal)
{
    MathPlane* p = new MathPlane;
    p->setCenterPos(centre);
    p->setNormal(normal);
    return CountPtr<MathFeat>(p);
}

// The order of the arguments is the order of the parents, so swapping them is how the tests check
// that a construction accepts either order.
ParentResults pair(const CountPtr<MathFeat>& a, const CountPtr<MathFeat>& b)
{
    ParentResults list;
    list.append(a);
    list.append(b);
    return list;
}

// The cast is unchecked, so the handle must hold a MathAngle; run() and the direct callers create
// one before the construction is called.
const MathAngle& angleIn(const CountPtr<MathFeat>& result) { return static_cast<const MathAngle&>(*result); }

double degreesShown(const CountPtr<MathFeat>& result) { return result->GetDisplayedAngle() / kDegree; }

PosVec centreOf(const CountPtr<MathFeat>& result) { return angleIn(result).getCenterPos(); }

// Saves the global settings before a test and restores them afterwards. Without this, the
// duplicate test's changes to the 3D setting and the system projection would carry over into later
// tests in the same process.
class AngleConstructionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installStartupRefFrames();
        mFull3D = gSystemConfig.isFull3D();
        mProjection = gSystemProjection.getCode();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed ASSERT has ended the test body early, so
        // the saved values come back in that case too.
        gSystemConfig.setFull3D(mFull3D);
        gSystemProjection.setCode(mProjection);
        gRefFrames.removeAll();
    }
    // Each call replaces `result` with a new MathAngle, so nothing from an earlier construction
    // can make a later check pass. The list is taken by value so that the temporary returned by
    // pair() becomes a named object for the algorithm.
    static bool run(ConstructionAlgorithm algorithm, ParentResults parents, CountPtr<MathFeat>& result)
    {
        result = new MathAngle;
        return algorithm(parents, result);
    }

    bool mFull3D = false;
    int32_t mProjection = Projection::kXY;
};

// One kind of angle: its registered key, the function that builds it from two lines, and the value
// expected when the lines are 30 degrees apart.
struct Kind {
    const char* key;
    ConstructionAlgorithm algorithm;
    double shown;  // for 30 degrees
};
// The order matters, because the tests take an entry's index as its expected angle type. For 30
// degrees the values are 30, 180 - 30 = 150, 180 + 30 = 210 and 360 - 30 = 330.
const Kind kLineKinds[] = {{"ConIntAng", constructIntAng, 30.0},
                           {"ConCompAng", constructCompAng, 150.0},
                           {"Con180plusAng", construct180plusAng, 210.0},
                           {"Con360MinusAng", construct360MinusAng, 330.0}};

TEST_F(AngleConstructionTest, theFourKindsOfTwoSegmentsLeavingACornerInEitherOrder)
{
    for (bool reversed : {false, true}) {
        for (const Kind& kind : kLineKinds) {
            SCOPED_TRACE(std::string(kind.key) + (reversed ? " reversed" : ""));
            // Both segments start one unit away from the corner (5, 2), so they share no end point
            // and the vertex has to come from extending them until they meet.
            CountPtr<MathFeat> first = ray(0.0, 1.0, 3.0, 5.0, 2.0), second = ray(30.0, 1.0, 4.0, 5.0, 2.0);
            CountPtr<MathFeat> result;
            ASSERT_TRUE(run(kind.algorithm, reversed ? pair(second, first) : pair(first, second), result));
            EXPECT_NEAR(degreesShown(result), kind.shown, 1e-9);
            // The pointer difference is the index in kLineKinds, 0 to 3.
            EXPECT_EQ(angleIn(result).getAngleType(), &kind - kLineKinds);
            EXPECT_EQ(result->getProjectionCode(), Projection::kXY);
            EXPECT_TRUE(centreOf(result) == PosVec(5.0, 2.0, 0.0));
            // The drawn legs span the angle shown.
            PosVec s, e;
            result->getStart(s);
            result->getEnd(e);
            // Directions of the two legs as seen from the vertex (5, 2), in radians.
            double a1, a2;
            vectorAngle(s.x() - 5.0, s.y() - 2.0, a1);
            vectorAngle(e.x() - 5.0, e.y() - 2.0, a2);
            double span = a2 - a1;
            // Brings the difference into a positive turn. A start leg at 30 degrees and an end leg
            // at 0 give -30, which becomes 330.
            if (span < 0.0)
                span += 2 * M_PI;
            EXPECT_NEAR(span / kDegree, kind.shown, 1e-9);
        }
    }
    // The second segment measured on the far side of the corner.
    CountPtr<MathFeat> result;
    // Directions of 0 and 210 degrees are 360 - 210 = 150 degrees apart the short way round, and
    // that is the value expected, not 210.
    ASSERT_TRUE(run(constructIntAng, pair(ray(0.0, 1.0, 3.0), ray(210.0, 1.0, 3.0)), result));
    EXPECT_NEAR(degreesShown(result), 150.0, 1e-9);
    // The legs: longer one shortened to the shorter's distance from the vertex.
    ASSERT_TRUE(run(constructIntAng, pair(ray(0.0, 1.0, 3.0), ray(90.0, 2.0, 8.0)), result));
    // The distances that count are those to the segment middles: (1 + 3) / 2 = 2 and (2 + 8) / 2 =
    // 5. Both legs take the smaller, so they end at (2, 0) and (0, 2).
    PosVec s, e;
    result->getStart(s);
    result->getEnd(e);
    EXPECT_TRUE(s == PosVec(2.0, 0.0, 0.0));
    EXPECT_TRUE(e == PosVec(0.0, 2.0, 0.0));
}

// Covers leg lengths when a segment's middle lies on the vertex. Taking the smaller distance would
// then give a leg of length zero, which has no direction.
TEST_F(AngleConstructionTest, legsAtTheVertexTakeTheOtherDistanceOrOne)
{
    CountPtr<MathFeat> result;
    // The vertex at the middle of the first segment.
    ASSERT_TRUE(run(constructIntAng, pair(ray(0.0, -1.0, 1.0), ray(90.0, 2.0, 4.0)), result));
    // The first middle is 0 from the vertex and the second is (2 + 4) / 2 = 3, so both legs use 3.
    PosVec s, e;
    result->getStart(s);
    result->getEnd(e);
    EXPECT_TRUE(s == PosVec(3.0, 0.0, 0.0));
    EXPECT_TRUE(e == PosVec(0.0, 3.0, 0.0));
    // At both middles.
    ASSERT_TRUE(run(constructIntAng, pair(ray(0.0, -1.0, 1.0), ray(90.0, -2.0, 2.0)), result));
    result->getStart(s);
    result->getEnd(e);
    // With both distances zero the legs fall back to length 1. Only the length is checked, so the
    // side of the vertex on which each leg lies is left open.
    EXPECT_NEAR(projectedDistance(0, s, PosVec(0, 0, 0)), 1.0, 1e-12);
    EXPECT_NEAR(projectedDistance(0, e, PosVec(0, 0, 0)), 1.0, 1e-12);
}

TEST_F(AngleConstructionTest, parallelLinesGiveOnlyTheIntersectionAngleAndDegenerateLinesNone)
{
    // The second segment runs against the first and rises by 0.000001 over a length of 4. The
    // expected angle is therefore about 2.5e-7 radians, close to zero although the directions are
    // opposed.
    CountPtr<MathFeat> a = segment(0, 1, 0.5, 4, 1, 0.5, Projection::kXY);
    CountPtr<MathFeat> b = segment(5, 3, 0.5, 1, 3.000001, 0.5, Projection::kXY);
    CountPtr<MathFeat> result;
    ASSERT_TRUE(run(constructIntAng, pair(a, b), result));
    EXPECT_TRUE(angleIn(result).isParallel());
    // Near-parallel lines have no usable intersection, so the centre is the origin, and the legs
    // lie at depth 0 instead of the segments' 0.5.
    EXPECT_TRUE(centreOf(result) == PosVec(0, 0, 0));
    PosVec s, e;
    result->getStart(s);
    result->getEnd(e);
    EXPECT_EQ(s.z(), 0.0) << "the legs take the vertex's depth";
    EXPECT_EQ(e.z(), 0.0);
    EXPECT_NEAR(result->GetDisplayedAngle(), std::atan(0.000001 / 4), 1e-9);
    // The same pair is refused by the other three kinds; constructIntAng is skipped because it has
    // just succeeded with it.
    for (const Kind& kind : kLineKinds) {
        if (kind.algorithm == constructIntAng)
            continue;
        SCOPED_TRACE(kind.key);
        EXPECT_FALSE(run(kind.algorithm, pair(a, b), result));
    }
    // A line whose ends coincide in the plane (it runs along Z).
    CountPtr<MathFeat> upright = segment(2, 2, 0, 2, 2, 5, Projection::kXY);
    // Both ends of the upright segment project to (2, 2), which leaves no direction in XY, so here
    // constructIntAng fails as well.
    for (const Kind& kind : kLineKinds) {
        SCOPED_TRACE(kind.key);
        EXPECT_FALSE(run(kind.algorithm, pair(a, upright), result));
    }
    // A result handle that holds no object has to yield false, even with parents that worked
    // above.
    CountPtr<MathFeat> empty;
    ParentResults parents = pair(a, b);
    EXPECT_FALSE(constructIntAng(parents, empty));
}

TEST_F(AngleConstructionTest, planesAndAPlaneWithALine)
{
    const double half = 0.5 * kDegree;
    CountPtr<MathFeat> floor = plane(PosVec(0, 0, 0), UnitVec(0, 0, 1));
    // The normal is turned by half a degree in the XZ plane, so the two planes count as parallel
    // while still having a small angle to display.
    CountPtr<MathFeat> tilted = plane(PosVec(0, 0, 4), UnitVec(std::sin(half), 0, std::cos(half)));
    CountPtr<MathFeat> result;
    ASSERT_TRUE(run(constructIntAngPlanes, pair(floor, tilted), result));
    EXPECT_TRUE(angleIn(result).isParallel());
    EXPECT_NEAR(result->GetDisplayedAngle(), half, 1e-12);
    PosVec s, e;
    result->getStart(s);
    result->getEnd(e);
    // With no vertex available, the angle is drawn from one plane's centre to the other's.
    EXPECT_TRUE(s == PosVec(0, 0, 0));
    EXPECT_TRUE(e == PosVec(0, 0, 4));
    EXPECT_EQ(result->getProjectionCode(), Projection::k3D);
    EXPECT_FALSE(run(constructCompAngPlanes, pair(floor, tilted), result)) << "no vertex";

    // A wall square to the floor: the vertex on the line where they meet (the Y axis at x = 3).
    CountPtr<MathFeat> wall = plane(PosVec(3, 1, 5), UnitVec(1, 0, 0));
    // The floor z = 0 and the wall x = 3 meet in a line along Y. The checks cover x and z but not
    // y, since every point of that line would serve as a vertex.
    ASSERT_TRUE(run(constructIntAngPlanes, pair(floor, wall), result));
    EXPECT_FALSE(angleIn(result).isParallel());
    EXPECT_NEAR(result->GetDisplayedAngle(), M_PI / 2, 1e-9);
    EXPECT_NEAR(centreOf(result).x(), 3.0, 1e-9);
    EXPECT_NEAR(centreOf(result).z(), 0.0, 1e-9);
    // 360 - 90 = 270 degrees, and the type is 3 just as for the matching kind built from lines.
    ASSERT_TRUE(run(construct360MinusAngPlanes, pair(floor, wall), result));
    EXPECT_NEAR(result->GetDisplayedAngle(), 3 * M_PI / 2, 1e-9);
    EXPECT_EQ(angleIn(result).getAngleType(), 3);

    // A line at 30 degrees to the floor, in either order, meeting it at (2, 1, 0).
    const double c = std::cos(30 * kDegree), sn = std::sin(30 * kDegree);
    // The segment begins one unit along its direction from (2, 1, 0), so it does not touch the
    // floor and has to be extended to find the vertex.
    CountPtr<MathFeat> line = segment(2 + c, 1, sn, 2 + 3 * c, 1, 3 * sn, Projection::k3D);
    for (bool lineFirst : {false, true}) {
        SCOPED_TRACE(lineFirst ? "line first" : "plane first");
        ASSERT_TRUE(run(constructIntAngPlaneLine, lineFirst ? pair(line, floor) : pair(floor, line), result));
        EXPECT_NEAR(result->GetDisplayedAngle() / kDegree, 30.0, 1e-9);
        EXPECT_TRUE(centreOf(result) == PosVec(2, 1, 0));
    }
    ASSERT_TRUE(run(constructCompAngPlaneLine, pair(floor, line), result));
    EXPECT_NEAR(result->GetDisplayedAngle() / kDegree, 150.0, 1e-9);
    EXPECT_EQ(result->getProjectionCode(), Projection::k3D);

    // At half a degree: parallel, drawn from the plane's centre to the line's start.
    CountPtr<MathFeat> shallow = segment(1, 1, 2, 1 + 10 * std::cos(half), 1, 2 + 10 * std::sin(half), 0);
    ASSERT_TRUE(run(constructIntAngPlaneLine, pair(floor, shallow), result));
    EXPECT_TRUE(angleIn(result).isParallel());
    EXPECT_NEAR(result->GetDisplayedAngle(), half, 1e-9);
    // Square to the plane: no angle, and nothing thrown.
    CountPtr<MathFeat> post = segment(1, 1, 1, 1, 1, 5, 0);
    EXPECT_FALSE(run(constructIntAngPlaneLine, pair(floor, post), result));
    EXPECT_FALSE(run(constructIntAngPlanes, pair(floor, line), result)) << "a line is no plane";
}

// Duplicates one angle under several system projections, changing the source between the steps.
TEST_F(AngleConstructionTest, duplicateFlattensASpatialAngleIntoTheSystemPlane)
{
    CountPtr<MathFeat> spatial(new MathAngle);
    // The list built below holds the same object that this reference names, so later changes to
    // `source` reach the following constructions without rebuilding the list.
    MathAngle& source = static_cast<MathAngle&>(*spatial);
    source.setProjection(Projection::k3D);
    source.setCenterPos(PosVec(1, 1, 2));
    source.setStartPos(PosVec(3, 1, 5));
    source.setEndPos(PosVec(1, 4, 7));
    // The four segment ends have different depths, so any point left out of the flattening would
    // show up in the check of z below.
    source.setLineSegments(PosVec(2, 1, 3), PosVec(4, 1, 6), PosVec(1, 3, 4), PosVec(1, 5, 9));
    source.setAngleType(2);
    ParentResults one;
    one.append(spatial);

    gSystemConfig.setFull3D(true);
    gSystemProjection.setCode(Projection::kXY);
    CountPtr<MathFeat> copy(new MathAngle);
    ASSERT_TRUE(constructDupAngle(one, copy));
    const MathAngle& flat = angleIn(copy);
    EXPECT_EQ(copy->getProjectionCode(), Projection::kXY);
    // Flattening resets the type from 2 to 0, because the flat angle is measured anew.
    EXPECT_EQ(flat.getAngleType(), 0);
    PosVec s, e, fs, fe, ls, le;
    copy->getStart(s);
    copy->getEnd(e);
    flat.getLineSegments(fs, fe, ls, le);
    // All six points take the depth of the vertex (1, 1, 2).
    for (const PosVec* p : {&s, &e, &fs, &fe, &ls, &le})
        EXPECT_EQ(p->z(), 2.0);
    // Seen from (1, 1), the flattened legs point along (2, 0) and (0, 3), which is a right angle.
    EXPECT_NEAR(copy->GetDisplayedAngle(), M_PI / 2, 1e-12);

    // Neither of these settings names a plane to flatten into, so the points, type and projection
    // are copied as they are.
    for (int32_t system : {int32_t(Projection::k3D), int32_t(Projection::kNone)}) {
        SCOPED_TRACE(system);
        gSystemProjection.setCode(system);
        // A new target for each pass, so values from the previous copy cannot satisfy the checks.
        copy = new MathAngle;
        ASSERT_TRUE(constructDupAngle(one, copy));
        copy->getStart(s);
        EXPECT_TRUE(s == PosVec(3, 1, 5));
        EXPECT_EQ(angleIn(copy).getAngleType(), 2);
        EXPECT_EQ(copy->getProjectionCode(), Projection::k3D);
    }
    // A plane angle under the system projection 3D becomes spatial, its points unchanged.
    source.setProjection(Projection::kXY);
    gSystemProjection.setCode(Projection::k3D);
    copy = new MathAngle;
    ASSERT_TRUE(constructDupAngle(one, copy));
    EXPECT_EQ(copy->getProjectionCode(), Projection::k3D);
    copy->getEnd(e);
    EXPECT_TRUE(e == PosVec(1, 4, 7));

    // A leg that collapses onto the vertex when flattened; a parent that is no angle.
    source.setProjection(Projection::k3D);
    // The start now lies straight above the vertex (1, 1, 2). Flattened to depth 2 it coincides
    // with the vertex, and the leg has no direction.
    source.setStartPos(PosVec(1, 1, 9));
    gSystemProjection.setCode(Projection::kXY);
    copy = new MathAngle;
    EXPECT_FALSE(constructDupAngle(one, copy));
    ParentResults notAngle;
    notAngle.append(ray(0, 1, 2));
    EXPECT_FALSE(constructDupAngle(notAngle, copy));
}

// Checks which rows apply to a pair of parents, and that running the row found at index i gives an
// angle of type i.
TEST_F(AngleConstructionTest, theRegisteredRowsOfferTheFourKindsInTypeOrder)
{
    struct Case {
        const char* name;
        bool full3d;
        CountPtr<MathFeat> a, b;
        std::vector<std::string> keys;
    };
    // Two lines in different planes are offered only the first two kinds, and two planes are
    // offered none unless the rows are registered with full3d set.
    const Case cases[] = {
        {"two XY lines",
         false,
         ray(0, 1, 2),
         ray(30, 1, 2),
         {"ConIntAng", "ConCompAng", "Con180plusAng", "Con360MinusAng"}},
        {"XY and YZ lines",
         false,
         ray(0, 1, 2),
         segment(0, 0, 0, 0, 1, 1, Projection::kYZ),
         {"ConIntAng", "ConCompAng"}},
        {"two planes",
         true,
         plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)),
         plane(PosVec(0, 0, 0), UnitVec(1, 0, 0)),
         {"ConIntAng", "ConCompAng", "Con180plusAng", "Con360MinusAng"}},
        {"two planes, two-dimensional class",
         false,
         plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)),
         plane(PosVec(0, 0, 0), UnitVec(1, 0, 0)),
         {}},
        {"a plane and a line",
         true,
         segment(0, 0, 1, 1, 0, 2, 0),
         plane(PosVec(0, 0, 0), UnitVec(0, 0, 1)),
         {"ConIntAng", "ConCompAng", "Con180plusAng", "Con360MinusAng"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own manager, so rows registered for one full3d value do not mix with
        // those for the other.
        ConstructionManager manager;
        registerConstructionRows(manager, c.full3d, 0);
        ParentResults parents = pair(c.a, c.b);
        ConstructionArray found;
        manager.findApplicable(0, parents, found);
        std::vector<std::string> keys;
        for (uint32_t i = 0; i < found.count(); ++i) {
            CountPtr<Construction> row;
            found.get(i, row);
            keys.push_back(QuickString(row->getKey()).c_str());
        }
        // Comparing the vectors checks the order as well as the contents, and the loop below
        // relies on that order.
        EXPECT_EQ(keys, c.keys);
        for (uint32_t i = 0; i < found.count(); ++i) {
            CountPtr<Construction> row;
            found.get(i, row);
            CountPtr<MathFeat> result(new MathAngle);
            ASSERT_TRUE(row->run(parents, result)) << keys[i];
            EXPECT_EQ(angleIn(result).getAngleType(), int32_t(i));
        }
    }
}

}  // namespace
