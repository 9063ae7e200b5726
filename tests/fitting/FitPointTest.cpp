/*
 * Checks how hits become a measured point and how a projection is chosen when none is given. The
 * FitPoint tests pass a hit list with a fixed projection and read position, form, material and
 * extreme points from the MathPoint. The AutoProject test works on global state instead: the 3D
 * switch, the system projection and the current reference frame must be in place before the call,
 * because only the projection and the hits are passed in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FitTestPoints.h"
#include "containers/CountPtr.h"
#include "fitting/FitPoint.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"

namespace {

class FitPointTest : public ::testing::Test {
protected:
    void SetUp() override { installStartupRefFrames(); }
    SettingsSandbox mSettings;
};

}  // namespace

TEST_F(FitPointTest, singleHitIsCompensatedAlongItsApproach)
{
    MathPoint point;
    // The tip centre at x = 10 moves by the radius 0.5 along the approach +x, giving 10.5. A lone
    // hit is both extreme points and has a form of 0.
    ASSERT_EQ(FitPoint(Projection(Projection::kXY), point, makeList({{10, 20, 30, 1, 0, 0, 0.5}})), 0);
    EXPECT_NEAR(point.getPos().x(), 10.5, 1e-15);
    EXPECT_EQ(point.getPos().y(), 20.0);
    EXPECT_EQ(point.getForm(), 0.0);
    EXPECT_EQ(point.traits().getMaterial(), 2);
    int32_t in, out;
    point.traits().getExtremePoints(in, out);
    EXPECT_EQ(in, 0);
    EXPECT_EQ(out, 0);
}

TEST_F(FitPointTest, zeroRadiusHitsGiveTheirMeanAndSpread)
{
    MathPoint point;
    // The mean is (1, 1) in XY. The first two hits are sqrt(2) away and the third is 2 away, so
    // the form is the largest distance from the mean. Depth must not count: with z included, the
    // second hit would be farthest at sqrt(11).
    ASSERT_EQ(FitPoint(Projection(Projection::kXY), point, makeList({{0, 0, 0}, {2, 0, 5}, {1, 3, 1}})), 0);
    EXPECT_NEAR(point.getPos().x(), 1.0, 1e-15);
    EXPECT_NEAR(point.getPos().y(), 1.0, 1e-15);
    EXPECT_NEAR(point.getForm(), 2.0, 1e-15);  // the third hit, (0, 2) from the mean in XY
    EXPECT_EQ(point.traits().getMaterial(), 0);
    int32_t in, out;
    point.traits().getExtremePoints(in, out);
    EXPECT_EQ(in, 2);

    MathPoint none;
    // An empty list is refused with status 1.
    EXPECT_EQ(FitPoint(Projection(Projection::kXY), none, makeList({})), 1);
}

TEST_F(FitPointTest, polarDisplayCompensatesRadially)
{
    gDisplaySettings->setDisplayMode(1);
    MathPoint point;
    // Probed toward the origin along (-0.6, -0.8): compensated toward the origin.
    ASSERT_EQ(FitPoint(Projection(Projection::kXY), point, makeList({{3, 4, 0, -0.6, -0.8, 0, 1.0}})), 0);
    EXPECT_NEAR(point.getPos().x(), 2.4, 1e-12);
    EXPECT_NEAR(point.getPos().y(), 3.2, 1e-12);
    // Probed along the plane's normal: the axis compensation.
    ASSERT_EQ(FitPoint(Projection(Projection::kXY), point, makeList({{3, 4, 0, 0, 0, -1, 1.0}})), 0);
    // An approach along z has no part in the XY plane, so the radius is applied along +x instead:
    // 3 + 1 = 4.
    EXPECT_NEAR(point.getPos().x(), 4.0, 1e-12);
}

TEST_F(FitPointTest, chooseProjectionFromExtentsAndApproach)
{
    struct Case {
        const char* name;
        std::vector<TestHit> hits;
        // When the long axis and the approach differ, the two span the plane: x and y give XY.
        // When both are x, the axis with the smallest extent is left out, so a thin z gives XY and
        // a thin y gives ZX.
        int32_t expect;
    } cases[] = {
        {"long in x, probed along y",
         {{0, 0, 0, 0, 1, 0}, {50, 1, 1, 0, 1, 0}, {25, 0.5, 0.2, 0, 1, 0}},
         Projection::kXY},
        {"long in x, probed along x, z thinnest", {{0, 0, 0}, {50, 1, 0.5}, {25, 0.5, 0.2}}, Projection::kXY},
        {"long in x, probed along x, y thinnest", {{0, 0, 0}, {50, 0.5, 1}, {25, 0.2, 0.5}}, Projection::kZX},
        {"single point along z, frame prime Z", {{0, 0, 0, 0, 0, 1}}, Projection::kYZ},
        {"no point", {}, Projection::kXY},
    };
    gSystemConfig.setFull3D(true);
    gSystemProjection.setCode(Projection::kNone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Projection p;
        AutoProject(p, makeList(c.hits));
        EXPECT_EQ(p.getCode(), c.expect);
    }
    CountPtr<RefFrame> frame;
    ASSERT_TRUE(findCurrentRefFrame(frame));
    // The frame reached through the pointer is the one AutoProject consults, so changing its prime
    // axis turns the same single hit from YZ to ZX.
    frame->setPrime(1);
    Projection p;
    AutoProject(p, makeList({{0, 0, 0, 0, 0, 1}}));
    EXPECT_EQ(p.getCode(), Projection::kZX);

    gSystemConfig.setFull3D(false);  // the 2D class always answers its default
    // p still holds ZX from the call above, so this also shows that an earlier code is
    // overwritten.
    AutoProject(p, makeList({{0, 0, 0, 0, 0, 1}}));
    EXPECT_EQ(p.getCode(), Projection::kXY);
}
