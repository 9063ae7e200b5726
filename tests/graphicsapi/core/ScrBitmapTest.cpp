/*
 * Checks how bitmaps, glyphs and pixel blocks reach the frame, virtual and alpha layers and the
 * LCD, with the display both normal and inverted. Icon builds a picture whose pixel values tell
 * their own position, a test draws it through a ScrContext, and expectIconAt compares frame and
 * LCD with the formula. The tests share the global gFrameBuffer, whose video memory can take over
 * an icon's pixels: drawBitmap then points the bitmap at the cached copy. Where a test expects
 * white without filling first, it relies on the fixture's starting screen.
 */
#include "graphicsapi/core/ScrBitmap.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace screentest;

constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kGrey = 0x18C6;
// Differs from the key, the grey background and the icon values, so filler can be told from all
// three.
constexpr uint16_t kPad = 0x3303;

// An icon whose pixel (x, y) is 0x0100 + x + 64 y, with a key-coloured square in the middle.
struct Icon {
    std::vector<uint16_t> pixels;
    // Points into this object's own vector until a draw caches it, so the icon must outlive its
    // drawing, and a copied Icon would still refer to the first one's pixels.
    ScrBitmap bitmap;

    Icon(uint32_t w, uint32_t h)
    {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                pixels.push_back(inKeyArea(x, y, w, h) ? kKey : value(x, y));
        bitmap = {w, h, kKey, pixels.data()};
    }
    static bool inKeyArea(uint32_t x, uint32_t y, uint32_t w, uint32_t h)
    {
        // For a 40 by 40 icon this is columns and rows 10 to 19. A width of 41 gives the same
        // range, because both divisions round down.
        return x >= w / 4 && x < w / 2 && y >= h / 4 && y < h / 2;
    }
    // Values stay unique up to a width of 64. The largest icon here, 64 by 64, ends at 0x0100 + 63
    // + 4032 = 0x10FF, below the key, grey and pad colours.
    static uint16_t value(uint32_t x, uint32_t y) { return static_cast<uint16_t>(0x0100 + x + 64 * y); }
};

// The icon's pixels show at (left, top), the key area showing the background.
void expectIconAt(const Icon& icon, int left, int top, uint16_t background)
{
    uint32_t w = icon.bitmap.width;
    uint32_t h = icon.bitmap.height;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Taken from the formula and not from icon.bitmap.pixels, because that pointer may by
            // now lead to a cached copy with padded rows.
            uint16_t want = Icon::inKeyArea(x, y, w, h) ? background : Icon::value(x, y);
            // A failing ASSERT leaves this helper only; the calling test carries on with its next
            // statement.
            ASSERT_EQ(frame(left + static_cast<int>(x), top + static_cast<int>(y)), want) << x << "," << y;
            ASSERT_EQ(lcd(left + static_cast<int>(x), top + static_cast<int>(y)), shown(want)) << x << "," << y;
        }
}

using ScrBitmapTest = ScreenTest;

TEST_P(ScrBitmapTest, LargeIconIsCachedAndStaysTransparent)
{
    Icon icon(40, 40);
    ScrContext dc;
    dc.fillRect(0, 799, 0, 599, kGrey);
    EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 100, 50, false, true, kPad, false));
    // 40 x 40 is 1600 pixels, enough to be cached, and the bitmap's pointer shows it by now lying
    // in video memory.
    EXPECT_TRUE(gFrameBuffer.videoMemory().contains(icon.bitmap.pixels));
    expectIconAt(icon, 100, 50, kGrey);
    EXPECT_EQ(frame(99, 50), kGrey);
    // A width of 40 needs no filler, so the column right after the last one, 139, keeps the
    // background.
    EXPECT_EQ(frame(140, 89), kGrey);

    // The cached copy shows what lies under it now, not what lay under its first drawing.
    dc.fillRect(0, 799, 0, 599, 0xFFFF);
    const uint16_t* cached = icon.bitmap.pixels;
    EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 300, 200, false, true, kPad, false));
    // An unchanged pointer means the second draw reused the cached copy and did not store another.
    EXPECT_EQ(icon.bitmap.pixels, cached);
    expectIconAt(icon, 300, 200, 0xFFFF);

    // Opaque, the key colour itself shows.
    EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 300, 200, false, false, kPad, false));
    // Offset 15 lies inside the key square, which spans 10 to 19.
    EXPECT_EQ(frame(300 + 15, 200 + 15), kKey);
}

TEST_P(ScrBitmapTest, CachedRowsArePaddedOnTheSideOfTheStorageOrder)
{
    Icon icon(41, 40);  // rows padded to 48
    ScrContext dc;
    EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 100, 50, false, true, kPad, false));
    EXPECT_TRUE(gFrameBuffer.videoMemory().contains(icon.bitmap.pixels));
    expectIconAt(icon, 100, 50, 0xFFFF);
    // The filler is 48 - 41 = 7 columns wide: 141 to 147 right of the image normally, 93 to 99
    // left of it when inverted.
    int fillerLeft = inverted() ? 93 : 141;
    for (int x = fillerLeft; x < fillerLeft + 7; ++x)
        EXPECT_EQ(frame(x, 60), kPad) << x;
    // The side without filler must stay untouched.
    EXPECT_EQ(frame(inverted() ? 141 : 92, 60), 0xFFFF);

    // At the right edge the filler beyond column 799 is dropped.
    Icon edge(41, 40);
    // The image takes columns 759 to 799 exactly, so filler on the right would begin at 800.
    EXPECT_TRUE(dc.drawBitmap(&edge.bitmap, 759, 300, false, true, kPad, false));
    expectIconAt(edge, 759, 300, 0xFFFF);
    // At the left edge the filler left of column 0 is dropped and the image stays at x.
    Icon corner(41, 40);
    // Filler on the left would cover columns -5 to 1. Only 0 and 1 exist, and cutting the rest
    // must not shift the image.
    EXPECT_TRUE(dc.drawBitmap(&corner.bitmap, 2, 400, false, true, kPad, false));
    expectIconAt(corner, 2, 400, 0xFFFF);
}

TEST_P(ScrBitmapTest, SmallAndUncachedIconsAreDrawnFromTheirOwnPixels)
{
    struct Case {
        const char* name;
        uint32_t w, h;
        bool noCache;
    };
    // 1560 pixels sits just under the 1600 that the first test sees cached. The 64 by 64 icon is
    // large enough, so there the noCache flag alone keeps it out.
    for (const Case& c :
         {Case{"900 pixels", 30, 30, false}, Case{"1560 pixels", 40, 39, false}, Case{"no cache", 64, 64, true}}) {
        SCOPED_TRACE(c.name);
        Icon icon(c.w, c.h);
        const uint16_t* own = icon.bitmap.pixels;
        ScrContext dc;
        dc.fillRect(0, 799, 0, 599, kGrey);
        EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 10, 10, false, true, kPad, c.noCache));
        // The pointer still leading to the icon's own vector proves that nothing was cached.
        EXPECT_EQ(icon.bitmap.pixels, own);
        expectIconAt(icon, 10, 10, kGrey);
        dc.fillRect(0, 799, 0, 599, 0xFFFF);
        EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 10, 10, false, true, kPad, c.noCache));
        expectIconAt(icon, 10, 10, 0xFFFF);
    }
}

TEST_P(ScrBitmapTest, CentredPlacementAndOtherLayers)
{
    Icon icon(41, 41);
    ScrContext dc;
    EXPECT_TRUE(dc.drawBitmap(&icon.bitmap, 100, 100, true, true, kPad, true));
    // Centring subtracts half the size, rounded down: 100 - 41 / 2 = 80.
    expectIconAt(icon, 80, 80, 0xFFFF);

    // The virtual layer is not shown, and reads a cached bitmap without its filler.
    Icon cachedIcon(41, 40);
    // This draw serves to get the icon cached, so that the canvas below reads from the padded
    // copy.
    dc.drawBitmap(&cachedIcon.bitmap, 300, 300, false, true, kPad, false);
    ASSERT_TRUE(gFrameBuffer.videoMemory().contains(cachedIcon.bitmap.pixels));
    ScrContext canvas;
    canvas.setVirtualLayer(true);
    EXPECT_TRUE(canvas.drawBitmap(&cachedIcon.bitmap, 0, 0, false, true, kPad, false));
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 48; ++x) {
            // The || binds tighter than the ?:, so white is wanted both in the key square and in
            // columns 41 to 47, where filler would show.
            uint16_t want = x >= 41 || Icon::inKeyArea(x, y, 41, 40) ? 0xFFFF : Icon::value(x, y);
            ASSERT_EQ(virt(static_cast<int>(x), static_cast<int>(y)), want) << x << "," << y;
        }
    EXPECT_EQ(lcd(0, 0), shown(0xFFFF));

    // On the alpha layer a bitmap reaching past the strip is cut at its edge.
    Icon wide(30, 30);
    ScrContext overlay;
    overlay.setAlphaLayer(true);
    EXPECT_TRUE(overlay.drawBitmap(&wide.bitmap, 750, 570, false, false, kPad, true));
    EXPECT_EQ(alpha(750, 570), Icon::value(0, 0));
    // The strip ends at column 767, which is icon column 767 - 750 = 17; row 599 is icon row 29,
    // its last.
    EXPECT_EQ(alpha(767, 599), Icon::value(17, 29));
    // The part cut off at the strip's edge must not land on the frame instead.
    EXPECT_EQ(frame(770, 580), 0xFFFF);
}

TEST_P(ScrBitmapTest, FinishedGlyphsAreInTheSchemeColours)
{
    ScrContext dc;
    dc.setColor(23);
    uint8_t one = 0;
    EXPECT_EQ(dc.makeTextBitmap(&one, 1, 1), nullptr);
    // Back to a scheme that yields glyphs, so the null results below come from the sizes, which
    // are passed as height, then width.
    dc.setColor(0);
    EXPECT_EQ(dc.makeTextBitmap(&one, 600, 1), nullptr);
    EXPECT_EQ(dc.makeTextBitmap(&one, 1, 800), nullptr);
    EXPECT_EQ(dc.makeTextBitmap(&one, 0, 5), nullptr);

    const uint16_t* palette = gFrameBuffer.shadePalette(0);
    EXPECT_EQ(palette[0], 0xDFFF);
    // A small glyph comes from the heap, a large one (InvertedDisplay off) from video memory.
    struct Case {
        uint32_t w, h;
    };
    // 15 pixels stay on the heap. 45 x 40 = 1800 pass the 1600 mark, and their rows are padded
    // from 45 to 48.
    for (const Case& c : {Case{5, 3}, Case{45, 40}}) {
        std::vector<uint8_t> coverage(c.w * c.h);
        // Since 7 and 256 share no factor, the 1800 pixels of the large glyph run through all 256
        // palette entries.
        for (std::size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = static_cast<uint8_t>(i * 7);
        uint16_t* glyph = dc.makeTextBitmap(coverage.data(), c.h, c.w);
        ASSERT_NE(glyph, nullptr);
        bool cached = gFrameBuffer.videoMemory().contains(glyph);
        EXPECT_EQ(cached, !inverted() && c.w * c.h >= 1600) << c.w;
        dc.fillRect(0, 799, 0, 599, kGrey);
        EXPECT_TRUE(dc.drawGlyphBitmap(glyph, true, c.h, c.w, 200, 100));
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x)
                ASSERT_EQ(frame(200 + static_cast<int>(x), 100 + static_cast<int>(y)), palette[coverage[y * c.w + x]])
                    << x << "," << y;
        EXPECT_EQ(lcd(200, 100), shown(palette[coverage[0]]));
        // The cached rows carry the scheme's background as filler right of the glyph.
        EXPECT_EQ(frame(200 + static_cast<int>(c.w), 100), cached ? 0xFFFF : kGrey);
        // A heap glyph belongs to the caller, while a cached one lies in video memory and must not
        // be deleted.
        if (!cached)
            delete[] glyph;
    }
}

TEST_P(ScrBitmapTest, MaskGlyphsPaintOnlyTheirInk)
{
    // 128 and 129 mark the threshold: 128 leaves the background alone and 129 is painted in full
    // draw colour.
    std::vector<uint8_t> coverage = {0, 128, 129, 255, 200, 10};
    ScrContext dc;
    dc.setDrawColor(0x00F8);
    uint32_t before = dc.getGlyphsDrawn();
    EXPECT_TRUE(dc.drawGlyphBitmap(coverage.data(), false, 2, 3, 50, 60));
    EXPECT_EQ(dc.getGlyphsDrawn(), before + 1);
    const uint16_t want[2][3] = {{0xFFFF, 0xFFFF, 0x00F8}, {0x00F8, 0x00F8, 0xFFFF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(frame(50 + x, 60 + y), want[y][x]) << x << "," << y;
    EXPECT_EQ(lcd(52, 60), shown(0x00F8));
    // Columns 798 to 800 leave the screen, so the glyph is refused whole and the counter stays
    // put.
    EXPECT_FALSE(dc.drawGlyphBitmap(coverage.data(), false, 2, 3, 798, 60));
    EXPECT_EQ(dc.getGlyphsDrawn(), before + 1);
}

TEST_P(ScrBitmapTest, RectangleReadsAreInLogicalOrderAndWriteBack)
{
    ScrContext dc;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            dc.setPixel(static_cast<uint32_t>(795 + x), static_cast<uint32_t>(596 + y),
                        static_cast<uint16_t>(x + 10 * y));
    // Holds 5 columns by 4 rows. The size argument is in bytes, 40 here.
    uint16_t buffer[20];
    ASSERT_TRUE(dc.readRect(795, 799, 596, 599, buffer, sizeof(buffer)));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(buffer[i], (i % 5) + 10 * (i / 5)) << i;

    uint64_t before = screenHash();
    EXPECT_TRUE(dc.writeRect(795, 799, 596, 599, buffer, sizeof(buffer)));
    EXPECT_EQ(screenHash(), before);

    dc.fillRect(0, 799, 0, 599, kGrey);
    EXPECT_TRUE(dc.writeRect(10, 14, 20, 23, buffer, sizeof(buffer)));
    // The block's last pixel holds 4 + 10 * 3 = 34, so a swapped or reversed row order would show
    // here.
    EXPECT_EQ(frame(14, 23), 34);
    EXPECT_EQ(lcd(14, 23), shown(34));

    ScrContext overlay;
    overlay.setAlphaLayer(true);
    EXPECT_TRUE(overlay.writeRect(763, 767, 0, 3, buffer, sizeof(buffer)));
    EXPECT_EQ(alpha(767, 3), 34);
    // Column 768 is one past the strip.
    EXPECT_FALSE(overlay.readRect(764, 768, 0, 3, buffer, sizeof(buffer)));
}

TEST_P(ScrBitmapTest, WholeLayerCopies)
{
    ScrContext dc;
    dc.setPixel(799, 599, 0x1234);
    dc.setPixel(0, 0, 0x4321);
    std::vector<uint16_t> copy(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    ASSERT_TRUE(dc.copyScreen(copy.data()));
    // The copy keeps storage order: normally the last screen pixel is stored first, and inverted
    // the first one is.
    EXPECT_EQ(copy.front(), inverted() ? 0x4321 : 0x1234);
    EXPECT_EQ(copy.back(), inverted() ? 0x1234 : 0x4321);

    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            virt(x, y) = static_cast<uint16_t>(x + 1000 * (y % 60));
    dc.fillRect(0, 799, 0, 599, kGrey);
    // Source bounds come first, then the destination, with the right and bottom ends exclusive.
    // Halving the width and taking a third of the height makes (399, 199) read virtual pixel (798,
    // 597).
    EXPECT_TRUE(dc.stretchVirtualToScreen(0, 800, 0, 600, 0, 400, 0, 200));
    for (int y : {0, 1, 77, 199})
        for (int x : {0, 1, 250, 399})
            EXPECT_EQ(frame(x, y), virt(2 * x, 3 * y)) << x << "," << y;
    EXPECT_EQ(lcd(399, 199), shown(virt(798, 597)));
    EXPECT_EQ(frame(400, 0), kGrey);
    EXPECT_EQ(frame(0, 200), kGrey);

    // Enlarging copies one to one; samples beyond the virtual layer are skipped.
    dc.fillRect(0, 799, 0, 599, kGrey);
    EXPECT_TRUE(dc.stretchVirtualToScreen(700, 800, 0, 10, 0, 300, 0, 20));
    // Destination column 99 reads column 700 + 99 = 799, the last there is. Column 100 would need
    // 800 and keeps the grey.
    EXPECT_EQ(frame(99, 9), virt(799, 9));
    EXPECT_EQ(frame(100, 5), kGrey);

    EXPECT_TRUE(dc.showVirtualLayer());
    for (int y : {0, 333, 599})
        for (int x : {0, 444, 799}) {
            EXPECT_EQ(frame(x, y), virt(x, y));
            EXPECT_EQ(lcd(x, y), shown(virt(x, y)));
        }
}

// The Bool parameter runs each TEST_P twice, once per display orientation.
INSTANTIATE_TEST_SUITE_P(Orientations, ScrBitmapTest, testing::Bool(), orientationName);

}  // namespace
