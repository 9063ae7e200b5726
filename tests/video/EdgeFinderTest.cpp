// The edge finder on frames with known edges: the coarse search's profiles and peaks, the
// direction, the sub-pixel position and the signature search.
#include "EdgeTestFrames.h"

#include "graphicsapi/core/ScreenColor.h"
#include "support/TestSupport.h"
#include "video/core/EdgeFinder.h"
#include "video/core/EdgeFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Puts the stored radius back after the test.
class RadiusScope {
public:
    // The radius is read back through its getter, so the value kept is already within the range
    // and putting it back logs nothing.
    RadiusScope() : mRadius(activeCrosshairRadius()) {}
    ~RadiusScope() { setActiveCrosshairRadius(mRadius); }

private:
    int32_t mRadius;
};

// Holding the scope as a member restores the radius even when an ASSERT ends a test early. The
// plain TEST cases further down do not set the radius and do without the fixture.
class EdgeFinder : public ::testing::Test {
protected:
    RadiusScope mRadius;
};

// Expects unit vectors. The sign counts: a direction that points the opposite way gives 180
// degrees and not 0, so the tests also check which side the edge faces.
double angleBetweenDegrees(const double (&d)[2], double nx, double ny)
{
    double c = d[0] * nx + d[1] * ny;
    // Rounding can push the product of two unit vectors just past 1, where acos would give NaN.
    return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) * 180.0 / M_PI;
}

// The crosshair chain: coarse edge near the start pixel, its direction, the refined edge.
struct ChainResult {
    // True when all three steps succeeded. The position must not be used otherwise, since it is
    // zero or whatever the failed refinement left in the record.
    bool found = false;
    double position[2] = {0, 0};
    double direction[2] = {0, 0};
};

ChainResult runChain(int32_t x, int32_t y)
{
    ChainResult r;
    int32_t ex = 0, ey = 0, quality = 0;
    // The quality limit is the caller's; low contrasts are kept here.
    if (!findCoarseEdge(x, y, 20, ex, ey, quality, 2000))
        return r;
    if (!edgeDirection(ex, ey, r.direction))
        return r;
    VideoEdgePoint record;
    r.found = refineEdge(ex, ey, r.direction, record);
    r.position[0] = record.position[0];
    r.position[1] = record.position[1];
    return r;
}

}  // namespace

TEST_F(EdgeFinder, theRadiusSizesTheProfilesAndStaysWithinItsRange)
{
    struct Case {
        // An axis profile has 2r + 1 entries. A diagonal one reaches r / sqrt(2) cut to a whole
        // number: radius 20 gives 14 and so 29 entries, radius 1 gives 0 and so a single entry.
        // Radii outside 0 to 200 are held at the nearer end and logged.
        int32_t stored, radius, axisLength, diagonalLength;
        bool logged;
    } cases[] = {
        {20, 20, 41, 29, false},     {0, 0, 1, 1, false}, {1, 1, 3, 1, false},
        {200, 200, 401, 283, false}, {-5, 0, 1, 1, true}, {201, 200, 401, 283, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        setActiveCrosshairRadius(c.stored);
        EXPECT_EQ(activeCrosshairRadius(), c.radius) << c.stored;
        EXPECT_EQ(gradientProfileLength(2), c.axisLength) << c.stored;
        EXPECT_EQ(gradientProfileLength(3), c.axisLength) << c.stored;
        EXPECT_EQ(gradientProfileLength(0), c.diagonalLength) << c.stored;
        EXPECT_EQ(gradientProfileLength(1), c.diagonalLength) << c.stored;
        EXPECT_EQ(log.contains("setActiveCrosshairRadius: radius"), c.logged) << c.stored;
    }
}

TEST_F(EdgeFinder, theCoarseSearchReportsStrengthAndQuality)
{
    GreyFrame uniform(100, 100, 128);
    // A two-column bright stripe: no pixel has more than two straddling pairs, so M is 510.
    GreyFrame stripe(100, 100, 0);
    for (int32_t y = 0; y < 100; ++y)
        stripe.at(52, y) = stripe.at(53, y) = 255;
    GreyFrame step = renderFrame(
        100, 100, [](double x, double) { return x >= 55.0 ? 200.0 : 40.0; }, 1);
    struct Case {
        const char* name;
        GreyFrame* frame;
        int32_t radius;
        bool found;
        // Lower is better: 2000 stands for no gradient and 1000 for the largest possible, 4 pairs
        // * 255 = 1020. The step of 160 gives 4 * 160 = 640, and 380 * 1000 / 1020 = 372 makes
        // 1372. The stripe's 510 is half of the largest and gives 1500.
        int32_t quality;
    } cases[] = {
        {"uniform", &uniform, 20, false, 2000},
        {"stripe", &stripe, 20, true, 1500},
        {"step", &step, 20, true, (1020 - 640) * 1000 / 1020 + 1000},
        {"step at radius 0", &step, 0, false, (1020 - 160) * 1000 / 1020 + 1000},
    };
    for (Case& c : cases) {
        setActiveCrosshairRadius(c.radius);
        EdgeFrameScope scope(EdgeFrame::greyFrame(c.frame->pixels.data(), c.frame->width, c.frame->height));
        int32_t ex = -1, ey = -1, quality = 0;
        EXPECT_EQ(searchCoarseEdge(50, 50, ex, ey, quality), c.found) << c.name;
        // The quality is checked for failed searches too, as it is reported whether or not an edge
        // is found.
        EXPECT_EQ(quality, c.quality) << c.name;
    }
    // The step's crossing pixel: the first of the plateau of full gradients, 53 to 56.
    setActiveCrosshairRadius(20);
    EdgeFrameScope scope(EdgeFrame::greyFrame(step.pixels.data(), step.width, step.height));
    int32_t ex = -1, ey = -1, quality = 0;
    ASSERT_TRUE(findCoarseEdge(50, 50, 20, ex, ey, quality, 1400));
    EXPECT_EQ(ex, 53);
    EXPECT_EQ(ey, 50);
    // The limit is now 1371, one below the step's own quality, so the same edge is refused.
    EXPECT_FALSE(findCoarseEdge(50, 50, 20, ex, ey, quality, quality - 1));
}

TEST_F(EdgeFinder, aBusyNeighbourhoodFailsTheStrengthTestButStillMovesThePixel)
{
    // A checkerboard of 2-pixel squares gives 510 on every axis gradient and 0 on the diagonals;
    // two grey pixels on the diagonal make a weak diagonal peak at (56, 56). The largest gradient
    // is then not strong against the mean.
    GreyFrame checker(100, 100);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            checker.at(x, y) = ((x / 2 + y / 2) % 2) != 0 ? 255 : 0;
    // Both pixels lie in one dark square, 60 / 2 + 60 / 2 being even, so both turn from 0 to 128.
    for (int32_t p : {60, 61})
        checker.at(p, p) = checker.at(p, p) == 0 ? 128 : 127;
    EdgeFrameScope scope(EdgeFrame::greyFrame(checker.pixels.data(), checker.width, checker.height));
    int32_t ex = -1, ey = -1, quality = 0;
    // The pixel is moved from 50 to 56 although the search fails, so the result has to be tested
    // before the coordinates are used.
    EXPECT_FALSE(searchCoarseEdge(50, 50, ex, ey, quality));
    EXPECT_EQ(ex, 56);
    EXPECT_EQ(ey, 56);
    EXPECT_EQ(quality, 1500);
}

TEST_F(EdgeFinder, theNearestPeakBreaksTiesByProfileKind)
{
    setActiveCrosshairRadius(20);
    // The middle entries of the two profile kinds at radius 20, with lengths 41 and 29. One entry
    // away from the middle is 1 pixel on an axis but sqrt(2) pixels on a diagonal.
    const int32_t r = 20, d = 14;
    struct Peak {
        int32_t code, index;
    };
    struct Case {
        const char* name;
        Peak peaks[2];
        // With equal distances the entry's place decides, not the profile's code: the higher index
        // wins on diagonals, the lower one on axes. Between the kinds the true distance counts, so
        // a diagonal neighbour at 1.41 beats an axis entry at 2 and loses to one at 1.
        Peak expected;
    } cases[] = {
        {"diagonal tie: later", {{0, d - 1}, {0, d + 1}}, {0, d + 1}},
        {"diagonals of both kinds: later", {{1, d - 1}, {0, d + 1}}, {0, d + 1}},
        {"axis tie: earlier", {{2, r + 2}, {2, r - 2}}, {2, r - 2}},
        {"axes of both kinds: earlier", {{3, r - 2}, {2, r + 2}}, {3, r - 2}},
        {"diagonal root 2 beats axis 2", {{2, r - 2}, {1, d + 1}}, {1, d + 1}},
        {"axis 1 beats diagonal root 2", {{2, r + 1}, {1, d - 1}}, {2, r + 1}},
    };
    for (const Case& c : cases) {
        // All four profiles are refilled in each case, as they are shared buffers that still hold
        // the peaks of the case before. The background of 10 stays well below the threshold of
        // 150.
        for (int32_t code = 0; code < 4; ++code)
            for (int32_t i = 0; i < gradientProfileLength(code); ++i)
                gradientProfile(code)[i] = 10;
        for (const Peak& p : c.peaks)
            gradientProfile(p.code)[p.index] = 300;
        double distance = 0;
        int32_t index = -1, code = -1;
        ASSERT_TRUE(findNearestGradientPeak(150, distance, index, code)) << c.name;
        EXPECT_EQ(code, c.expected.code) << c.name;
        EXPECT_EQ(index, c.expected.index) << c.name;
    }
    // Below the threshold nothing is a peak.
    double distance = 0;
    int32_t index = -1, code = -1;
    // The profiles still hold the peaks of 300 from the last case; a threshold of 301 just rules
    // them out.
    EXPECT_FALSE(findNearestGradientPeak(301, distance, index, code));
}

TEST_F(EdgeFinder, blurredEdgesLieOnTheLine)
{
    // A fixed seed keeps the drawn edges the same from run to run, so that the number in a failure
    // message can be looked up again.
    std::mt19937 random(79);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), offset(-0.5, 0.5), sigma(0.5, 2.5);
    std::uniform_int_distribution<int> contrast(64, 215);
    for (int n = 0; n < 24; ++n) {
        // Every third edge has no blur and gets the wider limits: a sharp edge leaves few grey
        // levels between dark and light to place it by.
        const bool sharp = n % 3 == 0;
        StraightEdge e{40 + offset(random), 40 + offset(random), angle(random), 20, 0, sharp ? 0.0 : sigma(random)};
        // The dark side is 20, so the light side comes to 84 to 235 and stays within a byte.
        e.light = e.dark + contrast(random);
        GreyFrame f = renderFrame(80, 80, [&](double x, double y) { return e.value(x, y); });
        EdgeFrameScope scope(EdgeFrame::greyFrame(f.pixels.data(), f.width, f.height));
        // Starts about 4 pixels off the edge along its normal, so the coarse search has to move
        // and the edge stays well within its reach of 20.
        ChainResult r =
            runChain(40 + static_cast<int>(std::lround(4 * e.nx())), 40 + static_cast<int>(std::lround(4 * e.ny())));
        ASSERT_TRUE(r.found) << n;
        const double limit = sharp ? 0.15 : 0.05, degrees = sharp ? 1.5 : 1.0;
        EXPECT_LT(std::fabs(e.distance(r.position[0], r.position[1])), limit) << n << " sigma " << e.sigma;
        EXPECT_LT(angleBetweenDegrees(r.direction, e.nx(), e.ny()), degrees) << n << " sigma " << e.sigma;
    }
}

TEST_F(EdgeFinder, edgesThroughTheVideoLayerLieOnTheLine)
{
    // The video layer holds screen colours, turned by a half turn; greys 39 and 247 survive it.
    std::mt19937 random(179);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), offset(-0.5, 0.5);
    for (int n = 0; n < 8; ++n) {
        StraightEdge e{60 + offset(random), 40 + offset(random), angle(random), 39, 247, 0.0};
        GreyFrame f = renderFrame(120, 80, [&](double x, double y) { return e.value(x, y); });
        std::vector<uint16_t> layer(f.pixels.size());
        for (int32_t y = 0; y < f.height; ++y)
            for (int32_t x = 0; x < f.width; ++x) {
                uint8_t g = f.at(x, y);
                // The half turn reverses the order of the pixels: in a layer of 120 by 80, pixel
                // (0, 0) goes to entry 9599, the last one.
                layer[layer.size() - 1 - x - static_cast<size_t>(y) * f.width] = rgbToColor(g, g, g);
            }
        EdgeFrameScope scope(EdgeFrame::layerFrame(layer.data(), f.width, f.height));
        // Reads back the frame's own corner, which shows that the layer view undoes the half turn
        // and brings the grey back exactly.
        EXPECT_EQ(pixelIntensity(0, 0), f.at(0, 0) < 100 ? 39 : 247);
        ChainResult r =
            runChain(60 + static_cast<int>(std::lround(4 * e.nx())), 40 + static_cast<int>(std::lround(4 * e.ny())));
        ASSERT_TRUE(r.found) << n;
        EXPECT_LT(std::fabs(e.distance(r.position[0], r.position[1])), 0.15) << n;
        EXPECT_LT(angleBetweenDegrees(r.direction, e.nx(), e.ny()), 1.5) << n;
    }
}

TEST_F(EdgeFinder, readsNearTheBorderTakeTheNearestFramePixel)
{
    GreyFrame f = renderFrame(
        30, 30, [](double x, double) { return x >= 2.0 ? 220.0 : 30.0; }, 1);
    EdgeFrameScope scope(EdgeFrame::greyFrame(f.pixels.data(), f.width, f.height));
    // Each coordinate is limited on its own: (-7, -100) reads pixel (0, 0) on the dark side, and
    // (500, 31) reads (29, 29) on the light side.
    EXPECT_EQ(pixelIntensity(-7, -100), 30);
    EXPECT_EQ(pixelIntensity(500, 31), 220);
    // Far beyond what an integer holds, so the limit has to be applied before the coordinate is
    // converted.
    EXPECT_EQ(bilinearIntensity(-1e300, 5), 30);
    int32_t ex = 0, ey = 0, quality = 0;
    EXPECT_TRUE(searchCoarseEdge(1, 1, ex, ey, quality));
    double position[2], area = 0;
    const double u[2] = {1, 0};
    ASSERT_TRUE(locateEdge(1, 28, u, position, area));
    // Column 1 is the last dark one and column 2 the first light one, so the edge lies halfway
    // between their centres.
    EXPECT_NEAR(position[0], 1.5, 0.15);
}

TEST(EdgeDirection, balancedRingsAndShortVectors)
{
    GreyFrame uniform(40, 40, 90);
    EdgeFrameScope scope(EdgeFrame::greyFrame(uniform.pixels.data(), 40, 40));
    // Starts with values that are no direction, so the zeros below prove that a failed call clears
    // the vector.
    double d[2] = {7, 7};
    EXPECT_FALSE(edgeDirection(20, 20, d));
    EXPECT_EQ(d[0], 0.0);
    EXPECT_EQ(d[1], 0.0);
    struct Case {
        // A vector too short to divide by its length becomes the axis of its larger component,
        // with the sign kept: (1e-14, 2e-14) gives (0, 1). Equal components take the x axis, and a
        // zero vector gives (1, 0), so the result always has length 1 in these cases.
        double in[2], out[2];
    } cases[] = {
        {{3, 4}, {0.6, 0.8}},   {{0, 0}, {1, 0}},         {{-1e-13, 0}, {-1, 0}},
        {{0, -1e-13}, {0, -1}}, {{1e-14, 2e-14}, {0, 1}}, {{-2e-14, -2e-14}, {-1, 0}},
    };
    for (const Case& c : cases) {
        double v[2] = {c.in[0], c.in[1]};
        normalizeDirection2D(v);
        EXPECT_DOUBLE_EQ(v[0], c.out[0]) << c.in[0] << ", " << c.in[1];
        EXPECT_DOUBLE_EQ(v[1], c.out[1]) << c.in[0] << ", " << c.in[1];
    }
}

TEST(EdgeSubPixel, theContrastRegionDecides)
{
    // Builds a profile with 8 samples to the pixel. Entries 8 to 88 are usable and start at 0,
    // those outside hold -1, and the given contrasts are written from the index on.
    auto profile = [](std::initializer_list<int32_t> region, int32_t from) {
        std::vector<ContrastSample> p(kProfileSamples);
        for (int32_t j = 0; j < kProfileSamples; ++j) {
            p[j].x = j / 8.0;
            p[j].contrast = j >= 8 && j <= 88 ? 0 : -1;
        }
        int32_t j = from;
        for (int32_t c : region)
            p[j++].contrast = c;
        return p;
    };
    struct Case {
        const char* name;
        std::vector<ContrastSample> samples;
        bool found;
        // The edge is where half of the region's summed contrast is reached, a sample j covering j
        // - 0.5 to j + 0.5. For {100, 30} half is 65, so 0.65 into sample 40, from 39.5. For {10,
        // 20, 20, 10} half is 30, reached at the end of sample 41, so 41.5. Samples below 4 do not
        // belong to the region, which leaves {3, 15, 3} with a single sample, too few for an edge.
        double x, area;
    } cases[] = {
        {"all zero", profile({}, 40), false, 0, 0},
        {"one sample", profile({100}, 40), false, 0, 0},
        {"one sample above the floor of 4", profile({3, 15, 3}, 40), false, 0, 0},
        {"half in the first sample", profile({100, 30}, 40), true, 39.5 / 8 + 0.65 / 8, 0},
        {"symmetric", profile({10, 20, 20, 10}, 40), true, 41.5 / 8, 10},
    };
    for (Case& c : cases) {
        int32_t maxC = 0, maxI = kProfileCentre;
        // The strict comparison keeps the first of equal peaks, index 41 in the symmetric case.
        // With no contrast at all, the centre stays as the peak.
        for (int32_t j = 8; j <= 88; ++j)
            if (c.samples[j].contrast > maxC) {
                maxC = c.samples[j].contrast;
                maxI = j;
            }
        ContrastSample p[kProfileSamples];
        std::copy(c.samples.begin(), c.samples.end(), p);
        // Neither output can be -1 after a success here, so finding -1 later shows that a failed
        // call leaves both untouched.
        double position[2] = {-1, -1}, area = -1;
        EXPECT_EQ(findEdgeSubPixel(maxC, maxI, p, position, area), c.found) << c.name;
        if (c.found) {
            EXPECT_NEAR(position[0], c.x, 1e-12) << c.name;
            EXPECT_EQ(area, c.area) << c.name;
        } else {
            EXPECT_EQ(position[0], -1) << c.name;
            EXPECT_EQ(area, -1) << c.name;
        }
    }
}

TEST(EdgeSignature, FindEdgeAcceptsATaughtSignatureWithinItsDelta)
{
    GreyFrame uniform(60, 60, 100);
    EdgeFrameScope scope(EdgeFrame::greyFrame(uniform.pixels.data(), 60, 60));
    const double u[2] = {1, 0};
    struct Case {
        // The flat frame's own signature is five zeros, so 70 in all five places is still
        // accepted, while a single 71 is refused and logs both signatures.
        EdgeGradient taught;
        bool logged;
    } cases[] = {
        {{{70, 70, 70, 70, 70}}, false},
        {{{71, 70, 70, 70, 70}}, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EdgeSearchBuffer buffer(10);
        VideoEdgePoint record;
        // On a flat frame nothing refines, so even an accepted delta finds no edge.
        EXPECT_FALSE(FindEdge(30, 30, u, c.taught, record, buffer));
        EXPECT_EQ(log.contains("FindEdge bad delta mini=5"), c.logged);
        EXPECT_EQ(log.contains("FindGrad: 0, 0, 0, 0, 0"), c.logged);
        EXPECT_EQ(log.contains("OrigGrad: 71, 70, 70, 70, 70"), c.logged);
        // The search direction is in the record even though no edge was found.
        EXPECT_EQ(record.direction[0] == 1.0 && record.direction[1] == 0.0, true);
    }
}

TEST(EdgeSignature, FindEdgeTakesTheMostNegativeOfEqualMatches)
{
    // Two equal dark-to-light steps, at 100 and 112, with a fall between them at 106.
    GreyFrame f = renderFrame(
        160, 20, [](double x, double) { return (x >= 99.5 && x < 105.5) || x >= 111.5 ? 200.0 : 50.0; }, 1);
    EdgeFrameScope scope(EdgeFrame::greyFrame(f.pixels.data(), f.width, f.height));
    const double u[2] = {1, 0};
    EdgeGradient taught;
    edgeSignature(99.5, 10, u, taught);
    EdgeGradient other;
    edgeSignature(111.5, 10, u, other);
    // The two steps must look exactly alike, or the better match would win and the choice between
    // equals would not be tested.
    ASSERT_EQ(taught, other);
    VideoEdgePoint record;
    EdgeSearchBuffer buffer(8);
    // From 106 both steps are within 8 pixels: 99.5 at -6.5 and 111.5 at +5.5. The nearer one
    // would be 111.5, so finding 99.5 shows that the most negative offset wins over the smallest
    // distance.
    ASSERT_TRUE(FindEdge(106, 10, u, taught, record, buffer));
    EXPECT_NEAR(record.position[0], 99.5, 0.1);
    EXPECT_GT(record.extra, 0.0);
    // From the right the nearer step is the only one in range.
    VideoEdgePoint again;
    EdgeSearchBuffer narrow(3);
    ASSERT_TRUE(FindEdge(113, 10, u, taught, again, narrow));
    EXPECT_NEAR(again.position[0], 111.5, 0.1);
}
