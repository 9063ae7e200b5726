// The quick circle fit: the start circle's choice of points, the status codes, convergence at
// the tolerance, and circles of refined edges on a frame with a known disc.
#include "EdgeTestFrames.h"

#include "containers/DeQueue.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"
#include "video/core/QuickCircleFit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Points from a plain list, counting how the fit reads them.
class ListEngine : public FitCircle2D_Simple {
public:
    explicit ListEngine(std::vector<std::array<double, 2>> points) : mPoints(std::move(points)) {}
    void reset() override { mIndex = 0; }
    int32_t pointCount() override { return static_cast<int32_t>(mPoints.size()); }
    void skipPoints(int32_t n) override { mIndex += n; }
    bool readPoint(double (&p)[2]) override
    {
        if (mIndex >= mPoints.size())
            return false;
        p[0] = mPoints[mIndex][0];
        p[1] = mPoints[mIndex][1];
        ++mIndex;
        return true;
    }

private:
    std::vector<std::array<double, 2>> mPoints;
    size_t mIndex = 0;
};

}  // namespace

TEST(QuickCircleFit, theStartCircleAndTheStatus)
{
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> points;
        int32_t status;
        double cx, cy, r;
    } cases[] = {
        {"right angle: the hypotenuse is the diameter", {{0, 0}, {4, 0}, {0, 3}}, kFitOk, 2, 1.5, 2.5},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, kFitNoEstimate, 0, 0, 0},
        {"two points", {{0, 0}, {4, 0}}, kFitNoEstimate, 0, 0, 0},
        {"one point", {{0, 0}}, kFitNoEstimate, 0, 0, 0},
        {"none", {}, kFitNoEstimate, 0, 0, 0},
        {"a circle", {{11, 2}, {2, 11}, {-7, 2}, {2, -7}, {8.3639610307, 8.3639610307}}, kFitOk, 2, 2, 9},
    };
    for (Case& c : cases) {
        ListEngine engine(c.points);
        CircleFitData data;
        data.pointCount = static_cast<int32_t>(c.points.size());
        EXPECT_EQ(engine.fit(data, true, 1e-10), c.status) << c.name;
        if (c.status == kFitOk) {
            EXPECT_NEAR(data.center[0], c.cx, 1e-8) << c.name;
            EXPECT_NEAR(data.center[1], c.cy, 1e-8) << c.name;
            EXPECT_NEAR(data.radius, c.r, 1e-8) << c.name;
        }
    }
}

TEST(QuickCircleFit, theThreePointsOfTheStartCircle)
{
    // The start circle passes exactly through the points it chose; a circle through other points
    // tells which were taken.
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> points;
        double cx, cy, r;  // the circle through the three points it should choose
    } cases[] = {
        // The second point is the farthest: the third is searched from the third point on. Through
        // (0, 0), (10, 0) and (5, 2): x = 5, and 25 + y^2 = (2 - y)^2 gives y = -21/4.
        {"far point second", {{0, 0}, {10, 0}, {5, 1}, {5, 2}}, 5, -5.25, 7.25},
        // The farthest is the third point: the search starts at the second and skips it. Through
        // (0, 0), (10, 0) and (5, -2): the mirror image.
        {"far point third", {{0, 0}, {3, 1}, {10, 0}, {5, -2}}, 5, 5.25, 7.25},
        // (10, 0) as the far point would take (0, 10) as the third. Through (0, 0), (0, 10) and
        // (9.9, -1): y = 5, and x^2 + 25 = (9.9 - x)^2 + 36 gives x = 109.01 / 19.8.
        {"equal distances keep the earlier far point",
         {{0, 0}, {1, 1}, {0, 10}, {10, 0}, {9.9, -1}},
         109.01 / 19.8,
         5,
         std::hypot(109.01 / 19.8, 5.0)},
        // Through (0, 0), (10, 0) and (5, 3): 25 + y^2 = (3 - y)^2 gives y = -8/3, r = 17/3.
        {"equal scores keep the earlier third point", {{0, 0}, {10, 0}, {5, 3}, {5, -3}}, 5, -8.0 / 3.0, 17.0 / 3.0},
    };
    for (Case& c : cases) {
        ListEngine engine(c.points);
        double r = 0, centre[2] = {0, 0};
        ASSERT_TRUE(engine.estimateStart(r, centre)) << c.name;
        EXPECT_NEAR(centre[0], c.cx, 1e-12) << c.name;
        EXPECT_NEAR(centre[1], c.cy, 1e-12) << c.name;
        EXPECT_NEAR(r, c.r, 1e-12) << c.name;
    }
}

TEST(QuickCircleFit, theIterationStopsAtTheToleranceAndOnTheCentre)
{
    // Four points on the unit circle and a start radius 0.25 too large: the first pass corrects
    // exactly -0.25.
    ListEngine engine({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    struct Case {
        double tolerance;
        bool converged;
    } cases[] = {{0.25, true}, {std::nextafter(0.25, 0.0), false}};
    for (const Case& c : cases) {
        double centre[2] = {0, 0}, r = 1.25;
        EXPECT_EQ(engine.iterate(centre, r, c.tolerance, 1), c.converged) << c.tolerance;
        EXPECT_EQ(r, 1.0);
    }
    // A block that holds a circle is refined without a start estimate, even over collinear points;
    // a point on the centre stops it.
    ListEngine onCentre({{0, 0}, {1, 0}, {2, 0}});
    CircleFitData data;
    data.center[0] = 1;
    data.radius = 1;
    EXPECT_EQ(onCentre.fit(data, false, 1e-10), kFitNoConvergence);
    EXPECT_EQ(data.center[0], 1.0);
}

TEST(QuickCircleFit, sixteenRefinedEdgesOfADiscGiveItsCircle)
{
    // A dark disc on a light ground, edges found along the rays from its centre guess.
    const double cx = 60.3, cy = 50.7, radius = 30.2;
    GreyFrame f =
        renderFrame(120, 100, [&](double x, double y) { return std::hypot(x - cx, y - cy) < radius ? 40.0 : 220.0; });
    EdgeFrameScope scope(EdgeFrame::greyFrame(f.pixels.data(), f.width, f.height));
    EdgeRecordArray records(16);
    for (int i = 0; i < 16; ++i) {
        double a = i * 2 * M_PI / 16;
        const double u[2] = {std::cos(a), std::sin(a)};
        VideoEdgePoint record;
        ASSERT_TRUE(refineEdge(60 + 29 * u[0], 50 + 29 * u[1], u, record)) << i;
        records.append(record);
    }
    EXPECT_FALSE(records.append(VideoEdgePoint()));
    FitEngineTix_Fast engine(records);
    CircleFitData data;
    data.pointCount = records.count();
    ASSERT_EQ(engine.fit(data, true, 1e-10), kFitOk);
    EXPECT_NEAR(data.center[0], cx, 0.1);
    EXPECT_NEAR(data.center[1], cy, 0.1);
    EXPECT_NEAR(data.radius, radius, 0.1);
}

TEST(QuickCircleFit, measuredPointsFitThroughTheirIterator)
{
    DeQueue<ProbedPt> points;
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + 0.1;
        ProbedPt p;
        p.setPosition(PosVec(5 + 2 * std::cos(a), -3 + 2 * std::sin(a), 7));
        points.append(p);
    }
    ProbedPtIterator it(points);
    it.first();
    it.next();
    FitEngineTix_Target engine(it);
    CircleFitData data;
    data.pointCount = points.count();
    ASSERT_EQ(engine.fit(data, true, 1e-10), kFitOk);
    EXPECT_NEAR(data.center[0], 5, 1e-9);
    EXPECT_NEAR(data.center[1], -3, 1e-9);
    EXPECT_NEAR(data.radius, 2, 1e-9);
    EXPECT_EQ(data.center[2], 0.0);
}
