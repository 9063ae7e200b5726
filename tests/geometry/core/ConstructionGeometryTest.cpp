/*
 * Checks plane and space geometry functions on inputs whose results can be worked out by hand.
 * Several take a projection code first: 1, 2 and 3 leave out x, y and z in turn, and 0 stands for
 * full space. Results come back through reference parameters and a bool says whether they exist,
 * so the tests assert success before they read the points. No frame, datum or settings object is
 * needed, so these are plain tests without the fixture.
 */
#include "geometry/core/ConstructionGeometry.h"

#include "GeometryFixture.h"
#include "geometry/core/MathLine.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// The tolerance of 1e-9 is far below the 4e-7 and 5e-7 gaps of the tangency cases, so a point at 2
// + 4e-7 is still told apart from one at 2.
void expectAt(const Data3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x(), x, 1e-9);
    EXPECT_NEAR(p.y(), y, 1e-9);
    EXPECT_NEAR(p.z(), z, 1e-9);
}

TEST(ConstructionGeometry, anglesAndCoordinates)
{
    double r = 0, a = 0, polar = 0, azimuth = 0;
    // Angles run from 0 up to 2 pi, so straight down is 3 pi / 2 and not -pi / 2.
    cartesianToPolar(0, -1, r, a);
    EXPECT_DOUBLE_EQ(a, 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(r, 1);
    // A zero vector has no direction; the angle is defined as 0 instead of being left unset.
    vectorAngle(0, 0, a);
    EXPECT_EQ(a, 0);
    vectorAngle(-1, 0, a);
    EXPECT_DOUBLE_EQ(a, kPi);
    cartesianToSpherical(0, 0, 0, r, polar, azimuth);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(polar, 0);
    EXPECT_EQ(azimuth, 0);
    // Here r = sqrt(1 + 1 + 2) = 2. The check is a round trip, so it ties the two conversions to
    // each other and not to one way of measuring the angles.
    cartesianToSpherical(1, 1, std::sqrt(2.0), r, polar, azimuth);
    double x, y, z;
    sphericalToCartesian(r, polar, azimuth, x, y, z);
    expectAt(Data3(x, y, z), 1, 1, std::sqrt(2.0));
}

TEST(ConstructionGeometry, depthAndTurnsFollowTheProjection)
{
    PosVec p(1, 2, 3);
    EXPECT_EQ(depthOf(p, 1), 1);
    EXPECT_EQ(depthOf(p, 2), 2);
    EXPECT_EQ(depthOf(p, 3), 3);
    // Codes outside 1 to 3 have no depth axis: reading gives the marker 999999, and writing leaves
    // the point as it was.
    EXPECT_EQ(depthOf(p, 0), 999999.0);
    EXPECT_EQ(depthOf(p, 4), 999999.0);
    setDepth(p, 9, 0);
    setDepth(p, 9, 4);
    expectAt(p, 1, 2, 3);
    PosVec q(5, 6, 7);
    // Both points move to the mean depth along y, (2 + 6) / 2 = 4, and keep their other
    // coordinates.
    equalizeDepth(2, p, q);
    expectAt(p, 1, 4, 3);
    expectAt(q, 5, 4, 7);
    UnitVec d(0, 1, 0);  // u of ZX is z, v is x
    turnInPlane(3, d);
    expectAt(d, -1, 0, 0);
    // The quarter turn takes u to v. In ZX that is z to x, so the sign differs from a turn that
    // treats x as the first axis.
    UnitVec e(0, 0, 1);
    turnInPlane(2, e);
    expectAt(e, 1, 0, 0);
    // With z left out, sqrt(9 + 16) = 5; in space, sqrt(9 + 16 + 144) = 13.
    EXPECT_DOUBLE_EQ(projectedDistance(3, PosVec(0, 0, 0), PosVec(3, 4, 12)), 5);
    EXPECT_DOUBLE_EQ(projectedDistance(0, PosVec(0, 0, 0), PosVec(3, 4, 12)), 13);
}

TEST(ConstructionGeometry, circlesMeetTouchOrMiss)
{
    PosVec p1, p2;
    // The common chord stands halfway, at x = 3, and reaches sqrt(25 - 9) = 4 to each side. Point
    // 1 is the one on the left, seen from the first centre towards the second.
    ASSERT_TRUE(intersectCircles(3, PosVec(0, 0, 0), 5, PosVec(6, 0, 0), 5, p1, p2));
    expectAt(p1, 3, 4, 0);
    expectAt(p2, 3, -4, 0);
    // A gap of 5e-7 still counts as touching. The point lies at the first circle's radius, x = 1,
    // and not at the middle of the gap, 1 + 2.5e-7, which the tolerance would reject.
    ASSERT_TRUE(intersectCircles(3, PosVec(0, 0, 0), 1, PosVec(2 + 5e-7, 0, 0), 1, p1, p2));
    expectAt(p1, 1, 0, 0);
    expectAt(p2, 1, 0, 0);
    struct Miss {
        const char* name;
        int32_t code;
        PosVec c2;
        double r1, r2;
    };
    // The concentric centres differ in z alone, which code 3 ignores. The inner circle is 1 away,
    // less than 5 - 1 = 4, and the outer pair is 9 apart, more than 2 + 2. The last pair would
    // meet in a plane, so its code 0 is what makes it fail.
    const Miss misses[] = {
        {"concentric", 3, PosVec(0, 0, 5), 2, 1},
        {"inside", 3, PosVec(1, 0, 0), 5, 1},
        {"apart", 3, PosVec(9, 0, 0), 2, 2},
        {"3D", 0, PosVec(1, 0, 0), 1, 1},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.name);
        EXPECT_FALSE(intersectCircles(m.code, PosVec(0, 0, 0), m.r1, m.c2, m.r2, p1, p2));
    }
    // A line within 1e-6 of tangency gives its foot twice; point 1 lies the way the line points.
    ASSERT_TRUE(intersectLineCircle(3, UnitVec(1, 0, 0), PosVec(0, 2 + 4e-7, 0), PosVec(0, 0, 0), 2, p1, p2));
    expectAt(p1, 0, 2 + 4e-7, 0);
    ASSERT_TRUE(intersectLineCircle(3, UnitVec(1, 0, 0), PosVec(0, 0, 0), PosVec(0, 0, 0), 2, p1, p2));
    expectAt(p1, 2, 0, 0);
    // The line meets the sphere at z = -1 and z = 3; point 1 is again the one farther along the
    // direction.
    ASSERT_TRUE(intersectLineSphere(UnitVec(0, 0, 1), PosVec(0, 0, 0), PosVec(0, 0, 1), 2, p1, p2));
    expectAt(p1, 0, 0, 3);
}

TEST(ConstructionGeometry, linesAndPlanes)
{
    PosVec p1, p2, point;
    UnitVec direction;
    // Directions about 0.001 radian apart already count as parallel, and parallel lines have no
    // single closest pair.
    EXPECT_FALSE(closestPointsOfLines(0, UnitVec(1, 0, 0), PosVec(), UnitVec(1, 0.001, 0), PosVec(0, 1, 0), p1, p2));
    ASSERT_TRUE(closestPointsOfLines(0, UnitVec(1, 0, 0), PosVec(0, 0, 0), UnitVec(0, 1, 0), PosVec(0, 0, 2), p1, p2));
    expectAt(p1, 0, 0, 0);
    expectAt(p2, 0, 0, 2);
    // In the XY projection the lines cross at (2, 1). Both points come back the same, with z
    // halfway between the depths 0 and 2.
    ASSERT_TRUE(closestPointsOfLines(3, UnitVec(1, 0, 0), PosVec(5, 1, 0), UnitVec(0, 1, 0), PosVec(2, 7, 2), p1, p2));
    expectAt(p1, 2, 1, 1);
    expectAt(p2, 2, 1, 1);
    // The plane is passed first, then the line. The line points down from z = 0 yet meets z = 4,
    // so it is treated as unbounded in both directions.
    ASSERT_TRUE(intersectLinePlane(UnitVec(0, 0, 1), PosVec(0, 0, 4), UnitVec(0, 0, -1), PosVec(1, 2, 0), point));
    expectAt(point, 1, 2, 4);
    EXPECT_FALSE(intersectLinePlane(UnitVec(0, 0, 1), PosVec(), UnitVec(1, 0, 0), PosVec(), point));

    EXPECT_FALSE(intersectPlanes(UnitVec(0, 0, 1), PosVec(), UnitVec(0, 0.001, 1), PosVec(), direction, point));
    ASSERT_TRUE(
        intersectPlanes(UnitVec(0, 0, 1), PosVec(0, 0, 3), UnitVec(1, 0, 0), PosVec(2, 0, 0), direction, point));
    // The expected direction is the first normal crossed with the second, so the order of the
    // planes fixes its sign.
    expectAt(direction, 0, 1, 0);
    expectAt(point, 2, 0, 3);
}

// A unit normal tilted by the given degrees out of the XY plane, its shadow along (1, 1, 0).
UnitVec tiltedOutOfXY(double degrees)
{
    // With the x and y axes as the other two normals, the triple product is just this vector's z,
    // sin t. That makes the tilt a direct measure of how far the three are from lying in one
    // plane.
    const double t = degrees * kPi / 180.0;
    return UnitVec(std::cos(t) / std::sqrt(2.0), std::cos(t) / std::sqrt(2.0), std::sin(t));
}

TEST(ConstructionGeometry, threePlanesMeetOnlyWhenTheirNormalsSpanSpace)
{
    // Every plane of a case passes through its point p, except where the case says otherwise.
    const PosVec p(2, -1, 4);
    struct Case {
        const char* name;
        UnitVec n1, n2, n3;
        PosVec p1, p2, p3;
        bool meets;
    };
    const Case cases[] = {
        {"the axes", UnitVec(1, 0, 0), UnitVec(0, 1, 0), UnitVec(0, 0, 1), p, p, p, true},
        {"a tilted third", UnitVec(1, 0, 0), UnitVec(0, 1, 0), UnitVec(1, 1, 1), p, p, p, true},
        // sin 1 degree = 0.0175, four times the sine at which two normals count parallel.
        {"a third 1 degree out of the others' plane", UnitVec(1, 0, 0), UnitVec(0, 1, 0), tiltedOutOfXY(1.0), p, p, p,
         true},
        // x = 0, y = 10 and x + y = 20: three walls round a prism, no common point.
        {"normals in one plane, no common point", UnitVec(1, 0, 0), UnitVec(0, 1, 0), UnitVec(1, 1, 0), PosVec(0, 0, 0),
         PosVec(0, 10, 0), PosVec(10, 10, 0), false},
        // x = 0, y = 10 and x + y = 10 share the line x = 0, y = 10.
        {"normals in one plane, one common line", UnitVec(1, 0, 0), UnitVec(0, 1, 0), UnitVec(1, 1, 0), PosVec(0, 0, 0),
         PosVec(0, 10, 0), PosVec(5, 5, 0), false},
        // sin 0.1 degree = 0.00175: a plane a micrometre off would move the point over half a millimetre.
        {"a third 0.1 degree out of the others' plane", UnitVec(1, 0, 0), UnitVec(0, 1, 0), tiltedOutOfXY(0.1), p, p, p,
         false},
        {"two parallel planes", UnitVec(1, 0, 0), UnitVec(1, 0, 0), UnitVec(0, 0, 1), PosVec(1, 0, 0), PosVec(2, 0, 0),
         PosVec(0, 0, 3), false},
        // cos = 0.9999995, inside the parallel limit 0.99999.
        {"two nearly parallel planes", UnitVec(1, 0, 0), UnitVec(1, 0.001, 0), UnitVec(0, 0, 1), p, p, p, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value (7, 7, 7) lies on none of the expected answers, so it shows that a refused
        // intersection leaves the output untouched.
        PosVec point(7, 7, 7);
        EXPECT_EQ(intersectThreePlanes(c.n1, c.p1, c.n2, c.p2, c.n3, c.p3, point), c.meets);
        if (c.meets)
            expectAt(point, p.x(), p.y(), p.z());
        else
            expectAt(point, 7, 7, 7);
    }
}

TEST(ConstructionGeometry, theSolverRefusesItsSizeLimitsAndAZeroRow)
{
    const double a[4] = {1, 2, 3, 4};
    const double b[2] = {5, 6};
    double x[10];
    LinearSystem system;
    // Sizes 1 and 10 are both refused, while the 2 by 2 systems below are accepted.
    EXPECT_FALSE(system.solve(1, a, b, x));
    double big[100] = {};
    double rhs[10] = {};
    EXPECT_FALSE(system.solve(10, big, rhs, x));
    // Read row by row: x + 2y = 5 and 3x + 4y = 6 give x = -4, y = 4.5. Read by columns, the same
    // numbers would give -1 and 2.
    ASSERT_TRUE(system.solve(2, a, b, x));
    EXPECT_NEAR(x[0], -4, 1e-12);
    EXPECT_NEAR(x[1], 4.5, 1e-12);
    LogCapture log;
    const double zeroRow[4] = {1, 2, 0, 0};
    EXPECT_FALSE(LinearSystem().solve(2, zeroRow, b, x));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Singular Matrix in ludcmp"});
    // A zero pivot without a zero row goes on with 1e-20 in its place.
    const double zeroPivot[4] = {0, 1, 1, 0};
    // The rows say x[1] = 5 and x[0] = 6, so the right-hand side comes back in swapped order.
    ASSERT_TRUE(LinearSystem().solve(2, zeroPivot, b, x));
    EXPECT_NEAR(x[0], 6, 1e-9);
    EXPECT_NEAR(x[1], 5, 1e-9);
}

TEST(ConstructionGeometry, lineGeometryFailsForCoincidentEndsWithoutThrowing)
{
    CountPtr<MathFeat> line(new MathLine);
    // The counted pointer owns the line; this plain pointer is there to reach the end points and
    // must not outlive it.
    auto* l = static_cast<MathLine*>(&*line);
    l->setStartPos(PosVec(1, 1, 1));
    l->setEndPos(PosVec(1, 1, 1));
    PosVec s, e;
    UnitVec d;
    // Coincident ends give no direction. The failure is reported by the return value, as it is for
    // an empty pointer.
    EXPECT_FALSE(getLineGeometry(line, s, e, d));
    EXPECT_FALSE(getLineGeometry(CountPtr<MathFeat>(), s, e, d));
    l->setEndPos(PosVec(1, 1, 4));
    ASSERT_TRUE(getLineGeometry(line, s, e, d));
    expectAt(d, 0, 0, 1);
    UnitVec n;
    PosVec c;
    EXPECT_FALSE(getPlaneCenterNormal(line, c, n)) << "a line is not a plane";
}

}  // namespace
