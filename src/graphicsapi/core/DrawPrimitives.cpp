/*
 * Offers drawing as free functions over a DeviceContext, from single pixels to shaded buttons and
 * wrapped text. The simple ones forward to the context, the raster routines or the font manager.
 * Panels and boxes are a rectangle fill surrounded by rings of one-pixel lines and quarter arcs.
 * Text routines that try out font sizes do so between pushState and popState, so the caller's
 * state survives. Without a font manager, text drawing returns zero and paints nothing. Some
 * shapes read pixels back to decide what to paint, which makes the order of their steps matter.
 */
#include "graphicsapi/core/DrawPrimitives.h"

#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/RasterPrimitives.h"
#include "graphicsapi/core/TextLayout.h"
#include "graphicsapi/core/TextPlaces.h"
#include "module/OtLog.h"
#include "string/String.h"

namespace {

constexpr uint16_t kBlack = 0x0000;
// Doubles as a marker in drawGradientButton: a pixel of this value is one still waiting for its
// shade.
constexpr uint16_t kWhite = 0xFFFF;

// Callers compute in signed numbers, and a position off the top or left wraps when converted: -1
// becomes 4294967295, far past the edge of the target.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }

void line(DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, int32_t style = 0)
{
    dc.drawLine(u(x0), u(y0), u(x1), u(y1), color, 1, style);
}

// A thin border on a large corner gets extra rings, because the fill is a plain rectangle inset by
// the ring count. With radius 8 and one ring, the fill's corner at offset (1, 1) would lie about
// 9.2 from the arc centre at (7, 8), outside the arc. With four rings, the corner at (4, 4) lies 5
// away, on the innermost arc. Width 3 with radius 7 stays at 3 rings.
int32_t ringCount(int32_t width, int32_t radius) { return width <= 3 && radius >= 8 ? 4 : width; }

// Entry t of the scheme's shade table, from its background (0) to its foreground (255).
uint16_t shadeOf(int32_t scheme, int32_t t)
{
    // The table is indexed without a check, so t must stay within 0 to 255. When there is no
    // table, the colour is blended from the same two ends.
    if (const uint16_t* palette = gFrameBuffer.shadePalette(scheme))
        return palette[t];
    return blendColor(kColorSchemes[scheme].background, kColorSchemes[scheme].foreground, t);
}

// Ring 0 has the foreground; rings added to a thin border take the plain colour.
uint16_t ringShade(int32_t scheme, int32_t ring, int32_t rings, int32_t width, uint16_t plain)
{
    // With width 1 and 4 rings, rings 2 and 3 are plain; the ring whose number equals the width is
    // still shaded.
    if (ring > width)
        return plain;
    // Four rings give positions 255, 191, 127 and 63, so the innermost ring stops short of the
    // background. Callers ask only from inside their ring loops, which keeps the divisor above
    // zero.
    return shadeOf(scheme, 255 * (rings - ring) / rings);
}

// Panels index the colour table directly, so an unknown scheme is drawn as scheme 0 instead of
// reading past the table.
int32_t validScheme(int32_t scheme) { return scheme >= 0 && scheme < kColorSchemeCount ? scheme : 0; }

// Some shapes loop from the first name to the last and hand the number to drawQuarterArc, so the
// values must stay consecutive and agree with that routine.
enum Quarter { kUpperLeft = 0, kUpperRight = 1, kLowerLeft = 2, kLowerRight = 3 };

// The quarter arc of ring i of a corner of radius r; a ring inside the corner's radius has none.
void cornerArc(DeviceContext& dc, int32_t quarter, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t r,
               int32_t i, uint16_t color)
{
    // Radius 0 therefore yields no arcs at all, which gives a square corner.
    if (r - i < 1)
        return;
    // The centre depends on r alone, so the arcs of successive rings are concentric: with left 10
    // and radius 8 the left centre column is 17, and ring 2 is an arc of radius 6 around it.
    int32_t cx = quarter == kUpperLeft || quarter == kLowerLeft ? left + r - 1 : right - r + 1;
    int32_t cy = quarter == kUpperLeft || quarter == kUpperRight ? top + r : bottom - r;
    drawQuarterArc(quarter, r - i, cx, cy, color, dc);
}

// Where the straight sides of ring i start, measured from the rectangle's edge.
int32_t sideInset(int32_t r, int32_t i) { return r > i ? r : i; }

void fill(DeviceContext& dc, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color)
{
    dc.fillRect(u(left), u(right), u(top), u(bottom), color);
}

// The sunken panels shade their top and left edges on beyond the corner until they meet the
// dark outline.
void extendRow(DeviceContext& dc, int32_t from, int32_t to, int32_t y, uint16_t stop, uint16_t color)
{
    // The pixel is read before it is painted, so the outline must already be on the target. If the
    // stop colour is not met, the run ends one pixel before the far limit.
    for (int32_t x = from; x < to && dc.getPixel(u(x), u(y)) != stop; ++x)
        dc.setPixel(u(x), u(y), color);
}

void extendColumn(DeviceContext& dc, int32_t x, int32_t from, int32_t to, uint16_t stop, uint16_t color)
{
    for (int32_t y = from; y < to && dc.getPixel(u(x), u(y)) != stop; ++y)
        dc.setPixel(u(x), u(y), color);
}

}  // namespace

void getScreenSize(DeviceContext& context, uint32_t& width, uint32_t& height, uint32_t& bytesPerPixel)
{
    context.getScreenSize(width, height, bytesPerPixel);
}

uint16_t getPixel(DeviceContext& context, uint32_t x, uint32_t y) { return context.getPixel(x, y); }

bool setPixel(DeviceContext& context, uint32_t x, uint32_t y, uint16_t color) { return context.setPixel(x, y, color); }

bool drawLine(DeviceContext& context, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint16_t color)
{
    return context.drawLine(x0, y0, x1, y1, color, 1, 0);
}

bool fillTriangle(DeviceContext& context, TrianglePoint p0, TrianglePoint p1, TrianglePoint p2, uint16_t color)
{
    return context.fillTriangle(p0, p1, p2, color);
}

bool clearScreen(DeviceContext& context, uint16_t color) { return context.clearScreen(color); }

bool fillRect(DeviceContext& context, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color)
{
    return context.fillRect(left, right, top, bottom, color);
}

bool fillRectKeyed(DeviceContext& context, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color,
                   uint16_t key, int32_t keyMode)
{
    return context.fillRectKeyed(left, right, top, bottom, color, key, keyMode);
}

bool drawBitmap(DeviceContext& context, ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent,
                uint16_t padColor, bool noCache)
{
    return context.drawBitmap(bitmap, x, y, centred, transparent, padColor, noCache);
}

bool readRect(DeviceContext& context, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint16_t* buffer,
              uint32_t length)
{
    return context.readRect(x0, x1, y0, y1, buffer, length);
}

bool writeRect(DeviceContext& context, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer,
               uint32_t length)
{
    return context.writeRect(x0, x1, y0, y1, buffer, length);
}

void drawEllipse(DeviceContext& context, double a, double b, int32_t cx, int32_t cy, double angle, uint16_t color)
{
    drawEllipseByAngle(a, b, cx, cy, angle, color, context);
}

void drawRoundedOutline(DeviceContext& context, int32_t radius, int32_t cx, int32_t cy, uint16_t color,
                        int32_t halfWidth, int32_t halfHeight, int32_t style)
{
    // Any style other than 0 selects the dashed form, as in the context's own line operations.
    rasterRoundedOutline(radius, cx, cy, color, context, halfWidth, halfHeight, style != 0);
}

void dumpFontStatistics()
{
    if (gFontManager != nullptr)
        gFontManager->dumpStatistics();
}

void getTextExtent(DeviceContext& context, const String& text, TextExtent& extent)
{
    // Without a font manager the caller receives a default-constructed extent, so the result is
    // overwritten in either case.
    extent = gFontManager != nullptr ? gFontManager->measureText(context, text) : TextExtent{};
}

void getFontMetrics(DeviceContext& context, FontMetrics& metrics)
{
    metrics = gFontManager != nullptr ? gFontManager->getFontMetrics(context) : FontMetrics{};
}

void drawChar(DeviceContext& context, uint32_t character, int32_t& x, int32_t& y, bool underline)
{
    if (gFontManager != nullptr)
        gFontManager->drawChar(context, character, x, y, underline);
}

int32_t drawString(DeviceContext& context, const String& text, int32_t& x, int32_t& y)
{
    return gFontManager != nullptr ? gFontManager->drawString(context, text, x, y, 0) : 0;
}

int32_t drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                     int32_t bottom, bool centreVertically, bool measureOnly)
{
    if (gFontManager == nullptr)
        return 0;
    return gFontManager->drawBoundedText(context, text, left, right, top, bottom, centreVertically, measureOnly);
}

int32_t drawTextUpdate(DeviceContext& context, const String& newText, const String& oldText, int32_t x, int32_t y,
                       int32_t digitWidth)
{
    return gFontManager != nullptr ? gFontManager->drawTextUpdate(context, newText, oldText, x, y, digitWidth) : 0;
}

void drawFrame(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
               bool tabbed, int32_t cut, uint16_t fillColor, int32_t count, int32_t style)
{
    // The plain frame grows outwards: from left 10 and right 20, a second ring runs from 9 to 21.
    // Callers must leave count - 1 pixels free around the rectangle.
    if (!tabbed) {
        for (int32_t k = 0; k < count; ++k, --left, --top, ++right, ++bottom) {
            line(context, left, top, right, top, color, style);
            line(context, right, top, right, bottom, color, style);
            line(context, right, bottom, left, bottom, color, style);
            line(context, left, bottom, left, top, color, style);
        }
        return;
    }
    // Also keeps the division below from having a zero divisor.
    if (count < 1)
        return;
    // The remainder stays below the last line: a height of 100 in 3 parts gives segments of 33,
    // with lines at 33, 66 and 99 from the top.
    int32_t segment = (bottom - top) / count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t yb = top + (i + 1) * segment;
        // The cut on the left belongs to the first segment and the one on the right to the last; a
        // single segment has both. The triangle is filled before its slanted line, which would
        // otherwise be painted over.
        if (i == 0) {
            context.fillTriangle({left, yb}, {left, yb - cut}, {left + cut, yb}, fillColor);
            line(context, left, yb - cut, left + cut, yb, color);
        }
        if (i == count - 1) {
            context.fillTriangle({right, yb}, {right, yb - cut}, {right - cut, yb}, fillColor);
            line(context, right, yb - cut, right - cut, yb, color);
        }
        line(context, left + cut, yb, right - cut, yb, color);
    }
}

void drawShadedBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t edgeColor,
                   uint16_t fillColor, int32_t count, int32_t style)
{
    fill(context, left + count, right - count, top + count, bottom - count, fillColor);
    // The outermost ring is the edge colour itself, so a one-ring box is outlined in it; the
    // inner rings move towards the fill.
    for (int32_t i = 0; i < count; ++i) {
        // With 4 rings the inner ones blend at 63, 127 and 191. The full fill colour, 255, is not
        // reached by a ring; it begins with the rectangle filled above.
        uint16_t c = i == 0 ? edgeColor : blendColor(edgeColor, fillColor, i * 255 / count);
        line(context, left + i, top + i, right - i, top + i, c, style);
        line(context, left + i, top + i, left + i, bottom - i, c, style);
        line(context, left + i, bottom - i, right - i, bottom - i, c, style);
        line(context, right - i, top + i, right - i, bottom - i, c, style);
    }
}

// Works inwards from the given rectangle, unlike the plain form of drawFrame, and leaves the
// inside untouched.
void drawNestedOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                       int32_t count, int32_t style)
{
    for (int32_t i = 0; i < count; ++i) {
        line(context, left + i, top + i, right - i, top + i, color, style);
        line(context, right - i, top + i, right - i, bottom - i, color, style);
        line(context, right - i, bottom - i, left + i, bottom - i, color, style);
        line(context, left + i, bottom - i, left + i, top + i, color, style);
    }
}

void drawRoundedPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme,
                      int32_t width, int32_t radius)
{
    scheme = validScheme(scheme);
    uint16_t background = kColorSchemes[scheme].background;
    uint16_t foreground = kColorSchemes[scheme].foreground;
    int32_t n = ringCount(width, radius);
    fill(context, left + n, right - n, top + n, bottom - n, background);
    for (int32_t i = 0; i < n; ++i) {
        // A width of 0 means no visible border, yet with a radius of 8 or more there are still
        // four rings. They take the background colour and fill the strip and the rounded corners
        // around the inner rectangle.
        uint16_t c = width == 0 ? background : ringShade(scheme, i, n, width, foreground);
        int32_t s = sideInset(radius, i);
        line(context, left + s, top + i, right - s, top + i, c);
        line(context, left + s, bottom - i, right - s, bottom - i, c);
        line(context, left + i, top + s, left + i, bottom - s, c);
        line(context, right - i, top + s, right - i, bottom - s, c);
        for (int32_t q = kUpperLeft; q <= kLowerRight; ++q)
            cornerArc(context, q, left, right, top, bottom, radius, i, c);
    }
}

void drawRoundedBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    uint16_t borderColor, uint16_t fillColor, bool roundRight, bool roundLeft, int32_t width,
                    int32_t radius)
{
    int32_t n = ringCount(width, radius);
    fill(context, left + n, right - n, top + n, bottom - n, fillColor);
    for (int32_t i = 0; i < n; ++i) {
        // Rings beyond the requested width only close the gap between border and fill: width 2
        // with radius 10 gives two border rings, then two in the fill colour.
        uint16_t c = i < width ? borderColor : fillColor;
        int32_t s = sideInset(radius, i);
        if (roundLeft) {
            line(context, left + i, top + s, left + i, bottom - s, c);
            cornerArc(context, kUpperLeft, left, right, top, bottom, radius, i, c);
            cornerArc(context, kLowerLeft, left, right, top, bottom, radius, i, c);
        } else {
            line(context, left + i, top + i, left + i, bottom - i, c);
        }
        if (roundRight) {
            line(context, right - i, top + s, right - i, bottom - s, c);
            cornerArc(context, kUpperRight, left, right, top, bottom, radius, i, c);
            cornerArc(context, kLowerRight, left, right, top, bottom, radius, i, c);
        } else {
            line(context, right - i, top + i, right - i, bottom - i, c);
        }
        // Each end of the top and bottom rows follows its own side: a rounded side keeps the row
        // out of the corner, and a square side lets it run to the ring's own edge so that it meets
        // the vertical line.
        int32_t rowLeft = roundLeft ? left + s : left + i;
        int32_t rowRight = roundRight ? right - s : right - i;
        line(context, rowLeft, top + i, rowRight, top + i, c);
        line(context, rowLeft, bottom - i, rowRight, bottom - i, c);
    }
}

void drawDeepPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme,
                   int32_t width, int32_t radius)
{
    scheme = validScheme(scheme);
    uint16_t background = kColorSchemes[scheme].background;
    uint16_t foreground = kColorSchemes[scheme].foreground;
    int32_t n = ringCount(width, radius);
    fill(context, left + n, right - n, top + n, bottom - n, background);
    for (int32_t i = 0; i < n; ++i) {
        uint16_t light = ringShade(scheme, i, n, width, foreground);
        // On the bottom and right only the outermost ring is visible, as an outline; the inner
        // rings blend into the filled background. The top and left use the fading shades, and this
        // difference makes the panel look sunken.
        uint16_t dark = i == 0 ? foreground : background;
        int32_t s = sideInset(radius, i);
        line(context, left + s, top + i, right - s, top + i, light);
        line(context, left + i, top + s, left + i, bottom - s, light);
        cornerArc(context, kUpperLeft, left, right, top, bottom, radius, i, light);
        line(context, left + s, bottom - i, right - s, bottom - i, dark);
        line(context, right - i, top + s, right - i, bottom - s, dark);
        cornerArc(context, kUpperRight, left, right, top, bottom, radius, i, dark);
        cornerArc(context, kLowerLeft, left, right, top, bottom, radius, i, dark);
        cornerArc(context, kLowerRight, left, right, top, bottom, radius, i, dark);
        // Both extensions come after this ring's arcs, since the arc in the dark colour would
        // otherwise paint over them. They rely on ring 0 having put down the foreground outline
        // they stop at.
        extendRow(context, right - radius, right, top + i, foreground, light);
        extendColumn(context, left + i, bottom - radius, bottom, foreground, light);
    }
}

void drawThreeSidedDeepPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom,
                             int32_t scheme, int32_t width, int32_t radius)
{
    scheme = validScheme(scheme);
    uint16_t background = kColorSchemes[scheme].background;
    uint16_t foreground = kColorSchemes[scheme].foreground;
    int32_t n = ringCount(width, radius);
    // The right side is open: fill and rows run all the way to it, with no inset, vertical line or
    // arcs there.
    fill(context, left + n, right, top + n, bottom - n, background);
    for (int32_t i = 0; i < n; ++i) {
        uint16_t light = ringShade(scheme, i, n, width, foreground);
        uint16_t dark = i == 0 ? foreground : background;
        int32_t s = sideInset(radius, i);
        line(context, left + s, top + i, right, top + i, light);
        line(context, left + i, top + s, left + i, bottom - s, light);
        cornerArc(context, kUpperLeft, left, right, top, bottom, radius, i, light);
        line(context, left + s, bottom - i, right, bottom - i, dark);
        cornerArc(context, kLowerLeft, left, right, top, bottom, radius, i, dark);
        // The top row already reaches the right edge, so only the left column has to be carried
        // on, down into the lower corner.
        extendColumn(context, left + i, bottom - radius, bottom, foreground, light);
    }
}

namespace {

// The corner shapes share their geometry; only the ring colours differ.
template <class RingColor>
void cornerShape(DeviceContext& dc, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t inside,
                 int32_t n, int32_t radius, RingColor ringColor)
{
    // Only the left and bottom sides have a border. The fill reaches the top and right edges
    // without an inset, so the shape can join whatever lies there.
    fill(dc, left + n, right, top, bottom - n, inside);
    for (int32_t i = 0; i < n; ++i) {
        uint16_t c = ringColor(i);
        int32_t s = sideInset(radius, i);
        line(dc, left + i, top, left + i, bottom - s, c);
        line(dc, left + s, bottom - i, right, bottom - i, c);
        cornerArc(dc, kLowerLeft, left, right, top, bottom, radius, i, c);
    }
}

}  // namespace

void drawCornerPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme,
                     int32_t width, int32_t radius)
{
    scheme = validScheme(scheme);
    int32_t n = ringCount(width, radius);
    uint16_t foreground = kColorSchemes[scheme].foreground;
    // The lambda holds references to locals, which is sound because cornerShape calls it only
    // before returning.
    cornerShape(context, left, right, top, bottom, kColorSchemes[scheme].background, n, radius,
                [&](int32_t i) { return ringShade(scheme, i, n, width, foreground); });
}

// The fill colour comes before the border colour here, the reverse of drawRoundedBox. Both have
// the same type, so the compiler does not notice a swap.
void drawCornerBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t fillColor,
                   uint16_t borderColor, int32_t width, int32_t radius)
{
    int32_t n = ringCount(width, radius);
    cornerShape(context, left, right, top, bottom, fillColor, n, radius,
                [&](int32_t i) { return i < width ? borderColor : fillColor; });
}

void drawDimpleFrame(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color)
{
    constexpr int32_t kRadius = 8;
    // The rectangle and the three rings share one colour, so together they form a solid rounded
    // body without a visible border.
    fill(context, left + 3, right - 3, top + 3, bottom - 3, color);
    for (int32_t i = 0; i < 3; ++i) {
        line(context, left + kRadius, top + i, right - kRadius, top + i, color);
        line(context, left + kRadius, bottom - i, right - kRadius, bottom - i, color);
        line(context, left + i, top + kRadius, left + i, bottom - kRadius, color);
        line(context, right - i, top + kRadius, right - i, bottom - kRadius, color);
        for (int32_t q = kUpperLeft; q <= kLowerRight; ++q)
            cornerArc(context, q, left, right, top, bottom, kRadius, i, color);
    }
    // A pointer below the body, drawn from its tip upwards: one pixel at bottom + 7, then 3, 5 and
    // so on up to 15 pixels on the bottom row. The shape therefore needs 7 rows beneath its
    // rectangle.
    for (int32_t j = 0; j < 8; ++j)
        line(context, right - 20 - j, bottom + 7 - j, right - 20 + j, bottom + 7 - j, color);
}

void drawTabShape(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t fillColor,
                  bool selected, uint16_t edgeColor)
{
    // Columns by which each side moves in after a row. The five steps add up to 3, so over 10 rows
    // each side leans in by 6 pixels.
    static constexpr int32_t kSteps[5] = {0, 1, 1, 0, 1};
    // An unselected tab has its base line in the fill colour; a selected one has it in the edge
    // colour.
    line(context, left, bottom, right, bottom, selected ? edgeColor : fillColor);
    int32_t xl = left;
    int32_t xr = right;
    int32_t step = 0;
    for (int32_t y = bottom - 1; y >= top + 1; --y) {
        context.setPixel(u(xl), u(y), edgeColor);
        context.setPixel(u(xr), u(y), edgeColor);
        // Once the two edge pixels touch there is nothing between them, and the line would run
        // backwards over the edges.
        if (xr - xl > 1)
            line(context, xl + 1, y, xr - 1, y, fillColor);
        xl += kSteps[step];
        xr -= kSteps[step];
        step = (step + 1) % 5;
    }
    line(context, xl, top, xr, top, edgeColor);
}

bool isInsideInset(int32_t x, int32_t y, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t margin)
{
    // The comparisons are strict: with left 0, right 100 and margin 3, columns 4 to 96 are inside.
    // A margin of 0 still leaves out the edge itself.
    return left + margin < x && x < right - margin && top + margin < y && y < bottom - margin;
}

void drawGradientButton(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                        int32_t bottom, int32_t scheme, bool roundRight, bool roundLeft, int32_t textScheme,
                        int32_t radius)
{
    // Returning here keeps the height used as a divisor in the shading above zero, and it comes
    // before pushState, so there is nothing to restore.
    if (top >= bottom)
        return;
    scheme = validScheme(scheme);
    // Text in the button's own scheme would share its colours with the shading, so the next scheme
    // is taken, wrapping from the last to 0.
    if (textScheme == scheme)
        textScheme = (scheme + 1) % kColorSchemeCount;
    // The white interior is a work list for the steps below, which replace white pixels with
    // shades. The box must be painted first, and the target must give back through getPixel what
    // was painted.
    drawRoundedBox(context, left, right, top, bottom, kBlack, kWhite, roundRight, roundLeft, 2, radius);
    context.pushState();
    context.setColor(scheme);
    context.setJustification(DeviceContext::kCentre);
    uint16_t foreground = kColorSchemes[scheme].foreground;
    int32_t margin = context.getMargin();

    // Runs from 0 at the top row to 255 at the bottom row: in a button 20 rows high, row 10 takes
    // entry 127.
    auto shade = [&](int32_t y) { return shadeOf(scheme, (y - top) * 255 / (bottom - top)); };
    auto white = [&](int32_t x, int32_t y) { return context.getPixel(u(x), u(y)) == kWhite; };
    // A diagonal walk down and to the left that recolours the white it meets, and the leftovers
    // of text or edges inside the inset.
    auto walk = [&](int32_t x, int32_t y) {
        // The limits stop the walk before it reaches the left and bottom edges, which keep their
        // border.
        for (; x > left && y < bottom; --x, ++y) {
            uint16_t c = context.getPixel(u(x), u(y));
            // Outside the inset only white is replaced, so the black border and corner arcs
            // survive. Inside it, everything but the scheme's foreground colour is replaced.
            if (c == kWhite || (c != foreground && isInsideInset(x, y, left, right, top, bottom, margin)))
                context.setPixel(u(x), u(y), shade(y));
        }
    };
    auto topmostWhite = [&](int32_t x) {
        int32_t y = top;
        while (y < bottom && !white(x, y))
            ++y;
        return y;
    };

    int32_t yl = top;
    // Stepping back a column is bounded: a shade that is itself white would otherwise never end.
    int64_t budget = 4 * (static_cast<int64_t>(right - left) + 2) * (static_cast<int64_t>(bottom - top) + 2);
    for (int32_t j = left + 1; j <= right - 1 && budget > 0; ++j, --budget) {
        int32_t y0 = topmostWhite(j);
        // White left in the previous column at this row means that column needs another walk.
        // Subtracting 2 and letting the loop add 1 moves from column 10 to column 9, and the test
        // against left keeps it off the border.
        if (j - 1 > left && white(j - 1, y0)) {
            j -= 2;
            continue;
        }
        // topmostWhite answers bottom when the column has no white, so such a column starts no
        // walk and yl stays as it was.
        if (y0 < bottom && white(j, y0)) {
            walk(j, y0);
            yl = y0;
        }
    }
    // The column pass ends at the right side, where rows below its last start can still be white.
    // Each of those rows is started from its rightmost white pixel; one without any leaves x at
    // left and is skipped.
    for (int32_t y = yl + 1; y <= bottom - 1; ++y) {
        int32_t x = right;
        while (x > left && !white(x, y))
            --x;
        if (x > left)
            walk(x, y);
    }

    context.setTransparent(true);
    // Set only after the shading is finished. An out-of-range textScheme is ignored by setColor,
    // which leaves the button's own scheme in force for the text.
    context.setColor(textScheme);
    if (gFontManager != nullptr)
        gFontManager->drawBoundedText(context, text, left, right, top, bottom, true, false, false, true, 0);
    context.popState();
}

int32_t drawText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top, int32_t bottom,
                 bool centreVertically, bool fit, int32_t underlineCount)
{
    if (gFontManager == nullptr)
        return 0;
    if (!fit)
        return gFontManager->drawBoundedText(context, text, left, right, top, bottom, centreVertically, false, false,
                                             false, underlineCount);
    // Fits by design at some size: not a place to check, unless it is cut even so.
    TextPlaceHold hold;
    context.pushState();
    int32_t margin = context.getMargin();
    const int32_t length = static_cast<int32_t>(text.length());
    // The characters of the first line: the font layer lays out one.
    int32_t firstLine = 0;
    // Counts the characters up to the first line end, or the whole text if it has none; the fit
    // below is judged against this number.
    while (firstLine < length && !isLineEnd(text[static_cast<uint32_t>(firstLine)]))
        ++firstLine;
    // Sizes are tried downwards from the current one. Size 1 ends the search without being
    // measured, so the text is drawn at that size even if it does not fit.
    while (context.getFontSize() > 1) {
        TextExtent extent = gFontManager->measureText(context, text);
        // Whole as the font layer lays it out too: a Chinese or Japanese character that reaches
        // the box's last pixel goes to a next line, which this box does not show.
        const bool laidWhole = gFontManager->drawBoundedText(context, text, left, right, top, bottom, centreVertically,
                                                             true, true, false, 0) >= firstLine;
        // The margin counts on both sides: a box 100 wide with margin 3 accepts text up to 94
        // wide. The height is held to the same rule.
        if (laidWhole && extent.width <= (right - left) - 2 * margin && extent.height <= (bottom - top) - 2 * margin)
            break;
        context.setFontSize(context.getFontSize() - 1);
    }
    int32_t drawn = gFontManager->drawBoundedText(context, text, left, right, top, bottom, centreVertically, true,
                                                  false, false, underlineCount);
    hold.release();
    // Reported only when part of the first line was cut; a negative result is passed back without
    // a report. This happens before popState, while the context still has the size that was drawn.
    if (drawn >= 0 && drawn < firstLine)
        reportTextPlace(context, text, TextPlace::kLine, left, right, top, bottom, top, centreVertically, drawn);
    context.popState();
    return drawn;
}

int32_t drawShrinkingText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                          int32_t bottom, int32_t smallest)
{
    if (gFontManager == nullptr)
        return 0;
    context.pushState();
    const int32_t size = context.getFontSize();
    const int32_t available = (right - left) - 2 * context.getMargin();
    // Only the width is tested, and text exactly as wide as the space still shrinks, unlike in
    // drawText. The lower limit is at least 1; text too wide even there is drawn at that size.
    while (context.getFontSize() > std::max(1, smallest) && gFontManager->measureText(context, text).width >= available)
        context.setFontSize(context.getFontSize() - 1);
    // Reported at the size it was asked for, with its smallest: the fit check lays each language's
    // text out the same way.
    TextPlaceShrink shrink(size, smallest);
    const int32_t drawn =
        gFontManager->drawBoundedText(context, text, left, right, top, bottom, true, false, false, false, 0);
    context.popState();
    return drawn;
}

// Works in two passes: the first lays lines out without drawing, to learn how many are needed and
// how many characters they hold, and the second draws exactly that many. The result is a number of
// characters, or the font manager's negative value on failure.
int32_t drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                          int32_t bottom, bool measureOnly, int32_t underlineCount)
{
    if (gFontManager == nullptr)
        return 0;
    const bool watched = !measureOnly && textPlacesWatched();
    TextPlaceHold hold;
    context.pushState();
    int32_t spacing = gFontManager->getFontMetrics(context).lineSpacing;
    // The spacing is a divisor below, so zero must not get through.
    if (spacing == 0)
        spacing = 1;
    int32_t margin = context.getMargin();
    // Unsigned on purpose: a box lower than twice the margin sets no limit.
    uint32_t maxLines = static_cast<uint32_t>((bottom - top) - 2 * margin) / static_cast<uint32_t>(spacing);

    // A working copy that loses its front as lines are placed, so each layout call starts at the
    // first character not yet placed. The caller's text stays whole for the second pass and the
    // report.
    String rest(text);
    int32_t placed = 0;
    uint32_t lines = 0;
    while (lines < maxLines) {
        // Each trial line is given the full height of the box, as only the number of characters it
        // takes matters here.
        int32_t k = gFontManager->drawBoundedText(context, rest, left + margin, right - margin, top, bottom, true,
                                                  false, true, false, 0);
        if (k < 0) {
            context.popState();
            return k;
        }
        // No progress means the text is used up or nothing more fits; going on would only count
        // empty lines up to the limit.
        if (k == 0)
            break;
        placed += k;
        ++lines;
        rest.strDelete(0, static_cast<uint32_t>(k));
    }
    // drawScaledMultilineText relies on this exit: it compares the count with the text length to
    // judge a font size.
    if (measureOnly) {
        context.popState();
        return placed;
    }

    rest = text;
    int32_t drawn = 0;
    for (uint32_t j = 0; j < lines; ++j) {
        int32_t y = top + margin + static_cast<int32_t>(j) * spacing;
        // The underlined tail of the text may fall on this line; measure it first to know.
        int32_t k = gFontManager->drawBoundedText(context, rest, left + margin, right - margin, y, y + spacing, true,
                                                  false, true, false, 0);
        // Characters left after this line take their share of the underlined tail first. With 20
        // characters and 5 underlined, a first line of 17 leaves 3, so its last 2 are underlined;
        // a first line of 12 leaves 8 and gets none.
        int32_t after = static_cast<int32_t>(rest.length()) - k;
        int32_t underline = underlineCount > after ? underlineCount - after : 0;
        k = gFontManager->drawBoundedText(context, rest, left + margin, right - margin, y, y + spacing, true, false,
                                          false, false, underline);
        if (k < 0) {
            context.popState();
            return k;
        }
        if (k == 0)
            break;
        drawn += k;
        rest.strDelete(0, static_cast<uint32_t>(k));
    }
    // Lines beyond the box are dropped, not squeezed in, so a short count is logged together with
    // the size that was too large.
    if (drawn < static_cast<int32_t>(text.length()))
        gOtLog << "drawMultilineText Warning: String:\n<<" << text << ">>\ntoo large for font size "
               << context.getFontSize() << '\n';
    hold.release();
    if (watched)
        reportTextPlace(context, text, TextPlace::kLines, left, right, top, bottom, top, false, drawn);
    context.popState();
    return drawn;
}

// Hands the chosen size back through the reference, while popState returns the context itself to
// the size it came with.
int32_t drawScaledMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                int32_t bottom, int32_t& size)
{
    TextPlaceHold hold;
    context.pushState();
    size = context.getFontSize();
    int32_t length = static_cast<int32_t>(text.length());
    // Each size is tried with the measuring form of drawMultilineText, which paints nothing. The
    // first size that places the whole text wins, and empty text is accepted at once.
    while (size > 1) {
        context.setFontSize(size);
        int32_t k = drawMultilineText(context, text, left, right, top, bottom, true, 0);
        if (k < 0) {
            context.popState();
            return -1;
        }
        if (k >= length)
            break;
        --size;
    }
    // Needed when the search runs out: the last size tried was then 2, while size has already
    // dropped to 1.
    context.setFontSize(size);
    int32_t drawn = drawMultilineText(context, text, left, right, top, bottom, false, 0);
    if (drawn < 0) {
        context.popState();
        return -1;
    }
    if (drawn < length)
        gOtLog << "drawScaledMultilineText Warning: String:\n<<" << text << ">>\ntoo large for font size " << size
               << '\n';
    context.popState();
    return drawn;
}
