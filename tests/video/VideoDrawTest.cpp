// The overlay over the camera picture: the rasterisers' exact pixel sets, and every tool graphic
// drawn into the real screen and erased again in the video key, read back from the screen.
#include "EdgeTestFrames.h"
#include "VideoFixture.h"

#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "platform/host/ScreenDamage.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "ui/ModalWindow.h"
#include "ui/TimedWindow.h"
#include "video/core/AutoCircle.h"
#include "video/core/EdgeFrame.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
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
        if (mLiveOverlay)
            testUnit().setViewMode(mViewMode);
        TearDownSelection();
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
        context.fillRect(kLeft, kRight, kTop, kBottom, VideoDraw::kEraseColour);
        sClean = picture();
    }
    // What the cleared picture shows at the point: the video key lets the camera through.
    static bool isClear(int32_t x, int32_t y)
    {
        EXPECT_TRUE(x >= kLeft && x <= kRight && y >= kTop && y <= kBottom) << "inside the picture";
        return at(x, y) == sClean[static_cast<size_t>((y - kTop) * (kRight - kLeft + 1) + (x - kLeft))];
    }
    static inline std::vector<uint16_t> sClean;
    static uint16_t at(int32_t x, int32_t y)
    {
        ScrContext context;
        return context.getPixel(x, y);
    }
    // The pixels of the picture in the colour.
    static std::set<Pixel> pixelsOf(uint16_t colour)
    {
        std::set<Pixel> out;
        for (int32_t y = kTop; y <= kBottom; ++y)
            for (int32_t x = kLeft; x <= kRight; ++x)
                if (at(x, y) == colour)
                    out.emplace(x, y);
        return out;
    }
    // Drawn, then drawn again in the erase colour: the picture as it was.
    template <typename F>
    static void expectErasable(const char* name, F&& draw)
    {
        clearPicture();
        const std::vector<uint16_t> before = picture();
        draw(VideoDraw().colour(VideoDraw::kRed));
        EXPECT_FALSE(picture() == before) << name << " draws";
        draw(VideoDraw::kEraseColour);
        EXPECT_TRUE(picture() == before) << name << " erases";
    }
    // The red pixels right of the dwell indicator.
    static std::set<Pixel> markersRight()
    {
        std::set<Pixel> out;
        for (const Pixel& p : pixelsOf(VideoDraw().colour(VideoDraw::kRed)))
            if (p.first > kLeft + 70)
                out.insert(p);
        return out;
    }
    // Features marked as selected; taken off again by the fixture.
    void select(int count)
    {
        for (int i = 0; i < count; ++i)
            gMarkedFeatureIds.append(1000 + i);
        mSelected = true;
    }
    void TearDownSelection()
    {
        if (mSelected)
            gMarkedFeatureIds.removeAll();
    }
    bool mSelected = false;
    // The live overlay of the main view over the picture's rectangle, in view mode 0.
    void showLiveOverlay()
    {
        gMagnificationList.load();
        mViewMode = gViewMode;
        mLiveOverlay = true;
        testUnit().setViewMode(0);
        initVideoOverlay();
        vedSetLayouts(ScrRect(kLeft, kTop, kRight, kBottom), ScrRect(40, 60, 760, 570));
    }
    bool mLiveOverlay = false;
    int32_t mViewMode = 0;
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

// The tick redraws graphics that overlap: a point's marker on the crosshair's lines or on the search
// circle, the multi-edge tool's grey ring under the strokes that join its rings. Drawn one after
// the other they change the screen at every tick; in a batch each pixel reaches it once, in its
// last colour, so a redraw in place changes nothing. From any start the batch leaves the frame and
// the screen as the drawing order does, erasures and a list drawn out early included.
TEST_F(VideoDrawTest, graphicsDrawnInABatchReachTheScreenOnceInTheirLastColour)
{
    ASSERT_NE(gFrameBuffer.lcdBits(), nullptr);
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    draw.setSearchRadius(25);
    const int32_t cx = draw.centreX(), cy = draw.centreY();
    const uint16_t red = draw.colour(VideoDraw::kRed), black = draw.colour(VideoDraw::kBlack);
    const uint16_t green = draw.colour(VideoDraw::kGreen);
    constexpr uint16_t kErase = VideoDraw::kEraseColour;
    auto lcd = [] {
        std::vector<uint32_t> out;
        for (int32_t y = kTop; y <= kBottom; ++y)
            for (int32_t x = kLeft; x <= kRight; ++x)
                out.push_back(gFrameBuffer.lcdBits()[y * kScreenWidth + x]);
        return out;
    };
    // The picture cleared, as a camera frame then shows it through the key.
    auto clearShown = [] {
        clearPicture();
        gFrameBuffer.showVideoKeyPixels(kLeft, kTop, kRight + 1, kBottom + 1);
    };
    struct Detach {
        ~Detach() { gFrameBuffer.setLcdDamage(nullptr); }
    } detach;
    struct Case {
        const char* name;
        std::function<void(VideoDraw&)> round;
        bool steady;  // drawn again in place, it is the same picture
    };
    const Case cases[] = {
        {"a marker on the crosshair's row",
         [&](VideoDraw& d) {
             d.drawPlus(cx - 30, cy, red);
             d.drawStraightCrosshair(black);
         },
         true},
        {"a marker on the search circle",
         [&](VideoDraw& d) {
             d.drawPlus(cx + 25, cy - 1, red);
             d.drawEdgeToolFull(black, green);
         },
         true},
        {"the multi-edge tool's rings", [&](VideoDraw& d) { d.drawMultiEdgeToolFull(black, red); }, true},
        {"a marker drawn and erased under the crosshair",
         [&](VideoDraw& d) {
             d.drawPlus(cx, cy, red);
             d.drawStraightCrosshair(black);
             d.drawPlus(cx, cy, kErase);
             d.drawPlus(cx + 40, cy + 40, red);
         },
         false},
        {"the crosshair drawn and erased, a list drawn out early",
         [&](VideoDraw& d) {
             gVedCrosshairThickness = 4;
             for (int i = 0; i < 12; ++i)
                 d.drawStraightCrosshair(i % 3 == 2 ? kErase : black);
             gVedCrosshairThickness = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One after the other, from a clear picture and again over what they drew.
        clearShown();
        c.round(draw);
        c.round(draw);
        const std::vector<uint16_t> frame = picture();
        const std::vector<uint32_t> shown = lcd();
        ScreenDamage damage;
        gFrameBuffer.setLcdDamage(&damage);
        if (c.steady) {
            c.round(draw);
            EXPECT_FALSE(damage.empty()) << "drawn one after the other, the graphics take each other's pixels";
            damage = ScreenDamage();
            {
                OverlayBatch batch;
                c.round(draw);
                EXPECT_TRUE(picture() == frame) << "nothing drawn while the batch is held";
            }
            EXPECT_TRUE(damage.empty()) << "a redraw in place in a batch changes no pixel";
        }
        gFrameBuffer.setLcdDamage(nullptr);
        clearShown();
        {
            OverlayBatch outer;
            c.round(draw);
            OverlayBatch inner;
            c.round(draw);
        }
        EXPECT_TRUE(picture() == frame) << "the frame as the drawing order leaves it";
        EXPECT_TRUE(lcd() == shown) << "the screen as the drawing order leaves it";
    }
}

// An erased overlay pixel is the video key again: the camera's later frames show through it,
// where a pixel holding the picture of the moment it was erased would stay behind as a ghost.
TEST_F(VideoDrawTest, anErasedPixelLetsTheCameraThroughAgain)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    clearPicture();
    uint16_t* video = gFrameBuffer.videoLayer();
    ASSERT_NE(video, nullptr);
    const int32_t x = 300, y = 200;
    ASSERT_TRUE(gFrameBuffer.videoWindow().contains(x, y));
    const int index = gFrameBuffer.videoWindow().index(x, y);
    const uint16_t camera = video[index];
    video[index] = 0x1234;  // the camera's frame of this moment
    draw.drawPlus(x, y, draw.colour(VideoDraw::kRed));
    draw.drawPlus(x, y, VideoDraw::kEraseColour);
    video[index] = camera;
    for (const Pixel& p : {Pixel(x, y), Pixel(x - 3, y), Pixel(x, y + 3)})
        EXPECT_EQ(at(p.first, p.second), VideoDraw::kEraseColour) << p.first << ", " << p.second;
}

// The power key's countdown box registers its rectangle as a modal window does, though it sets
// no modal flag: the crosshair and the search circle leave it clear.
TEST_F(VideoDrawTest, theToolsLeaveTheCountdownBoxClear)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    draw.setSearchRadius(60);
    const uint16_t red = draw.colour(VideoDraw::kRed);
    const ScrRect box(250, 150, 400, 260);
    TimedWindow countdown(box, 10, true, true, nullptr);
    clearPicture();
    draw.drawStraightCrosshair(red);
    draw.drawEdgeToolFull(red, red);
    EXPECT_FALSE(pixelsOf(red).empty());
    for (const Pixel& p : pixelsOf(red))
        EXPECT_FALSE(box.contains(ScrPoint(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second))))
            << p.first << ", " << p.second;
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

TEST_F(VideoDrawTest, filledTrianglesAndArrowsStayInsideThePictureRows)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    clearPicture();
    const uint16_t red = draw.colour(VideoDraw::kRed);
    // A right triangle: each row from its apex down holds the span between its two edges.
    draw.fillTriangle(300, 150, 300, 154, 304, 154, red);
    const std::set<Pixel> filled = pixelsOf(red);
    std::set<Pixel> expected;
    for (int32_t y = 150; y <= 154; ++y)
        for (int32_t x = 300; x <= 300 + (y - 150); ++x)
            expected.emplace(x, y);
    EXPECT_EQ(filled, expected);
    // Rows on the picture's top and bottom and outside it are never filled.
    clearPicture();
    draw.fillTriangle(250, kTop - 10, 260, kTop + 5, 240, kTop + 5, red);
    for (const Pixel& p : pixelsOf(red))
        EXPECT_GT(p.second, kTop);
    EXPECT_TRUE(isClear(250, kTop));

    expectErasable("triangle", [&](uint16_t c) { draw.fillTriangle(230, 140, 290, 200, 250, 260, c); });
    expectErasable("arrow", [&](uint16_t c) { draw.drawArrow(320, 200, 0.6, 0.8, 60.0, c); });
    // The arrow's apex, and its far base 60 pixels along the direction.
    clearPicture();
    draw.drawArrow(320, 200, 1.0, 0.0, 60.0, red);
    EXPECT_EQ(at(320, 200), red);
    EXPECT_EQ(at(380, 200), red);
    EXPECT_TRUE(isClear(381, 200));
    EXPECT_TRUE(isClear(319, 200));
}

TEST_F(VideoDrawTest, theAutoEnterSymbolCrossesOutWhileEntryIsOff)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    const int32_t x = kLeft + 50, y = kTop + 50;
    ASSERT_EQ(draw.indicatorX(), x);
    clearPicture();
    draw.drawAutoEnterSymbol(false);
    EXPECT_EQ(at(x + 11, y), draw.colour(VideoDraw::kBlack));
    EXPECT_EQ(at(x - 10, y), draw.colour(VideoDraw::kWhite));
    EXPECT_EQ(at(x + 6, y + 6), draw.colour(VideoDraw::kRed));
    EXPECT_EQ(at(x - 6, y + 6), draw.colour(VideoDraw::kRed));
    draw.drawAutoEnterSymbol(true);
    EXPECT_TRUE(isClear(x + 6, y + 6)) << "the X is taken off";
    EXPECT_EQ(at(x + 11, y), draw.colour(VideoDraw::kBlack));
}

TEST_F(VideoDrawTest, markersAreSkippedNearWhatCoversThePicture)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    const uint16_t red = draw.colour(VideoDraw::kRed), green = draw.colour(VideoDraw::kGreen);
    clearPicture();
    EXPECT_TRUE(draw.drawEdgeMarker(10.7, -19.6, red));
    const int32_t x = 330, y = 190;
    for (const Pixel& p : {Pixel(x, y), Pixel(x - 3, y), Pixel(x + 3, y), Pixel(x, y - 3), Pixel(x, y + 3)})
        EXPECT_EQ(at(p.first, p.second), red) << p.first << ", " << p.second;
    EXPECT_EQ(pixelsOf(red).size(), 13U);

    clearPicture();
    draw.drawTargetCross(0, 0, red, green, 5);
    EXPECT_EQ(at(320 - 5, 209), red) << "the row above";
    EXPECT_EQ(at(319, 210 + 5), red) << "the column left";
    EXPECT_EQ(at(320 + 5, 211), green) << "the row below";
    EXPECT_EQ(at(321, 210 - 5), green) << "the column right";
    draw.drawCircleAt(0, 0, red, 30);
    EXPECT_EQ(at(350, 210), red);

    // A modal window 3 pixels away hides the edge marker; a control over the picture hides all.
    CountPtr<ScrRect> modal(new ScrRect(333, 150, 400, 200));
    gModalRects.push(modal);
    clearPicture();
    EXPECT_FALSE(draw.drawEdgeMarker(10, -20, red));
    draw.drawTargetCross(10, -20, red, green, 5);
    EXPECT_FALSE(pixelsOf(red).empty()) << "the target cross is drawn beside the window";
    for (const Pixel& p : pixelsOf(red))
        EXPECT_FALSE(modal->contains(ScrPoint(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second))))
            << "no overlay pixel inside the window: " << p.first << ", " << p.second;
    removeModalRect(modal);
    CountPtr<ScrRect> control(new ScrRect(280, 240, 360, 260));
    gVideoTouchExclusions.push(control);
    clearPicture();
    EXPECT_FALSE(draw.drawEdgeMarker(0, 27, red));
    draw.drawTargetCross(0, 25, red, green, 5);
    draw.drawCircleAt(0, 0, red, 30);
    EXPECT_TRUE(pixelsOf(red).empty());
    EXPECT_TRUE(draw.drawEdgeMarker(0, 26, red)) << "4 pixels above it";
    CountPtr<ScrRect> taken;
    gVideoTouchExclusions.pop(taken);
}

TEST_F(VideoDrawTest, calibrationGuidesAndTheFootOfTheCrosshair)
{
    VideoDraw draw;
    draw.setArea(kLeft, kTop, kRight, kBottom);
    const uint16_t red = draw.colour(VideoDraw::kRed);
    expectErasable("circle target", [&](uint16_t c) { draw.drawCircleCalTarget(c); });
    expectErasable("top guide", [&](uint16_t c) { draw.drawLineCalGuideTop(c); });
    expectErasable("bottom guide", [&](uint16_t c) { draw.drawLineCalGuideBottom(c); });
    expectErasable("left guide", [&](uint16_t c) { draw.drawLineCalGuideLeft(c); });
    expectErasable("right guide", [&](uint16_t c) { draw.drawLineCalGuideRight(c); });
    clearPicture();
    draw.drawLineCalGuideTop(red);
    EXPECT_EQ(at(kLeft, kTop + 25), red);
    EXPECT_EQ(at(kRight, kTop + 105), red);
    EXPECT_EQ(at(317, kTop + 60), red);
    EXPECT_EQ(at(323, kTop + 60), red);
    EXPECT_TRUE(isClear(320, kTop + 60));

    // Three selected features: their buttons take the picture's foot from the crosshair.
    struct Case {
        int selected;
        bool full;
        int32_t foot;
    };
    for (const Case& c : {Case{2, false, kBottom}, Case{3, false, kBottom - 23}, Case{3, true, kBottom}}) {
        gMarkedFeatureIds.removeAll();
        select(c.selected);
        const int32_t viewMode = gViewMode;
        testUnit().setViewMode(c.full ? 3 : 0);
        clearPicture();
        draw.drawStraightCrosshair(red);
        EXPECT_EQ(at(320, c.foot), red) << c.selected;
        if (c.foot < kBottom) {
            EXPECT_TRUE(isClear(320, c.foot + 1)) << c.selected;
        }
        draw.drawStraightCrosshair(VideoDraw::kEraseColour);
        testUnit().setViewMode(viewMode);
    }
}

TEST_F(VideoDrawTest, probedPointsAreMarkedWhereTheyLieAndErasedFromWhereTheyWere)
{
    VideoCamera camera;
    showLiveOverlay();
    ASSERT_EQ(gVideoDraw.centreX(), 320);
    double sx = 0.0, sy = 0.0;
    vedGetPixelSizes(sx, sy);
    PosVec crosshair;
    vedGetCrosshairPartPosition(crosshair);
    CountPtr<ProbedPointList> points(new ProbedPointList);
    for (const auto& offset : {std::pair{0, 0}, std::pair{10, 0}, std::pair{0, 10}, std::pair{1000, 0}}) {
        ProbedPt point;
        point.setPosition(PosVec(crosshair.x() + offset.first * sx, crosshair.y() + offset.second * sy, crosshair.z()));
        points->addPoint(point);
    }
    keepPointMarkers(points);
    clearPicture();
    redrawPointMarkers();
    const uint16_t red = gVideoDraw.colour(VideoDraw::kRed);
    ASSERT_EQ(pointMarkerCount(), 3) << "the point off the picture is not marked";
    EXPECT_EQ(at(320, 210), red);
    EXPECT_EQ(at(330, 210), red) << "10 pixels along X";
    EXPECT_EQ(at(320, 200), red) << "10 pixels along Y: up on the screen";

    // The stage moves 5 pixels: the old markers go from where they were drawn.
    ASSERT_TRUE(gDatum.isValid());
    const double counts = gDatum->getAxisCounts(0);
    gDatum->setAxisCount(0, counts + 5 * sx / gSetupSettings->getEncoderResolution(0));
    redrawPointMarkers();
    EXPECT_TRUE(isClear(320, 210));
    EXPECT_EQ(at(315, 210), red);
    EXPECT_EQ(markersRight().size(), 3U * 13U);
    EXPECT_EQ(at(kLeft + 56, kTop + 56), red) << "the indicator's switch, entry off";
    clearKeptPointMarkers();
    EXPECT_EQ(keptPointCount(), 0);
    redrawPointMarkers();
    EXPECT_TRUE(markersRight().empty()) << "nothing left marked";
    gDatum->setAxisCount(0, counts);

    // Not drawn while a modal window covers the picture.
    keepPointMarkers(points);
    CountPtr<ScrRect> modal(new ScrRect(0, 0, 10, 10));
    gModalRects.push(modal);
    const bool wasActive = gModalActive;
    testUnit().setModalActive(true);
    redrawPointMarkers();
    EXPECT_TRUE(markersRight().empty());
    testUnit().setModalActive(wasActive);
    removeModalRect(modal);
}

TEST_F(VideoDrawTest, theLaserSpotFollowsTheMagnificationChange)
{
    gMagnificationList.load();
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    mag->mPixelSizeX = 0.005;
    initVideoOverlay();
    EVT_SetEventName("MagChangeEvent");
    runEvents();
    EXPECT_EQ(gLaserSpotRadius, 73);
}

}  // namespace

// With the debug switch on, the automatic circle's estimate marks its four ray edges: one disc
// radius from the disc's centre along the picture's axes; the next estimate takes them away first.
TEST_F(VideoDrawTest, theDebugSwitchMarksTheAutomaticCirclesEstimateOnThePicture)
{
    VideoCamera camera;
    showLiveOverlay();
    ASSERT_EQ(gVideoDraw.centreX(), 320);
    // A dark disc of radius 40 whose centre is the crosshair's picture pixel.
    const double cx = std::round(gVideoGeometry.centreX), cy = std::round(gVideoGeometry.centreY);
    constexpr double kRadius = 40.0;
    const GreyFrame frame =
        renderFrame(640, 480, [&](double x, double y) { return std::hypot(x - cx, y - cy) < kRadius ? 30.0 : 200.0; });
    EdgeFrameScope scope(EdgeFrame::greyFrame(frame.pixels.data(), frame.width, frame.height));
    const uint16_t red = gVideoDraw.colour(VideoDraw::kRed);
    // Every red pixel is an arm of a plus (13 pixels) about one of the edges' screen points.
    auto expectMarksAt = [&](const std::vector<Pixel>& edges) {
        const std::set<Pixel> marked = pixelsOf(red);
        EXPECT_EQ(marked.size(), edges.size() * 13U);
        for (const Pixel& p : marked) {
            const bool beside = std::any_of(edges.begin(), edges.end(), [&](const Pixel& e) {
                return std::abs(p.first - e.first) <= 4 && std::abs(p.second - e.second) <= 4;
            });
            EXPECT_TRUE(beside) << p.first << ", " << p.second;
        }
    };
    // The screen point of a picture pixel: the overlay is drawn about the crosshair centre.
    auto screen = [&](double x, double y) {
        return Pixel(320 + static_cast<int32_t>(std::lround(gVideoGeometry.centreX - x)),
                     210 + static_cast<int32_t>(std::lround(gVideoGeometry.centreY - y)));
    };
    auto estimate = [&](int32_t x, int32_t y) {
        CircleFitData fit;
        EdgeRecordArray edges(4);
        int32_t sense = 0;
        return GetEstimatedCircle(x, y, 185, fit, sense, edges);
    };
    const bool debug = gSystemConfig.isDebugEnabled();
    clearPicture();
    gSystemConfig.setDebugEnabled(false);
    ASSERT_TRUE(estimate(static_cast<int32_t>(cx), static_cast<int32_t>(cy)));
    EXPECT_TRUE(pixelsOf(red).empty()) << "no marks without the debug switch";

    gSystemConfig.setDebugEnabled(true);
    ASSERT_TRUE(estimate(static_cast<int32_t>(cx), static_cast<int32_t>(cy)));
    expectMarksAt(
        {screen(cx + kRadius, cy), screen(cx - kRadius, cy), screen(cx, cy + kRadius), screen(cx, cy - kRadius)});
    // From a start 12 pixels right of the centre the rays meet the rim elsewhere.
    const double dx = 12.0, half = std::sqrt(kRadius * kRadius - dx * dx);
    ASSERT_TRUE(estimate(static_cast<int32_t>(cx + dx), static_cast<int32_t>(cy)));
    expectMarksAt(
        {screen(cx + kRadius, cy), screen(cx - kRadius, cy), screen(cx + dx, cy + half), screen(cx + dx, cy - half)});
    eraseEstimateMarks();
    EXPECT_TRUE(picture() == sClean) << "the marks erase to the picture they covered";
    gSystemConfig.setDebugEnabled(debug);
}
