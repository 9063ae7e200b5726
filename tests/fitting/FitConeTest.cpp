/*
 * Points generated on known cones, or read from stored sets with reference results, go through
 * FitCone, and the returned status and cone are held against what is known. The generators give
 * exact cones, cones probed with one or two tip radii, and a dense helix, while the fixtures carry
 * noisy and nearly cylindrical sets. A status of 0 is asserted before a result is read, since a
 * refused set leaves the cone with its initial values. Where the axis is checked it is taken as
 * end minus start position, so its sense is tested along with its direction.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fit3dTestPoints.h"
#include "fitting/FitCone.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "support/TestSupport.h"

namespace {

class FitConeTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
    SettingsSandbox mSettings;
};

// Half angle in radians, handed out by the cone through a reference parameter. The local has no
// initial value, so the result is whatever getTaper writes.
double taperOf(const MathCone& c)
{
    double t;
    c.getTaper(t);
    return t;
}

// Origin first, then direction. The origin serves as the expected apex below. The direction given
// is longer than 1, yet the dot products expected below hold only for a unit vector in u.
const Axis3 kTilted(350, -220, 80, 0.2, -0.1, 1.0);
constexpr double kDeg = M_PI / 180.0;

}  // namespace

TEST_F(FitConeTest, exactConesOfSeveralAnglesStoreTheHalfAngle)
{
    // The table lists full opening angles, while FitCone reports the half angle, so 30 degrees is
    // built and expected as 15 degrees, about 0.2618 rad.
    struct Case {
        const char* name;
        double includedDeg;
        Axis3 axis;
    } cases[] = {
        {"5 degrees", 5, kTilted},
        {"30 degrees along x", 30, Axis3(350, -220, 80, 1, 0.3, 0.2)},
        {"60 degrees at 45", 60, Axis3(350, -220, 80, 0, 1, 1)},
        {"60 degrees opening downwards", 60, Axis3(350, -220, 80, 0.1, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathCone cone;
        ASSERT_EQ(
            FitCone(Projection(), cone, makeList(coneHits(c.axis, c.includedDeg * kDeg / 2, {12, 20, 28}, 8, true))),
            0);
        EXPECT_NEAR(taperOf(cone), c.includedDeg * kDeg / 2, 1e-9);
        expectNearVec(cone.getApex(), PosVec(c.axis.o[0], c.axis.o[1], c.axis.o[2]), 1e-7);
        EXPECT_NEAR(cone.getForm(), 0.0, 1e-8);
        // The axis runs from the apex to the wide end.
        Vec3 d = cone.getEndPos() - cone.getStartPos();
        // The rings lie 12 to 28 from the apex, so start to end measures 28 - 12 = 16. The
        // positive sign matters: it must hold for the cone opening downwards too.
        EXPECT_NEAR(dot3(d, c.axis.u), 16.0, 1e-7);
        EXPECT_EQ(cone.getProjectionCode(), Projection::k3D);
    }
}

TEST_F(FitConeTest, refusedSetsLeaveTheResultAsItWas)
{
    // Each refusal has its own status. A cone has six unknowns (three for the apex, two for the
    // axis, one for the angle), so five points cannot fix it.
    struct Case {
        const char* name;
        std::vector<TestHit> hits;
        int status;
    } cases[] = {
        {"five points", coneHits(kTilted, 15 * kDeg, {12, 20}, 3, true), 1},
        {"two circles of one radius", cylinderHits(kTilted, 9.0, {-5, 5}, 3, true), 3},
        {"start above 89 degrees", coneHits(kTilted, 89.5 * kDeg, {12, 20}, 3, true), 5},
    };
    // Two rings of three make six points, and dropping the last leaves the five that the first
    // case needs.
    cases[0].hits.pop_back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathCone cone;
        EXPECT_EQ(FitCone(Projection(), cone, makeList(c.hits)), c.status);
        // A new MathCone holds this taper and the apex (1, 2, 3). Both are compared exactly, so
        // even a partial write before the refusal would show.
        EXPECT_EQ(taperOf(cone), 0.523598775598298);
        expectNearVec(cone.getApex(), PosVec(1, 2, 3), 0.0);
    }
}

// Surfaces at a constant distance from a cone are cones of the same half angle with a shifted
// apex. For a tip of 1.0 at 15 degrees the shift is 1 / sin(15) = 3.86 along the axis, so the
// taper would look right without compensation and only the apex check reveals it.
TEST_F(FitConeTest, singleTipRadiusShiftsApexAndEndsAlongTheAxis)
{
    const double theta = 15 * kDeg;
    for (bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outer cone" : "inner cone");
        MathCone cone;
        ASSERT_EQ(FitCone(Projection(), cone, makeList(coneHits(kTilted, theta, {12, 20, 28}, 8, outside, 1.0))), 0);
        EXPECT_NEAR(taperOf(cone), theta, 1e-9);
        expectNearVec(cone.getApex(), PosVec(kTilted.o[0], kTilted.o[1], kTilted.o[2]), 1e-7);
        EXPECT_NEAR(cone.getForm(), 0.0, 1e-8);
    }
}

TEST_F(FitConeTest, mixedTipRadiiAreCompensatedPointByPoint)
{
    const double theta = 15 * kDeg;
    for (bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outer cone" : "inner cone");
        auto hits = coneHits(kTilted, theta, {12, 20, 28}, 8, outside, 1.0);
        // The second radius puts these centres on another parallel cone, shifted by 1.93 instead
        // of 3.86, so no single shift of the apex corrects both groups.
        auto more = coneHits(kTilted, theta, {16, 24}, 6, outside, 0.5);
        hits.insert(hits.end(), more.begin(), more.end());
        LogCapture log;
        MathCone cone;
        ASSERT_EQ(FitCone(Projection(), cone, makeList(hits)), 0);
        // The numbers alone would not tell which solver ran, so the log has to name the one
        // expected for mixed radii.
        EXPECT_TRUE(log.contains("FitCone F3D_MRP"));
        EXPECT_NEAR(taperOf(cone), theta, 1e-8);
        expectNearVec(cone.getApex(), PosVec(kTilted.o[0], kTilted.o[1], kTilted.o[2]), 1e-6);
    }
}

TEST_F(FitConeTest, noisySetsMatchTheReference)
{
    // The apex lies at radius / tan(half angle) from a ring, so a radius error grows about 23
    // times at 2.5 degrees but under 4 times at 15. The slimmest cone therefore gets the wider
    // tolerance.
    struct Case {
        const char* name;
        double apexTolerance;
    } cases[] = {
        {"cone_5_rings.txt", 1e-7},
        {"cone_30_rings.txt", 1e-8},
        {"cone_60_rings.txt", 1e-8},
        {"cone_60_scattered.txt", 1e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = loadFixture(c.name);
        MathCone cone;
        ASSERT_EQ(FitCone(Projection(), cone, makeList(f.hits)), 0);
        expectNearVec(cone.getApex(), PosVec(f.ref[0], f.ref[1], f.ref[2]), c.apexTolerance);
        // Fixture values are ordered as apex in 0 to 2, unit axis in 3 to 5 and half angle in 6.
        // The axis is compared with its sign, so the reference must point the same way as start to
        // end.
        Vec3 u = cone.getEndPos() - cone.getStartPos();
        u.normalize();
        EXPECT_NEAR(u.x(), f.ref[3], 1e-8);
        EXPECT_NEAR(u.y(), f.ref[4], 1e-8);
        EXPECT_NEAR(u.z(), f.ref[5], 1e-8);
        EXPECT_NEAR(taperOf(cone), f.ref[6], 1e-8);
    }
}

// A dense scan of a helix up a 30 degree cone, from the narrow end: the fit is as exact at
// every density, its start circles drawn through points set apart.
TEST_F(FitConeTest, denseHelixFitsAtEveryDensity)
{
    const double half = 15.0 * kDeg;
    for (int n : {2000, 20000, 60000}) {
        SCOPED_TRACE(n);
        auto hits = helixHits(
            kTilted, [half](double h) { return h * std::tan(half); }, n, 12.0, 1e-3, 4);
        MathCone cone;
        ASSERT_EQ(FitCone(Projection(), cone, makeList(hits)), 0);
        EXPECT_NEAR(taperOf(cone), half, 1e-5);
        expectNearVec(cone.getApex(), PosVec(kTilted.o[0], kTilted.o[1], kTilted.o[2]), 1e-3);
        Vec3 u = cone.getEndPos() - cone.getStartPos();
        u.normalize();
        // No absolute value is taken, so a reversed axis fails. A cosine within 1e-8 of 1 allows a
        // tilt of about 1.4e-4 rad.
        EXPECT_NEAR(dot3(u, kTilted.u), 1.0, 1e-8);
        EXPECT_LT(cone.getForm(), 2.1e-3);
    }
}

// Sum of squared distances of the points from the cone (apex, unit axis, half angle).
double coneSquares(const Fixture& f, const double (&apex)[3], const double (&u)[3], double theta)
{
    double sum = 0.0;
    for (const TestHit& h : f.hits) {
        double v[3] = {h.x - apex[0], h.y - apex[1], h.z - apex[2]};
        double a = v[0] * u[0] + v[1] * u[1] + v[2] * u[2];
        // Pythagoras gives the distance from the axis, which is right only if u has unit length,
        // since a is then the true height along it.
        double rho = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - a * a);
        // Signed distance to the slant line, positive outside. At 15 degrees and height 20 the
        // cone's radius is 5.359, and 5.359 * 0.9659 - 20 * 0.2588 gives 0.
        double e = rho * std::cos(theta) - a * std::sin(theta);
        sum += e * e;
    }
    return sum;
}

// A 1 degree cone seen 600 mm from its apex: the first circles cannot tell its taper, and apex
// and taper slide against each other along a shallow valley of the squared distances, which the
// reference's numerical-Jacobian iteration leaves before its bottom. The fit must reach at least
// as low a sum of squares, on the same axis, with the taper inside the valley's width.
TEST_F(FitConeTest, nearCylinderMatchesTheReference)
{
    Fixture f = loadFixture("cone_1_near_cylinder.txt");
    MathCone cone;
    ASSERT_EQ(FitCone(Projection(), cone, makeList(f.hits)), 0);
    Vec3 d = cone.getEndPos() - cone.getStartPos();
    d.normalize();
    const double u[3] = {d.x(), d.y(), d.z()};
    const double apex[3] = {cone.getApex().x(), cone.getApex().y(), cone.getApex().z()};
    const double refApex[3] = {f.ref[0], f.ref[1], f.ref[2]};
    const double refAxis[3] = {f.ref[3], f.ref[4], f.ref[5]};
    // Both sums come from the same function over the same points, so they differ only by the cone.
    // The apex is not compared directly, because it may slide along the valley.
    EXPECT_LE(coneSquares(f, apex, u, taperOf(cone)), coneSquares(f, refApex, refAxis, f.ref[6]));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(u[i], refAxis[i], 1e-7);
    EXPECT_NEAR(taperOf(cone), f.ref[6], 1e-6);
}

// A 1 degree cone from two rings of four, 600 mm from its apex.
TEST_F(FitConeTest, slenderConeFromEightPointsMatchesTheReference)
{
    Fixture f = loadFixture("cone_1deg_two_rings.txt");
    MathCone cone;
    ASSERT_EQ(FitCone(Projection(), cone, makeList(f.hits)), 0);
    Vec3 u = cone.getEndPos() - cone.getStartPos();
    u.normalize();
    EXPECT_NEAR(u.x(), f.ref[3], 1e-9);
    EXPECT_NEAR(u.y(), f.ref[4], 1e-9);
    EXPECT_NEAR(u.z(), f.ref[5], 1e-9);
    EXPECT_NEAR(taperOf(cone), f.ref[6], 1e-9);
    // The strictest check here: so far from the apex, a taper error of 1e-9 alone would move the
    // apex by much more than 1e-9.
    expectNearVec(cone.getApex(), PosVec(f.ref[0], f.ref[1], f.ref[2]), 1e-9);
}
