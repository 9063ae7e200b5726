/*
 * Checks the least-squares sphere fit with generated hits on a sphere of radius 10 and with stored
 * reference sets. sphereHits places tip centres off the surface by the tip radius, so a correct
 * compensation recovers the same centre and radius from inside or outside. Other tests concentrate
 * on the starting sphere, which is hard to find when the first hits lie in or near one plane. The
 * variant that ran is recognised by its log line, so the capture has to exist before the fit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fit3dTestPoints.h"
#include "fitting/FitSphere.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "posvec/PosVec.h"
#include "support/TestSupport.h"

namespace {

class FitSphereTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
    SettingsSandbox mSettings;
};

// Hits on a sphere about (350, -220, 80) of radius 10; towardCentre probes a ball from outside.
std::vector<TestHit> sphereHits(int n, bool towardCentre, double tip, bool equatorFirst = false)
{
    std::vector<TestHit> hits;
    for (int k = 0; k < n; ++k) {
        double t = 0.4 + 2.399963 * k;
        // z falls from 0.95 and stays above 0, so these hits cover only the upper half of the
        // sphere. With equatorFirst the first eight sit at z = 0 instead, 45 degrees apart and all
        // in one plane.
        double z = equatorFirst && k < 8 ? 0.0 : 0.95 - 0.9 * k / n;
        if (equatorFirst && k < 8)
            t = 2.0 * M_PI * k / 8;
        double rho = std::sqrt(1.0 - z * z);
        double d[3] = {rho * std::cos(t), rho * std::sin(t), z};
        // A ball probed from outside has its tip centres at 10 + tip with the approach pointing
        // inward; a hollow has them at 10 - tip with the approach pointing outward. Both touch the
        // surface at 10.
        double r = 10.0 + (towardCentre ? tip : -tip);
        double s = towardCentre ? -1.0 : 1.0;
        hits.push_back({350 + r * d[0], -220 + r * d[1], 80 + r * d[2], s * d[0], s * d[1], s * d[2], tip});
    }
    return hits;
}

double radiusOf(const MathSphere& s)
{
    // getRadius delivers its value through a reference argument; the wrapper lets it stand inside
    // an expectation.
    double r;
    s.getRadius(r);
    return r;
}

}  // namespace

// The material code tells the side: 1 for a ball probed from outside, 2 for a hollow probed from
// inside, and 0 when the tip has no radius.
TEST_F(FitSphereTest, probeRadiusAndMaterialFollowTheSideProbedFrom)
{
    struct Case {
        const char* name;
        bool towardCentre;
        double tip;
        bool mixed;
        int material;
        const char* variant;
    } cases[] = {
        {"zero radius", true, 0.0, false, 0, "FitSphere F3D_ZRP"},
        {"ball from outside", true, 1.0, false, 1, "FitSphere F3D_SRP"},
        {"hollow from inside", false, 1.0, false, 2, "FitSphere F3D_SRP"},
        {"ball, mixed tips", true, 1.0, true, 1, "FitSphere F3D_MRP"},
        {"hollow, mixed tips", false, 1.0, true, 2, "FitSphere F3D_MRP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hits = sphereHits(20, c.towardCentre, c.tip);
        if (c.mixed)
            for (size_t k = 0; k < hits.size(); k += 2) {
                TestHit& h = hits[k];
                // Half the tip: the tip centre lies half as far from the surface.
                h.x += 0.5 * h.i;
                h.y += 0.5 * h.j;
                h.z += 0.5 * h.k;
                h.radius = 0.5;
            }
        LogCapture log;
        MathSphere sphere;
        ASSERT_EQ(FitSphere(Projection(), sphere, makeList(hits)), 0);
        EXPECT_TRUE(log.contains(c.variant));
        EXPECT_TRUE(log.contains("  Diamet = "));
        EXPECT_NEAR(radiusOf(sphere), 10.0, 1e-8);
        expectNearVec(sphere.getCenterPos(), PosVec(350, -220, 80), 1e-8);
        EXPECT_EQ(sphere.traits().getMaterial(), c.material);
        EXPECT_NEAR(sphere.getForm(), 0.0, 1e-8);
        EXPECT_EQ(sphere.getProjectionCode(), Projection::k3D);
    }
}

TEST_F(FitSphereTest, fourPointsGiveTheExactSphereAndFewerAreRefused)
{
    MathSphere sphere;
    // Four points off a common plane determine one sphere, so the form has to vanish.
    ASSERT_EQ(FitSphere(Projection(), sphere, makeList(sphereHits(4, true, 0.0))), 0);
    EXPECT_NEAR(radiusOf(sphere), 10.0, 1e-9);
    EXPECT_NEAR(sphere.getForm(), 0.0, 1e-9);
    MathSphere untouched;
    EXPECT_EQ(FitSphere(Projection(), untouched, makeList(sphereHits(3, true, 0.0))), 1);
    // 1.0 is the radius of a newly constructed MathSphere, so a refused fit has written nothing.
    EXPECT_NEAR(radiusOf(untouched), 1.0, 0.0);
}

TEST_F(FitSphereTest, anEquatorRingProbedFirstStillGivesTheSphere)
{
    LogCapture log;
    MathSphere sphere;
    // The eight leading hits are coplanar and give no starting sphere. The other 22 lie off that
    // plane, so the fit can start from the whole list, as the log line confirms.
    ASSERT_EQ(FitSphere(Projection(), sphere, makeList(sphereHits(30, true, 0.0, true))), 0);
    EXPECT_TRUE(log.contains("start from all points"));
    EXPECT_NEAR(radiusOf(sphere), 10.0, 1e-8);
    expectNearVec(sphere.getCenterPos(), PosVec(350, -220, 80), 1e-8);
}

TEST_F(FitSphereTest, pointsOnlyOnOneCircleCannotMakeASphere)
{
    MathSphere sphere;
    // Eight points are enough in number, so the status is 3 and not the 1 given for too few. One
    // circle lies on infinitely many spheres with centres along its axis, which leaves the size
    // open.
    EXPECT_EQ(FitSphere(Projection(), sphere, makeList(sphereHits(8, true, 0.0, true))), 3);
}

TEST_F(FitSphereTest, noisySetsMatchTheReference)
{
    for (const char* name : {"sphere_cap.txt", "sphere_equator_first.txt"}) {
        SCOPED_TRACE(name);
        Fixture f = loadFixture(name);
        MathSphere sphere;
        ASSERT_EQ(FitSphere(Projection(), sphere, makeList(f.hits)), 0);
        expectNearVec(sphere.getCenterPos(), PosVec(f.ref[0], f.ref[1], f.ref[2]), 1e-8);
        EXPECT_NEAR(radiusOf(sphere), f.ref[3], 1e-8);
        int32_t in, out;
        sphere.traits().getExtremePoints(in, out);
        // Noisy hits must leave valid indices for both extreme points and a form that reflects the
        // scatter.
        EXPECT_GE(in, 0);
        EXPECT_GE(out, 0);
        EXPECT_GT(sphere.getForm(), 0.004);
    }
}

// A shallow cap probed rim first: the first four points lie nearly, not quite, in one plane, so
// the sphere through them is far off; the fit must still reach the least-squares sphere.
TEST_F(FitSphereTest, shallowCapProbedRimFirstMatchesTheReference)
{
    Fixture f = loadFixture("sphere_cap10_rim_first.txt");
    MathSphere sphere;
    ASSERT_EQ(FitSphere(Projection(), sphere, makeList(f.hits)), 0);
    // The reference lists the centre and then the radius. A result that stopped near the poor
    // starting sphere would miss this tolerance by far.
    expectNearVec(sphere.getCenterPos(), PosVec(f.ref[0], f.ref[1], f.ref[2]), 1e-9);
    EXPECT_NEAR(radiusOf(sphere), f.ref[3], 1e-9);
}
