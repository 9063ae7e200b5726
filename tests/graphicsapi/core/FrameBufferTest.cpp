/*
 * Drives the frame buffer against an LCD held in a plain vector, so what reaches the screen can be
 * read back pixel by pixel. A pixel is resolved from the frame layer, with the video or stored
 * picture behind the key colour, and mixed with the alpha layer where that is drawn. Setup hooks,
 * the allocator and the test's switches are file-level variables, which the fixture resets before
 * each test. Setup and LCD have to be supplied before graphics start, and the bulk drawing passes
 * are judged against a slow reference that treats pixels singly.
 */
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/SystemConfig.h"
#include "platform/host/ScreenDamage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Fails the allocation with the given number (1 the first); every other one succeeds.
int gFailAt = 0;
// Counted up before it is compared, so the first request is number 1 and a gFailAt of 0 never
// matches.
int gAllocations = 0;

// Returns null both for the chosen request and when memory really runs out, because the
// non-throwing new is used; the code under test sees one kind of failure.
void* countingAllocate(std::size_t bytes)
{
    if (++gAllocations == gFailAt)
        return nullptr;
    return ::operator new(bytes, std::nothrow);
}

int gFontManagerDeletes = 0;
// Weight of the alpha layer in percent: 100 shows the alpha pixel alone, 0 the frame pixel alone.
int gBlend = 50;
bool gFrameArchiveShows = false;

class FrameBufferTest : public testing::Test {
protected:
    // The hooks and the allocator reach their state through globals, which outlive a test; without
    // this reset a failing allocation or changed blend would carry over into the next one.
    void SetUp() override
    {
        gFailAt = 0;
        gAllocations = 0;
        gSystemConfig.setVideoPresent(false);
        gFontManagerDeletes = 0;
        gBlend = 50;
        gFrameArchiveShows = false;
        // Fills the LCD with a marker value, so a pixel that was never written can be told from
        // one drawn black.
        mLcd.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0xDEADBEEF);
        mFb.setAllocator(countingAllocate);
        mSetup.deleteFontManager = [] { ++gFontManagerDeletes; };
        mSetup.alphaBlendValue = [] { return gBlend; };
        mSetup.archiveShowsStoredImage = [] { return gFrameArchiveShows; };
        mFb.setSetup(mSetup);
    }

    // The corners span 866 - 66 = 800 by 768 - 168 = 600 pixels, the size of the screen.
    void attach() { mFb.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data()); }

    // Attaching comes first because start-up fails without an LCD buffer.
    bool start()
    {
        attach();
        return mFb.initializeGraphics();
    }

    // Gives a reference, so tests can write the layer directly without anything being shown until
    // a refresh. The index goes through the buffer because the storage order depends on the
    // display's orientation.
    uint16_t& frame(int x, int y) { return mFb.frameLayer()[mFb.frameIndex(x, y)]; }
    // Valid for x from 560 to 767, the columns the alpha strip covers; the coordinates are still
    // those of the screen.
    uint16_t& alpha(int x, int y) { return mFb.alphaLayer()[mFb.alphaIndex(x, y)]; }
    // The LCD is stored top row first in both orientations, so no index translation is needed.
    uint32_t lcd(int x, int y) const { return mLcd[static_cast<std::size_t>(y) * kScreenWidth + x]; }

    // Shows every video-key pixel of the rectangle one by one, as the drawing code would.
    static void showEachKeyPixel(FrameBuffer& fb, int left, int top, int right, int bottom)
    {
        // Right and bottom are exclusive, and the rectangle is clamped to the screen: -5 to 805
        // becomes 0 to 799.
        for (int y = std::max(top, 0); y < std::min(bottom, kScreenHeight); ++y) {
            for (int x = std::max(left, 0); x < std::min(right, kScreenWidth); ++x) {
                if (fb.frameLayer()[fb.frameIndex(x, y)] != kVideoKey)
                    continue;
                // A drawn alpha pixel has to be mixed with what lies behind the key, which the
                // refresh does. Elsewhere the key is replaced by the picture's colour and written
                // directly.
                if (FrameBuffer::onAlphaLayer(x, y) && fb.alphaLayer()[fb.alphaIndex(x, y)] != kAlphaTransparent)
                    fb.refreshLcdPixel(true, x, y);
                else
                    fb.setLcdPixel(x, y, colorToRgb(fb.resolveVideoKey(kVideoKey, x, y)));
            }
        }
    }

    GraphicsSetup mSetup;
    FrameBuffer mFb;
    // The frame buffer is given this vector's raw pointer. Tests may refill it with assign at the
    // same size, which keeps the storage in place; growing it would leave that pointer dangling.
    std::vector<uint32_t> mLcd;
};

}  // namespace

// The normal order is turned by 180 degrees: index = 479999 - (y * 800 + x), so the top left pixel
// is stored last. The alpha strip follows the same rule over 208 * 600 = 124800 words. The virtual
// layer is not turned, as its last pixel has the last index even here.
TEST_F(FrameBufferTest, storageOrderIsRotatedUnlessInvertedDisplay)
{
    ASSERT_TRUE(start());
    EXPECT_FALSE(mFb.invertedDisplay());
    EXPECT_EQ(mFb.frameIndex(0, 0), 479999);
    EXPECT_EQ(mFb.frameIndex(799, 599), 0);
    EXPECT_EQ(mFb.alphaIndex(560, 0), 124799);
    EXPECT_EQ(mFb.alphaIndex(767, 599), 0);
    EXPECT_EQ(FrameBuffer::virtualIndex(799, 599), 479999);

    FrameBuffer upright;
    mSetup.invertedDisplay = true;
    upright.setSetup(mSetup);
    upright.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data());
    ASSERT_TRUE(upright.initializeGraphics());
    EXPECT_EQ(upright.frameIndex(0, 0), 0);
    EXPECT_EQ(upright.frameIndex(799, 599), 479999);
    EXPECT_EQ(upright.alphaIndex(560, 0), 0);
    EXPECT_EQ(upright.alphaIndex(767, 599), 124799);
}

TEST_F(FrameBufferTest, videoWindowAndCaptureGeometryFollowCameraTypeAndOrientation)
{
    struct Case {
        const char* name;
        int cameraType;
        bool inverted;
        int left, top, width, height, lineWidth, offsetX, offsetY;
    };
    // The larger pictures reach past the screen's right edge, 100 + 720 = 820, so window
    // coordinates are not automatically screen coordinates. Inversion shifts the position for
    // types 1 and 2 but leaves the size alone.
    const Case cases[] = {
        {"type0", 0, false, 140, 64, 640, 480, 640, 0, 0},         {"type1", 1, false, 140, 64, 640, 480, 640, 0, 0},
        {"type1Inverted", 1, true, 139, 64, 640, 480, 640, 0, 0},  {"type2", 2, false, 100, 14, 720, 576, 768, 66, 2},
        {"type2Inverted", 2, true, 119, 16, 720, 576, 768, 44, 0}, {"type5", 5, false, 100, 14, 720, 576, 768, 66, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer fb;
        mSetup.cameraType = c.cameraType;
        mSetup.invertedDisplay = c.inverted;
        fb.setSetup(mSetup);
        fb.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data());
        // Allocating the layers is enough to settle the geometry; palettes and font manager play
        // no part.
        ASSERT_TRUE(fb.allocateLayerBuffers());
        EXPECT_EQ(fb.videoWindow().left(), c.left);
        EXPECT_EQ(fb.videoWindow().top(), c.top);
        EXPECT_EQ(fb.videoWindow().width(), c.width);
        EXPECT_EQ(fb.videoWindow().height(), c.height);
        EXPECT_EQ(fb.videoWindow().captureLineWidth(), c.lineWidth);
        EXPECT_EQ(fb.videoWindow().captureOffsetX(), c.offsetX);
        EXPECT_EQ(fb.videoWindow().captureOffsetY(), c.offsetY);
        EXPECT_EQ(VideoWindow::captureConstant(), 720);
        EXPECT_TRUE(fb.videoWindow().contains(c.left, c.top));
        EXPECT_FALSE(fb.videoWindow().contains(c.left - 1, c.top));
        // The far edges are exclusive: a window at 64 with 480 rows ends at row 543, and 544 is
        // outside.
        EXPECT_FALSE(fb.videoWindow().contains(c.left, c.top + c.height));
    }
}

// Five layer requests and 27 palettes make 32, so cases 6 and 32 are the first and the last
// palette. A layer failure adds a second log line and leaves video unavailable; a palette failure
// logs one line and comes after video was marked available.
TEST_F(FrameBufferTest, startUpReportsTheFirstAllocationThatFails)
{
    struct Case {
        int failAt;
        const char* line;
    };
    // Order: video layer, frame, alpha, video memory, virtual layer, then the 27 palettes.
    const Case cases[] = {
        {1, "Unable to allocate memory for video layer buffer"},
        {2, "Unable to allocate memory for video frame buffer"},
        {3, "Unable to allocate memory for alpha layer buffer"},
        {4, "Unable to allocate memory for video bitmap buffer"},
        {5, "Unable to allocate memory for virtual layer"},
        {6, "Unable to initialize aliased color palettes!"},
        {32, "Unable to initialize aliased color palettes!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        FrameBuffer fb;
        fb.setAllocator(countingAllocate);
        fb.setSetup(mSetup);
        fb.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data());
        // Reset for each case so the failing number counts from this buffer's first request. The
        // video flag is reset as well, so the value checked afterwards is the one this start-up
        // left.
        gAllocations = 0;
        gFailAt = c.failAt;
        gSystemConfig.setVideoPresent(false);
        LogCapture log;
        EXPECT_FALSE(fb.initializeGraphics());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines()[0], c.line);
        if (c.failAt <= 5) {
            ASSERT_EQ(log.lines().size(), 2u);
            EXPECT_EQ(log.lines()[1], "Unable to initialize display device");
            EXPECT_FALSE(gSystemConfig.isVideoAvailable());
        } else {
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_NE(fb.frameLayer(), nullptr);  // the layers were allocated first
            EXPECT_TRUE(gSystemConfig.isVideoAvailable());
        }
        EXPECT_EQ(gAllocations, c.failAt);  // nothing further was tried
    }
    gFailAt = 0;
}

// The video layer is allocated before the LCD is checked and the frame layer after it, which is
// why one pointer is set and the other null.
TEST_F(FrameBufferTest, startUpNeedsTheHostScreenAttached)
{
    LogCapture log;
    EXPECT_FALSE(mFb.initializeGraphics());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "Windows LCD buffer not mapped");
    EXPECT_NE(mFb.videoLayer(), nullptr);
    EXPECT_EQ(mFb.frameLayer(), nullptr);
}

TEST_F(FrameBufferTest, fontManagerFailureEndsStartUp)
{
    mSetup.createFontManager = [] { return false; };
    // The setup is handed over again after the change, before start-up runs the new hook.
    mFb.setSetup(mSetup);
    LogCapture log;
    EXPECT_FALSE(start());
    EXPECT_TRUE(log.contains("Unable to create FontManager"));
}

TEST_F(FrameBufferTest, successfulStartUpMarksVideoAndShutDownFreesScreenLayers)
{
    LogCapture log;
    ASSERT_TRUE(start());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(gSystemConfig.isVideoAvailable());
    EXPECT_NE(mFb.alphaLayer(), nullptr);
    EXPECT_NE(mFb.virtualLayer(), nullptr);
    // Shutting down releases the frame, alpha and virtual layers and calls the font manager's
    // delete hook once, while the video layer and the palettes stay usable.
    mFb.shutdownGraphics();
    EXPECT_EQ(mFb.frameLayer(), nullptr);
    EXPECT_EQ(mFb.alphaLayer(), nullptr);
    EXPECT_EQ(mFb.virtualLayer(), nullptr);
    EXPECT_NE(mFb.videoLayer(), nullptr);  // lives until the process ends
    EXPECT_NE(mFb.shadePalette(0), nullptr);
    EXPECT_EQ(gFontManagerDeletes, 1);
}

TEST_F(FrameBufferTest, shadePalettesRunFromBackgroundToForeground)
{
    ASSERT_TRUE(start());
    const uint16_t* p = mFb.shadePalette(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(colorToRgb(p[0]), (RgbTriple{255, 255, 255}));
    EXPECT_EQ(p[255], 0x0000);
    // Entry 128 of white to black is 255 * (255 - 128) / 255 = 127. It is compared as a packed
    // colour because 16 bits cannot hold all eight bits of each channel.
    EXPECT_EQ(p[128], rgbToColor(127, 127, 127));
    for (int s = 0; s < kColorSchemeCount; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(mFb.shadePalette(s)[0], rgbToColor(colorToRgb(kColorSchemes[s].background)));
        EXPECT_EQ(mFb.shadePalette(s)[255], rgbToColor(colorToRgb(kColorSchemes[s].foreground)));
    }
    // Schemes run from 0 to 26; an index on either side gives null and not a neighbouring palette.
    EXPECT_EQ(mFb.shadePalette(27), nullptr);
    EXPECT_EQ(mFb.shadePalette(-1), nullptr);
}

TEST_F(FrameBufferTest, videoMemoryFitsOnlyLargeBitmapsWithRoomAboveThePointer)
{
    ASSERT_TRUE(start());
    EXPECT_FALSE(mFb.videoMemory().fits(40, 39));  // 1560 pixels are drawn from where they are
    EXPECT_FALSE(mFb.videoMemory().fits(0, 5000));
    // Leaves 3201 bytes, one more than a 40 by 40 bitmap at two bytes per pixel needs, to hit the
    // limit exactly. Row widths round up to a multiple of 8, so 40 stays 40 but 41 becomes 48.
    ASSERT_NE(mFb.videoMemory().take(kVideoMemoryBytes - 3201), nullptr);
    EXPECT_TRUE(mFb.videoMemory().fits(40, 40));   // 3200 bytes, 3201 remain
    EXPECT_FALSE(mFb.videoMemory().fits(41, 40));  // rows of 48 pixels: 3840 bytes
    ASSERT_NE(mFb.videoMemory().take(1), nullptr);
    EXPECT_FALSE(mFb.videoMemory().fits(40, 40));  // exactly 3200 remain: not strictly below
    // A request larger than the remainder returns null and leaves the pointer where it was, as the
    // used count below confirms.
    EXPECT_EQ(mFb.videoMemory().take(3201), nullptr);
    EXPECT_EQ(mFb.videoMemory().used(), kVideoMemoryBytes - 3200);
}

TEST_F(FrameBufferTest, isVideoMemoryCoversExactlyTheBlock)
{
    ASSERT_TRUE(start());
    // The first piece taken starts at the beginning of the block, so offsets from it reach the
    // block's two ends. Membership concerns the whole block and not just the 16 bytes handed out.
    uint8_t* first = mFb.videoMemory().take(16);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(mFb.videoMemory().contains(first));
    EXPECT_TRUE(mFb.videoMemory().contains(first + kVideoMemoryBytes - 1));
    EXPECT_FALSE(mFb.videoMemory().contains(first + kVideoMemoryBytes));
    EXPECT_FALSE(mFb.videoMemory().contains(mLcd.data()));
}

TEST_F(FrameBufferTest, videoMemoryStatisticsAreLogged)
{
    ASSERT_TRUE(start());
    mFb.videoMemory().take(1000);
    LogCapture log;
    mFb.videoMemory().dumpStatistics();
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "Total Video Memory Available = 1048576");
    EXPECT_EQ(log.lines()[1], "Used Video Memory = 1000");
    EXPECT_EQ(log.lines()[2], "Available Video Memory = 1047576");
}

// Layer words hold 5-6-5 colour with the two bytes swapped: 0x00F8 is red and 0x1F00 blue, while
// LCD words read 0xRRGGBB. The first argument decides whether the alpha layer takes part, so the
// same pixel shows black without it and grey with it.
TEST_F(FrameBufferTest, refreshShowsFramePixelAndBlendsAlphaOnlyForAlphaDrawing)
{
    ASSERT_TRUE(start());
    const int x = 600, y = 10;
    frame(x, y) = 0x0000;
    alpha(x, y) = 0xFFFF;
    mFb.refreshLcdPixel(false, x, y);
    EXPECT_EQ(lcd(x, y), 0x000000u);
    mFb.refreshLcdPixel(true, x, y);
    EXPECT_EQ(lcd(x, y), 0x7F7F7Fu);  // half of white over black, truncated

    // A transparent alpha word leaves the frame colour at full strength; it is not mixed in at 50
    // percent.
    alpha(x, y) = kAlphaTransparent;
    frame(x, y) = 0x00F8;
    mFb.refreshLcdPixel(true, x, y);
    EXPECT_EQ(lcd(x, y), 0xFF0000u);

    // Outside the alpha strip the frame pixel shows alone.
    frame(100, 10) = 0x1F00;
    mFb.refreshLcdPixel(true, 100, 10);
    EXPECT_EQ(lcd(100, 10), 0x0000FFu);
    // Off the screen nothing is written.
    mFb.refreshLcdPixel(true, 800, 10);
    // Without a bounds check, (800, 10) would land on the first pixel of row 11 and (-1, 0) in
    // front of the buffer.
    mFb.refreshLcdPixel(false, -1, 0);
    EXPECT_EQ(lcd(0, 0), 0xDEADBEEFu);
}

TEST_F(FrameBufferTest, videoKeyUnderAlphaShowsTheLivePictureSource)
{
    ASSERT_TRUE(start());
    const int x = 600, y = 100;  // inside the 640 x 480 window at 140, 64
    ASSERT_TRUE(mFb.videoWindow().contains(x, y));
    frame(x, y) = kVideoKey;
    alpha(x, y) = 0xFFFF;
    // Video layer and alpha are both white, so the mix stays pure white; a key colour wrongly left
    // in place would tint it.
    mFb.videoLayer()[mFb.videoWindow().index(x, y)] = 0xFFFF;
    mFb.refreshLcdPixel(true, x, y);
    EXPECT_EQ(lcd(x, y), 0xFFFFFFu);

    // While the archive shows a stored image the picture buffer stands in; without one the
    // key colour itself is blended.
    gFrameArchiveShows = true;
    std::vector<uint16_t> picture(static_cast<std::size_t>(kPictureBufferWidth) * kPictureBufferHeight, 0x0000);
    mFb.setPictureBuffer(picture.data());
    mFb.refreshLcdPixel(true, x, y);
    EXPECT_EQ(lcd(x, y), 0x7F7F7Fu);
    mFb.setPictureBuffer(nullptr);
    mFb.refreshLcdPixel(true, x, y);
    // Blue is (23 * 50 + 255 * 50) / 100 = 139, or 0x8B; the other two channels are 0 in the key
    // and give 127, or 0x7F.
    EXPECT_EQ(lcd(x, y), 0x7F7F8Bu);  // blue 23 half way to 255

    // Below the picture buffer's 408 rows the key stays.
    mFb.setPictureBuffer(picture.data());
    // Row 472 is the first one below the stored picture, whose rows count from the window's top at
    // 64, yet still inside the 480 row video window.
    const int low = 64 + 408;
    frame(x, low) = kVideoKey;
    alpha(x, low) = 0xFFFF;
    mFb.refreshLcdPixel(true, x, low);
    EXPECT_EQ(lcd(x, low), 0x7F7F8Bu);
}

TEST_F(FrameBufferTest, alphaBlendValueSetsTheMix)
{
    gBlend = 100;
    ASSERT_TRUE(start());
    frame(700, 0) = 0x0000;
    alpha(700, 0) = 0x00F8;
    mFb.refreshLcdPixel(true, 700, 0);
    EXPECT_EQ(lcd(700, 0), 0xFF0000u);
    // Changed after start-up on purpose: the mix is read while drawing and not fixed at
    // initialization.
    gBlend = 0;
    mFb.refreshLcdPixel(true, 700, 0);
    EXPECT_EQ(lcd(700, 0), 0x000000u);
}

// Fill corners are inclusive, so 790 to 900 is cut to 790 to 799. The colour triple runs blue,
// green, red: {0, 0, 255} arrives as 0xFF0000.
TEST_F(FrameBufferTest, fillPaintsAClippedRectangleAndCallsTheRefreshHook)
{
    ASSERT_TRUE(start());
    int calls = 0;
    mFb.setRefreshHook([](void* user) { ++*static_cast<int*>(user); }, &calls);
    mFb.fillLcdRect(790, 590, 900, 700, RgbTriple{0, 0, 255});
    EXPECT_EQ(lcd(790, 590), 0xFF0000u);
    EXPECT_EQ(lcd(799, 599), 0xFF0000u);
    EXPECT_EQ(lcd(789, 599), 0xDEADBEEFu);
    EXPECT_EQ(calls, 1);
    // Writes 10000 pixels over rows 0 to 12. The fill has already made one call, so two or three
    // more are expected from these.
    for (int i = 0; i < 10000; ++i)
        mFb.setLcdPixel(i % 800, i / 800, RgbTriple{1, 1, 1});
    EXPECT_GE(calls, 3);  // long drawings report now and then, not per pixel
    EXPECT_LE(calls, 4);
}

// The camera frame's pass over the video key must show each key pixel as the pixel-by-pixel
// path does (the live or stored picture, blended where the alpha layer is drawn) and mark the same
// damage, whatever the orientation and wherever the video window sits.
TEST_F(FrameBufferTest, videoKeyPassShowsWhatEachPixelWouldShow)
{
    struct Case {
        const char* name;
        bool inverted;
        bool stored;
        int dx, dy;  // the video window moved from its home
        int left, top, right, bottom;
    };
    // Rectangles reaching beyond the screen test clipping, and the moved windows put parts of the
    // picture off the screen: shifting by (200, -100) places the window's corner at (340, -36).
    // The empty rectangle has equal left and right and must mark no damage.
    const Case cases[] = {
        {"live", false, false, 0, 0, -5, -5, 805, 605},
        {"liveInverted", true, false, 0, 0, -5, -5, 805, 605},
        {"liveMovedOffTheScreen", false, false, 200, -100, 0, 0, 800, 600},
        {"storedInverted", true, true, -150, 150, 100, 50, 700, 560},
        {"stored", false, true, 0, 0, 0, 0, 800, 600},
        {"empty", false, false, 0, 0, 300, 300, 300, 400},
    };
    std::vector<uint16_t> picture(static_cast<std::size_t>(kPictureBufferWidth) * kPictureBufferHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer fb;
        mSetup.invertedDisplay = c.inverted;
        fb.setSetup(mSetup);
        fb.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data());
        ASSERT_TRUE(fb.allocateLayerBuffers());
        fb.placeVideoWindow(c.dx, c.dy);
        gFrameArchiveShows = c.stored;
        fb.setPictureBuffer(picture.data());
        uint32_t seed = 12345;
        // A fixed seed makes a failure repeatable. The low 8 bits are dropped because in a
        // generator of this kind they repeat after very short periods, which would show up in the
        // modulo tests below; the unsigned overflow wraps by definition.
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
        for (uint16_t& p : picture)
            p = static_cast<uint16_t>(next());
        for (int i = 0; i < fb.videoWindow().width() * fb.videoWindow().height(); ++i)
            fb.videoLayer()[i] = static_cast<uint16_t>(next());
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                // About three pixels in four become the key, so runs of key pixels are broken at
                // irregular places, and about one alpha pixel in eight is drawn. Both kinds of
                // edge fall within a row.
                fb.frameLayer()[fb.frameIndex(x, y)] = next() % 4 != 0 ? kVideoKey : static_cast<uint16_t>(next() | 1);
                if (FrameBuffer::onAlphaLayer(x, y))
                    fb.alphaLayer()[fb.alphaIndex(x, y)] =
                        next() % 8 == 0 ? static_cast<uint16_t>(next()) : kAlphaTransparent;
            }
        }

        // Both passes start from the same LCD: a pixel already showing its colour is no change.
        mLcd.assign(mLcd.size(), 0xDEADBEEF);
        ScreenDamage expectedDamage;
        fb.setLcdDamage(&expectedDamage);
        showEachKeyPixel(fb, c.left, c.top, c.right, c.bottom);
        // A copy, since the same LCD memory is about to be refilled for the second pass.
        const std::vector<uint32_t> expected = mLcd;

        mLcd.assign(mLcd.size(), 0xDEADBEEF);
        ScreenDamage damage;
        fb.setLcdDamage(&damage);
        fb.showVideoKeyPixels(c.left, c.top, c.right, c.bottom);
        // Detached because the recorder is a local that goes out of scope before the buffer does.
        fb.setLcdDamage(nullptr);
        EXPECT_TRUE(mLcd == expected);
        EXPECT_EQ(damage.empty(), expectedDamage.empty());
        EXPECT_EQ(damage.top(), expectedDamage.top());
        EXPECT_EQ(damage.bottom(), expectedDamage.bottom());
        // The top and bottom could agree while a row in between was marked too narrow, and its
        // pixels would then not be presented.
        for (int y = 0; y < kScreenHeight; ++y) {
            ASSERT_EQ(damage.rowLeft(y), expectedDamage.rowLeft(y)) << "row " << y;
            ASSERT_EQ(damage.rowRight(y), expectedDamage.rowRight(y)) << "row " << y;
        }
        mLcd.assign(mLcd.size(), 0xDEADBEEF);
    }
}

// A camera picture shown again is drawn again whenever anything changed since on the layers or
// the LCD, whoever changed it: the screen then shows at every video-key pixel what a pixel-by-pixel
// pass shows. With nothing changed it writes nothing, so the host has nothing to present.
TEST_F(FrameBufferTest, aGreyPictureShownAgainIsRedrawnWhereverAnythingChangedSince)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture; what they change is reached
        // through the buffer or the file's globals.
        void (*change)(FrameBuffer& fb, const uint8_t* grey);
    };
    const Case cases[] = {
        {"nothing", [](FrameBuffer&, const uint8_t*) {}},
        {"videoLayerOverwritten",  // a go-to's or a zoom's picture
         [](FrameBuffer& fb, const uint8_t*) { std::fill_n(fb.videoLayer(), 640 * 480, uint16_t{0xFFFF}); }},
        {"onePictureWordWritten", [](FrameBuffer& fb, const uint8_t*) { fb.videoLayer()[640 * 240 + 320] ^= 0x0100; }},
        {"frameKeyPutBackUnshown",  // the place of a closed window, not redrawn
         [](FrameBuffer& fb, const uint8_t*) {
             for (int y = 200; y < 220; ++y)
                 for (int x = 200; x < 220; ++x)
                     fb.frameLayer()[fb.frameIndex(x, y)] = kVideoKey;
         }},
        {"screenClearedOnTheLcd",
         [](FrameBuffer& fb, const uint8_t*) {
             fb.fillLcdRect(0, 0, 799, 599, {0, 0, 0});
         }},
        {"onePixelRefreshed",
         [](FrameBuffer& fb, const uint8_t*) {
             fb.setLcdPixel(400, 300, RgbTriple{1, 2, 3});
         }},
        {"alphaClearedUnshown",
         [](FrameBuffer& fb, const uint8_t*) {
             for (int y = 100; y < 300; ++y)
                 fb.alphaLayer()[fb.alphaIndex(650, y)] = kAlphaTransparent;
         }},
        {"otherBlend", [](FrameBuffer&, const uint8_t*) { gBlend = 80; }},
        {"videoWindowMoved", [](FrameBuffer& fb, const uint8_t*) { fb.placeVideoWindow(-20, 10); }},
        {"storedImageShownBetween",
         [](FrameBuffer& fb, const uint8_t* grey) {
             // The same picture is passed while the archive's image is showing, so the LCD changes
             // although the grey data does not. The next call must not take the LCD for up to
             // date.
             gFrameArchiveShows = true;
             fb.showGreyPicture(grey, fb.videoWindow().width(), fb.videoWindow().height());
             gFrameArchiveShows = false;
         }},
    };
    std::vector<uint16_t> stored(static_cast<std::size_t>(kPictureBufferWidth) * kPictureBufferHeight, 0x1F00);
    std::vector<uint8_t> grey(640 * 480);
    // A slanted gradient that wraps at 256, so neighbours differ in both directions: column 1 of
    // row 1 is 7 + 3 = 10, and column 40 of row 0 is 280 - 256 = 24. A picture shifted by a pixel
    // would be noticed.
    for (std::size_t k = 0; k < grey.size(); ++k)
        grey[k] = static_cast<uint8_t>(k % 640 * 7 + k / 640 * 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One case sets the blend to 80, so it is put back for each round.
        gBlend = 50;
        FrameBuffer fb;
        fb.setSetup(mSetup);
        mLcd.assign(mLcd.size(), 0xDEADBEEF);
        fb.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data());
        ASSERT_TRUE(fb.allocateLayerBuffers());
        fb.setPictureBuffer(stored.data());
        // The video key over the window but for a drawn square; a drawn strip on the alpha layer.
        std::fill_n(fb.frameLayer(), kScreenWidth * kScreenHeight, kVideoKey);
        std::fill_n(fb.alphaLayer(), kAlphaWidth * kScreenHeight, kAlphaTransparent);
        for (int y = 200; y < 220; ++y)
            for (int x = 200; x < 220; ++x)
                fb.frameLayer()[fb.frameIndex(x, y)] = 0x1F00;
        // Column 650 lies both in the alpha strip and in the video window, so these 200 pixels
        // need mixing whenever the picture is drawn.
        for (int y = 100; y < 300; ++y)
            fb.alphaLayer()[fb.alphaIndex(650, y)] = 0x00F8;
        // The first showing sets the state that the second could reuse. It runs before the change
        // and without a damage recorder, so only the second showing is recorded.
        ASSERT_TRUE(fb.showGreyPicture(grey.data(), 640, 480));

        c.change(fb, grey.data());
        ScreenDamage damage;
        fb.setLcdDamage(&damage);
        ASSERT_TRUE(fb.showGreyPicture(grey.data(), 640, 480));
        fb.setLcdDamage(nullptr);
        const std::vector<uint32_t> shown = mLcd;

        mLcd.assign(mLcd.size(), 0xDEADBEEF);
        fb.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, mLcd.data());
        const int left = fb.videoWindow().left(), top = fb.videoWindow().top();
        // Builds the reference from the layers as the second showing left them, on an LCD wiped
        // beforehand so no pixel can match by being left over.
        showEachKeyPixel(fb, left, top, left + 640, top + 480);
        // Only the rows are clamped to the screen; the columns stay on it in each case, from 140
        // to 779 or, after the move by -20, from 120 to 759.
        for (int y = std::max(top, 0); y < std::min(top + 480, kScreenHeight); ++y) {
            for (int x = left; x < left + 640; ++x) {
                // Pixels without the key are skipped by the reference and still hold the marker
                // there, so comparing them would fail.
                if (fb.frameLayer()[fb.frameIndex(x, y)] == kVideoKey) {
                    ASSERT_EQ(shown[y * kScreenWidth + x], lcd(x, y)) << x << ", " << y;
                }
            }
        }
        // Comparing addresses singles out the case where nothing changed, the one that must not
        // draw at all.
        if (&c == &cases[0]) {
            EXPECT_TRUE(damage.empty()) << "the same picture over the same layers draws nothing";
        }
    }
}

// The host presents only what changed: a pixel or rectangle drawn as the LCD already shows it
// marks nothing, and a fill marks the rows it changed.
TEST_F(FrameBufferTest, drawingWhatTheLcdShowsMarksNoDamage)
{
    ASSERT_TRUE(start());
    // Painted before a recorder is attached, so the black start is not counted as damage.
    mFb.fillLcdRect(0, 0, 799, 599, RgbTriple{0, 0, 0});
    frame(10, 10) = 0x0000;
    ScreenDamage damage;
    mFb.setLcdDamage(&damage);
    mFb.refreshLcdPixel(false, 10, 10);
    mFb.setLcdPixel(20, 20, RgbTriple{0, 0, 0});
    mFb.fillLcdRect(100, 100, 200, 200, RgbTriple{0, 0, 0});
    EXPECT_TRUE(damage.empty());

    mFb.setLcdPixel(150, 120, RgbTriple{0, 0, 255});
    mFb.setLcdPixel(150, 130, RgbTriple{0, 0, 255});
    // A second recorder keeps the two red pixels' own damage apart from what the fill marks.
    ScreenDamage fill;
    mFb.setLcdDamage(&fill);
    mFb.fillLcdRect(100, 100, 200, 200, RgbTriple{0, 0, 0});
    mFb.setLcdDamage(nullptr);
    EXPECT_EQ(fill.top(), 120);
    EXPECT_EQ(fill.bottom(), 130);
    // Row 125 held no changed pixel, but the fill marks the rows from the first to the last
    // changed one, 120 to 130, across its full width.
    EXPECT_EQ(fill.rowLeft(125), 100);
    EXPECT_EQ(fill.rowRight(125), 200);
    EXPECT_EQ(lcd(150, 120), 0u);
}
