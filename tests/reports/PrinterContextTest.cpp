/*
 * Checks the page bitmap that reports are drawn on before printing: what the drawing calls paint,
 * which calls are refused, and what reaches the printed picture. Drawing ink grows an extent, maxX
 * and maxY, and marks the rows touched; a page without ink is not printed. Some tests read pixels
 * back from the page itself, others print into a folder and read the PNG. Pages share one static
 * buffer, whose memory is given back when the last open page ends.
 */
#include "reports/PrinterContext.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/TextLayout.h"
#include "hpprinter/PrintedFiles.h"
#include "hpprinter/UsbPrinter.h"
#include "misc/SetupSettings.h"
#include "platform/memory/ReserveArea.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr uint16_t kBlack = 0x0000;

// Exact black only: a coloured or partly darkened pixel does not count as inked.
bool inked(PrinterContext& page, uint32_t x, uint32_t y) { return page.getPixel(x, y) == kBlack; }

// The one picture the page was printed as.
PngPicture printedPicture(const PrintFolder& folder)
{
    // The checks here do not stop the test, because a function that returns a value cannot use the
    // fatal ones. On failure the picture comes back unfilled, and the callers assert its size
    // before looking at pixels.
    PngPicture picture;
    std::vector<std::string> pngs = filesIn(folder.path(), "job-0001-p");
    EXPECT_EQ(pngs.size(), 1u);
    if (!pngs.empty()) {
        EXPECT_TRUE(readPng(folder.file(pngs[0]), picture));
    }
    return picture;
}

}  // namespace

TEST(PrinterContext, aFreshPageIsWhiteAndWhiteIsNoInk)
{
    PrinterContext page;
    // White reads back as 0xDFFF, since the conversion loses bit 0x2000. A position outside the
    // page, such as column 2400, gives the plain 0xFFFF, so the two can be told apart.
    EXPECT_EQ(page.getPixel(0, 0), 0xDFFF);
    EXPECT_EQ(page.getPixel(2400, 0), 0xFFFF);
    EXPECT_FALSE(page.printPage());
    EXPECT_TRUE(page.setPixel(100, 200, 0xFFFF));
    EXPECT_TRUE(page.fillRect(0, 50, 0, 50, 0xFFFF));
    EXPECT_EQ(page.maxX(), 0u);
    EXPECT_EQ(page.maxY(), 0u);
    // White drawing marks its rows but leaves the extent at zero, and the page still counts as
    // empty for printing.
    EXPECT_TRUE(page.isRowMarked(200));
    EXPECT_FALSE(page.printPage());
}

TEST(PrinterContext, drawingGrowsTheExtentAndMarksItsRows)
{
    std::vector<uint16_t> pixels(40 * 50, kBlack);
    // Ten columns by three rows at three bytes a pixel make 90 bytes, exactly what the written
    // rectangle needs. A stated size of 89 is refused.
    uint8_t rgb[30 * 3] = {};
    ScrBitmap bitmap{20, 50, 0x1234, pixels.data()};
    // A first row of 1 with a last row of 0 is an empty range. The refused drawings use it to say
    // that no row may be marked.
    struct Case {
        const char* name;
        std::function<bool(PrinterContext&)> draw;
        bool result;
        uint32_t maxX, maxY, firstRow, lastRow;
    };
    // The ends do not mean the same everywhere. Rectangles include their last column and row,
    // while a screen region from 2 to 12 ends at 11. A bitmap's extent lies one past its pixels:
    // 20 columns from 100 give 120, and 50 rows from 3250 give 3300 although the last marked row
    // is 3299. A refused drawing leaves extent and marks untouched.
    const Case cases[] = {
        {"setPixel", [](PrinterContext& p) { return p.setPixel(100, 200, kBlack); }, true, 100, 200, 200, 200},
        {"thick horizontal line", [](PrinterContext& p) { return p.drawHLine(10, 5, 20, kBlack, 3, 0); }, true, 20, 12,
         10, 12},
        {"vertical line off the page", [](PrinterContext& p) { return p.drawVLine(7, 3000, 3300, kBlack, 1, 0); },
         false, 0, 0, 1, 0},
        {"sloped line", [](PrinterContext& p) { return p.drawLine(30, 40, 10, 60, kBlack, 1, 0); }, true, 30, 60, 40,
         60},
        {"rectangle", [](PrinterContext& p) { return p.fillRect(3, 9, 4, 8, kBlack); }, true, 9, 8, 4, 8},
        {"rectangle past the page", [](PrinterContext& p) { return p.fillRect(3, 2400, 4, 8, kBlack); }, false, 0, 0, 1,
         0},
        {"written rectangle", [&](PrinterContext& p) { return p.writeRect(10, 19, 5, 7, (uint16_t*)rgb, 90); }, true,
         19, 7, 5, 7},
        {"written rectangle, short buffer",
         [&](PrinterContext& p) { return p.writeRect(10, 19, 5, 7, (uint16_t*)rgb, 89); }, false, 0, 0, 1, 0},
        {"screen region", [&](PrinterContext& p) { return p.drawScreenRegion(2, 12, 3, 8, 40, pixels.data()); }, true,
         11, 7, 3, 7},
        {"bitmap at the foot of the page",
         [&](PrinterContext& p) { return p.drawBitmap(&bitmap, 100, 3250, false, false, 0, false); }, true, 120, 3300,
         3250, 3299},
        {"bitmap past the foot",
         [&](PrinterContext& p) { return p.drawBitmap(&bitmap, 100, 3251, false, false, 0, false); }, false, 0, 0, 1,
         0},
        {"dark page", [](PrinterContext& p) { return p.clearScreen(kBlack); }, true, 2399, 3299, 0, 3299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extent and the marks build up over a page's life, so each case needs a new page.
        PrinterContext page;
        EXPECT_EQ(c.draw(page), c.result);
        EXPECT_EQ(page.maxX(), c.maxX);
        EXPECT_EQ(page.maxY(), c.maxY);
        for (uint32_t y = 0; y < PrinterContext::kPageHeight; ++y)
            ASSERT_EQ(page.isRowMarked(y), y >= c.firstRow && y <= c.lastRow) << "row " << y;
    }
}

TEST(PrinterContext, linesAndTrianglesCoverTheirPixels)
{
    PrinterContext page;
    // The ends are given right to left and must be put in order. The thickness grows downwards,
    // over rows 10 to 12.
    ASSERT_TRUE(page.drawHLine(10, 20, 5, kBlack, 3, 0));
    EXPECT_TRUE(inked(page, 5, 12) && inked(page, 20, 10));
    EXPECT_FALSE(inked(page, 21, 10) || inked(page, 4, 10) || inked(page, 5, 13));
    // A thick line stops at the page's last row.
    EXPECT_TRUE(page.drawHLine(3298, 0, 9, kBlack, 5, 0));
    // Five rows from 3298 would reach 3302. The line is cut at 3299 and the call still succeeds,
    // unlike the vertical line past the foot, which is refused whole.
    EXPECT_TRUE(inked(page, 0, 3299));

    // Clearing to white also resets the extent, so the triangle starts from an empty page.
    page.clearScreen(0xFFFF);
    EXPECT_EQ(page.maxY(), 0u);
    ASSERT_TRUE(page.fillTriangle({0, 0}, {100, 50}, {0, 100}, kBlack));
    EXPECT_TRUE(inked(page, 100, 50));
    EXPECT_FALSE(inked(page, 101, 50));
    for (uint32_t y = 0; y <= 100; ++y)
        EXPECT_TRUE(inked(page, 0, y) && page.isRowMarked(y)) << y;
    // The upper edge runs from (0, 0) to (100, 50), two columns a row, so row 25 ends at column
    // 50. Column 51 is left unchecked.
    EXPECT_TRUE(inked(page, 50, 25) && !inked(page, 52, 25));
}

TEST(PrinterContext, colourGoesThroughTheScreenConversion)
{
    PrinterContext page;
    // The colour word has its two bytes swapped: 0x00F8 stands for 0xF800, full red in RGB565.
    const uint16_t red = 0x00F8;
    const uint16_t shade = 0x3C6A;
    ASSERT_TRUE(page.setPixel(1, 1, red));
    ASSERT_TRUE(page.setPixel(2, 1, shade));
    uint8_t rgb[3];
    page.getPixelRgb(1, 1, rgb);
    EXPECT_EQ(rgb[0], 0xFF);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(page.getPixel(1, 1), red);
    // Bit 0x2000 is the lowest green bit once the bytes are swapped, and it does not survive
    // storage: 0x3C6A comes back as 0x1C6A.
    EXPECT_EQ(page.getPixel(2, 1), shade & ~0x2000);
    page.getPixelRgb(2400, 1, rgb);
    // The bitwise AND is 255 only if all three bytes are, so a position off the page reads as
    // white.
    EXPECT_EQ(rgb[0] & rgb[1] & rgb[2], 255);
}

TEST(PrinterContext, thePrintedPageHoldsTheLastInkedColumnAndRow)
{
    PrintFolder folder;
    {
        PrinterContext page;
        ASSERT_TRUE(page.setPixel(100, 200, kBlack));
        ASSERT_TRUE(page.setPixel(3, 1, kBlack));
        ASSERT_TRUE(page.printPage());
    }
    PngPicture picture = printedPicture(folder);
    // The picture has the full page size although the ink ends at column 100 and row 200.
    ASSERT_EQ(picture.width, 2400);
    ASSERT_EQ(picture.height, 3300);
    EXPECT_TRUE(picture.isInk(100, 200));
    EXPECT_TRUE(picture.isInk(3, 1));
    EXPECT_FALSE(picture.isInk(101, 200) || picture.isInk(4, 1) || picture.isInk(3, 0));
}

TEST(PrinterContext, aBitmapAtTheFootPrintsEveryRow)
{
    PrintFolder folder;
    std::vector<uint16_t> pixels(20 * 50, kBlack);
    ScrBitmap bitmap{20, 50, 0x1234, pixels.data()};
    {
        PrinterContext page;
        // The bitmap touches both edges: 2380 + 20 = 2400 and 3250 + 50 = 3300. Its last pixel is
        // the page's last.
        ASSERT_TRUE(page.drawBitmap(&bitmap, 2380, 3250, false, false, 0, false));
        ASSERT_TRUE(page.printPage());
    }
    PngPicture picture = printedPicture(folder);
    ASSERT_EQ(picture.height, 3300);
    EXPECT_TRUE(picture.isInk(2399, 3299));
    EXPECT_TRUE(picture.isInk(2380, 3250));
    EXPECT_FALSE(picture.isInk(2379, 3299));
}

TEST(PrinterContext, aKeyedFillStopsAtTheKeyAndAGlyphDarkensByItsCoverage)
{
    PrinterContext page;
    const uint16_t key = 0x00F8;
    ASSERT_TRUE(page.setPixel(15, 2, key));
    // The fill goes row by row from the left and stops a row at the first key pixel. Row 2 is
    // filled up to column 14 and stays blank from 16 on, while the other rows run through to
    // column 20.
    ASSERT_TRUE(page.fillRectKeyed(0, 20, 0, 4, kBlack, key, 0));
    EXPECT_TRUE(inked(page, 0, 2) && inked(page, 14, 2));
    EXPECT_EQ(page.getPixel(15, 2), key);
    EXPECT_FALSE(inked(page, 16, 2) || inked(page, 20, 2));
    EXPECT_TRUE(inked(page, 20, 1) && inked(page, 20, 3) && inked(page, 0, 4));
    EXPECT_EQ(page.maxX(), 20u);
    EXPECT_EQ(page.maxY(), 4u);

    page.clearScreen(0xFFFF);
    // A value of 0 gives full ink and 255 leaves the page white. The bytes run row by row, so the
    // ink falls on (5, 5) and (6, 6).
    const uint8_t coverage[4] = {0, 255, 255, 0};
    const uint32_t glyphs = page.getGlyphsDrawn();
    ASSERT_TRUE(page.drawGlyphBitmap(coverage, false, 2, 2, 5, 5));
    EXPECT_TRUE(inked(page, 5, 5) && inked(page, 6, 6));
    EXPECT_EQ(page.getPixel(6, 5), 0xDFFF);
    EXPECT_EQ(page.getGlyphsDrawn(), glyphs + 1);
    // The glyph's extent also lies one past its pixels: 5 + 2 = 7.
    EXPECT_EQ(page.maxX(), 7u);
    EXPECT_EQ(page.maxY(), 7u);
    // Two columns from 2399 would pass the right edge, so the glyph is refused.
    EXPECT_FALSE(page.drawGlyphBitmap(coverage, false, 2, 2, 2399, 5));
}

TEST(PrinterContext, aTextPageIsDrawnAsLinesOfAFixedPitch)
{
    // A font manager that already existed must survive the test, so only one created here is
    // deleted at the end.
    const bool hadFonts = gFontManager != nullptr;
    ASSERT_TRUE(createFontManager());
    KeepGlobal<CountPtr<SetupSettings>> settings(gSetupSettings);
    gSetupSettings = new SetupSettings();
    {
        PrinterContext page;
        ASSERT_TRUE(gUsbPrinter.renderTextPage(page, "HH\r\nHH"));
        FontMetrics metrics;
        getFontMetrics(page, metrics);
        ASSERT_GT(metrics.maxAdvance, 0);
        // The scale makes 80 of the widest characters fill the 2400 columns. With an advance of 15
        // it would be 2, and 60 lines a page would give a pitch of 27 after truncation.
        const double scale = 2400.0 / (metrics.maxAdvance * 80.0);
        const auto pitch = static_cast<uint32_t>(3300 / (gSetupSettings->getLinesPerPage() * scale));
        // The top row of ink of each line, one pitch apart.
        std::vector<uint32_t> tops;
        bool previous = false;
        // A row counts as a top when it has ink and the row above has none; the upright strokes of
        // H keep each line in one piece. Grey edge pixels count too. If "\r\n" broke the line
        // twice, the tops would lie two pitches apart.
        for (uint32_t y = 0; y < 3 * pitch + 20; ++y) {
            bool any = false;
            for (uint32_t x = 0; x < 200 && !any; ++x)
                any = inked(page, x, y) || page.getPixel(x, y) != 0xDFFF;
            if (any && !previous)
                tops.push_back(y);
            previous = any;
        }
        ASSERT_EQ(tops.size(), 2u);
        EXPECT_EQ(tops[1] - tops[0], pitch);
        EXPECT_EQ(page.getFontSize(), 8);
        EXPECT_FALSE(gUsbPrinter.renderTextPage(page, nullptr));
    }
    if (!hadFonts)
        deleteFontManager();
}

// The page's buffer is cleared for every page, so between pages its memory goes back to the system.
TEST(PrinterContext, aPageEndedKeepsNoneOfItsBufferResident)
{
    // The cast comes first so that the whole product is computed as size_t; it comes to 23,760,000
    // bytes.
    const std::size_t bytes = std::size_t(PrinterContext::kPageWidth) * PrinterContext::kPageHeight * 3;
    {
        PrinterContext page;
        ASSERT_NE(PrinterContext::pageBuffer(), nullptr);
        // Filling the whole page writes to all of the buffer, which brings its memory in before it
        // is measured.
        EXPECT_TRUE(page.fillRect(0, 2399, 0, 3299, kBlack));
        EXPECT_GT(residentBytes(PrinterContext::pageBuffer(), bytes), bytes / 2) << "the page drawn is resident";
        {
            // One that ends while another is open gives nothing back.
            PrinterContext inner;
        }
        EXPECT_GT(residentBytes(PrinterContext::pageBuffer(), bytes), bytes / 2);
    }
    // With the last page ended, less than 64 KiB of the nearly 24 MB may remain resident.
    EXPECT_LT(residentBytes(PrinterContext::pageBuffer(), bytes), std::size_t(64) << 10);
    PrinterContext next;
    EXPECT_EQ(next.getPixel(1200, 1650), 0xDFFF) << "the next page starts white, as a fresh one";
}
