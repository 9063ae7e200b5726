// Rasterising the queue: the fit of the bounds to the drawing rectangle and the pixel patterns of
// each primitive. Everything goes through Draw::plot, so the screen drawer remembers each pixel.

#include "graphicsapi/core/RasterPrimitives.h"
#include "graphicsapi/partview/PartView.h"

#include "containers/ForwardIterator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kRenderTwoPi = 6.283185307179586;
// Pixel coordinates are held to this range, so that a far-off stamp neither overflows the
// integer arithmetic nor makes a line of billions of steps.
constexpr double kPixelLimit = 1048576.0;

using PrimitiveIterator = ForwardIterator<Queue<DrawPrimitive>, DrawPrimitive, Queue<DrawPrimitive>::Node>;

int32_t toPixel(double v)
{
    // Written as a negated test so that NaN also ends here, since converting NaN to an integer is
    // undefined. Values in range are cut towards zero: 7.9 gives 7.
    if (!(v > -kPixelLimit))
        return -static_cast<int32_t>(kPixelLimit);
    if (!(v < kPixelLimit))
        return static_cast<int32_t>(kPixelLimit);
    return static_cast<int32_t>(v);
}

struct ViewFit {
    double scale = 1.0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    double minX = 0.0;
    double minY = 0.0;

    void map(double x, double y, int32_t& px, int32_t& py) const
    {
        // The subtraction puts the box's minimum at x0. With x0 = 60, minX = -5 and scale 10, x =
        // 0 lands on pixel 110.
        px = x0 + toPixel((x - minX) * scale);
        py = y0 + toPixel((y - minY) * scale);
    }
};

ViewFit fitBounds(const Draw& drawer)
{
    ViewFit fit;
    double w = drawer.getWidth();
    double h = drawer.getHeight();
    double bw = gViewBounds.maxX - gViewBounds.minX;
    double bh = gViewBounds.maxY - gViewBounds.minY;
    // The side that fills up first sets the scale and the other is centred. In a rectangle of 200
    // by 100, a 4 by 4 box gets scale 25 and starts 50 pixels in from the left; an 8 by 2 box also
    // gets 25 and starts 25 pixels down.
    if (bw / bh <= w / h) {
        fit.scale = h / bh;
        fit.x0 = drawer.getLeft() + toPixel((w - bw * fit.scale) / 2.0);
        fit.y0 = drawer.getTop();
    } else {
        fit.scale = w / bw;
        fit.x0 = drawer.getLeft();
        fit.y0 = drawer.getTop() + toPixel((h - bh * fit.scale) / 2.0);
    }
    fit.minX = gViewBounds.minX;
    fit.minY = gViewBounds.minY;
    return fit;
}

// Bresenham with both ends; dash 0 is solid, otherwise dash pixels on and dash off, starting on.
void rasterLine(Draw& drawer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, int32_t dash)
{
    int64_t dx = static_cast<int64_t>(x1) - x0;
    int64_t dy = static_cast<int64_t>(y1) - y0;
    int64_t sx = dx < 0 ? -1 : 1;
    int64_t sy = dy < 0 ? -1 : 1;
    int64_t ax = std::llabs(dx);
    int64_t ay = std::llabs(dy);
    bool alongX = ax >= ay;
    int64_t longer = alongX ? ax : ay;
    int64_t shorter = alongX ? ay : ax;
    // Starting at half the longer side spreads the minor steps evenly. From (0, 0) to (4, 2) the
    // pixels are (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int64_t err = longer / 2;
    int64_t x = x0;
    int64_t y = y0;
    for (int64_t i = 0;; ++i) {
        if (dash == 0 || (i / dash) % 2 == 0)
            drawer.plot(static_cast<int32_t>(x), static_cast<int32_t>(y), color);
        // Leaving after the plot includes the end pixel, and a line of no length still sets one
        // pixel.
        if (i == longer)
            break;
        err += shorter;
        bool minorStep = err >= longer;
        if (minorStep)
            err -= longer;
        if (alongX) {
            x += sx;
            if (minorStep)
                y += sy;
        } else {
            y += sy;
            if (minorStep)
                x += sx;
        }
    }
}

// Each distinct pixel (x +- dx, y +- dy) of a filled dot once; halfHeights[dx] gives the rows.
void rasterDot(Draw& drawer, int32_t x, int32_t y, const int32_t* halfHeights, int32_t radius, uint16_t color)
{
    // halfHeights needs radius + 1 entries, one for each column distance from 0 to radius.
    for (int32_t dx = -radius; dx <= radius; ++dx) {
        int32_t h = halfHeights[dx < 0 ? -dx : dx];
        for (int32_t dy = -h; dy <= h; ++dy)
            drawer.plot(x + dx, y + dy, color);
    }
}

void rasterCross(Draw& drawer, int32_t x, int32_t y, uint16_t color)
{
    // The bars are 10 and 4 pixels wide, which cannot centre on one pixel, so the extra column
    // goes to the right.
    for (int32_t py = y - 1; py <= y + 1; ++py)
        for (int32_t px = x - 4; px <= x + 5; ++px)
            drawer.plot(px, py, color);
    // The upright bar without the rows the cross bar already set.
    for (int32_t py = y - 4; py <= y + 4; ++py) {
        if (py >= y - 1 && py <= y + 1)
            continue;
        for (int32_t px = x - 1; px <= x + 2; ++px)
            drawer.plot(px, py, color);
    }
}

void rasterEllipse(Draw& drawer, const DrawPrimitive& p, const ViewFit& fit)
{
    int32_t cx;
    int32_t cy;
    fit.map(p.data[3], p.data[4], cx, cy);
    double r = p.data[2];
    double scaledA = p.data[0] * fit.scale;
    double scaledB = p.data[1] * fit.scale;
    if (!(scaledB > 2.0)) {
        // Seen edge-on: a line through the centre along the a axis.
        int32_t ex = toPixel(scaledA * std::cos(r));
        int32_t ey = toPixel(scaledA * std::sin(r));
        rasterLine(drawer, cx + ex, cy + ey, cx - ex, cy - ey, p.color, 0);
        return;
    }
    if (r < 0.0)
        r += kRenderTwoPi;
    // The angle in 1024ths of a turn, counted backwards, because the formula in plotFour rotates
    // by minus the table angle; the two reversals cancel and the ellipse turns by r, as the
    // edge-on line does. A quarter turn gives 768, and r = 0 gives 1024, which the wrap below
    // brings to 0.
    int32_t k = 1024 - toPixel(r / kRenderTwoPi * 1024.0);
    int32_t c;
    int32_t s;
    lookupSinCos(static_cast<uint32_t>(((k % 1024) + 1024) % 1024), c, s);

    // These are 64-bit because the error terms grow with the cube of the axes: with both at 1000
    // pixels, 2 * aa * (2 * b - 1) is already about 4 000 000 000.
    int64_t a = toPixel(scaledA);
    int64_t b = toPixel(scaledB);
    int64_t aa = a * a;
    int64_t bb = b * b;
    int64_t x = 0;
    int64_t y = b;
    // With f(x, y) = bb * x * x + aa * y * y - aa * bb, negative inside the ellipse, e1 is f(x +
    // 1, y) + f(x + 1, y - 1) and e2 is f(x, y - 1) + f(x + 1, y - 1). Each branch below must
    // update both sums for its step.
    int64_t e1 = (1 - 2 * b) * aa + 2 * bb;
    int64_t e2 = bb - 2 * aa * (2 * b - 1);
    auto plotFour = [&](int64_t px, int64_t py) {
        const int64_t points[4][2] = {{px, py}, {-px, py}, {px, -py}, {-px, -py}};
        for (int32_t i = 0; i < 4; ++i) {
            // Mirrors that coincide on an axis are plotted once.
            if ((px == 0 && (i & 1) != 0) || (py == 0 && i >= 2))
                continue;
            int64_t u = points[i][0];
            int64_t v = points[i][1];
            drawer.plot(cx + static_cast<int32_t>((u * c + v * s) / 65536),
                        cy + static_cast<int32_t>((-u * s + v * c) / 65536), p.color);
        }
    };
    plotFour(x, y);
    // Walks one quadrant from the top of the b axis down to the a axis: sideways while e1 is
    // negative, else diagonally while e2 is, else straight down. For a = 4 and b = 3 it visits (0,
    // 3), (1, 3), (2, 3), (3, 2), (4, 1), (4, 0).
    while (y > 0) {
        if (e1 < 0) {
            e1 += 2 * bb * (2 * x + 3);
            e2 += 4 * bb * (x + 1);
            ++x;
        } else if (e2 < 0) {
            e1 += 2 * bb * (2 * x + 3) - 4 * aa * (y - 1);
            e2 += 4 * bb * (x + 1) - 2 * aa * (2 * y - 3);
            ++x;
            --y;
        } else {
            e1 -= 4 * aa * (y - 1);
            e2 -= 2 * aa * (2 * y - 3);
            --y;
        }
        plotFour(x, y);
    }
}

// An arrow barb: at most 15 pixels from the start towards the second point, none under 4.
void rasterStroke(Draw& drawer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, int32_t dash)
{
    int64_t dx = static_cast<int64_t>(x1) - x0;
    int64_t dy = static_cast<int64_t>(y1) - y0;
    int64_t d = std::max(std::llabs(dx), std::llabs(dy));
    if (d < 4)
        return;
    // Both parts shrink by the same factor, which keeps the direction: an offset of (30, 40)
    // becomes (11, 15).
    if (d >= 16) {
        x1 = x0 + static_cast<int32_t>(dx * 15 / d);
        y1 = y0 + static_cast<int32_t>(dy * 15 / d);
    }
    rasterLine(drawer, x0, y0, x1, y1, color, dash);
}

// Half heights by column distance from the centre; the outermost column of the larger dot is 3
// pixels high, the middle one 9.
const int32_t kDotRows4[5] = {4, 4, 3, 3, 1};
const int32_t kDotRows2[3] = {2, 2, 1};

void renderPrimitive(Draw& drawer, const DrawPrimitive& p, const ViewFit& fit)
{
    int32_t x0, y0, x1, y1;
    // Mapped before the type is known. An ellipse's values are not two points, so rasterEllipse
    // ignores these results and maps its own centre.
    fit.map(p.data[0], p.data[1], x0, y0);
    fit.map(p.data[2], p.data[3], x1, y1);
    switch (p.type) {
    case kViewDot:
        rasterDot(drawer, x0, y0, kDotRows4, 4, p.color);
        break;
    case kViewLine:
        rasterLine(drawer, x0, y0, x1, y1, p.color, 0);
        break;
    case kViewCross:
        rasterCross(drawer, x0, y0, p.color);
        break;
    case kViewEllipse:
        rasterEllipse(drawer, p, fit);
        break;
    case kViewStamp:
        rasterLine(drawer, x0, y0, x1, y1, p.color, 0);
        rasterDot(drawer, x1, y1, kDotRows2, 2, p.color);
        break;
    case kViewDashedBarb:
        rasterStroke(drawer, x0, y0, x1, y1, p.color, 3);
        break;
    case kViewBarb:
        rasterStroke(drawer, x0, y0, x1, y1, p.color, 0);
        break;
    case kViewDashedLine:
        rasterLine(drawer, x0, y0, x1, y1, p.color, 4);
        break;
    default:
        break;
    }
}

}  // namespace

void renderPartView(Draw& drawer)
{
    // Erasing comes before the checks, so a drawing without valid bounds still clears the previous
    // picture.
    drawer.eraseAll();
    if (!gViewBounds.valid || drawer.getWidth() <= 0 || drawer.getHeight() <= 0)
        return;
    ViewFit fit = fitBounds(drawer);
    PrimitiveIterator it(gDrawPrimitives);
    DrawPrimitive p;
    // Shapes are drawn in queue order, so a later one covers an earlier one where they overlap.
    for (it.first(); it.get(p); it.next())
        renderPrimitive(drawer, p, fit);
}
