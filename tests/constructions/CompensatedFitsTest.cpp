/*
 * Checks the fits that turn probed tip centres into a two-point line or a three-point plane,
 * shifting for the tip radius. hits() builds the list of probed points, the fit writes into a
 * MathLine or MathPlane, and the tests compare geometry, surface side, projection, form and log
 * output. The last test feeds both fits unusable input and checks that the result keeps the values
 * it had before the call.
 */
#include "constructions/CompensatedFits.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/ProbedPointList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// One probed point: the centre of the tip, the direction in which it was probed, and the tip's
// radius.
struct Hit {
    PosVec position;
    Vec3 direction;
    double radius;
};

// Each point gets its own ProbeTip, so radii can differ within one list. Directions are written as
// plain vectors and converted to UnitVec here.
CountPtr<ProbedPointList> hits(std::initializer_list<Hit> list)
{
    CountPtr<ProbedPointList> points(new ProbedPointList);
    for (const Hit& h : list) {
        CountPtr<ProbeTip> tip(new ProbeTip);
        tip->setMajorRadius(h.radius);
        points->addPoint(ProbedPt(h.position, UnitVec(h.direction), tip));
    }
    return points;
}

// Compares component by component, so a failure shows which coordinate is off, and the trace adds
// which quantity was compared.
void expectNear(const Data3& actual, const Data3& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-9);
}

TEST(CompensatedFits, twoPointLineMovesByTheTipRadiiInItsWorkingPlane)
{
    struct Case {
        const char* name;
        Hit first, second;
        int32_t projection;
        // Ends expected on the surface. Each tip centre moves by its radius along the probing
        // direction: (0, 0, 0) probed along +y with radius 1 gives (0, 1, 0).
        PosVec start, end;
        // The surface normal points out of the material, against the probing direction.
        Vec3 surface;
    };
    // The second case has depths 0 and 2, so both ends take the mean of 1, and the part of its
    // second direction that runs along the line does not tilt the surface normal. The last two are
    // both probed along -z, so it is the run of the line that decides between ZX and YZ.
    const Case cases[] = {
        {"edge probed along +y, radius 1",
         {PosVec(0, 0, 0), Vec3(0, 1, 0), 1.0},
         {PosVec(10, 0, 0), Vec3(0, 1, 0), 1.0},
         Projection::kXY,
         PosVec(0, 1, 0),
         PosVec(10, 1, 0),
         Vec3(0, -1, 0)},
        {"radius 0 at two depths: their mean",
         {PosVec(0, 0, 0), Vec3(0, 1, 0), 0.0},
         {PosVec(10, 0, 2), Vec3(0.2, 1, 0), 0.0},
         Projection::kXY,
         PosVec(0, 0, 1),
         PosVec(10, 0, 1),
         Vec3(0, -1, 0)},
        {"probed down along a run in x: ZX",
         {PosVec(0, 3, 0), Vec3(0, 0, -1), 0.5},
         {PosVec(10, 3, 0), Vec3(0, 0, -1), 0.5},
         Projection::kZX,
         PosVec(0, 3, -0.5),
         PosVec(10, 3, -0.5),
         Vec3(0, 0, 1)},
        {"probed down along a run in y: YZ",
         {PosVec(1, 0, 4), Vec3(0, 0, -1), 0.0},
         {PosVec(1, 8, 4), Vec3(0, 0, -1), 0.0},
         Projection::kYZ,
         PosVec(1, 0, 4),
         PosVec(1, 8, 4),
         Vec3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CountPtr<ProbedPointList> points = hits({c.first, c.second});
        MathLine line;
        // Starts from a value other than zero, so the check below proves that the fit resets the
        // form.
        line.setForm(0.3);
        ASSERT_TRUE(fitLineTwoPoints(points, line));
        PosVec start, end;
        line.getStart(start);
        line.getEnd(end);
        expectNear(start, c.start, "start");
        expectNear(end, c.end, "end");
        UnitVec surface;
        line.getSurfaceVec(surface);
        expectNear(surface, c.surface, "surface normal");
        EXPECT_EQ(line.getProjectionCode(), c.projection);
        // Compares addresses: the line must refer to the very list it was fitted from, not to a
        // copy.
        EXPECT_EQ(&*line.getProbedPoints(), &*points);
        int32_t in = 0, out = 0;
        line.traits().getExtremePoints(in, out);
        EXPECT_EQ(in, 1);
        EXPECT_EQ(out, 1);
        EXPECT_EQ(line.getForm(), 0.0);
        EXPECT_TRUE(log.contains("number of points: 2"));
        EXPECT_TRUE(log.contains("major radius: "));
        EXPECT_TRUE(log.contains("dir: "));
        EXPECT_TRUE(log.contains("v1: "));
    }
}

TEST(CompensatedFits, threePointPlaneFacesOutOfTheMaterial)
{
    LogCapture log;
    CountPtr<ProbedPointList> flat = hits({{PosVec(0, 0, 0), Vec3(0, 0, -1), 0.0},
                                           {PosVec(10, 0, 0), Vec3(0, 0, -1), 0.0},
                                           {PosVec(0, 10, 0), Vec3(0, 0, -1), 0.0}});
    MathPlane plane;
    // Set to a plane projection first, so that k3D afterwards can only come from the fit.
    plane.setProjection(Projection::kXY);
    ASSERT_TRUE(fitPlaneThreePoints(flat, plane));
    expectNear(plane.getNormal(), Vec3(0, 0, 1), "normal against the probe directions");
    // The mean of the three points: 10 / 3 in x and in y.
    expectNear(plane.getCenterPos(), PosVec(10.0 / 3.0, 10.0 / 3.0, 0), "centroid");
    expectNear(plane.m_ll, PosVec(0, 0, 0), "lower left");
    expectNear(plane.m_lr, PosVec(10, 0, 0), "lower right");
    expectNear(plane.m_ul, PosVec(0, 10, 0), "upper left");
    // No point was probed at (10, 10). The corners come from the smallest and largest x and y of
    // the points, so this one is made up of two of them.
    expectNear(plane.m_ur, PosVec(10, 10, 0), "upper right");
    EXPECT_EQ(plane.getProjectionCode(), Projection::k3D);
    EXPECT_EQ(&*plane.getProbedPoints(), &*flat);
    EXPECT_TRUE(log.contains("number of points: 3"));
    EXPECT_TRUE(log.contains("v2: "));
    EXPECT_TRUE(log.contains("position "));
    EXPECT_TRUE(log.contains("direction "));

    // Tip centres a radius above the plane z = x / 2, probed straight down: the passes turn the
    // compensation onto the true normal and the corners lie in the fitted plane.
    const Vec3 n(-1.0 / std::sqrt(5.0), 0.0, 2.0 / std::sqrt(5.0));
    // With a radius this large, shifting along the uneven probing directions alone would miss the
    // true plane by far more than the 1e-9 allowed.
    const double r = 2.0;
    // Places a tip centre one radius along the normal from the surface point (x, y, x / 2), which
    // is the contact the fit has to recover.
    auto above = [&](double x, double y) { return PosVec(x + r * n.x(), y, 0.5 * x + r * n.z()); };
    CountPtr<ProbedPointList> tilted = hits(
        {{above(0, 0), Vec3(0.1, 0, -1), r}, {above(6, 1), Vec3(0, 0, -1), r}, {above(2, 7), Vec3(0, 0.1, -1), r}});
    // Reuses the plane from the first fit, so the normal, centre and corners all have to be
    // replaced.
    ASSERT_TRUE(fitPlaneThreePoints(tilted, plane));
    expectNear(plane.getNormal(), n, "the true normal");
    // The contacts are (0, 0, 0), (6, 1, 3) and (2, 7, 1); their sums 8, 8 and 4 divided by three
    // give the centroid.
    expectNear(plane.getCenterPos(), PosVec(8.0 / 3.0, 8.0 / 3.0, 4.0 / 3.0), "centroid on the true plane");
    // A point p lies in the plane when p dot normal equals this value, which is how the four
    // corners are checked.
    const double d = plane.getCenterPos().dot(plane.getNormal());
    for (const PosVec* corner : {&plane.m_ll, &plane.m_lr, &plane.m_ul, &plane.m_ur})
        EXPECT_NEAR(corner->dot(plane.getNormal()), d, 1e-9);
    // The corners span the contacts' range, 0 to 6 in x and 0 to 7 in y, and not that of the
    // shifted tip centres.
    EXPECT_NEAR(plane.m_ll.x(), 0.0, 1e-9);
    EXPECT_NEAR(plane.m_ur.x(), 6.0, 1e-9);
    EXPECT_NEAR(plane.m_ll.y(), 0.0, 1e-9);
    EXPECT_NEAR(plane.m_ur.y(), 7.0, 1e-9);
}

TEST(CompensatedFits, degenerateInputLeavesTheResultUntouched)
{
    const Hit a{PosVec(0, 0, 0), Vec3(0, 1, 0), 0.0}, b{PosVec(10, 0, 0), Vec3(0, 1, 0), 0.0};
    const Hit c{PosVec(0, 10, 0), Vec3(0, 1, 0), 0.0}, d{PosVec(5, 5, 0), Vec3(0, 1, 0), 0.0};
    // Each case holds one bad list for the line fit and one for the plane fit. `silent` tells
    // whether both refuse without writing to the log.
    struct Case {
        const char* name;
        CountPtr<ProbedPointList> line, plane;
        bool silent;
    };
    const Hit against{PosVec(10, 0, 0), Vec3(0, -1, 0), 0.0};
    const Hit twice{PosVec(0, 0, 0), Vec3(0, 1, 0), 0.0};
    const Hit inRow{PosVec(20, 0, 0), Vec3(0, 1, 0), 0.0};
    // The three directions of `star` are 120 degrees apart and add up to zero: 1 - 0.5 - 0.5 in x
    // and h - h in y. No mean probing direction is left to tell the material side.
    const double h = std::sqrt(3.0) / 2.0;
    CountPtr<ProbedPointList> star = hits({{PosVec(0, 0, 0), Vec3(1, 0, 0), 0.0},
                                           {PosVec(10, 0, 0), Vec3(-0.5, h, 0), 0.0},
                                           {PosVec(0, 10, 0), Vec3(-0.5, -h, 0), 0.0}});
    // Wrong counts and a missing list are refused silently, while bad geometry leaves something in
    // the log. The counts must match exactly, so one point too many fails just as one too few
    // does.
    const Case cases[] = {
        {"one point too few", hits({a}), hits({a, b}), true},
        {"one point too many", hits({a, b, c}), hits({a, b, c, d}), true},
        {"no list", CountPtr<ProbedPointList>(), CountPtr<ProbedPointList>(), true},
        {"directions that cancel", hits({a, against}), star, false},
        {"coincident points", hits({a, twice}), hits({a, twice, c}), false},
        {"collinear points", hits({a, twice}), hits({a, b, inRow}), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LogCapture log;
        MathLine line;
        // A marker value: a fit that reset the form before noticing the bad input would be caught
        // by the check below.
        line.setForm(0.25);
        EXPECT_FALSE(fitLineTwoPoints(k.line, line));
        PosVec start, fresh;
        line.getStart(start);
        // A newly made line supplies the expected start, so the check does not depend on what the
        // default is.
        MathLine().getStart(fresh);
        expectNear(start, fresh, "line start untouched");
        EXPECT_EQ(line.getForm(), 0.25);
        EXPECT_EQ(line.getProbedPoints().isValid(), false);
        MathPlane plane;
        plane.setForm(0.25);
        EXPECT_FALSE(fitPlaneThreePoints(k.plane, plane));
        // (0, 0, 1) is the normal a new MathPlane starts with.
        expectNear(plane.getNormal(), Vec3(0, 0, 1), "plane normal untouched");
        EXPECT_EQ(plane.getForm(), 0.25);
        EXPECT_EQ(plane.getProbedPoints().isValid(), false);
        EXPECT_EQ(log.lines().empty(), k.silent);
    }
}

}  // namespace
