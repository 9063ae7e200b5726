/*
 * Draws pixels, lines, triangles and rectangles on one of three layers of the shared gFrameBuffer:
 * frame, alpha strip or virtual. Drawing operations ask target() for the layer, confirm it with
 * hasLayer() and check ranges before pixelAt() forms an address. On the frame and alpha layers
 * putPixel() skips pixels under covering windows and refreshes the LCD, while virtual pixels are
 * stored silently. Sloped and dashed lines go to the raster algorithms, which come back through
 * setPixel(). Operations that need a certain layer switch the flags between pushState() and
 * popState().
 */
#include "graphicsapi/core/ScrContext.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/RasterPrimitives.h"
#include "module/OtLog.h"

#include <cmath>

namespace {

constexpr uint32_t kContextWidth = kScreenWidth;
constexpr uint32_t kContextHeight = kScreenHeight;
constexpr uint32_t kStripLeft = kAlphaLeft;
constexpr uint32_t kStripRight = kAlphaLeft + kAlphaWidth;  // first column right of the strip

bool inContextStrip(uint64_t x) { return x >= kStripLeft && x < kStripRight; }

int32_t nearest(double v) { return static_cast<int32_t>(std::trunc(v + 0.5)); }

// The lowest byte becomes the first member and the top byte is dropped: 0x00112233 gives {0x33,
// 0x22, 0x11}.
RgbTriple tripleOfHostPixel(uint32_t p)
{
    return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)};
}

}  // namespace

ScrContext& ScrContext::operator=(const ScrContext& other)
{
    if (&other != this) {
        uint16_t ownColor = mState.drawColor;
        DeviceContext::operator=(other);
        mState.drawColor = ownColor;
    }
    return *this;
}

// With both flags set the virtual layer wins, so code that wants the alpha layer has to switch the
// virtual flag off too.
ScrContext::Target ScrContext::target() const
{
    if (getVirtualLayer())
        return Target::kVirtual;
    return getAlphaLayer() ? Target::kAlpha : Target::kFrame;
}

bool ScrContext::hasLayer(Target target) const
{
    switch (target) {
    case Target::kFrame:
        return gFrameBuffer.frameLayer() != nullptr;
    case Target::kAlpha:
        return gFrameBuffer.alphaLayer() != nullptr;
    case Target::kVirtual:
        return gFrameBuffer.virtualLayer() != nullptr;
    }
    return false;
}

// Checks nothing: the caller must already know that the layer exists and that the point lies on
// it, within the strip for the alpha layer.
uint16_t* ScrContext::pixelAt(Target target, uint32_t x, uint32_t y) const
{
    int ix = static_cast<int>(x);
    int iy = static_cast<int>(y);
    switch (target) {
    case Target::kFrame:
        return gFrameBuffer.frameLayer() + gFrameBuffer.frameIndex(ix, iy);
    case Target::kAlpha:
        return gFrameBuffer.alphaLayer() + gFrameBuffer.alphaIndex(ix, iy);
    case Target::kVirtual:
        break;
    }
    return gFrameBuffer.virtualLayer() + FrameBuffer::virtualIndex(ix, iy);
}

void ScrContext::putPixel(Target target, uint32_t x, uint32_t y, uint16_t color)
{
    if (target != Target::kVirtual && isCovered(x, y))
        return;
    *pixelAt(target, x, y) = color;
    // The refresh has to follow the write, because it is given no colour, only the position to
    // bring up to date.
    if (target != Target::kVirtual)
        refreshLcdPixel(x, y);
}

bool ScrContext::writable(Target target, int64_t x, int64_t y) const
{
    if (x < 0 || y < 0 || x >= kContextWidth || y >= kContextHeight)
        return false;
    // Only whole strip columns exist on the alpha layer; a block reaching past the strip is cut.
    return target != Target::kAlpha || inContextStrip(static_cast<uint64_t>(x));
}

bool ScrContext::rectAllowed(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1) const
{
    if (x0 > x1 || y0 > y1 || x1 >= kContextWidth || y1 >= kContextHeight)
        return false;
    return !getAlphaLayer() || (inContextStrip(x0) && inContextStrip(x1));
}

void ScrContext::refreshLcdPixel(uint32_t x, uint32_t y)
{
    if (!mLcdHeld && x < kContextWidth && y < kContextHeight)
        gFrameBuffer.refreshLcdPixel(getAlphaLayer(), static_cast<int>(x), static_cast<int>(y));
}

// Here and in setPixel() the alpha flag is tested first, unlike in target(). A point outside the
// layer reads as 0, which a stored pixel may hold as well.
uint16_t ScrContext::getPixel(uint32_t x, uint32_t y)
{
    if (getAlphaLayer()) {
        if (!inContextStrip(x) || y >= kContextHeight || !hasLayer(Target::kAlpha))
            return 0;
        return *pixelAt(Target::kAlpha, x, y);
    }
    Target t = getVirtualLayer() ? Target::kVirtual : Target::kFrame;
    if (x >= kContextWidth || y >= kContextHeight || !hasLayer(t))
        return 0;
    return *pixelAt(t, x, y);
}

bool ScrContext::setPixel(uint32_t x, uint32_t y, uint16_t color)
{
    if (getAlphaLayer()) {
        if (!hasLayer(Target::kAlpha))
            return false;
        // Outside the strip the write is dropped, yet the answer stays true.
        if (inContextStrip(x) && y < kContextHeight)
            putPixel(Target::kAlpha, x, y, color);
        return true;
    }
    if (x >= kContextWidth || y >= kContextHeight)
        return false;
    if (getVirtualLayer()) {
        if (!hasLayer(Target::kVirtual))
            return false;
        *pixelAt(Target::kVirtual, x, y) = color;
        return true;
    }
    if (!hasLayer(Target::kFrame))
        return false;
    int ix = static_cast<int>(x);
    int iy = static_cast<int>(y);
    // Inside the video window the key colour stands for the picture, so the colour to store comes
    // from resolveVideoKey(); outside it the key is stored as it is.
    if (color == kVideoKey && gFrameBuffer.videoWindow().contains(ix, iy))
        color = gFrameBuffer.resolveVideoKey(color, ix, iy);
    putPixel(Target::kFrame, x, y, color);
    return true;
}

// Both ends must lie on the screen, and in the strip when the alpha flag is set. Level lines are
// tested first, so a single point takes the drawHLine() path. Any style other than 0 means dashed.
bool ScrContext::drawLine(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint16_t color, int32_t width,
                          int32_t style)
{
    if (x0 >= kContextWidth || y0 >= kContextHeight || x1 >= kContextWidth || y1 >= kContextHeight)
        return false;
    if (getAlphaLayer() && !(inContextStrip(x0) && inContextStrip(x1)))
        return false;
    if (y0 == y1)
        return drawHLine(y0, x0, x1, color, width, style);
    if (x0 == x1)
        return drawVLine(x0, y0, y1, color, width, style);
    drawThickLine(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                  static_cast<int32_t>(y1), color, *this, width, width, style != 0);
    return true;
}

bool ScrContext::drawHLine(uint32_t y, uint32_t x0, uint32_t x1, uint16_t color, int32_t width, int32_t style)
{
    if (x0 == x1)
        return setPixel(x0, y, color);
    if (x0 > x1) {
        uint32_t s = x0;
        x0 = x1;
        x1 = s;
    }
    if (x1 >= kContextWidth || y >= kContextHeight)
        return false;
    if (getAlphaLayer() && !(inContextStrip(x0) && inContextStrip(x1)))
        return false;
    Target t = target();
    if (!hasLayer(t))
        return false;
    // Dashed lines of some width spread to both sides of row y, whereas the solid ones below grow
    // downwards only.
    if (style != 0) {
        drawThickLine(static_cast<int32_t>(x0), static_cast<int32_t>(y), static_cast<int32_t>(x1),
                      static_cast<int32_t>(y), color, *this, width, width, true);
        return true;
    }
    // A solid line of width w occupies rows y to y + w - 1.
    int64_t rows = width > 1 ? width : 1;
    for (int64_t k = 0; k < rows && y + k < kContextHeight; ++k) {
        uint32_t row = static_cast<uint32_t>(y + k);
        for (uint32_t x = x0; x <= x1; ++x) {
            // The video key goes through setPixel(), which resolves it inside the video window;
            // other colours take the shorter way.
            if (t == Target::kVirtual)
                *pixelAt(t, x, row) = color;
            else if (getAlphaLayer() || color != kVideoKey)
                putPixel(t, x, row, color);
            else
                setPixel(x, row, color);
        }
    }
    return true;
}

bool ScrContext::drawVLine(uint32_t x, uint32_t y0, uint32_t y1, uint16_t color, int32_t width, int32_t style)
{
    if (y0 == y1)
        return setPixel(x, y0, color);
    if (y0 > y1) {
        uint32_t s = y0;
        y0 = y1;
        y1 = s;
    }
    if (x >= kContextWidth || y1 >= kContextHeight)
        return false;
    if (getAlphaLayer() && !inContextStrip(x))
        return false;
    Target t = target();
    if (!hasLayer(t))
        return false;
    if (style != 0) {
        drawThickLine(static_cast<int32_t>(x), static_cast<int32_t>(y0), static_cast<int32_t>(x),
                      static_cast<int32_t>(y1), color, *this, width, width, true);
        return true;
    }
    int64_t columns = width > 1 ? width : 1;
    for (int64_t k = 0; k < columns && x + k < kContextWidth; ++k) {
        uint32_t column = static_cast<uint32_t>(x + k);
        // The extra columns of a wide line on the alpha layer stop at the strip's edge.
        if (t == Target::kAlpha && !inContextStrip(column))
            break;
        for (uint32_t y = y0; y <= y1; ++y) {
            if (t == Target::kVirtual)
                *pixelAt(t, column, y) = color;
            else if (getAlphaLayer() || color != kVideoKey)
                putPixel(t, column, y, color);
            else
                setPixel(column, y, color);
        }
    }
    return true;
}

// Sorts the corners by y, then fills row by row between the long edge p0-p2 and, in turn, the
// short edges p0-p1 and p1-p2. A row with an end off the screen or strip is refused whole by
// drawLine() and the others are still drawn.
bool ScrContext::fillTriangle(TrianglePoint p0, TrianglePoint p1, TrianglePoint p2, uint16_t color)
{
    auto order = [](TrianglePoint& a, TrianglePoint& b) {
        if (a.y > b.y) {
            TrianglePoint s = a;
            a = b;
            b = s;
        }
    };
    order(p0, p1);
    order(p1, p2);
    order(p0, p1);
    auto line = [this, color](int64_t xa, int64_t y, int64_t xb) {
        // Values that do not fit 32 unsigned bits become 0xFFFFFFFF, which drawLine() refuses,
        // rather than wrapping to a visible column.
        auto c = [](int64_t v) { return v < 0 || v > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(v); };
        return drawLine(c(xa), c(y), c(xb), c(y), color, 1, 0);
    };
    auto slope = [](const TrianglePoint& a, const TrianglePoint& b) {
        return (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
    };

    // Stops before p1.y, since that row belongs to the lower part. For corners (10,0), (0,10),
    // (20,20) the slopes are -1 and 0.5, and row 4 runs from 6 to 12.
    if (p0.y != p1.y) {
        double s01 = slope(p0, p1);
        double s02 = slope(p0, p2);
        for (int64_t y = p0.y; y < p1.y; ++y) {
            double h = static_cast<double>(y - p0.y);
            line(nearest(p0.x + h * s01), y, nearest(p0.x + h * s02));
        }
    }
    // A flat bottom has no lower part, and leaving here avoids a division by zero in slope().
    if (p1.y == p2.y)
        return line(p1.x, p1.y, p2.x);
    double s12 = slope(p1, p2);
    double s02 = slope(p0, p2);
    for (int64_t y = p1.y; y <= p2.y; ++y) {
        double k = static_cast<double>(y - p1.y);
        double h = static_cast<double>(y - p0.y);
        line(nearest(p1.x + k * s12), y, nearest(p0.x + h * s02));
    }
    return true;
}

bool ScrContext::clearScreen(uint16_t color)
{
    uint16_t* frame = gFrameBuffer.frameLayer();
    if (frame == nullptr)
        return false;
    clearAlphaLayer();
    // Windows have to stay visible, so the clear goes through fillRect(), which leaves covered
    // pixels alone. fillRect() obeys the layer flags, hence the saved state and the switch to the
    // frame.
    if (getCoverCount() > 0) {
        pushState();
        setAlphaLayer(false);
        setVirtualLayer(false);
        fillRect(0, kContextWidth - 1, 0, kContextHeight - 1, color);
        popState();
        return true;
    }
    for (uint32_t i = 0; i < kContextWidth * kContextHeight; ++i)
        frame[i] = color;
    gFrameBuffer.fillLcdRect(0, 0, kContextWidth - 1, kContextHeight - 1, colorToRgb(color));
    return true;
}

bool ScrContext::fillRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color)
{
    if (!rectAllowed(left, right, top, bottom))
        return false;
    Target t = target();
    if (!hasLayer(t))
        return false;
    // Remembers the full rectangle, because the pieces cut out below still need its corner to line
    // up the stored image.
    const ScrRect whole(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                        static_cast<int>(bottom));
    if (t == Target::kVirtual || !coverMeets(left, right, top, bottom)) {
        fillShown(t, whole, left, right, top, bottom, color);
        return true;
    }
    // Under a window: the runs of each row that no window covers.
    for (uint32_t y = top; y <= bottom; ++y) {
        uint32_t x = left;
        // For columns 0 to 9 with 4 to 6 covered this fills 0 to 3 and then 7 to 9. A row that
        // ends under a window leaves x equal to from, and nothing is filled.
        while (x <= right) {
            while (x <= right && isCovered(x, y))
                ++x;
            const uint32_t from = x;
            while (x <= right && !isCovered(x, y))
                ++x;
            if (x > from)
                fillShown(t, whole, from, x - 1, y, y, color);
        }
    }
    return true;
}

// Expects an area already free of covering windows, on a layer that exists. Filling the frame with
// the video key also brings up the stored or the live picture there.
void ScrContext::fillShown(Target t, const ScrRect& whole, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom,
                           uint16_t color)
{
    for (uint32_t y = top; y <= bottom; ++y) {
        for (uint32_t x = left; x <= right; ++x) {
            // Filling the strip with transparency leaves the window as it is.
            if (t == Target::kAlpha && color != kAlphaTransparent)
                putPixel(t, x, y, color);
            else
                *pixelAt(t, x, y) = color;
        }
    }
    if (t != Target::kFrame)
        return;

    gFrameBuffer.fillLcdRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                             static_cast<int>(bottom), colorToRgb(color));
    if (color != kVideoKey)
        return;
    const uint16_t* picture = gFrameBuffer.pictureBuffer();
    if (gFrameBuffer.archiveShowsStoredImage()) {
        if (picture == nullptr)
            return;
        // The stored image is placed at the whole fill's top-left corner, short of its last row
        // and column.
        const uint32_t x0 = static_cast<uint32_t>(whole.getLeft());
        const uint32_t y0 = static_cast<uint32_t>(whole.getTop());
        const uint32_t x1 = static_cast<uint32_t>(whole.getRight());
        const uint32_t y1 = static_cast<uint32_t>(whole.getBottom());
        // A piece of the fill may start inside the image: with the whole fill at column 100,
        // column 120 shows image column 20. setPixel() replaces the key in the frame layer by
        // image pixels.
        for (uint32_t y = top; y <= bottom && y < y1 && y - y0 < kPictureBufferHeight; ++y)
            for (uint32_t x = left; x <= right && x < x1 && x - x0 < kPictureBufferWidth; ++x)
                setPixel(x, y, picture[(x - x0) + kPictureBufferWidth * (y - y0)]);
        return;
    }
    const LivePicture& live = gFrameBuffer.livePicture();
    if (live.windowCopy != nullptr && live.pixels != nullptr)
        paintLivePicture(left, right, top, bottom);
}

// Paints the part of the live picture around its cross that the video window shows into the
// window only; the frame keeps the video key there.
void ScrContext::paintLivePicture(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom)
{
    // Screen column x shows picture column x - cx + px, so the cross (px, py) falls on (cx, cy);
    // rows work the same way.
    const LivePicture& live = gFrameBuffer.livePicture();
    int64_t halfW = gFrameBuffer.videoWindow().width() / 2;
    int64_t halfH = gFrameBuffer.videoWindow().height() / 2;
    // The cross on the screen pixel the crosshair marks, where the camera's centre pixel shows.
    int64_t cx = gFrameBuffer.videoWindow().left() + halfW - 1;
    int64_t cy = gFrameBuffer.videoWindow().top() + halfH - 1;
    int64_t pw = live.width;
    int64_t ph = live.height;
    int64_t px = live.fromCamera ? cameraFrameCentre(static_cast<int>(live.width)) : live.crossX;
    int64_t py = live.fromCamera ? cameraFrameCentre(static_cast<int>(live.height)) : live.crossY;
    // The area around a picture smaller than the window takes its key colour; a camera picture
    // leaves there what fillShown() painted.
    if (!live.fromCamera)
        gFrameBuffer.fillLcdRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                 static_cast<int>(bottom), colorToRgb(static_cast<uint16_t>(live.keyColor)));

    auto maxOf = [](int64_t a, int64_t b) { return a > b ? a : b; };
    auto minOf = [](int64_t a, int64_t b) { return a < b ? a : b; };
    const int64_t windowLeft = gFrameBuffer.videoWindow().left(), windowTop = gFrameBuffer.videoWindow().top();
    // The bound cx - px keeps the source column at 0 or above, as cx + pw - px keeps it below pw.
    // With a window at 0 of width 200, cx is 99, and for px = 160 column 0 of the screen reads
    // picture column 61.
    int64_t x0 = maxOf(maxOf(left, windowLeft), cx - px);
    int64_t x1 =
        minOf(minOf(minOf(static_cast<int64_t>(right) + 1, windowLeft + 2 * halfW), cx + pw - px), kContextWidth);
    int64_t y0 = maxOf(maxOf(top, windowTop), cy - py);
    int64_t y1 =
        minOf(minOf(minOf(static_cast<int64_t>(bottom) + 1, windowTop + 2 * halfH), cy + ph - py), kContextHeight);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
            gFrameBuffer.setLcdPixel(static_cast<int>(x), static_cast<int>(y),
                                     tripleOfHostPixel(live.windowCopy[(y - cy + py) * pw + (x - cx + px)]));
}

// Mode 0 paints the pixels that differ from the key, any other mode those equal to it. The virtual
// layer ignores the key and is filled whole.
bool ScrContext::fillRectKeyed(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color,
                               uint16_t key, int32_t keyMode)
{
    if (!rectAllowed(left, right, top, bottom))
        return false;
    Target t = target();
    if (t == Target::kVirtual)
        return fillRect(left, right, top, bottom, color);
    if (!hasLayer(t))
        return false;
    uint32_t m = (left + right) / 2;
    uint32_t r = (top + bottom) / 2;
    auto passes = [key, keyMode](uint16_t p) { return keyMode == 0 ? p != key : p == key; };
    // Paints one pixel when it passes; false when it does not.
    auto paint = [&](uint32_t x, uint32_t y) {
        // A pixel under a window can pass and count as painted although putPixel() leaves it
        // alone, so a run continues beneath windows.
        if (!passes(*pixelAt(t, x, y)))
            return false;
        putPixel(t, x, y, color);
        return true;
    };
    auto fillRow = [&](uint32_t y) {
        if (t == Target::kFrame) {
            for (uint32_t x = left; x <= right; ++x)
                paint(x, y);
            return;
        }
        // On the alpha layer each half runs from its starting end to the first pixel that fails.
        if (!gFrameBuffer.invertedDisplay()) {
            // Runs outwards from the middle. With columns 0 to 9 and a failing pixel at 2, it
            // paints 4 and 3, then 5 to 9. The signed x can reach -1, which ends the loop when
            // left is 0.
            for (int64_t x = m; x >= left && paint(static_cast<uint32_t>(x), y); --x) {
            }
            for (uint32_t x = m + 1; x <= right && paint(x, y); ++x) {
            }
        } else {
            // Runs inwards from both edges; the same failing pixel lets 0 and 1 through on the
            // left, then 9 down to 5.
            for (uint32_t x = left; x <= m && paint(x, y); ++x) {
            }
            for (int64_t x = right; x > m && paint(static_cast<uint32_t>(x), y); --x) {
            }
        }
    };
    for (int64_t y = r; y >= top; --y)
        fillRow(static_cast<uint32_t>(y));
    for (uint32_t y = r + 1; y <= bottom; ++y)
        fillRow(y);
    return true;
}

void ScrContext::clearAlphaLayer()
{
    pushState();
    // target() prefers the virtual layer, so that flag must be off for the fill to reach the
    // strip.
    setVirtualLayer(false);
    setAlphaLayer(true);
    fillRect(kStripLeft, kStripRight - 1, 0, kContextHeight - 1, kAlphaTransparent);
    popState();
}

void ScrContext::clearVirtualLayer()
{
    pushState();
    // With the alpha flag on, rectAllowed() would refuse a rectangle wider than the strip.
    setAlphaLayer(false);
    setVirtualLayer(true);
    fillRect(0, kContextWidth - 1, 0, kContextHeight - 1, 0xFFFF);
    popState();
}

// Near an edge the arms are cut off: at x = 1 the pixel for k = 2 wraps to a huge column, which
// setPixel() drops.
void ScrContext::drawPlusMarker(uint32_t x, uint32_t y, uint16_t color)
{
    setPixel(x, y, color);
    for (uint32_t k = 1; k <= 3; ++k) {
        setPixel(x - k, y, color);
        setPixel(x + k, y, color);
    }
    for (uint32_t k = 1; k <= 3; ++k) {
        setPixel(x, y - k, color);
        setPixel(x, y + k, color);
    }
}

// The ends may lie off the screen, unlike in drawLine(), because each pixel is judged by
// setPixel().
void ScrContext::drawArrow(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, int32_t width, int32_t style)
{
    drawArrowLine(x0, y0, x1, y1, color, *this, width, style != 0);
}

void dumpScrContextStatistics(OtLog& log, const ScrContext& context)
{
    // Read once, so that the used and available figures add up to the total.
    unsigned long used = static_cast<unsigned long>(gFrameBuffer.videoMemory().used());
    log << "**** ScrContext Statistics: ****" << '\n';
    log << "Total Video Memory Available = " << static_cast<unsigned long>(kVideoMemoryBytes) << '\n';
    log << "Used Video Memory = " << used << '\n';
    log << "Available Video Memory = " << static_cast<unsigned long>(kVideoMemoryBytes) - used << '\n';
    dumpDeviceContextStatistics(log, context);
}
