// The automatic circle on pictures of the simulated camera and on drawn frames: the four-ray
// estimate with its noise rule and its diagonal test, the sense of a dark and a light disc, the
// walk around the circle with and without stopping on a miss, and the search radius kept inside
// the image and the rays.
#include "CameraFrame.h"
#include "EdgeTestFrames.h"

#include "support/TestSupport.h"
#include "video/core/AutoCircle.h"
#include "video/core/EdgeFrame.h"
#include "video/core/VideoGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class AutoCircleTest : public ::testing::Test {
protected:
    void SetUp() override { imageArea(640, 480); }
    static void imageArea(int32_t w, int32_t h)
    {
        gVideoGeometry.mWidth = w;
        gVideoGeometry.mHeight = h;
        gVideoGeometry.mBaseX = w / 2.0;
        gVideoGeometry.mBaseY = h / 2.0;
    }
    // The camera's picture of a disc centred at picture (cx, cy).
    void disc(double cx, double cy, double radius, bool light)
    {
        mCamera.settings.scene = simcamera::kDisc;
        mCamera.settings.discRadius = radius;
        mCamera.settings.discLight = light;
        // The scene point the picture point shows is affine in it: place the centre there.
        double ox, oy, ux, uy, vx, vy;
        simcamera::imageToScene(mCamera.settings, 0, 0, 0, 0, ox, oy);
        simcamera::imageToScene(mCamera.settings, 0, 0, 1, 0, ux, uy);
        simcamera::imageToScene(mCamera.settings, 0, 0, 0, 1, vx, vy);
        mCamera.settings.discX = ox + cx * (ux - ox) + cy * (vx - ox);
        mCamera.settings.discY = oy + cx * (uy - oy) + cy * (vy - oy);
        ASSERT_TRUE(mCamera.render(0, 0, 0));
        mScope.emplace_back(new EdgeFrameScope(mCamera.view()));
    }
    void show(const GreyFrame& frame)
    {
        mFrame = frame.pixels;
        mScope.emplace_back(new EdgeFrameScope(EdgeFrame::greyFrame(mFrame.data(), frame.width, frame.height)));
    }
    void TearDown() override
    {
        while (!mScope.empty()) {
            delete mScope.back();
            mScope.pop_back();
        }
    }

    KeepGlobal<VideoGeometry> mGeometry{gVideoGeometry};
    CameraFrame mCamera;
    std::vector<uint8_t> mFrame;
    std::vector<EdgeFrameScope*> mScope;
};

// Four rays from (100, 100): along each, grey steps of its contrast at the given distances; the
// row through the start is read by the x rays, the column by the y rays, so each ray sees only its
// own steps.
GreyFrame rayFrame(const std::vector<int32_t> (&steps)[4], const double (&contrast)[4])
{
    auto level = [&](int32_t ray, double d) {
        int32_t crossed = 0;
        for (int32_t s : steps[ray])
            crossed += d >= s ? 1 : 0;
        return 40.0 + (crossed % 2) * contrast[ray];
    };
    return renderFrame(
        200, 200,
        [&](double x, double y) {
            const double dx = x - 100, dy = y - 100;
            if (std::fabs(dx) >= std::fabs(dy))
                return level(dx >= 0 ? 0 : 1, std::fabs(dx));
            return level(dy >= 0 ? 2 : 3, std::fabs(dy));
        },
        2);
}

}  // namespace

TEST_F(AutoCircleTest, aDarkAndALightDiscAreFoundWithinATenthOfAPixel)
{
    struct Case {
        bool light;
        int32_t sense;
    };
    for (const Case c : {Case{false, 1}, Case{true, -1}}) {
        TearDown();
        disc(331.3, 228.6, 60.4, c.light);
        CircleFitData fit;
        EdgeRecordArray edges(4);
        int32_t sense = 0;
        ASSERT_TRUE(GetEstimatedCircle(325, 235, 185, fit, sense, edges)) << c.light;
        EXPECT_EQ(sense, c.sense) << "dark inside: the directions point outward";
        double centre[2] = {0, 0};
        double radius = 0;
        LogCapture log;
        ASSERT_TRUE(AutoCircle(325, 235, 16, 185, centre, radius, false, true)) << c.light;
        EXPECT_NEAR(centre[0], 331.3, 0.1);
        EXPECT_NEAR(centre[1], 228.6, 0.1);
        EXPECT_NEAR(radius, 60.4, 0.1);
        EXPECT_TRUE(log.contains("AutoCircle processed=16 post=0"));
    }
}

TEST_F(AutoCircleTest, aStartOutsideAnyCircleFailsTheEstimate)
{
    disc(320, 240, 50, false);
    LogCapture log;
    double centre[2] = {0, 0};
    double radius = 0;
    EXPECT_FALSE(AutoCircle(100, 100, 16, 185, centre, radius, false, false));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].rfind("GetEstimatedCircle failed scan: ", 0), 0u) << log.lines()[0];
    EXPECT_EQ(log.lines()[1], "AutoCircle Error: circle estimate");
}

TEST_F(AutoCircleTest, moreThanAHundredCombinationsKeepOnlyTheNearestPeaks)
{
    const std::vector<int32_t> five = {15, 27, 39, 51, 63};
    struct Case {
        std::vector<int32_t> steps[4];
        std::vector<std::string> lines;
        const char* scan;  // the counts searched
    };
    const Case cases[] = {
        {{five, five, five, {40}},
         {"Noisy EdgeCounts: 5, 5, 5, 1, 125", "New EdgeCounts: 1, 1, 1, 1, 1"},
         "GetEstimatedCircle failed scan: 1,1,1,1,"},
        {{{15, 27, 39, 51}, five, five, {40}}, {}, "GetEstimatedCircle failed scan: 4,5,5,1,"},
    };
    imageArea(200, 200);
    for (const Case& c : cases) {
        TearDown();
        // The faint steps leave the diagonals below the -y ray's threshold: no circle passes.
        show(rayFrame(c.steps, {12, 12, 12, 200}));
        LogCapture log;
        CircleFitData fit;
        EdgeRecordArray edges(4);
        int32_t sense = 0;
        GetEstimatedCircle(100, 100, 185, fit, sense, edges);
        std::vector<std::string> noise;
        for (const std::string& line : log.lines())
            if (line.find("EdgeCounts") != std::string::npos)
                noise.push_back(line);
        EXPECT_EQ(noise, c.lines);
        EXPECT_TRUE(log.contains(c.scan)) << c.scan;
    }
}

TEST_F(AutoCircleTest, fourEdgesOnACircleWithoutItsDiagonalEdgesAreNoCircle)
{
    // The four edges lie exactly on a circle of radius 30 about the start, but nothing lies
    // between the rays.
    imageArea(200, 200);
    show(rayFrame({{30}, {30}, {30}, {30}}, {120, 120, 120, 120}));
    LogCapture log;
    CircleFitData fit;
    EdgeRecordArray edges(4);
    int32_t sense = 0;
    EXPECT_FALSE(GetEstimatedCircle(100, 100, 185, fit, sense, edges));
    EXPECT_TRUE(log.contains("GetEstimatedCircle failed scan: 1,1,1,1,"));
    EXPECT_EQ(edges.count(), 0);
}

TEST_F(AutoCircleTest, aMissedEdgeStopsTheWalkOrOnlyLowersTheCount)
{
    // A dark disc of radius 40 whose dark reaches out to 70 between 60 and 75 degrees: the
    // fourth of 16 edges (67.5 degrees) is not where the circle says.
    const double cx = 100.3, cy = 99.6;
    imageArea(200, 200);
    show(renderFrame(
        200, 200,
        [&](double x, double y) {
            const double a = std::atan2(y - cy, x - cx) * 180 / M_PI;
            const double reach = a > 60 && a < 75 ? 70 : 40;
            return std::hypot(x - cx, y - cy) < reach ? 40.0 : 220.0;
        },
        4));
    struct Case {
        bool stop;
        bool result;
        const char* line;
    };
    for (const Case c :
         {Case{true, false, "AutoCircle Error: cannot find 3"}, Case{false, true, "AutoCircle processed=15 post=0"}}) {
        LogCapture log;
        double centre[2] = {0, 0};
        double radius = 0;
        EXPECT_EQ(AutoCircle(100, 100, 16, 185, centre, radius, false, c.stop), c.result);
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

TEST_F(AutoCircleTest, theSearchRadiusStaysInsideTheImageAndTheRays)
{
    int32_t radius = 185;
    clampSearchRadius(100, 240, radius);
    EXPECT_EQ(radius, 100) << "100 pixels from the left border";

    // A start on the border leaves no ray: the estimate fails as a failed scan.
    disc(320, 240, 50, false);
    LogCapture log;
    double centre[2] = {0, 0};
    double r = 0;
    EXPECT_FALSE(AutoCircle(0, 240, 16, 185, centre, r, false, false));
    EXPECT_TRUE(log.contains("GetEstimatedCircle failed scan: 0,0,0,0,"));

    // An image area larger than the rays: the radius is what they hold.
    TearDown();
    imageArea(1200, 1200);
    show(renderFrame(
        500, 500, [](double x, double y) { return std::hypot(x - 250, y - 250) < 80 ? 40.0 : 220.0; }, 2));
    EXPECT_TRUE(AutoCircle(250, 250, 16, 400, centre, r, false, true));
    EXPECT_NEAR(r, 80, 0.2);
}
