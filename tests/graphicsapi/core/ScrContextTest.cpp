/*
 * Checks the drawing operations of ScrContext on the frame, the virtual layer, the alpha strip and
 * the LCD, in both orientations. A test sets a context's layer flags, draws through it, and reads
 * the stores back with frame, virt, alpha and lcd, or compares screenHash before and after.
 * Contexts hold flags, colours and covers, while the pixels, the video window and the live picture
 * sit in the shared gFrameBuffer, so one context sees what another drew. Tests that lend local
 * buffers to that global must take them back before they end. The cover test draws the same scene
 * with and without a cover and compares the two results.
 */
#include "graphicsapi/core/ScrContext.h"

#include "ScreenFixture.h"
#include "module/OtLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace screentest;

constexpr uint16_t kRed = 0x00F8;
constexpr uint16_t kBlue = 0x1F00;
constexpr uint16_t kGreyFill = 0x18C6;
constexpr uint32_t kFar = 0xFFFFFFFFu;  // -1 as the pixel operations see it

// The set of pixels in a region whose frame colour is c.
std::set<std::pair<int, int>> framePixels(uint16_t c, int x0 = 0, int y0 = 0, int x1 = 799, int y1 = 599)
{
    // The bounds are inclusive and the default region is the whole frame, so an exact count also
    // shows that nothing was painted elsewhere. The strip and the LCD are not looked at and need
    // their own checks.
    std::set<std::pair<int, int>> s;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (frame(x, y) == c)
                s.insert({x, y});
    return s;
}

using ScrContextTest = ScreenTest;

TEST_P(ScrContextTest, PixelsReachTheLayerTheFlagsChoose)
{
    ScrContext dc;
    EXPECT_TRUE(dc.setPixel(0, 0, kRed));
    EXPECT_TRUE(dc.setPixel(799, 599, kBlue));
    EXPECT_EQ(frame(0, 0), kRed);
    EXPECT_EQ(frame(799, 599), kBlue);
    EXPECT_EQ(lcd(0, 0), shown(kRed));
    EXPECT_EQ(lcd(799, 599), shown(kBlue));
    EXPECT_EQ(dc.getPixel(799, 599), kBlue);

    ScrContext canvas;
    canvas.setVirtualLayer(true);
    EXPECT_TRUE(canvas.setPixel(10, 10, kRed));
    EXPECT_EQ(virt(10, 10), kRed);
    // Drawing on the virtual layer must leave both the frame and the LCD at the same position
    // alone.
    EXPECT_EQ(frame(10, 10), 0xFFFF);
    EXPECT_EQ(lcd(10, 10), shown(0xFFFF));
    EXPECT_EQ(canvas.getPixel(10, 10), kRed);

    ScrContext overlay;
    overlay.setAlphaLayer(true);
    EXPECT_TRUE(overlay.setPixel(500, 10, kRed));  // outside the strip: dropped, still true
    EXPECT_EQ(frame(500, 10), 0xFFFF);
    // Outside the strip a read on the alpha layer answers 0 and does not fall back to the frame,
    // which is white there.
    EXPECT_EQ(overlay.getPixel(500, 10), 0);
    EXPECT_TRUE(overlay.setPixel(560, 0, kRed));
    EXPECT_TRUE(overlay.setPixel(767, 599, kBlue));
    EXPECT_EQ(alpha(560, 0), kRed);
    EXPECT_EQ(alpha(767, 599), kBlue);
    EXPECT_EQ(overlay.getPixel(560, 0), kRed);
    EXPECT_EQ(frame(560, 0), 0xFFFF);
    // Blended 60 % over white: red stays full, the others keep 40 % of 255.
    RgbTriple blended{102, 102, 255};
    EXPECT_EQ(lcd(560, 0), hostPixel(blended));
}

// Every refused call answers false, changes no pixel and logs nothing.
TEST_P(ScrContextTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        bool alphaLayer;
        std::function<bool(ScrContext&)> call;
    };
    // Static, so that the lambdas below can use them without a capture.
    static uint16_t buffer[16];
    static ScrBitmap bitmap{4, 4, 0, buffer};
    // The last column is 799, the last row 599, and the strip spans columns 560 to 767, so most
    // cases miss by one. The wrapping bitmap starts at 0xFFFFFFFE; adding its width of 4 gives 2,
    // which a test of the end alone would accept. The centred bitmap would start at 0 - 2, and the
    // short buffer offers 31 of the 32 bytes needed.
    const Case cases[] = {
        {"pixel right of the screen", false, [](ScrContext& dc) { return dc.setPixel(800, 0, kRed); }},
        {"pixel below the screen", false, [](ScrContext& dc) { return dc.setPixel(0, 600, kRed); }},
        {"pixel at -1", false, [](ScrContext& dc) { return dc.setPixel(kFar, 5, kRed); }},
        {"line end off the screen", false, [](ScrContext& dc) { return dc.drawLine(10, 10, 800, 300, kRed, 1, 0); }},
        {"line start at -1", false, [](ScrContext& dc) { return dc.drawLine(kFar, 10, 100, 300, kRed, 1, 0); }},
        {"hline past the right edge", false, [](ScrContext& dc) { return dc.drawHLine(10, 700, 800, kRed, 1, 0); }},
        {"hline below the screen", false, [](ScrContext& dc) { return dc.drawHLine(600, 0, 10, kRed, 1, 0); }},
        {"vline past the bottom", false, [](ScrContext& dc) { return dc.drawVLine(10, 500, 600, kRed, 1, 0); }},
        {"rect right of the screen", false, [](ScrContext& dc) { return dc.fillRect(700, 800, 0, 10, kRed); }},
        {"rect reversed", false, [](ScrContext& dc) { return dc.fillRect(20, 10, 0, 10, kRed); }},
        {"rect below the screen", false, [](ScrContext& dc) { return dc.fillRect(0, 10, 590, 600, kRed); }},
        {"keyed rect off the screen", false,
         [](ScrContext& dc) { return dc.fillRectKeyed(0, 800, 0, 10, kRed, 0, 0); }},
        {"line leaving the strip", true, [](ScrContext& dc) { return dc.drawLine(559, 10, 600, 20, kRed, 1, 0); }},
        {"hline leaving the strip", true, [](ScrContext& dc) { return dc.drawHLine(10, 600, 768, kRed, 1, 0); }},
        {"vline left of the strip", true, [](ScrContext& dc) { return dc.drawVLine(559, 0, 10, kRed, 1, 0); }},
        {"rect left of the strip", true, [](ScrContext& dc) { return dc.fillRect(559, 600, 0, 10, kRed); }},
        {"bitmap left of the strip", true,
         [](ScrContext& dc) { return dc.drawBitmap(&bitmap, 100, 10, false, false, 0, true); }},
        {"null bitmap", false, [](ScrContext& dc) { return dc.drawBitmap(nullptr, 10, 10, false, false, 0, false); }},
        {"bitmap past the edge", false,
         [](ScrContext& dc) { return dc.drawBitmap(&bitmap, 797, 10, false, false, 0, true); }},
        {"bitmap wrapping round", false,
         [](ScrContext& dc) { return dc.drawBitmap(&bitmap, kFar - 1, 10, false, false, 0, true); }},
        {"centred bitmap at the corner", false,
         [](ScrContext& dc) { return dc.drawBitmap(&bitmap, 0, 0, true, false, 0, true); }},
        {"glyph past the bottom", false,
         [](ScrContext& dc) { return dc.drawGlyphBitmap(buffer, true, 4, 4, 10, 597); }},
        {"glyph without pixels", false,
         [](ScrContext& dc) { return dc.drawGlyphBitmap(nullptr, false, 4, 4, 10, 10); }},
        {"read into a short buffer", false,
         [](ScrContext& dc) { return dc.readRect(0, 3, 0, 3, buffer, sizeof(buffer) - 1); }},
        {"write past the edge", false,
         [](ScrContext& dc) { return dc.writeRect(797, 800, 0, 3, buffer, sizeof(buffer)); }},
        {"stretch of an empty area", false,
         [](ScrContext& dc) { return dc.stretchVirtualToScreen(0, 10, 0, 10, 5, 5, 0, 10); }},
        {"copy into nothing", false, [](ScrContext& dc) { return dc.copyScreen(nullptr); }},
    };
    // Taken once before the loop, so after a case that changes a pixel the later ones fail too;
    // the first name reported is the one to look at.
    uint64_t before = screenHash();
    LogCapture log;
    for (const Case& c : cases) {
        ScrContext dc;
        // The flag is set on a new context per case, so no layer choice carries over to the next
        // one.
        dc.setAlphaLayer(c.alphaLayer);
        EXPECT_FALSE(c.call(dc)) << c.name;
        EXPECT_EQ(screenHash(), before) << c.name;
    }
    ScrContext dc;
    EXPECT_EQ(dc.getPixel(800, 0), 0);
    EXPECT_EQ(dc.makeTextBitmap(nullptr, 4, 4), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(ScrContextTest, HorizontalAndVerticalLinesWithWidth)
{
    ScrContext dc;
    // Arguments are the row, then the two columns. A line of a single point stays one pixel,
    // although a width of 3 is asked for.
    EXPECT_TRUE(dc.drawHLine(10, 5, 5, kRed, 3, 0));
    EXPECT_EQ(framePixels(kRed, 0, 0, 50, 50), (std::set<std::pair<int, int>>{{5, 10}}));

    // The ends come in reverse order and are both drawn. The extra width grows downwards, to rows
    // 30 to 32.
    EXPECT_TRUE(dc.drawHLine(30, 8, 5, kBlue, 3, 0));
    std::set<std::pair<int, int>> expected;
    for (int y = 30; y <= 32; ++y)
        for (int x = 5; x <= 8; ++x)
            expected.insert({x, y});
    EXPECT_EQ(framePixels(kBlue), expected);
    EXPECT_EQ(lcd(8, 32), shown(kBlue));

    // A wide line at the bottom edge keeps the rows that exist.
    EXPECT_TRUE(dc.drawHLine(598, 0, 799, kGreyFill, 5, 0));
    // Of the five rows only 598 and 599 exist: 2 * 800 = 1600 pixels.
    EXPECT_EQ(framePixels(kGreyFill).size(), 1600u);

    EXPECT_TRUE(dc.drawVLine(100, 200, 100, kRed, 2, 0));
    // Rows 100 to 200 are 101 pixels, times two columns gives 202. The region keeps out the red
    // pixel drawn earlier at (5, 10).
    EXPECT_EQ(framePixels(kRed, 90, 90, 120, 210).size(), 202u);
    EXPECT_EQ(frame(101, 200), kRed);
    EXPECT_EQ(frame(102, 150), 0xFFFF);

    // Dashed through the context: five on, six off, the far end left out.
    EXPECT_TRUE(dc.drawHLine(400, 0, 30, kBlue, 1, 1));
    std::set<int> xs;
    for (const auto& p : framePixels(kBlue, 0, 400, 799, 400))
        xs.insert(p.first);
    // The pattern repeats every 11 columns, so dashes start at 0, 11 and 22, and the next would
    // start at 33, beyond the end.
    EXPECT_EQ(xs, (std::set<int>{0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 22, 23, 24, 25, 26}));
}

TEST_P(ScrContextTest, SlopedLinesAndTheirWidth)
{
    ScrContext dc;
    EXPECT_TRUE(dc.drawLine(0, 0, 10, 5, kRed, 1, 0));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(frame(k, k / 2), kRed) << k;
    // Unlike the solid horizontal and vertical lines above, a sloped line leaves out its end
    // point: ten columns, ten pixels.
    EXPECT_EQ(frame(10, 5), 0xFFFF);
    EXPECT_EQ(framePixels(kRed).size(), 10u);

    EXPECT_TRUE(dc.drawLine(100, 300, 200, 310, kBlue, 3, 0));
    // A mostly horizontal line widens up and down around its path, so a width of 3 at row 300
    // gives rows 299 to 301.
    EXPECT_EQ(frame(100, 299), kBlue);
    EXPECT_EQ(frame(100, 300), kBlue);
    EXPECT_EQ(frame(100, 301), kBlue);
    EXPECT_EQ(frame(100, 302), 0xFFFF);

    // A line at the screen's edge whose widening falls off the screen keeps the part on it.
    EXPECT_TRUE(dc.drawLine(0, 0, 799, 20, kGreyFill, 3, 0));
    EXPECT_EQ(frame(0, 0), kGreyFill);
    EXPECT_EQ(frame(0, 1), kGreyFill);
}

TEST_P(ScrContextTest, TrianglesAreFilledRowByRow)
{
    ScrContext dc;
    EXPECT_TRUE(dc.fillTriangle({100, 100}, {100, 140}, {140, 140}, kRed));
    EXPECT_EQ(frame(100, 100), kRed);
    // Row 120 runs from the upright side at column 100 to the slope near column 120, so 115 is
    // inside and 125 outside.
    EXPECT_EQ(frame(101, 120), kRed);
    EXPECT_EQ(frame(115, 120), kRed);
    EXPECT_EQ(frame(125, 120), 0xFFFF);
    EXPECT_EQ(frame(139, 140), kRed);
    EXPECT_EQ(frame(141, 140), 0xFFFF);
    EXPECT_EQ(frame(100, 141), 0xFFFF);

    // Corners in any order give the same triangle.
    ScrContext other;
    other.setVirtualLayer(true);
    EXPECT_TRUE(other.fillTriangle({140, 140}, {100, 100}, {100, 140}, kRed));
    for (int y = 95; y <= 145; ++y)
        for (int x = 95; x <= 145; ++x)
            ASSERT_EQ(virt(x, y) == kRed, frame(x, y) == kRed) << x << "," << y;

    // Three corners on one row: the line from the second to the third after sorting.
    EXPECT_TRUE(dc.fillTriangle({300, 50}, {320, 50}, {310, 50}, kBlue));
    // Sorting by row leaves the given order alone here, so the line runs from 320 to 310 and
    // columns 300 to 309 stay white.
    EXPECT_EQ(framePixels(kBlue).size(), 11u);
    EXPECT_EQ(frame(310, 50), kBlue);
    EXPECT_EQ(frame(320, 50), kBlue);
    EXPECT_EQ(frame(300, 50), 0xFFFF);
    // A flat bottom that leaves the screen answers with its last line.
    EXPECT_FALSE(dc.fillTriangle({400, 590}, {390, 599}, {810, 599}, kGreyFill));
}

TEST_P(ScrContextTest, FillsOnEachLayer)
{
    ScrContext dc;
    EXPECT_TRUE(dc.fillRect(0, 799, 0, 599, kGreyFill));
    EXPECT_EQ(framePixels(kGreyFill).size(), 480000u);
    EXPECT_EQ(lcd(799, 599), shown(kGreyFill));
    // Arguments are left, right, top, bottom, all inclusive, so equal bounds still paint one
    // pixel, at column 10 and row 20.
    EXPECT_TRUE(dc.fillRect(10, 10, 20, 20, kRed));
    EXPECT_EQ(framePixels(kRed), (std::set<std::pair<int, int>>{{10, 20}}));

    ScrContext overlay;
    overlay.setAlphaLayer(true);
    EXPECT_TRUE(overlay.fillRect(560, 767, 0, 599, kBlue));
    EXPECT_EQ(alpha(700, 300), kBlue);
    // The strip has its own storage, so the frame below it keeps its colour and the LCD shows a
    // blend of the two.
    EXPECT_EQ(frame(700, 300), kGreyFill);
    uint32_t blended = lcd(700, 300);
    EXPECT_NE(blended, shown(kGreyFill));
    // Clearing the strip leaves the window as it was until the pixels are drawn again.
    EXPECT_TRUE(overlay.fillRect(560, 767, 0, 599, 0));
    EXPECT_EQ(alpha(700, 300), 0);
    EXPECT_EQ(lcd(700, 300), blended);
    overlay.refreshLcdPixel(700, 300);
    EXPECT_EQ(lcd(700, 300), shown(kGreyFill));

    ScrContext canvas;
    canvas.setVirtualLayer(true);
    EXPECT_TRUE(canvas.fillRect(0, 799, 0, 599, kRed));
    EXPECT_EQ(virt(0, 0), kRed);
    EXPECT_EQ(lcd(0, 0), shown(kGreyFill));
    canvas.clearVirtualLayer();
    EXPECT_EQ(virt(799, 599), 0xFFFF);
    // Clearing the layer must leave the context still drawing on it.
    EXPECT_TRUE(canvas.getVirtualLayer());
}

TEST_P(ScrContextTest, ClearScreenClearsTheStripToo)
{
    ScrContext overlay;
    overlay.setAlphaLayer(true);
    overlay.setPixel(600, 100, kRed);
    ScrContext dc;
    EXPECT_TRUE(dc.clearScreen(kBlue));
    EXPECT_EQ(framePixels(kBlue).size(), 480000u);
    // The clearing context has no alpha flag, yet the strip is emptied as well; otherwise the old
    // red would still blend into the LCD at this pixel.
    EXPECT_EQ(alpha(600, 100), 0);
    EXPECT_EQ(lcd(600, 100), shown(kBlue));
    EXPECT_EQ(lcd(0, 599), shown(kBlue));
    // Whatever clearScreen switches on its way to the strip, the caller's layer choice and
    // saved-state stack must come back as they were.
    EXPECT_FALSE(dc.getAlphaLayer());
    EXPECT_EQ(dc.getSavedStateCount(), 0);
}

TEST_P(ScrContextTest, KeyedFillPaintsAroundTheKey)
{
    ScrContext dc;
    dc.fillRect(100, 139, 100, 119, kGreyFill);
    dc.fillRect(110, 112, 105, 114, kBlue);  // "text" in the key colour
    EXPECT_TRUE(dc.fillRectKeyed(100, 139, 100, 119, kRed, kBlue, 0));
    // The rectangle is 40 by 20 and the key block 3 by 10, so 800 - 30 = 770 pixels turn red.
    EXPECT_EQ(framePixels(kRed).size(), 40u * 20 - 30);
    EXPECT_EQ(framePixels(kBlue).size(), 30u);
    EXPECT_EQ(lcd(100, 100), shown(kRed));

    // A last argument of 1 reverses the test: only pixels in the key colour are painted, here the
    // 30 blue ones. No grey was left beforehand, so counting grey is exact.
    EXPECT_TRUE(dc.fillRectKeyed(100, 139, 100, 119, kGreyFill, kBlue, 1));
    EXPECT_EQ(framePixels(kGreyFill).size(), 30u);
    EXPECT_EQ(framePixels(kRed).size(), 40u * 20 - 30);
}

// On the alpha layer each half of a row runs from its starting end to the first pixel that
// fails: the middle with InvertedDisplay off, the outer edges with it on.
TEST_P(ScrContextTest, KeyedFillOnTheStripStopsAtTheFirstFailingPixel)
{
    ScrContext overlay;
    overlay.setAlphaLayer(true);
    // Columns 600-619 (middle 609 | 610); a key pixel in each half.
    overlay.setPixel(604, 50, kBlue);
    overlay.setPixel(615, 50, kBlue);
    EXPECT_TRUE(overlay.fillRectKeyed(600, 619, 50, 50, kRed, kBlue, 0));
    std::set<int> painted;
    for (int x = 600; x <= 619; ++x)
        if (alpha(x, 50) == kRed)
            painted.insert(x);
    std::set<int> expected;
    // Normally the halves run 609 down to 605 and 610 up to 614, each stopping at its key pixel.
    // Inverted they run 600 up to 603 and 619 down to 616, and the middle between the keys stays
    // unpainted.
    if (!inverted()) {
        for (int x = 605; x <= 614; ++x)
            expected.insert(x);
    } else {
        for (int x : {600, 601, 602, 603, 616, 617, 618, 619})
            expected.insert(x);
    }
    EXPECT_EQ(painted, expected);
}

TEST_P(ScrContextTest, TheVideoKeyShowsTheLivePicture)
{
    // CameraType 1: the video window is x 140-779 (139-778 inverted), y 64-543.
    uint16_t* video = gFrameBuffer.videoLayer();
    for (int i = 0; i < gFrameBuffer.videoWindow().width() * gFrameBuffer.videoWindow().height(); ++i)
        video[i] = static_cast<uint16_t>(0x1000 + (i % 97));
    int vl = gFrameBuffer.videoWindow().left();
    int vt = gFrameBuffer.videoWindow().top();
    EXPECT_EQ(vl, inverted() ? 139 : 140);
    EXPECT_EQ(vt, 64);

    ScrContext dc;
    EXPECT_TRUE(dc.drawHLine(100, 0, 799, kVideoKey, 1, 0));
    // One column left of the window there is no live picture, so the key colour itself is stored.
    EXPECT_EQ(frame(vl - 1, 100), kVideoKey);
    EXPECT_EQ(frame(vl, 100), video[gFrameBuffer.videoWindow().index(vl, 100)]);
    EXPECT_EQ(frame(500, 100), video[gFrameBuffer.videoWindow().index(500, 100)]);
    EXPECT_EQ(lcd(500, 100), shown(video[gFrameBuffer.videoWindow().index(500, 100)]));
    EXPECT_TRUE(dc.setPixel(300, 50, kVideoKey));  // above the window
    EXPECT_EQ(frame(300, 50), kVideoKey);

    // While the archive shows a stored image, the picture buffer stands in.
    std::vector<uint16_t> picture(static_cast<std::size_t>(kPictureBufferWidth) * kPictureBufferHeight, 0x0C63);
    // One odd pixel at column 160, row 37 shows that the picture is addressed from the window's
    // corner: drawing at (vl + 160, vt + 37) has to find it.
    picture[static_cast<std::size_t>(37) * kPictureBufferWidth + 160] = kRed;
    gFrameBuffer.setPictureBuffer(picture.data());
    gArchiveShows = true;
    EXPECT_TRUE(dc.setPixel(vl + 160, vt + 37, kVideoKey));
    EXPECT_EQ(frame(vl + 160, vt + 37), kRed);
    // The rectangle fill places the stored image at its own top-left corner.
    EXPECT_TRUE(dc.fillRect(200, 210, 300, 305, kVideoKey));
    EXPECT_EQ(frame(200, 300), 0x0C63);
    EXPECT_EQ(frame(210, 305), kVideoKey);
    // The picture is a local vector, so the global pointer to it must go before the test returns.
    gFrameBuffer.setPictureBuffer(nullptr);
}

TEST_P(ScrContextTest, VideoKeyFillPaintsTheLivePictureIntoTheWindowOnly)
{
    LivePicture& live = gFrameBuffer.livePicture();
    std::vector<uint16_t> pixels(100 * 80, 0);
    std::vector<uint32_t> copy(100 * 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            copy[static_cast<std::size_t>(y) * 100 + x] = static_cast<uint32_t>(x << 8 | y);
    live.width = 100;
    live.height = 80;
    live.keyColor = kGreyFill;
    live.pixels = pixels.data();
    live.windowCopy = copy.data();
    live.crossX = 30;
    live.crossY = 20;
    live.fromCamera = false;

    // The crosshair's pixel: the window's centre pixel of a picture turned by a half turn.
    int cx = gFrameBuffer.videoWindow().left() + gFrameBuffer.videoWindow().width() / 2 - 1;
    int cy = gFrameBuffer.videoWindow().top() + gFrameBuffer.videoWindow().height() / 2 - 1;
    ScrContext dc;
    EXPECT_TRUE(dc.fillRect(cx - 50, cx + 100, cy - 40, cy + 40, kVideoKey));
    // The frame keeps the key colour; the live picture goes to the LCD alone.
    EXPECT_EQ(frame(cx, cy), kVideoKey);
    // The cross lands on the crosshair's pixel; outside the picture the key colour shows.
    EXPECT_EQ(lcd(cx, cy), copy[20 * 100 + 30]);
    EXPECT_EQ(lcd(cx + 5, cy - 3), copy[17 * 100 + 35]);
    EXPECT_EQ(lcd(cx - 31, cy), shown(kGreyFill));
    EXPECT_EQ(lcd(cx + 70, cy), shown(kGreyFill));
    EXPECT_EQ(lcd(cx + 69, cy + 40), copy[60 * 100 + 99]);
    EXPECT_EQ(lcd(cx - 30, cy - 20), copy[0]);
    EXPECT_EQ(lcd(cx - 30, cy - 21), shown(kGreyFill));
    // Through the reference this resets the global live picture, whose pointers would otherwise
    // outlast the local vectors.
    live = LivePicture();
}

// A saved camera frame of the video window's size lies as the panel shows the camera's frames: on
// the window pixel for pixel, the camera's centre pixel under the crosshair.
TEST_P(ScrContextTest, VideoKeyFillPaintsASavedCameraFrameOverTheWindow)
{
    LivePicture& live = gFrameBuffer.livePicture();
    const int w = gFrameBuffer.videoWindow().width(), h = gFrameBuffer.videoWindow().height();
    std::vector<uint16_t> pixels(static_cast<std::size_t>(w) * h, 0);
    std::vector<uint32_t> copy(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            copy[static_cast<std::size_t>(y) * w + x] = static_cast<uint32_t>(x << 10 | y);
    live.width = static_cast<uint32_t>(w);
    live.height = static_cast<uint32_t>(h);
    live.keyColor = kGreyFill;
    live.pixels = pixels.data();
    live.windowCopy = copy.data();
    live.crossX = 30;  // a demonstration picture's cross, which a camera frame does not follow
    live.crossY = 20;
    live.fromCamera = true;

    const int left = gFrameBuffer.videoWindow().left(), top = gFrameBuffer.videoWindow().top();
    ScrContext dc;
    EXPECT_TRUE(dc.fillRect(left, left + w - 1, top, top + h - 1, kVideoKey));
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += lcd(left + x, top + y) != copy[static_cast<std::size_t>(y) * w + x];
    EXPECT_EQ(differing, 0);
    // As the values are unique, equality here also ties cameraFrameCentre to the crosshair's
    // place, half the size less one.
    EXPECT_EQ(lcd(left + w / 2 - 1, top + h / 2 - 1),
              copy[static_cast<std::size_t>(cameraFrameCentre(h)) * w + cameraFrameCentre(w)]);
    live = LivePicture();
}

TEST_P(ScrContextTest, StateBracketsAndMarkers)
{
    ScrContext dc;
    dc.setColor(4);
    dc.setDrawColor(kRed);
    dc.clearAlphaLayer();
    // clearAlphaLayer has to reach the strip without leaving its flag set, the colours changed or
    // a state on the stack.
    EXPECT_FALSE(dc.getAlphaLayer());
    EXPECT_EQ(dc.getColor(), 4);
    EXPECT_EQ(dc.getSavedStateCount(), 0);

    dc.drawPlusMarker(200, 200, kBlue);
    std::set<std::pair<int, int>> expected;
    for (int k = -3; k <= 3; ++k) {
        // Both arms reach three pixels out from the centre, and the set counts the shared centre
        // once: 13 pixels in all.
        expected.insert({200 + k, 200});
        expected.insert({200, 200 + k});
    }
    EXPECT_EQ(framePixels(kBlue), expected);

    // A marker at the corner keeps the arms that are on the screen.
    dc.drawPlusMarker(0, 0, kRed);
    // At the corner, columns 0 to 3 and rows 0 to 3 remain, sharing (0, 0): 4 + 4 - 1 = 7.
    EXPECT_EQ(framePixels(kRed).size(), 7u);

    dc.drawArrow(300, 400, 400, 400, kGreyFill, 1, 0);
    // The arrowhead lies evenly about the shaft: nine columns behind the tip, it has a pixel three
    // rows above and three below.
    EXPECT_EQ(frame(391, 403), kGreyFill);
    EXPECT_EQ(frame(391, 397), kGreyFill);
}

// The three on-screen stores: frame and strip storage, and the LCD.
struct ScreenCopy {
    // Kept in storage order, which depends on the orientation, whereas the LCD copy is read row by
    // row from the top left. Comparing one pixel across the stores therefore takes a separate
    // index for each.
    std::vector<uint16_t> frame, alpha;
    std::vector<uint32_t> lcd;
    static ScreenCopy take()
    {
        ScreenCopy c;
        c.frame.assign(gFrameBuffer.frameLayer(), gFrameBuffer.frameLayer() + kScreenWidth * kScreenHeight);
        c.alpha.assign(gFrameBuffer.alphaLayer(), gFrameBuffer.alphaLayer() + kAlphaWidth * kScreenHeight);
        c.lcd = lcdBits();
        return c;
    }
};

// A window over what a context draws: every operation leaves what the screen shows under the
// cover as it was, on the frame, the strip and the LCD, and draws all around it as it would with
// no cover. The cover reaches into the strip.
TEST_P(ScrContextTest, NoOperationChangesAPixelUnderACover)
{
    // Bounds are inclusive. Columns 560 to 650 of the cover lie over the strip, and the rest over
    // the frame alone.
    const ScrRect cover(450, 200, 650, 400);
    std::vector<uint16_t> icon(60 * 40, kBlue);
    icon[0] = 0;  // the key: transparent
    ScrBitmap bitmap{60, 40, 0, icon.data()};
    std::vector<uint8_t> ink(30 * 30, 0);
    // Ink on the diagonal only. Drawn at (630, 380), it passes through (650, 400), the cover's
    // last corner pixel, and on out of the cover.
    for (int i = 0; i < 30; ++i)
        ink[static_cast<std::size_t>(i) * 30 + i] = 255;
    const std::vector<uint16_t> block(100 * 50, kGreyFill);
    std::vector<uint16_t> picture(static_cast<std::size_t>(kPictureBufferWidth) * kPictureBufferHeight);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 7);
    struct Case {
        const char* name;
        std::function<void(ScrContext&)> draw;
    };
    // Each operation crosses the cover's border, so the same call has pixels to keep and pixels to
    // draw.
    const Case cases[] = {
        {"pixels",
         [](ScrContext& dc) {
             for (uint32_t k = 0; k < 600; ++k)
                 dc.setPixel(k + 100, k, kRed);
         }},
        {"lines",
         [](ScrContext& dc) {
             dc.drawHLine(300, 0, 799, kRed, 3, 0);
             dc.drawVLine(500, 0, 599, kBlue, 2, 0);
             dc.drawLine(400, 150, 700, 450, kGreyFill, 3, 0);
             dc.drawLine(400, 450, 700, 150, kRed, 1, 1);
         }},
        {"triangle",
         [](ScrContext& dc) {
             dc.fillTriangle({300, 100}, {700, 300}, {350, 500}, kBlue);
         }},
        {"fills",
         [](ScrContext& dc) {
             dc.fillRect(400, 700, 250, 350, kRed);
             // Under the cover the frame is still white and not the key red, so the key test alone
             // would let this fill paint there; the cover has to stop it.
             dc.fillRectKeyed(420, 680, 240, 360, kBlue, kRed, 0);
         }},
        {"strip fills",
         [](ScrContext& dc) {
             dc.setAlphaLayer(true);
             dc.fillRect(560, 767, 150, 450, kBlue);
             dc.fillRect(600, 700, 300, 500, 0);
         }},
        {"bitmap and glyph",
         [&](ScrContext& dc) {
             dc.drawBitmap(&bitmap, 430, 190, false, true, 0, true);
             dc.setDrawColor(kRed);
             dc.drawGlyphBitmap(ink.data(), false, 30, 30, 630, 380);
         }},
        {"rectangle write", [&](ScrContext& dc) { dc.writeRect(420, 519, 180, 229, block.data(), 100 * 50 * 2); }},
        {"stored image under the video key",
         [&](ScrContext& dc) {
             // Set and taken back within the case, because picture and flag are global and would
             // change what the key colour means in later cases.
             gFrameBuffer.setPictureBuffer(picture.data());
             gArchiveShows = true;
             dc.fillRect(420, 700, 190, 420, kVideoKey);
             gArchiveShows = false;
             gFrameBuffer.setPictureBuffer(nullptr);
         }},
        {"clear", [](ScrContext& dc) { dc.clearScreen(kBlue); }},
        {"virtual layer shown",
         [](ScrContext& dc) {
             dc.setVirtualLayer(true);
             dc.fillRect(0, 799, 0, 599, kRed);
             dc.setVirtualLayer(false);
             dc.showVirtualLayer();
         }},
    };
    // Both runs of a case must begin from this same picture, or their results could not be
    // compared. The strip is filled with a non-zero colour so that clearing it also counts as a
    // change.
    auto start = [] {
        ScrContext dc;
        dc.clearScreen(0xFFFF);
        dc.clearVirtualLayer();
        ScrContext overlay;
        overlay.setAlphaLayer(true);
        overlay.fillRect(560, 767, 0, 599, kGreyFill);
    };
    auto under = [&](int x, int y) {
        return x >= cover.getLeft() && x <= cover.getRight() && y >= cover.getTop() && y <= cover.getBottom();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        const ScreenCopy before = ScreenCopy::take();
        {
            // A new context per run, so layer flags and colours set by a case end with it.
            ScrContext open;
            c.draw(open);
        }
        const ScreenCopy uncovered = ScreenCopy::take();
        start();
        {
            ScrContext dc;
            dc.addCover(cover);
            c.draw(dc);
        }
        const ScreenCopy covered = ScreenCopy::take();
        int changedUnder = 0, differentBeside = 0, drawnBeside = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::size_t f = static_cast<std::size_t>(gFrameBuffer.frameIndex(x, y));
                const std::size_t l = static_cast<std::size_t>(y) * kScreenWidth + x;
                const bool strip = FrameBuffer::onAlphaLayer(x, y);
                // Columns outside the strip have no alpha index; the 0 only fills the variable,
                // and same() does not use it there.
                const std::size_t a = strip ? static_cast<std::size_t>(gFrameBuffer.alphaIndex(x, y)) : 0;
                auto same = [&](const ScreenCopy& one, const ScreenCopy& other) {
                    return one.frame[f] == other.frame[f] && one.lcd[l] == other.lcd[l] &&
                           (!strip || one.alpha[a] == other.alpha[a]);
                };
                if (under(x, y)) {
                    changedUnder += same(covered, before) ? 0 : 1;
                } else {
                    differentBeside += same(covered, uncovered) ? 0 : 1;
                    drawnBeside += same(uncovered, before) ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(changedUnder, 0);
        EXPECT_EQ(differentBeside, 0);
        // Guards against an empty success: an operation that drew nothing would pass the two
        // checks above.
        EXPECT_GT(drawnBeside, 0) << "the operation draws beside the cover";
    }
}

// Covers belong to the context, not to its drawing state: a copy keeps them, a popState does not
// drop them, dropCovers goes back to a count; one past the last widens it.
TEST_P(ScrContextTest, CoversOutliveTheDrawingStateAndWidenPastTheirCount)
{
    ScrContext dc;
    dc.addCover(ScrRect(10, 10, 19, 19));
    dc.pushState();
    dc.addCover(ScrRect(30, 10, 39, 19));
    dc.popState();
    // The second cover was added after pushState and survives popState, so both are counted.
    EXPECT_EQ(dc.getCoverCount(), 2);
    ScrContext copy(dc);
    EXPECT_TRUE(copy.isCovered(35, 15));
    EXPECT_FALSE(copy.isCovered(25, 15));
    // The areas share just pixel (10, 10), which is enough because the bounds are inclusive. The
    // next check fits between the covers, columns 20 to 29.
    EXPECT_TRUE(copy.coverMeets(0, 10, 0, 10));
    EXPECT_FALSE(copy.coverMeets(20, 29, 0, 599));
    // Keeps the first cover and drops those added after it, so a caller can note the count, add
    // covers and later return to it.
    copy.dropCovers(1);
    EXPECT_FALSE(copy.isCovered(35, 15));
    EXPECT_TRUE(dc.isCovered(35, 15)) << "the copy's covers are its own";

    // Fills the remaining places with small separate squares, so the next cover finds none free.
    for (int i = dc.getCoverCount(); i < DeviceContext::kMaxCovers; ++i)
        dc.addCover(ScrRect(100 + 10 * i, 100, 104 + 10 * i, 104));
    dc.addCover(ScrRect(700, 500, 709, 509));
    EXPECT_EQ(dc.getCoverCount(), DeviceContext::kMaxCovers);
    EXPECT_TRUE(dc.isCovered(705, 505)) << "the last widened to hold it";
    // The last square and the new one are merged into one enclosing rectangle, so a point between
    // them that neither contained is now covered.
    EXPECT_TRUE(dc.isCovered(400, 300)) << "covering more, never less";
    dc.dropCovers(0);
    EXPECT_FALSE(dc.isCovered(15, 15));
    // With the covers gone, a fill must reach the whole screen again.
    dc.fillRect(0, 799, 0, 599, kRed);
    EXPECT_EQ(framePixels(kRed).size(), 480000u);
}

TEST(ScrContextStatisticsTest, VideoMemoryLinesComeFirst)
{
    // A plain TEST has no fixture, so it sets up the screen itself, in one orientation.
    startScreen(false);
    ScrContext dc;
    LogCapture log;
    dumpScrContextStatistics(gOtLog, dc);
    // An ASSERT, because the lines below index the list directly.
    ASSERT_GE(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[0], "**** ScrContext Statistics: ****");
    EXPECT_EQ(log.lines()[1], "Total Video Memory Available = 1048576");
    EXPECT_EQ(log.lines()[2], "Used Video Memory = " + std::to_string(gFrameBuffer.videoMemory().used()));
    // Used and available must add up to the total, whatever the start-up has already taken.
    EXPECT_EQ(log.lines()[3],
              "Available Video Memory = " + std::to_string(1048576 - gFrameBuffer.videoMemory().used()));
    EXPECT_EQ(log.lines()[4], "**** DeviceContext Statistics: ****");
    // The context is new and has drawn no glyph, so its counter is still zero.
    EXPECT_EQ(log.lines().back(), "Total Glyphs Drawn = 0");
}

INSTANTIATE_TEST_SUITE_P(Orientations, ScrContextTest, testing::Bool(), orientationName);

}  // namespace
