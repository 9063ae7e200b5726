/*
 * Checks FitCircle by feeding it hits from computed circles or fixture files and comparing centre,
 * radius, normal, form and material with known values. Each hit list goes through makeList and is
 * fitted under a Projection; the returned status is 0 on success, and captured log text shows
 * which fitting variant ran or why a fit was refused. Some cases depend on global settings, namely
 * the 3D machine flag and the reference comparison switches, which have to be set before the fit
 * is called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Fit3dTestPoints.h"
#include "fitting/FitCircle.h"
#include "fitting/FitReference.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "support/TestSupport.h"

namespace {

// Hits on a circle in XY; outward true gives probe directions pointing away from the centre.
std::vector<TestHit> ring(double cx, double cy, double z, double r, int n, double span, bool outward, double tip = 0.0,
                          double startAngle = 0.2)
{
    std::vector<TestHit> hits;
    for (int i = 0; i < n; ++i) {
        // An arc divides by n - 1 so that its last point lands on the end of the span: 3 points
        // over 2.0 lie at 0.2, 1.2 and 2.2. A full turn divides by n, as its last point would
        // otherwise repeat the first. An arc therefore needs at least 2 points.
        double t = startAngle + span * i / (span < 6.28 ? n - 1 : n);
        double c = std::cos(t), s = std::sin(t);
        double sign = outward ? 1.0 : -1.0;
        // r is used as given, without allowing for tip, so callers pass the radius on which the
        // tip centres lie.
        hits.push_back({cx + r * c, cy + r * s, z, sign * c, sign * s, 0.0, tip});
    }
    return hits;
}

double radiusOf(const MathCircle& c)
{
    double r;
    c.getRadius(r);
    return r;
}

class FitCircleTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
    void TearDown() override
    {
        // Both are globals that outlive a test; left set, they would switch the reference
        // comparison on for later fits.
        nistTestActive = false;
        nistDataSetName = "";
    }
    SettingsSandbox mSettings;
};

}  // namespace

TEST_F(FitCircleTest, threePointsPassExactlyThroughTheCircle)
{
    MathCircle circle;
    ASSERT_EQ(FitCircle(Projection(Projection::kXY), circle, makeList(ring(350, -220, 80, 12.5, 3, 2.0, true))), 0);
    EXPECT_NEAR(circle.getCenterPos().x(), 350.0, 1e-9);
    EXPECT_NEAR(circle.getCenterPos().y(), -220.0, 1e-9);
    EXPECT_NEAR(circle.getCenterPos().z(), 80.0, 1e-12);
    EXPECT_NEAR(radiusOf(circle), 12.5, 1e-9);
    EXPECT_NEAR(circle.getForm(), 0.0, 1e-9);
    // The directions point outward as in a bore, but with a tip radius of 0 no material side is
    // set.
    EXPECT_EQ(circle.traits().getMaterial(), 0);
    EXPECT_NEAR(circle.getProjectionVec().z(), 1.0, 1e-15);
}

TEST_F(FitCircleTest, probeRadiusVariantsSetMaterialAndRadius)
{
    struct Case {
        const char* name;
        bool outward;
        double r0, r1;  // tip radius of the first points, and of the last point
        // 0 means the distance is worked out per point from a true radius of 10: with tips of 1
        // and 2 in a bore the centres lie at 9 and 8, with 0.5 and 1.5 on a boss at 10.5 and 11.5.
        double tipCentreRadius;
        double expectRadius;
        int32_t material;
        const char* logText;
    } cases[] = {
        {"bore, single radius", true, 1.0, 1.0, 9.0, 10.0, 2, "FitCircle FitCircle2D_SRP"},
        {"boss, single radius", false, 1.0, 1.0, 11.0, 10.0, 1, "FitCircle FitCircle2D_SRP"},
        {"bore, several radii", true, 1.0, 2.0, 0.0, 10.0, 2, "FitCircle FitCircle2D_MRP"},
        {"boss, several radii", false, 0.5, 1.5, 0.0, 10.0, 1, "FitCircle FitCircle2D_MRP"},
        {"zero radius", true, 0.0, 0.0, 10.0, 10.0, 0, "FitCircle FitCircle2D_ZRP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::vector<TestHit> hits;
        for (int i = 0; i < 8; ++i) {
            double tip = i == 7 ? c.r1 : c.r0;
            double rc = c.tipCentreRadius != 0.0 ? c.tipCentreRadius : (c.outward ? 10.0 - tip : 10.0 + tip);
            // A whole ring is built for each hit and only its i-th point kept, so the hits stay
            // spread evenly over the turn although the last may lie at another distance.
            auto one = ring(-5, 7, 2, rc, 8, 6.283185307179586, c.outward, tip);
            hits.push_back(one[i]);
        }
        MathCircle circle;
        ASSERT_EQ(FitCircle(Projection(Projection::kXY), circle, makeList(hits)), 0);
        EXPECT_NEAR(radiusOf(circle), c.expectRadius, 1e-9);
        EXPECT_NEAR(circle.getCenterPos().x(), -5.0, 1e-9);
        EXPECT_EQ(circle.traits().getMaterial(), c.material);
        EXPECT_TRUE(log.contains(c.logText));
    }
}

TEST_F(FitCircleTest, statusCodes)
{
    LogCapture log;
    auto collinear = std::vector<TestHit>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    auto three = ring(0, 0, 0, 5, 3, 2.0, true);
    auto mixed = three;
    // Two equal radii and one different are enough to count as mixed.
    mixed[0].radius = 0.5;
    mixed[1].radius = 0.5;
    mixed[2].radius = 0.7;
    auto onCentre = ring(0, 0, 0, 5, 5, 6.283185307179586, true);
    // The added point has distance 0 from the centre of the other five, so it has no radial
    // direction.
    onCentre.push_back({0, 0, 0});
    struct Case {
        const char* name;
        std::vector<TestHit> hits;
        int32_t code;
        int32_t status;
    } cases[] = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}, Projection::kXY, 1},
        {"collinear in a plane", collinear, Projection::kXY, 3},
        {"collinear in space", collinear, Projection::k3D, 3},
        {"four points in space on the 2D class", ring(0, 0, 0, 5, 4, 3.0, true), Projection::k3D, 1},
        {"three points in space, mixed radii", mixed, Projection::k3D, 2},
        {"a point on the centre", onCentre, Projection::kXY, 5},
        {"unresolved projection", three, Projection::kNone, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathCircle circle;
        EXPECT_EQ(FitCircle(Projection(c.code), circle, makeList(c.hits)), c.status);
        // A refused fit has to leave the circle at these values of 1 instead of storing a partial
        // result.
        EXPECT_EQ(radiusOf(circle), 1.0);
        EXPECT_EQ(circle.getCenterPos().x(), 1.0);
    }
    // Status 3 is also what collinear points return, so the message is needed to tell the
    // unresolved projection apart. The capture spans the whole loop.
    EXPECT_TRUE(log.contains("FitCircle needs a resolved projection"));
}

TEST_F(FitCircleTest, threePointsInSpace)
{
    // A tilted circle: centre (1, 2, 3), radius 2, plane normal (0, 0.6, 0.8).
    const double u[3] = {1, 0, 0}, v[3] = {0, 0.8, -0.6};
    std::vector<TestHit> hits;
    for (double t : {0.1, 2.0, 4.0}) {
        double c = std::cos(t) * 2, s = std::sin(t) * 2;
        // The direction is the offset from the centre itself, so it points outward as in a bore;
        // the points lie at 2, the radius of the tip centres.
        hits.push_back({1 + c * u[0] + s * v[0], 2 + c * u[1] + s * v[1], 3 + c * u[2] + s * v[2], c * u[0] + s * v[0],
                        c * u[1] + s * v[1], c * u[2] + s * v[2], 0.25});
    }
    MathCircle circle;
    LogCapture log;
    ASSERT_EQ(FitCircle(Projection(Projection::k3D), circle, makeList(hits)), 0);
    EXPECT_TRUE(log.contains("FitCircle FitCircle3D_SRP"));
    EXPECT_NEAR(circle.getCenterPos().y(), 2.0, 1e-12);
    // Only the size of the component is compared, since the normal may point to either side of the
    // plane.
    EXPECT_NEAR(std::fabs(circle.getProjectionVec().z()), 0.8, 1e-12);
    EXPECT_NEAR(radiusOf(circle), 2.25, 1e-12);  // bore: tip centres plus the radius
    EXPECT_EQ(circle.traits().getMaterial(), 2);
}

TEST_F(FitCircleTest, circleInSpaceOnThe3DMachineTakesItsPlaneFromEveryPoint)
{
    gSystemConfig.setFull3D(true);
    // A circle of radius 5 about (20, -10, 82) in the plane z = 80 + 0.1 x; the first three
    // points lie within half a degree of each other, so their own plane says little.
    const double k = 0.1, len = std::sqrt(1 + k * k);
    std::vector<TestHit> hits;
    for (double t : {0.4, 0.403, 0.407, 1.6, 2.8, 4.0, 5.2, 5.9}) {
        double a = 5 * std::cos(t), b = 5 * std::sin(t);
        // In-plane axes (1, 0, k)/len and (0, 1, 0).
        hits.push_back({20 + a / len, -10 + b, 80 + k * 20 + k * a / len});
    }
    auto list = makeList(hits);
    MathCircle circle;
    ASSERT_EQ(FitCircle(Projection(Projection::k3D), circle, list), 0);
    EXPECT_NEAR(radiusOf(circle), 5.0, 1e-9);
    expectNearVec(circle.getCenterPos(), PosVec(20.0, -10.0, 82.0), 1e-9);
    EXPECT_NEAR(std::fabs(circle.getProjectionVec().x()), k / len, 1e-9);
    EXPECT_NEAR(std::fabs(circle.getProjectionVec().z()), 1 / len, 1e-9);
    EXPECT_NEAR(circle.getForm(), 0.0, 1e-9);
    int32_t in, out;
    circle.traits().getExtremePoints(in, out);
    // The points lie on the circle up to rounding, so which of them is extreme is not predictable;
    // only the limits of the index range are checked.
    EXPECT_GE(in, 0);
    EXPECT_LT(out, 8);
    // The fit must not add or remove points in the caller's list.
    EXPECT_EQ(list->count(), 8);

    LogCapture log;
    // Six points are enough in number, so this gets as far as the plane and fails there with 3,
    // while the five points below are refused with 1 although they do span a plane.
    std::vector<TestHit> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    EXPECT_EQ(FitCircle(Projection(Projection::k3D), circle, makeList(line)), 3);
    EXPECT_TRUE(log.contains("FitCircle points span no plane"));
    EXPECT_EQ(FitCircle(Projection(Projection::k3D), circle, makeList({hits[0], hits[1], hits[2], hits[3], hits[4]})),
              1);
}

// 1,000 points of a tilted circle far from the origin, with form and noise of micrometres, whose
// first three points lie within half a degree: the reference minimises the squared distances
// from the circle in space.
TEST_F(FitCircleTest, circleInSpaceMatchesTheOrthogonalReference)
{
    gSystemConfig.setFull3D(true);
    Fixture f = loadFixture("circle3d_first_three_close.txt");
    MathCircle circle;
    ASSERT_EQ(FitCircle(Projection(Projection::k3D), circle, makeList(f.hits)), 0);
    expectNearVec(circle.getCenterPos(), PosVec(f.ref[0], f.ref[1], f.ref[2]), 1e-9);
    UnitVec n = circle.getProjectionVec();
    // The fitted normal may be opposite to the reference one. A negative dot product flips the
    // sign, so the comparison is about the plane and not its sense.
    double sense = n.x() * f.ref[3] + n.y() * f.ref[4] + n.z() * f.ref[5] < 0 ? -1.0 : 1.0;
    EXPECT_NEAR(sense * n.x(), f.ref[3], 1e-9);
    EXPECT_NEAR(sense * n.y(), f.ref[4], 1e-9);
    EXPECT_NEAR(sense * n.z(), f.ref[5], 1e-9);
    // The reference values are used in the order centre, normal, radius, with the radius at index
    // 6.
    EXPECT_NEAR(radiusOf(circle), f.ref[6], 1e-9);
    // Shows that the points really deviate from a circle, so the close match is not that of an
    // exact fit.
    EXPECT_GT(circle.getForm(), 0.004);
}

TEST_F(FitCircleTest, projectionCoordinatesBackToWorld)
{
    CircleFitInfo info;
    info.center[0] = 2;
    info.center[1] = 3;
    info.center[2] = 1;
    // In YZ the first two coordinates are world y and z and the third is world x, so (2, 3, 1)
    // becomes (1, 2, 3) and the normal points along x.
    CircleToWorld(info, Projection::kYZ);
    EXPECT_EQ(info.center[0], 1.0);
    EXPECT_EQ(info.center[1], 2.0);
    EXPECT_EQ(info.center[2], 3.0);
    EXPECT_EQ(info.normal[0], 1.0);
}

TEST_F(FitCircleTest, noisyCirclesMatchTheReference)
{
    for (const char* name : {"circle_full.txt", "circle_arc90.txt"}) {
        SCOPED_TRACE(name);
        Fixture f = loadFixture(name);
        // Stops the test before ref is indexed if the file did not yield exactly centre x, centre
        // y and radius.
        ASSERT_EQ(f.ref.size(), 3u);
        MathCircle circle;
        ASSERT_EQ(FitCircle(Projection(Projection::kXY), circle, makeList(f.hits)), 0);
        EXPECT_NEAR(circle.getCenterPos().x(), f.ref[0], 1e-9);
        EXPECT_NEAR(circle.getCenterPos().y(), f.ref[1], 1e-9);
        EXPECT_NEAR(radiusOf(circle), f.ref[2], 1e-9);
    }
}

TEST_F(FitCircleTest, referenceComparisonLogsItsDeviations)
{
    std::string dir = std::string(TARVO_TEST_SOURCE_DIR) + "/tests/fitting/fixtures/";
    auto hits = ring(350, -220, 80, 12.5, 12, 6.283185307179586, true);
    struct Case {
        std::string dataSet;
        // The two names differ only in the case of the extension: .DS leads to the .FIT file
        // beside it, .ds to no comparison, though the fit itself succeeds either way.
        bool compared;
    } cases[] = {{dir + "REFCIRC.DS", true}, {dir + "REFCIRC.ds", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataSet);
        // Created anew for each case, so that lines logged for the first name cannot be found when
        // checking the second.
        LogCapture log;
        nistTestActive = true;
        nistDataSetName = c.dataSet.c_str();
        MathCircle circle;
        ASSERT_EQ(FitCircle(Projection(Projection::kXY), circle, makeList(hits)), 0);
        EXPECT_EQ(log.contains("***** file=" + dir + "REFCIRC.FIT"), c.compared);
        if (!c.compared)
            continue;
        int32_t in, out;
        circle.traits().getExtremePoints(in, out);
        char expect[160];
        // The reference points are 2 and 5, and the two index differences are added with their
        // signs: extremes at 3 and 7 would give 1 + 2 = 3.
        std::snprintf(expect, sizeof expect, "*****  dw=%ld", long(in - 2 + out - 5));
        EXPECT_TRUE(log.contains(expect)) << expect;
        // Compares diameters, about 25 against 25.002. The expected text is built from the fitted
        // radius, because 15 digits also show its rounding and a fixed 0.002 might not match.
        std::snprintf(expect, sizeof expect, " dr=%.15g", std::fabs(2.0 * radiusOf(circle) - 25.002));
        EXPECT_TRUE(log.contains(expect)) << expect;
        EXPECT_TRUE(log.contains(" dv=0 "));
    }
}
