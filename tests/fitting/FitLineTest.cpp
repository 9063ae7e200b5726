/*
 * Checks the least-squares line fit against hand-worked hits and one stored reference set. The
 * fitting tests turn hit arrays into a point list with makeList, pass it to FitLine together with
 * a MathLine, assert the status and then read the line back, often through readLine. The status
 * comes first because a refused fit leaves the line as constructed, so its values would say
 * nothing about the hits. Two further tests drive the options and the residual bookkeeping in
 * FitInfo directly. Settings are changed through the fixture's sandbox before the call that has to
 * see them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FitTestPoints.h"
#include "fitting/FitInfo.h"
#include "fitting/FitLine.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/SettingsSandbox.h"
#include "support/TestSupport.h"

namespace {

void expectLinePos(const PosVec& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), z, tol);
}

struct LineOut {
    PosVec start, end;
    int32_t in, out;
    double form;
};

LineOut readLine(const MathLine& line)
{
    LineOut o;
    line.getStart(o.start);
    line.getEnd(o.end);
    line.traits().getExtremePoints(o.in, o.out);
    o.form = line.getForm();
    return o;
}

class FitLineTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so each test starts with its own
    // sandbox.
    SettingsSandbox mSettings;
};

}  // namespace

// The mean y is 0.5 and the x and y deviations cancel (-0.5 + 0.5), so the line is y = 0.5 with
// residuals of +-0.5 and a form of 1.0. The line runs so that the approach points to its right:
// probing along -y gives 0 to 3 in x, probing along +y gives 3 to 0. The inner and outer points
// swap with it. Points 0 and 3 tie, as do 1 and 2, and the lower index is expected.
TEST_F(FitLineTest, workedExampleOrientsByTheApproachDirection)
{
    struct Case {
        const char* name;
        double probeJ;
        double sx, ex;
        int32_t in, out;
    } cases[] = {
        {"probed downward", -1.0, 0.0, 3.0, 0, 1},
        {"probed upward", 1.0, 3.0, 0.0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = makeList({{0, 0, 0, 0, c.probeJ, 0},
                              {1, 1, 0, 0, c.probeJ, 0},
                              {2, 1, 0, 0, c.probeJ, 0},
                              {3, 0, 0, 0, c.probeJ, 0}});
        MathLine line;
        ASSERT_EQ(FitLine(Projection(Projection::kXY), line, list), 0);
        LineOut o = readLine(line);
        expectLinePos(o.start, c.sx, 0.5, 0.0);
        expectLinePos(o.end, c.ex, 0.5, 0.0);
        EXPECT_NEAR(o.form, 1.0, 1e-12);
        EXPECT_EQ(o.in, c.in);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(line.traits().getMaterial(), 0);
        EXPECT_EQ(line.getProjectionCode(), Projection::kXY);
    }
}

TEST_F(FitLineTest, twoPointsAndProjectionDepth)
{
    auto two = makeList({{1, 2, 3}, {4, 6, 3}});
    MathLine line;
    ASSERT_EQ(FitLine(Projection(Projection::kXY), line, two), 0);
    LineOut o = readLine(line);
    EXPECT_NEAR(o.form, 0.0, 1e-12);
    // The offset (3, 4) between the hits gives length 5, so the end points are the two hits'
    // extent and not a unit direction.
    EXPECT_NEAR((o.end - o.start).length(), 5.0, 1e-12);

    // A "YZ" line through (y, z) = (1, 2) and (3, 2) at depth x = 5.
    auto yz = makeList({{5, 1, 2, 0, 0, 1}, {5, 3, 2, 0, 0, 1}});
    MathLine l2;
    ASSERT_EQ(FitLine(Projection(Projection::kYZ), l2, yz), 0);
    LineOut p = readLine(l2);
    EXPECT_NEAR(p.start.x(), 5.0, 1e-12);
    EXPECT_NEAR(p.end.x(), 5.0, 1e-12);
    EXPECT_NEAR(p.start.z(), 2.0, 1e-12);
}

// The approach is +y, so a contact lies one radius above its tip centre. In the last case the
// centres 0, 0, -1 with radii 1, 1, 2 all touch y = 1. Compensating them with one common radius of
// 1 would give 1, 1, 0 and a form above zero.
TEST_F(FitLineTest, probeRadiusVariants)
{
    struct Case {
        const char* name;
        double r0, r1, r2;
        double y0, y1, y2;  // tip centres
        double expectY;
    } cases[] = {
        {"zero radius", 0, 0, 0, 0, 0, 0, 0.0},
        {"single radius offsets the line", 1, 1, 1, 0, 0, 0, 1.0},
        {"each point by its own radius", 1, 1, 2, 0, 0, -1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = makeList({{0, c.y0, 0, 0, 1, 0, c.r0}, {5, c.y1, 0, 0, 1, 0, c.r1}, {10, c.y2, 0, 0, 1, 0, c.r2}});
        MathLine line;
        ASSERT_EQ(FitLine(Projection(Projection::kXY), line, list), 0);
        LineOut o = readLine(line);
        EXPECT_NEAR(o.start.y(), c.expectY, 1e-9);
        EXPECT_NEAR(o.end.y(), c.expectY, 1e-9);
        EXPECT_NEAR(o.form, 0.0, 1e-9);
    }
}

// Two coinciding points are refused in different ways: the 3D fit reports too few usable points
// with 1, while the plane fit gets as far as its iteration and fails with 3. A tip radius is
// refused in 3D with 6.
TEST_F(FitLineTest, statusesLeaveTheResultUnchanged)
{
    LogCapture log;
    struct Case {
        const char* name;
        std::vector<TestHit> hits;
        int32_t code;
        int32_t status;
    } cases[] = {
        {"one point", {{1, 2, 3}}, Projection::kXY, 1},
        {"coinciding points in space", {{1, 2, 3}, {1, 2, 3}}, Projection::k3D, 1},
        {"coinciding points in a plane: singular iteration", {{1, 2, 3}, {1, 2, 3}}, Projection::kXY, 3},
        {"3D with a tip radius", {{0, 0, 0, 1, 0, 0, 0.5}, {1, 1, 1, 1, 0, 0, 0.5}}, Projection::k3D, 6},
        {"unresolved projection", {{0, 0, 0}, {1, 1, 0}}, Projection::kNone, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MathLine line;
        ASSERT_EQ(FitLine(Projection(c.code), line, makeList(c.hits)), c.status);
        LineOut o = readLine(line);
        // These are the end points a newly constructed MathLine has, (1, 2, -1) and (4, 2, -1).
        // Any other value means the fit wrote to the line before it gave up.
        expectLinePos(o.start, 1, 2, -1);
        expectLinePos(o.end, 4, 2, -1);
    }
    EXPECT_TRUE(log.contains("FitLine needs a resolved projection"));
}

TEST_F(FitLineTest, spatialLineThroughTiltedPoints)
{
    std::vector<TestHit> hits;
    // A unit vector, since 4 + 1 + 4 = 9. It is perpendicular to the wobble direction (1, 2, 0),
    // because 2 - 2 = 0, so the wobble adds nothing along the line.
    const double d[3] = {2.0 / 3.0, -1.0 / 3.0, 2.0 / 3.0};
    for (int i = 0; i < 7; ++i) {
        double t = -30.0 + 10.0 * i;
        double wobble = (i % 2 ? 1e-3 : -1e-3);  // across the line, along (1, 2, 0)/sqrt(5)
        hits.push_back(
            {350 + t * d[0] + wobble / std::sqrt(5.0), -220 + t * d[1] + 2 * wobble / std::sqrt(5.0), 80 + t * d[2]});
    }
    MathLine line;
    ASSERT_EQ(FitLine(Projection(Projection::k3D), line, makeList(hits)), 0);
    LineOut o = readLine(line);
    Vec3 u = o.end - o.start;
    u.normalize();
    // Absolute values are compared because either direction along the line is acceptable here.
    EXPECT_NEAR(std::fabs(u.x()), d[0], 1e-6);
    EXPECT_NEAR(std::fabs(u.z()), d[2], 1e-6);
    // Four hits wobble by -0.001 and three by +0.001, so the line settles at -0.001/7. The
    // farthest hits are then about 0.00114 away, which is why the tolerance is as wide as 2e-4.
    EXPECT_NEAR(o.form, 1e-3, 2e-4);  // 3D form: the largest distance from the line
    EXPECT_EQ(o.in, o.out);
}

// A fit changes the list it is given: the outlier moves from the active points to the saved ones.
// The second fit has to use the same list, because the test shows that a new fit first brings
// saved points back. With filtration off, all ten points count again and the outlier drives the
// form above 0.9.
TEST_F(FitLineTest, filtrationDropsTheOutlierUntilTheNextFit)
{
    mSettings.setup().setPointFiltrationEnabled(1);
    std::vector<TestHit> hits;
    for (int i = 0; i < 10; ++i)
        hits.push_back({double(i), (i == 4 ? 1.0 : (i % 2 ? 0.001 : -0.001)), 0, 0, -1, 0});
    auto list = makeList(hits);
    MathLine line;
    ASSERT_EQ(FitLine(Projection(Projection::kXY), line, list), 0);
    EXPECT_EQ(list->count(), 9);
    EXPECT_EQ(list->savedCount(), 1);
    EXPECT_LT(line.getForm(), 0.005);

    mSettings.setup().setPointFiltrationEnabled(0);
    ASSERT_EQ(FitLine(Projection(Projection::kXY), line, list), 0);
    EXPECT_EQ(list->count(), 10);
    EXPECT_GT(line.getForm(), 0.9);
}

TEST_F(FitLineTest, filtrationDisabledBelowTheCountSettingLogsIt)
{
    LogCapture log;
    mSettings.setup().setPointFiltrationEnabled(1);
    // Ten hits are one short of this setting, so the fit still succeeds but runs without
    // filtration, and the log names the limit of 11.
    mSettings.setup().setFwdLine(11);
    std::vector<TestHit> hits;
    for (int i = 0; i < 10; ++i)
        hits.push_back({double(i), i == 4 ? 1.0 : 0.0, 0, 0, -1, 0});
    MathLine line;
    ASSERT_EQ(FitLine(Projection(Projection::kXY), line, makeList(hits)), 0);
    EXPECT_TRUE(log.contains("GetFitLineInfo disabling filtration: 11"));
}

TEST_F(FitLineTest, optionsFollowTheSettings)
{
    mSettings.setup().setPointFiltrationEnabled(1);
    struct Case {
        int32_t count;
        bool enabled;
        int32_t minKept;
    } cases[] = {{9, false, 0}, {10, true, 7}, {13, true, 9}};
    // With the sandbox's own settings the switch lies between 9 and 10 points. Below it
    // minKeptCount is 0; above it the floor rises with the count, 7 for 10 points and 9 for 13.
    for (const Case& c : cases) {
        FitInfo info;
        GetFitInfoOptions(c.count, 2, "x", info);
        EXPECT_EQ(info.filterEnabled, c.enabled) << c.count;
        EXPECT_EQ(info.minKeptCount, c.minKept) << c.count;
    }
}

TEST_F(FitLineTest, residualStatisticsTieAndOneSidedBounds)
{
    FitInfo info;
    info.pointCount = 3;
    // pointCount has to be set first, since allocateResiduals takes no size of its own.
    info.allocateResiduals();
    info.beginPass(true);
    info.addResidual(0, 0.5);
    info.addResidual(1, -0.5);
    info.addResidual(2, 0.0);
    info.endPass(3);
    EXPECT_EQ(info.worstIndex, 1);  // a tie goes to the smallest residual
    // The squares sum to 0.5, and dividing by 3 - 1 gives 0.25, whose root is 0.5.
    EXPECT_NEAR(info.sigma, 0.5, 1e-15);

    info.beginPass(true);
    info.addResidual(0, 0.2);
    info.addResidual(1, 0.3);
    info.addResidual(2, 0.1);
    info.endPass(3);
    // With positive residuals alone the minimum stays at 0 and does not become 0.1, so the bounds
    // start from zero. It also shows that beginPass cleared the -0.5 of the pass before.
    EXPECT_EQ(info.minResidual, 0.0);
    EXPECT_EQ(info.worstIndex, 1);
    EXPECT_EQ(info.worstResidual, 0.3);
}

TEST_F(FitLineTest, noisyTiltedLineMatchesTheReference)
{
    Fixture f = loadFixture("line_tilted.txt");
    ASSERT_EQ(f.ref.size(), 4u);
    // The loader gives each hit an approach along +x; here it is replaced by -y before the list is
    // built.
    for (TestHit& h : f.hits) {
        h.i = 0;
        h.j = -1;
    }
    MathLine line;
    ASSERT_EQ(FitLine(Projection(Projection::kXY), line, makeList(f.hits)), 0);
    LineOut o = readLine(line);
    Vec3 u = o.end - o.start;
    u.normalize();
    // The reference holds the centroid in its first two numbers and the direction in the last two.
    // The sign lets the fitted line run either way along that direction.
    double sign = u.x() * f.ref[2] + u.y() * f.ref[3] > 0 ? 1.0 : -1.0;
    EXPECT_NEAR(sign * u.x(), f.ref[2], 1e-9);
    EXPECT_NEAR(sign * u.y(), f.ref[3], 1e-9);
    // The reference centroid lies on the fitted line.
    double dist = (f.ref[0] - o.start.x()) * -u.y() + (f.ref[1] - o.start.y()) * u.x();
    EXPECT_NEAR(dist, 0.0, 1e-9);
}
