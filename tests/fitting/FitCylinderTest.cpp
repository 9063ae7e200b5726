#include <gtest/gtest.h>

#include <cmath>

#include "Fit3dTestPoints.h"
#include "fitting/FitCylinder.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "support/TestSupport.h"

namespace {

class FitCylinderTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
    SettingsSandbox mSettings;
};

double radiusOf(const MathCylinder& c)
{
    double r;
    c.getRadius(r);
    return r;
}

const Axis3 kTiltedAxis(350, -220, 80, 0.3, -0.4, 0.87);

}  // namespace

TEST_F(FitCylinderTest, exactCylindersInRingsAndAlongEveryAxis)
{
    struct Case {
        const char* name;
        Axis3 axis;
    } cases[] = {
        {"along z", Axis3(350, -220, 80, 0, 0, 1)},
        {"along x", Axis3(350, -220, 80, 1, 0, 0)},
        {"at 45 degrees", Axis3(350, -220, 80, 1, 0, 1)},
        {"tilted, pointing down", Axis3(350, -220, 80, 0.2, 0.1, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathCylinder cyl;
        ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(cylinderHits(c.axis, 9.0, {-10, 0, 10}, 8, true))), 0);
        EXPECT_NEAR(radiusOf(cyl), 9.0, 1e-8);
        EXPECT_NEAR(cyl.getForm(), 0.0, 1e-8);
        Vec3 d = cyl.getEndPos() - cyl.getStartPos();
        // Start to end along the axis turned to its largest component positive, over the rings.
        double sign = std::fabs(c.axis.u[2]) >= std::fabs(c.axis.u[0]) && c.axis.u[2] < 0 ? -1.0 : 1.0;
        EXPECT_NEAR(dot3(d, c.axis.u) * sign, 20.0, 1e-7);
        PosVec mid;
        mid.midpoint(cyl.getStartPos(), cyl.getEndPos());
        expectNearVec(mid, PosVec(c.axis.o[0], c.axis.o[1], c.axis.o[2]), 1e-7);
        EXPECT_EQ(cyl.traits().getMaterial(), 0);
    }
}

TEST_F(FitCylinderTest, pointCountsBelowSixAreRefusedAndSixAreEnough)
{
    auto hits = cylinderHits(kTiltedAxis, 9.0, {-5, 5}, 3, true);
    MathCylinder cyl;
    ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(hits)), 0);
    EXPECT_NEAR(radiusOf(cyl), 9.0, 1e-8);
    hits.pop_back();
    MathCylinder untouched;
    EXPECT_EQ(FitCylinder(Projection(), untouched, makeList(hits)), 1);
    EXPECT_EQ(radiusOf(untouched), 2.0);
}

TEST_F(FitCylinderTest, collinearStartTripleHasNoEstimate)
{
    auto hits = cylinderHits(kTiltedAxis, 9.0, {-5, 5}, 4, true);
    // The first three on one line along the axis.
    for (int k = 0; k < 3; ++k) {
        double p[3], d[3];
        kTiltedAxis.at(-6.0 + 4.0 * k, 9.0, 0.3, p, d);
        hits[k] = {p[0], p[1], p[2]};
    }
    MathCylinder cyl;
    EXPECT_EQ(FitCylinder(Projection(), cyl, makeList(hits)), 3);
}

TEST_F(FitCylinderTest, bothStartCirclesInOneRingTakeTheAxisFromTheirNormals)
{
    auto ring = cylinderHits(kTiltedAxis, 9.0, {0}, 6, true);
    auto rest = cylinderHits(kTiltedAxis, 9.0, {-8, 8}, 7, true);
    ring.insert(ring.end(), rest.begin(), rest.end());
    MathCylinder cyl;
    ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(ring)), 0);
    EXPECT_NEAR(radiusOf(cyl), 9.0, 1e-8);
}

TEST_F(FitCylinderTest, tipRadiusAndMaterial)
{
    struct Case {
        const char* name;
        bool outside;
        double tip;
        bool mixed;
        int material;
    } cases[] = {
        {"shaft probed from outside", true, 1.5, false, 1},
        {"bore probed from inside", false, 1.5, false, 2},
        {"shaft, mixed tips", true, 1.5, true, 0},
        {"bore, mixed tips", false, 1.5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hits = cylinderHits(kTiltedAxis, 9.0, {-10, 0, 10}, 8, c.outside, c.tip);
        if (c.mixed) {
            auto other = cylinderHits(kTiltedAxis, 9.0, {-5, 5}, 5, c.outside, 0.75);
            hits.insert(hits.end(), other.begin(), other.end());
        }
        MathCylinder cyl;
        ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(hits)), 0);
        EXPECT_NEAR(radiusOf(cyl), 9.0, 1e-8);
        EXPECT_NEAR(cyl.getForm(), 0.0, 1e-8);
        EXPECT_EQ(cyl.traits().getMaterial(), c.material);
    }
}

TEST_F(FitCylinderTest, extremeIndicesMayStayUnsetWhenNoResidualIsNegative)
{
    auto hits = cylinderHits(kTiltedAxis, 9.0, {-10, 10}, 6, true);
    MathCylinder cyl;
    ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(hits)), 0);
    int32_t in, out;
    cyl.traits().getExtremePoints(in, out);
    EXPECT_GE(in, -1);
    EXPECT_LT(in, static_cast<int32_t>(hits.size()));
    EXPECT_GE(out, -1);
    EXPECT_LT(out, static_cast<int32_t>(hits.size()));
}

TEST_F(FitCylinderTest, noisySetsMatchTheReference)
{
    for (const char* name : {"cylinder_z_rings.txt", "cylinder_x_rings.txt", "cylinder_45_rings.txt"}) {
        SCOPED_TRACE(name);
        Fixture f = loadFixture(name);
        LogCapture log;
        MathCylinder cyl;
        ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(f.hits)), 0);
        EXPECT_TRUE(log.contains("FitCylinder F3D_ZRP"));
        Vec3 u = cyl.getEndPos() - cyl.getStartPos();
        u.normalize();
        EXPECT_NEAR(u.x(), f.ref[3], 1e-8);
        EXPECT_NEAR(u.y(), f.ref[4], 1e-8);
        EXPECT_NEAR(u.z(), f.ref[5], 1e-8);
        // The reference axis point lies on the fitted axis.
        Vec3 w = cyl.getStartPos() - PosVec(f.ref[0], f.ref[1], f.ref[2]);
        Vec3 c;
        c.cross(u, w);
        EXPECT_LT(c.length(), 1e-8);
        EXPECT_NEAR(radiusOf(cyl), f.ref[6], 1e-8);
        EXPECT_GT(cyl.getForm(), 0.004);
    }
}

// A dense scan of a helix: the circle through three neighbours a few hundredths apart would be
// one of the noise, so the start circles are drawn through points set apart along it, rough
// but of the size of the cylinder at every density; from them the fit is exact.
TEST_F(FitCylinderTest, denseHelixStartsFromPointsApart)
{
    struct Rings : FitEngineArray<FitCylinder3D_ZRP> {
        using FitEngineArray<FitCylinder3D_ZRP>::FitEngineArray;
        int32_t circles(double& first, double& second)
        {
            RingCircle a, b;
            int32_t status = startRings(a, b);
            first = a.radius;
            second = b.radius;
            return status;
        }
    };
    for (int n : {2000, 20000, 60000}) {
        SCOPED_TRACE(n);
        auto hits = helixHits(
            kTiltedAxis, [](double) { return 20.0; }, n, 12.0, 1e-3, 3);
        std::vector<FitSample> samples(hits.size());
        for (size_t k = 0; k < hits.size(); ++k)
            samples[k].p[0] = hits[k].x, samples[k].p[1] = hits[k].y, samples[k].p[2] = hits[k].z;
        Rings rings(samples.data(), n);
        double first = 0, second = 0;
        ASSERT_EQ(rings.circles(first, second), 0);
        EXPECT_NEAR(first, 20.0, 5.0);
        EXPECT_NEAR(second, 20.0, 5.0);
        MathCylinder cyl;
        ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(hits)), 0);
        EXPECT_NEAR(radiusOf(cyl), 20.0, 1e-4);
        Vec3 u = cyl.getEndPos() - cyl.getStartPos();
        u.normalize();
        EXPECT_NEAR(std::fabs(dot3(u, kTiltedAxis.u)), 1.0, 1e-9);
        EXPECT_LT(cyl.getForm(), 2.1e-3);
    }
}

// Points scattered over the surface, not probed in rings: the circles through the first points
// give no usable start, and the fit has to find the axis from the points as a whole.
TEST_F(FitCylinderTest, scatteredSetMatchesTheReference)
{
    Fixture f = loadFixture("cylinder_tilted_scattered.txt");
    MathCylinder cyl;
    ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(f.hits)), 0);
    EXPECT_NEAR(radiusOf(cyl), f.ref[6], 1e-8);
}

// A third of a cylinder probed in random order: neither the circles through the first points
// nor the whole set's principal directions give a start from which a plain iteration converges.
TEST_F(FitCylinderTest, sectorInRandomOrderMatchesTheReference)
{
    Fixture f = loadFixture("cylinder_sector120_random.txt");
    MathCylinder cyl;
    ASSERT_EQ(FitCylinder(Projection(), cyl, makeList(f.hits)), 0);
    Vec3 u = cyl.getEndPos() - cyl.getStartPos();
    u.normalize();
    EXPECT_NEAR(u.x(), f.ref[3], 1e-9);
    EXPECT_NEAR(u.y(), f.ref[4], 1e-9);
    EXPECT_NEAR(u.z(), f.ref[5], 1e-9);
    Vec3 w = cyl.getStartPos() - PosVec(f.ref[0], f.ref[1], f.ref[2]);
    Vec3 c;
    c.cross(u, w);
    EXPECT_LT(c.length(), 1e-9);
    EXPECT_NEAR(radiusOf(cyl), f.ref[6], 1e-9);
}
