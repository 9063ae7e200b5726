// The overlay over the camera picture: the rasterisers' exact pixel sets, and every tool graphic
// drawn into the real screen and erased again in the video key, read back from the screen.
#include "VideoFixture.h"

#include "graphicsapi/ScrContext.h"
#include "graphicsapi/ScrRect.h"
#include "misc/SystemConfig.h"
#include "storage/SramApi.h"
#include "video/VideoDraw.h"
#include "video/VideoGeometry.h"
#include "video/VideoSettings.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int32_t, int32_t>;

struct Recorder final : BresenhamBase {
    std::vector<Pixel> pixels;
    void plot(int32_t x, int32_t y) override { pixels.emplace_back(x, y); }
};

class VideoDrawTest : public VideoTest {
protected:
    void TearDown() override
    {
        resetVideoDraw();
        resetVideoGeometry();
        resetVedSettings();
        VideoTest::TearDown();
    }
    // The picture's rectangle on the screen, each pixel the video key: inside the video window
    // that shows the camera's own pixel.
    static constexpr int32_t kLeft = 200, kTop = 120, kRight = 440, kBottom = 300;
    static std::vector<uint16_t> picture()
    {
        ScrContext context;
        std::vector<uint16_t> out;
        for (int32_t y = kTop; y <= kBottom; ++y)
            for (int32_t x = kLeft; x <= kRight; ++x)
                out.push_back(context.getPixel(x, y));
        return out;
    }
    static void clearPicture()
    {
        ScrContext context;
        for (int32_t y = kTop; y <= kBottom; ++y)
            for (int32_t x = kLeft; x <= kRight; ++x)
                context.setPixel(x, y, VideoDraw::kEraseColour);
    }
};

TEST_F(VideoDrawTest, coloursAreSwappedRgb565)
{
    const VideoDraw draw;
    EXPECT_EQ(draw.colour(VideoDraw::kRed), 0x00F8);
    EXPECT_EQ(draw.colour(VideoDraw::kGreen), 0xE007);
    EXPECT_EQ(draw.colour(VideoDraw::kBlue), 0x1F00);
    EXPECT_EQ(draw.colour(VideoDraw::kWhite), 0xFFFF);
    EXPECT_EQ(draw.colour(VideoDraw::kBlack), 0);
    EXPECT_EQ(draw.colour(VideoDraw::kErase), 512);
}

TEST_F(VideoDrawTest, linesAndCirclesPlotTheirExactPixels)
{
    Recorder forward, backward;
    forward.line(0, 0, 3, 1);
    backward.line(3, 1, 0, 0);
    const std::vector<Pixel> expected{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    EXPECT_EQ(forward.pixels, expected);
    std::vector<Pixel> reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(backward.pixels, reversed);

    Recorder steep;
    steep.line(5, 5, 4, 9);
    EXPECT_EQ(steep.pixels, (std::vector<Pixel>{{5, 5}, {5, 6}, {4, 7}, {4, 8}, {4, 9}}));

    Recorder round;
    round.circle(0, 0, 3);
    const std::set<Pixel> got(round.pixels.begin(), round.pixels.end());
    std::set<Pixel> want;
    for (const int32_t s : {1, -1})
        for (const int32_t t : {1, -1})
            for (const Pixel& p : {Pixel{3, 0}, Pixel{3, 1}, Pixel{2, 2}, Pixel{1, 3}, Pixel{0, 3}})
                want.insert({s * p.first, t * p.second});
    EXPECT_EQ(got, want);
}

TEST_F(VideoDrawTest, staggeredLinesAlternateEveryRun)
{
    Recorder h;
    h.staggeredHLine(39, 0, 100, 16, 4);
    ASSERT_EQ(h.pixels.size(), 40U);
    for (size_t i = 0; i < h.pixels.size(); ++i) {
        EXPECT_EQ(h.pixels[i].first, static_cast<int32_t>(i)) << "from the smaller end";
        EXPECT_EQ(h.pixels[i].second, i < 16 || i >= 32 ? 98 : 102) << i;
    }
    Recorder v;
    v.staggeredVLine(10, 27, 50, 16, 3);
    ASSERT_EQ(v.pixels.size(), 18U);
    EXPECT_EQ(v.pixels[0], Pixel(51, 10));
    EXPECT_EQ(v.pixels[16], Pixel(48, 26));
}

TEST_F(VideoDrawTest, pointsWithinTenPixelsOfThePictureEdgeAreNotMarked)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    EXPECT_EQ(draw.centreX(), 320);
    EXPECT_EQ(draw.centreY(), 210);
    struct Case {
        double u, v;
        bool inside;
    };
    for (const Case& c : {Case{0, 0, true}, Case{kLeft - 320 + 10, 0, false}, Case{kLeft - 320 + 11, 0, true},
                          Case{kRight - 320 - 10, 0, false}, Case{0, kTop - 210 + 10, false},
                          Case{0, kBottom - 210 - 10.5, true}, Case{0, kBottom - 210 - 10, false}})
        EXPECT_EQ(draw.isInsideLimits(c.u, c.v), c.inside) << c.u << ", " << c.v;
    EXPECT_FALSE(draw.isInsideLimitsBy(kRight - 320 - 15, 0, 5));
    EXPECT_TRUE(draw.isInsideLimitsBy(kRight - 320 - 16, 0, 5));

    sramWrite(vedKeys::kSection, "drawOX", int32_t{4});
    sramWrite(vedKeys::kSection, "drawOY", int32_t{-3});
    draw.applyDrawOffset();
    EXPECT_EQ(draw.centreX(), 324);
    EXPECT_EQ(draw.centreY(), 207);
    EXPECT_FALSE(draw.isInsideLimits(kLeft - 324 + 10, 0));
    draw.clearDrawOffset();
    EXPECT_EQ(draw.centreX(), 320);
}

TEST_F(VideoDrawTest, everyToolGraphicErasesToThePictureItCovered)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    draw.setSearchRadius(25);
    const uint16_t red = draw.colour(VideoDraw::kRed);
    const uint16_t green = draw.colour(VideoDraw::kGreen);
    constexpr uint16_t kErase = VideoDraw::kEraseColour;
    struct Tool {
        const char* name;
        void (*draw)(VideoDraw&, uint16_t, uint16_t);
    };
    const Tool tools[] = {
        {"straight", [](VideoDraw& d, uint16_t c, uint16_t) { d.drawStraightCrosshair(c); }},
        {"offset", [](VideoDraw& d, uint16_t c, uint16_t) { d.drawOffsetCrosshair(c); }},
        {"edge", [](VideoDraw& d, uint16_t c, uint16_t r) { d.drawEdgeTool(c, r); }},
        {"edge full", [](VideoDraw& d, uint16_t c, uint16_t r) { d.drawEdgeToolFull(c, r); }},
        {"inner cross", [](VideoDraw& d, uint16_t c, uint16_t) { d.drawInnerCross(c); }},
        {"multi-edge full", [](VideoDraw& d, uint16_t c, uint16_t r) { d.drawMultiEdgeToolFull(c, r); }},
        {"teach square", [](VideoDraw& d, uint16_t c, uint16_t) { d.drawTeachSquare(c); }},
    };
    for (const int32_t thickness : {1, 2, 3, 4}) {
        gVedCrosshairThickness = thickness;
        for (const double angle : {0.0, 30.0}) {
            gVedCrosshairAngle = angle;
            for (const Tool& tool : tools) {
                clearPicture();
                const std::vector<uint16_t> before = picture();
                tool.draw(draw, red, green);
                const std::vector<uint16_t> drawn = picture();
                EXPECT_NE(std::count(drawn.begin(), drawn.end(), red), 0) << tool.name;
                tool.draw(draw, kErase, kErase);
                EXPECT_TRUE(picture() == before) << tool.name << " thickness " << thickness << " angle " << angle;
            }
        }
    }
    // The straight crosshair's rows: thickness 3 covers one either side of the centre.
    gVedCrosshairThickness = 3;
    clearPicture();
    draw.drawStraightCrosshair(red);
    ScrContext context;
    for (const int32_t dy : {-2, -1, 0, 1, 2})
        EXPECT_EQ(context.getPixel(kLeft + 5, draw.centreY() + dy) == red, dy >= -1 && dy <= 1) << dy;
    draw.drawStraightCrosshair(kErase);

    // Drawn with a gap and erased in full, the gap pixels end erased too.
    clearPicture();
    const std::vector<uint16_t> before = picture();
    draw.drawMultiEdgeTool(red, green);
    draw.drawMultiEdgeToolFull(kErase, kErase);
    EXPECT_TRUE(picture() == before);
}

TEST_F(VideoDrawTest, theLaserSpotFollowsThePixelSize)
{
    gMagnificationList.load();
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    struct Case {
        double size;
        int32_t radius;
    };
    for (const Case& c : {Case{0.005, 73}, Case{0.001, 178}, Case{0.01, 36}}) {
        mag->mPixelSizeX = c.size;
        setLaserSpotRadius();
        EXPECT_EQ(gLaserSpotRadius, c.radius) << c.size;
    }
}

TEST_F(VideoDrawTest, theLayoutsAndTheSearchRadiusReachTheOverlays)
{
    sramWrite(vedKeys::kSection, "activeCrosshairRadius", int32_t{31});
    loadVedSettings();
    vedSetLayouts(ScrRect(141, 63, 778, 469), ScrRect(40, 60, 760, 570));
    EXPECT_EQ(gVideoDraw.centreX(), 459);
    EXPECT_EQ(gVideoDraw.centreY(), 266);
    EXPECT_EQ(gVideoDraw.searchRadius(), 31);
    vedSelectLayout(true);
    EXPECT_EQ(gVideoDraw.centreX(), 400);
    EXPECT_EQ(gVideoDraw.searchRadius(), 31);
}

}  // namespace
