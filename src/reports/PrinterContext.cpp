/*
 * Draws a page into a picture in memory, three bytes per pixel, and hands it to the USB printer.
 * The drawing calls turn 16-bit colours into RGB bytes, mark the rows they touch in gPageLineFlags
 * and widen the extent mMaxX/mMaxY, by which printPage cuts the page to its used part. The buffers
 * are shared by all contexts, so constructing one wipes what another has drawn. printPage may
 * repack the pixels in place, so it has to be the last step for a page.
 */
#include "reports/PrinterContext.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/RasterPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScreenColor.h"
#include "graphicsapi/core/TextLayout.h"
#include "hpprinter/UsbPrinter.h"
#include "module/OtLog.h"
#include "platform/memory/ReserveArea.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t W = PrinterContext::kPageWidth;
constexpr uint32_t H = PrinterContext::kPageHeight;
constexpr uint32_t kPageBytes = W * H * 3;
// One bit per pixel, where the page itself takes three bytes.
constexpr uint32_t kMaskBytes = W * H / 8;

// Shared by every printed page and kept to the end of the program.
uint8_t* gPagePixels = nullptr;
// One byte per page row, 1 once something was drawn in it; it goes to the printer with the pixels.
uint8_t* gPageLineFlags = nullptr;
// Cleared with each new page and otherwise only passed on by printPage; the drawing calls do not
// touch it.
uint8_t* gPageMask = nullptr;
int32_t gOpenPages = 0;  // contexts alive, all on the printing thread

void toRgb(uint16_t color, uint8_t* out)
{
    RgbTriple t = colorToRgb(color);
    out[0] = t.red;
    out[1] = t.green;
    out[2] = t.blue;
}

uint16_t fromRgb(const uint8_t* rgb) { return rgbToColor(rgb[2], rgb[1], rgb[0]); }

// An area of its own, outside the block heap: the page alone is most of the smallest heap.
uint8_t* allocateShared(uint8_t*& buffer, uint32_t size, const char* failure)
{
    // A buffer is reserved once and then reused. After a failure the pointer stays null, so the
    // next page tries again.
    if (buffer == nullptr)
        buffer = static_cast<uint8_t*>(reserveMemoryArea(size));
    if (buffer == nullptr)
        gOtLog << failure << '\n';
    return buffer;
}

}  // namespace

PrinterContext::PrinterContext()
{
    ++gOpenPages;
    mScreenWidth = W;
    mScreenHeight = H;
    mBytesPerPixel = 3;
    // 255 in all three bytes of a pixel is white, so the page starts as blank paper.
    if (allocateShared(gPagePixels, kPageBytes, "Unable to allocate memory for printer buffer") != nullptr)
        std::memset(gPagePixels, 255, kPageBytes);
    if (allocateShared(gPageLineFlags, H, "Unable to allocate memory for printer lines") != nullptr)
        std::memset(gPageLineFlags, 0, H);
    if (allocateShared(gPageMask, kMaskBytes, "Unable to allocate memory for printer buffer") != nullptr)
        std::memset(gPageMask, 0, kMaskBytes);
}

// Contexts may overlap, so only the last one to go gives the memory back. The pointers stay set,
// which is how the next constructor knows to clear the areas instead of reserving them again.
PrinterContext::~PrinterContext()
{
    // Every page starts from a cleared buffer, so between pages it need not stay resident: the
    // area stays reserved and is touched afresh by the next page.
    if (--gOpenPages > 0)
        return;
    if (gPagePixels != nullptr)
        releaseMemoryPages(gPagePixels, kPageBytes);
    if (gPageMask != nullptr)
        releaseMemoryPages(gPageMask, kMaskBytes);
}

const uint8_t* PrinterContext::pageBuffer() { return gPagePixels; }

// The drawing calls ask this before they use pixelAt or mark, which check nothing themselves.
bool PrinterContext::ready() const { return gPagePixels != nullptr && gPageLineFlags != nullptr; }

// The extent only grows until clearScreen resets it. Calls that paint a single 16-bit colour leave
// it alone for white, so white areas do not enlarge the printed part; bitmaps, glyphs and raw RGB
// data extend it whatever their colours.
void PrinterContext::extendTo(uint32_t x, uint32_t y)
{
    mMaxX = std::max(mMaxX, x);
    mMaxY = std::max(mMaxY, y);
}

// Does not check y; a row of H or more would write past the flags, so callers test the range
// first.
void PrinterContext::mark(uint32_t y) { gPageLineFlags[y] = 1; }

bool PrinterContext::isRowMarked(uint32_t y) const
{
    return gPageLineFlags != nullptr && y < H && gPageLineFlags[y] != 0;
}

// Rows follow each other without padding: pixel (2, 1) lies (W + 2) * 3 bytes into the page.
uint8_t* PrinterContext::pixelAt(uint32_t x, uint32_t y) const
{
    return gPagePixels + (static_cast<std::size_t>(y) * W + x) * 3;
}

// Anything outside the page, or a page without memory, reads as white paper.
uint16_t PrinterContext::getPixel(uint32_t x, uint32_t y)
{
    if (!ready() || x >= W || y >= H)
        return kWhite;
    return fromRgb(pixelAt(x, y));
}

bool PrinterContext::setPixel(uint32_t x, uint32_t y, uint16_t color)
{
    if (!ready() || x >= W || y >= H)
        return false;
    toRgb(color, pixelAt(x, y));
    if (color != kWhite)
        extendTo(x, y);
    mark(y);
    return true;
}

void PrinterContext::getPixelRgb(uint32_t x, uint32_t y, uint8_t rgb[3]) const
{
    if (!ready() || x >= W || y >= H) {
        rgb[0] = rgb[1] = rgb[2] = 255;
        return;
    }
    std::memcpy(rgb, pixelAt(x, y), 3);
}

bool PrinterContext::setPixelRgb(uint32_t x, uint32_t y, const uint8_t rgb[3])
{
    if (!ready() || x >= W || y >= H)
        return false;
    std::memcpy(pixelAt(x, y), rgb, 3);
    extendTo(x, y);
    mark(y);
    return true;
}

bool PrinterContext::drawLine(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint16_t color, int32_t width,
                              int32_t style)
{
    // There is no clipping: a line with one end off the page is refused whole.
    if (!ready() || x0 >= W || x1 >= W || y0 >= H || y1 >= H)
        return false;
    if (y0 == y1)
        return drawHLine(y0, x0, x1, color, width, style);
    if (x0 == x1)
        return drawVLine(x0, y0, y1, color, width, style);
    drawDoubleStepLine(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                       static_cast<int32_t>(y1), color, *this);
    // The extent takes the larger value of each coordinate, so the two ends cover the whole line:
    // from (300, 10) to (20, 400) it reaches (300, 400).
    if (color != kWhite) {
        extendTo(x0, y0);
        extendTo(x1, y1);
    }
    for (uint32_t y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        mark(y);
    return true;
}

bool PrinterContext::drawHLine(uint32_t y, uint32_t x0, uint32_t x1, uint16_t color, int32_t width, int32_t style)
{
    if (!ready())
        return false;
    // setPixel checks the range itself, so this may come before the check below.
    if (x0 == x1)
        return setPixel(x0, y, color);
    if (x0 > x1)
        std::swap(x0, x1);
    if (x1 >= W || y >= H)
        return false;
    for (uint32_t x = x0; x <= x1; ++x)
        toRgb(color, pixelAt(x, y));
    if (color != kWhite)
        extendTo(x1, y);
    mark(y);
    // Thickness grows downwards, one row per call: y 10 with width 3 paints rows 10, 11 and 12. A
    // row past the page bottom is refused and ends the recursion, while the rows already drawn
    // stay and the result is still true.
    if (width - 1 >= 1)
        drawHLine(y + 1, x0, x1, color, width - 1, style);
    return true;
}

bool PrinterContext::drawVLine(uint32_t x, uint32_t y0, uint32_t y1, uint16_t color, int32_t width, int32_t style)
{
    if (!ready())
        return false;
    if (y0 == y1)
        return setPixel(x, y0, color);
    if (y0 > y1)
        std::swap(y0, y1);
    if (x >= W || y1 >= H)
        return false;
    for (uint32_t y = y0; y <= y1; ++y) {
        toRgb(color, pixelAt(x, y));
        mark(y);
    }
    if (color != kWhite)
        extendTo(x, y1);
    // Thickness grows to the right: x 10 with width 3 paints columns 10, 11 and 12, as far as the
    // page reaches.
    if (width - 1 >= 1)
        drawVLine(x + 1, y0, y1, color, width - 1, style);
    return true;
}

// Sorts the corners by y with three conditional swaps, then fills row by row between the long side
// (top to bottom corner) and the two short sides, which meet at the middle corner.
bool PrinterContext::fillTriangle(TrianglePoint p0, TrianglePoint p1, TrianglePoint p2, uint16_t color)
{
    if (!ready())
        return false;
    if (p1.y < p0.y)
        std::swap(p0, p1);
    if (p2.y < p1.y)
        std::swap(p1, p2);
    if (p1.y < p0.y)
        std::swap(p0, p1);
    const TrianglePoint t = p0, m = p1, b = p2;
    // Rounds to the nearest column. A negative result such as -4 wraps to 4294967292, which
    // drawLine refuses as off the page, so that row is left out rather than clipped.
    auto at = [](double v) { return static_cast<uint32_t>(static_cast<int64_t>(v + 0.5)); };
    auto span = [&](int32_t y, double a, double e) {
        drawLine(at(a), static_cast<uint32_t>(y), at(e), static_cast<uint32_t>(y), color, 1, 0);
    };
    // Columns the long side moves per row. With corners (10, 0), (30, 10) and (10, 20) it is 0,
    // and row 5 runs from 10 + 5 * 20 / 10 = 20 to 10.
    const double slope = b.y != t.y ? static_cast<double>(b.x - t.x) / (b.y - t.y) : 0.0;
    // Stops before the middle corner's row, which the lower part draws. With a flat top this part
    // is skipped, which also avoids dividing by zero.
    if (t.y != m.y)
        for (int32_t y = t.y; y < m.y; ++y) {
            double k = y - t.y;
            span(y, t.x + k * (m.x - t.x) / (m.y - t.y), t.x + k * slope);
        }
    // With a flat bottom the last row is simply the line between the two lower corners; the loop
    // below would divide by zero.
    if (m.y == b.y) {
        drawLine(static_cast<uint32_t>(m.x), static_cast<uint32_t>(m.y), static_cast<uint32_t>(b.x),
                 static_cast<uint32_t>(m.y), color, 1, 0);
        return true;
    }
    for (int32_t y = m.y; y <= b.y; ++y)
        span(y, m.x + static_cast<double>(y - m.y) * (b.x - m.x) / (b.y - m.y), t.x + (y - t.y) * slope);
    return true;
}

bool PrinterContext::clearScreen(uint16_t color)
{
    if (!ready())
        return false;
    // White puts the page back to its starting state, with no marked rows and no extent, so
    // printPage has nothing to send.
    if (color == kWhite) {
        std::memset(gPagePixels, 255, kPageBytes);
        std::memset(gPageLineFlags, 0, H);
        mMaxX = mMaxY = 0;
        return true;
    }
    uint8_t rgb[3];
    toRgb(color, rgb);
    for (uint32_t i = 0; i < W * H; ++i)
        std::memcpy(gPagePixels + static_cast<std::size_t>(i) * 3, rgb, 3);
    // Any other colour covers the whole page, so each row counts as drawn and the extent is the
    // last column and row.
    std::memset(gPageLineFlags, 1, H);
    mMaxX = W - 1;
    mMaxY = H - 1;
    return true;
}

// Right and bottom are included: left 10 and right 12 paint three columns. A rectangle that
// reaches past the page is refused whole.
bool PrinterContext::fillRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color)
{
    if (!ready() || right < left || bottom < top || right >= W || bottom >= H)
        return false;
    for (uint32_t y = top; y <= bottom; ++y) {
        for (uint32_t x = left; x <= right; ++x)
            toRgb(color, pixelAt(x, y));
        mark(y);
    }
    if (color != kWhite)
        extendTo(right, bottom);
    return true;
}

// Fills outwards from the middle of the rectangle. In each row the paint runs left and right from
// the centre column until a pixel fails the key test, so an outline around the centre holds it in.
bool PrinterContext::fillRectKeyed(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color,
                                   uint16_t key, int32_t keyMode)
{
    if (!ready() || right < left || bottom < top || right >= W || bottom >= H)
        return false;
    const uint32_t cx = (left + right) / 2;
    const uint32_t cy = (top + bottom) / 2;
    // With a keyMode other than 0 only pixels of the key colour are painted; with 0 only pixels
    // that differ from it, so the key colour then acts as the border.
    auto paints = [&](uint32_t x, uint32_t y) { return (getPixel(x, y) == key) == (keyMode != 0); };
    auto row = [&](uint32_t y) {
        // Counted in signed 64 bits because x has to fall below left to end the loop; an unsigned
        // x would wrap at left 0 and never get there.
        for (int64_t x = cx; x >= static_cast<int64_t>(left) && paints(static_cast<uint32_t>(x), y); --x)
            toRgb(color, pixelAt(static_cast<uint32_t>(x), y));
        for (uint32_t x = cx + 1; x <= right && paints(x, y); ++x)
            toRgb(color, pixelAt(x, y));
        mark(y);
    };
    for (int64_t y = cy; y >= static_cast<int64_t>(top); --y)
        row(static_cast<uint32_t>(y));
    // A row blocked at its centre paints nothing to that side but does not end the fill; the rows
    // beyond it are still tried.
    for (uint32_t y = cy + 1; y <= bottom; ++y)
        row(y);
    if (color != kWhite)
        extendTo(right, bottom);
    return true;
}

bool PrinterContext::drawBitmap(ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent, uint16_t,
                                bool)
{
    if (!ready() || bitmap == nullptr || bitmap->pixels == nullptr)
        return false;
    const uint32_t w = bitmap->width;
    const uint32_t h = bitmap->height;
    // The position is then the bitmap's middle. Too close to the edge it wraps: x 10 with width 40
    // becomes 4294967286, which the 64-bit check below refuses.
    if (centred) {
        x -= w / 2;
        y -= h / 2;
    }
    // The test for an empty bitmap also keeps the index of the last pixel below from wrapping
    // under zero.
    if (static_cast<uint64_t>(x) + w > W || static_cast<uint64_t>(y) + h > H || static_cast<uint64_t>(w) * h == 0)
        return false;
    // A cached bitmap lies in video memory in the screen's storage order: padded rows, reversed.
    const bool stored = isVideoMemory(bitmap->pixels);
    // Stored rows are padded to a multiple of 8 pixels: width 13 gives 20 / 8 = 2, times 8 = 16.
    // Bitmaps in ordinary memory have no padding.
    const uint64_t stride = stored ? (w + 7) / 8 * 8 : w;
    const uint64_t last = stride * h - 1;
    const uint16_t key = static_cast<uint16_t>(bitmap->keyColor);
    for (uint32_t r = 0; r < h; ++r) {
        for (uint32_t c = 0; c < w; ++c) {
            uint64_t i = r * stride + c;
            uint16_t p = bitmap->pixels[stored ? last - i : i];
            if (!(transparent && p == key))
                toRgb(p, pixelAt(x + c, y + r));
        }
        mark(y + r);
    }
    extendTo(x + w, y + h);
    return true;
}

uint16_t* PrinterContext::makeTextBitmap(const uint8_t* coverage, uint32_t rows, uint32_t width)
{
    // Made by the screen's rules, so that text measures and looks the same on paper.
    ScrContext screen;
    // Copies only the DeviceContext part, so the temporary works with this page's text state;
    // whatever the call changes in that copy is dropped with it.
    static_cast<DeviceContext&>(screen) = *this;
    return screen.makeTextBitmap(coverage, rows, width);
}

// Takes two kinds of glyph: ready-coloured 16-bit pixels, stored last pixel first, or one coverage
// byte per pixel in normal order. A glyph that does not fit on the page whole is not drawn.
bool PrinterContext::drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                                     uint32_t y)
{
    if (!ready() || bitmap == nullptr || static_cast<uint64_t>(x) + width > W || static_cast<uint64_t>(y) + rows > H ||
        static_cast<uint64_t>(width) * rows == 0)
        return false;
    if (preColoured) {
        const auto* pixels = static_cast<const uint16_t*>(bitmap);
        // Only rows in video memory are padded to 8 pixels; the reversed order below applies to
        // coloured glyphs wherever they lie.
        const uint64_t stride = isVideoMemory(bitmap) && width % 8 != 0 ? (width + 7) / 8 * 8 : width;
        const uint64_t last = stride * rows - 1;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < width; ++c)
                toRgb(pixels[last - (r * stride + c)], pixelAt(x + c, y + r));
    } else {
        const auto* coverage = static_cast<const uint8_t*>(bitmap);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < width; ++c) {
                uint8_t* p = pixelAt(x + c, y + r);
                // Mixes colour 0 into what is already on the page by the coverage, so glyph edges
                // blend with the background they are drawn on.
                toRgb(blendColor(0x0000, fromRgb(p), coverage[r * width + c]), p);
            }
    }
    for (uint32_t r = 0; r < rows; ++r)
        mark(y + r);
    extendTo(x + width, y + rows);
    ++mGlyphsDrawn;
    return true;
}

// Copies raw RGB bytes despite the buffer's type, and length counts bytes. Right is excluded but
// bottom included: columns 0 to 100 and rows 0 to 9 give 100 * 3 * 10 = 3000 bytes.
bool PrinterContext::readRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t* buffer,
                              uint32_t length)
{
    if (!ready() || buffer == nullptr || right < left || bottom < top || right >= W || bottom >= H ||
        length < static_cast<uint64_t>(right - left) * (bottom - top + 1) * 3)
        return false;
    auto* out = reinterpret_cast<uint8_t*>(buffer);
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 3;
    // A forward move per row: the page may be compacted onto itself.
    for (uint32_t y = top; y <= bottom; ++y, out += rowBytes)
        std::memmove(out, pixelAt(left, y), rowBytes);
    return true;
}

// Unlike readRect it includes the right column, so the same numbers, 0 to 100 and 0 to 9, need 101
// * 3 * 10 = 3030 bytes.
bool PrinterContext::writeRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, const uint16_t* buffer,
                               uint32_t length)
{
    if (!ready() || buffer == nullptr || right < left || bottom < top || right >= W || bottom >= H ||
        length < static_cast<uint64_t>(right - left + 1) * (bottom - top + 1) * 3)
        return false;
    const auto* in = reinterpret_cast<const uint8_t*>(buffer);
    const std::size_t rowBytes = static_cast<std::size_t>(right - left + 1) * 3;
    for (uint32_t y = top; y <= bottom; ++y, in += rowBytes) {
        std::memcpy(pixelAt(left, y), in, rowBytes);
        mark(y);
    }
    extendTo(right, bottom);
    return true;
}

// Takes the font's widest advance as the monospace cell, so it has to run again when the font
// changes.
void PrinterContext::applyFontSize()
{
    FontMetrics metrics;
    getFontMetrics(*this, metrics);
    mState.monospaceWidth = metrics.maxAdvance;
}

// Right and bottom are excluded here, though both still have to lie on the page. The stride counts
// source pixels per row, not bytes.
bool PrinterContext::drawScreenRegion(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint32_t stride,
                                      const uint16_t* pixels)
{
    if (!ready() || pixels == nullptr || right < left || bottom < top || right >= W || bottom >= H)
        return false;
    for (uint32_t y = top; y < bottom; ++y) {
        for (uint32_t x = left; x < right; ++x)
            toRgb(pixels[(x - left) + static_cast<std::size_t>(stride) * (y - top)], pixelAt(x, y));
        mark(y);
    }
    // An empty region draws nothing and still answers true; without this test right - 1 would wrap
    // at 0.
    if (right > left && bottom > top)
        extendTo(right - 1, bottom - 1);
    return true;
}

bool PrinterContext::copyScreenRotated(uint32_t x, uint32_t y)
{
    const uint16_t* frame = gFrameBuffer.frameLayer();
    if (!ready() || frame == nullptr || static_cast<uint64_t>(x) + 800 >= W || static_cast<uint64_t>(y) + 600 >= H)
        return false;
    // Starts at the frame's last pixel and walks backwards while the page is filled forwards,
    // which turns the 800 by 600 picture by half a turn.
    const uint16_t* from = frame + 800 * 600 - 1;
    for (uint32_t r = 0; r < 600; ++r) {
        for (uint32_t c = 0; c < 800; ++c)
            toRgb(*from--, pixelAt(x + c, y + r));
        mark(y + r);
    }
    extendTo(x + 800, y + 600);
    return true;
}

bool PrinterContext::printPage()
{
    // A new or white-cleared page has no extent and is not sent.
    if (!ready() || mMaxX == 0 || mMaxY == 0)
        return false;
    // The extent is the last column and row inked (one past for bitmaps and glyphs): print up to
    // and including it, never past the page.
    const uint32_t width = std::min(W, mMaxX + 1);
    const uint32_t rows = std::min(H, mMaxY + 1);
    // The printer is given the cut width, so the rows have to lie that close together: at width
    // 1000 each starts 3000 bytes after the previous one. A page of full width is already packed,
    // and readRect would refuse a right edge of W.
    if (width < W)
        readRect(0, width, 0, rows - 1, reinterpret_cast<uint16_t*>(gPagePixels), kPageBytes);
    // Repacking moves pixels within the buffer but keeps the row numbers, so the line flags still
    // match.
    return gUsbPrinter.printGraphicPage(static_cast<int32_t>(width), static_cast<int32_t>(rows), gPageLineFlags,
                                        gPagePixels, gPageMask);
}

void dumpPrinterContextStatistics(OtLog& log, const PrinterContext& context)
{
    log << "**** PrintContext Statistics: ****" << '\n';
    dumpDeviceContextStatistics(log, context);
}
