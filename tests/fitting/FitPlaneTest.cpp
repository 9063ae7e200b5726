/*
 * Checks the least-squares plane fit: centre, normal, corner points, form, extreme points, tip
 * compensation and filtration. Hits come from a twelve-point grid on z = 5, from short literal
 * lists or from a stored reference set, and go through makeList into FitPlane. Several tests bend
 * single grid hits, which relies on the fixed order of the grid: hit index = 3 * x index + y
 * index. LogCapture objects are created before the fit whose messages they check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fit3dTestPoints.h"
#include "fitting/FitPlane.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "posvec/PosVec.h"
#include "support/TestSupport.h"

namespace {

class FitPlaneTest : public ::testing::Test {
protected:
    // The frames are installed here, before each test body, after the sandbox member has been
    // constructed.
    void SetUp() override { installStartupRefFrames(); }
    SettingsSandbox mSettings;
};

std::vector<TestHit> gridAtZ5(double tip, double dirZ)
{
    std::vector<TestHit> hits;
    double xs[] = {-3.0, 7.0, 2.0, 12.0};
    double ys[] = {1.0, -4.0, 9.0};
    // The tip centre sits one radius back against the approach, so the contact is on z = 5 from
    // either side: with tip 2, centres at 7 probed downward or at 3 probed upward. The coordinates
    // are deliberately out of order, so corners cannot be read off the hit sequence.
    for (double x : xs)
        for (double y : ys)
            hits.push_back({x, y, 5.0 + (dirZ < 0 ? tip : -tip), 0.0, 0.0, dirZ, tip});
    return hits;
}

}  // namespace

TEST_F(FitPlaneTest, threePointsGiveTheExactPlaneThroughThem)
{
    MathPlane plane;
    auto list = makeList({{350, -220, 80}, {360, -218, 81}, {352, -210, 79.5}});
    ASSERT_EQ(FitPlane(Projection(Projection::kXY), plane, list), 0);
    EXPECT_NEAR(plane.getForm(), 0.0, 1e-9);
    EXPECT_NEAR(plane.getCenterPos().x(), (350 + 360 + 352) / 3.0, 1e-9);
    EXPECT_NEAR(plane.getCenterPos().z(), (80 + 81 + 79.5) / 3.0, 1e-9);
    // The plane is marked as 3D although the call asked for XY, and it refers to the same list
    // object that was passed in.
    EXPECT_EQ(plane.getProjectionCode(), Projection::k3D);
    EXPECT_EQ(&*plane.getProbedPoints(), &*list);
}

TEST_F(FitPlaneTest, cornersAreTheBoundingRectangleInOrderLowerLeftLowerRightUpperLeftUpperRight)
{
    MathPlane plane;
    ASSERT_EQ(FitPlane(Projection(), plane, makeList(gridAtZ5(0.0, -1.0))), 0);
    // The normal points against the approach, which is -z here.
    expectNearVec(plane.getNormal(), UnitVec(0, 0, 1), 1e-12);
    const PosVec want[4] = {{-3, -4, 5}, {12, -4, 5}, {-3, 9, 5}, {12, 9, 5}};
    const PosVec* got[4] = {&plane.m_ll, &plane.m_lr, &plane.m_ul, &plane.m_ur};
    for (int k = 0; k < 4; ++k)
        expectNearVec(*got[k], want[k], 1e-9);
}

TEST_F(FitPlaneTest, singleTipRadiusMovesThePlaneTowardsTheMaterial)
{
    LogCapture log;
    MathPlane plane;
    // The centres lie at z = 7 and the fitted plane moves by the tip radius of 2 along the
    // approach. The corners have to move with the centre, hence the check on m_ur as well.
    ASSERT_EQ(FitPlane(Projection(), plane, makeList(gridAtZ5(2.0, -1.0))), 0);
    EXPECT_TRUE(log.contains("FitPlane FitPlane3D_SRP"));
    expectNearVec(plane.getNormal(), UnitVec(0, 0, 1), 1e-12);
    EXPECT_NEAR(plane.getCenterPos().z(), 5.0, 1e-9);
    EXPECT_NEAR(plane.m_ur.z(), 5.0, 1e-9);
    // Probed upwards from below: the normal turns to point down, against the probe.
    ASSERT_EQ(FitPlane(Projection(), plane, makeList(gridAtZ5(2.0, 1.0))), 0);
    expectNearVec(plane.getNormal(), UnitVec(0, 0, -1), 1e-12);
    EXPECT_NEAR(plane.getCenterPos().z(), 5.0, 1e-9);
}

TEST_F(FitPlaneTest, mixedRadiiMoveEachPointByItsOwnRadius)
{
    auto hits = gridAtZ5(0.0, -1.0);
    for (size_t k = 0; k < hits.size(); ++k) {
        // The radii repeat as 0.5, 0.75, 1.0 and so follow the y rows of the grid. With one shared
        // radius of 0.75 the rows would end up 0.25 too high or too low, and the form could not be
        // zero.
        hits[k].radius = 0.5 + 0.25 * (k % 3);
        hits[k].z = 5.0 + hits[k].radius;
    }
    LogCapture log;
    MathPlane plane;
    ASSERT_EQ(FitPlane(Projection(), plane, makeList(hits)), 0);
    EXPECT_TRUE(log.contains("FitPlane FitPlane3D_MRP"));
    EXPECT_NEAR(plane.getCenterPos().z(), 5.0, 1e-9);
    EXPECT_NEAR(plane.getForm(), 0.0, 1e-9);
}

TEST_F(FitPlaneTest, refusesTooFewAndCollinearPoints)
{
    MathPlane plane;
    // A marker centre shows whether a refused fit touched the plane; the tolerance of 0 below
    // accepts no change. The second list has enough points, but points on one straight line leave
    // the normal undetermined.
    plane.setCenterPos(PosVec(1, 2, 3));
    EXPECT_EQ(FitPlane(Projection(), plane, makeList({{0, 0, 0}, {1, 0, 0}})), 1);
    EXPECT_EQ(FitPlane(Projection(), plane, makeList({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}})), 1);
    expectNearVec(plane.getCenterPos(), PosVec(1, 2, 3), 0.0);
}

TEST_F(FitPlaneTest, extremePointsAndFormFollowTheResiduals)
{
    auto hits = gridAtZ5(0.0, -1.0);
    // Seen along the normal +z, the raised hit 4 becomes the outer point and the lowered hit 9 the
    // inner one. They are 0.03 apart in height, but the plane gives way a little towards both,
    // which leaves a spread of about 0.028.
    hits[4].z += 0.01;
    hits[9].z -= 0.02;
    MathPlane plane;
    ASSERT_EQ(FitPlane(Projection(), plane, makeList(hits)), 0);
    int32_t in, out;
    plane.traits().getExtremePoints(in, out);
    EXPECT_EQ(in, 9);
    EXPECT_EQ(out, 4);
    EXPECT_GT(plane.getForm(), 0.025);
}

TEST_F(FitPlaneTest, filtrationSetsAsideAnOutlierAndTheFitIsRedoneWithoutIt)
{
    mSettings.setup().setPointFiltrationEnabled(1);
    auto hits = gridAtZ5(0.0, -1.0);
    hits[6].z += 0.5;
    auto list = makeList(hits);
    MathPlane plane;
    ASSERT_EQ(FitPlane(Projection(), plane, list), 0);
    EXPECT_EQ(list->savedCount(), 1);
    EXPECT_NEAR(plane.getCenterPos().z(), 5.0, 1e-9);
    EXPECT_NEAR(plane.getForm(), 0.0, 1e-9);
    // Filtration off below the point-count setting, with its log line.
    mSettings.setup().setMinLevelPts(20);
    LogCapture log;
    ASSERT_EQ(FitPlane(Projection(), plane, list), 0);
    EXPECT_EQ(list->savedCount(), 0);
    EXPECT_TRUE(log.contains("GetFitPlaneInfo disabling filtration: 20"));
}

TEST_F(FitPlaneTest, noisyTiltedPlaneFarFromTheOriginMatchesTheReference)
{
    Fixture f = loadFixture("plane_tilted.txt");
    MathPlane plane;
    ASSERT_EQ(FitPlane(Projection(), plane, makeList(f.hits)), 0);
    const PosVec& c = plane.getCenterPos();
    const UnitVec& n = plane.getNormal();
    EXPECT_NEAR(c.x(), f.ref[0], 1e-8);
    EXPECT_NEAR(c.y(), f.ref[1], 1e-8);
    EXPECT_NEAR(c.z(), f.ref[2], 1e-8);
    // The normal is compared with its sign, so a fit that returned the opposite direction would
    // fail.
    EXPECT_NEAR(n.x(), f.ref[3], 1e-8);
    EXPECT_NEAR(n.y(), f.ref[4], 1e-8);
    EXPECT_NEAR(n.z(), f.ref[5], 1e-8);
}
