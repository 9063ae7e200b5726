/*
 * Draws the crosshairs, search circles and tool outlines of the video overlay pixel by pixel.
 * BresenhamBase turns shapes into plot() calls, and VideoDraw's plot() writes each pixel in
 * mColour, so a draw method must set that member before it runs a shape. setArea() has to come
 * first: it fixes the picture bounds and base centre, from which the shifted centre and the limits
 * follow. Erasing is drawing the same shape again in kEraseColour.
 */
#include "video/VideoDraw.h"

#include "graphicsapi/ScrContext.h"
#include "misc/SystemConfig.h"
#include "screens/MainState.h"
#include "storage/SramApi.h"
#include "video/Magnification.h"
#include "video/VideoSettings.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

VideoDraw gVideoDraw;
VideoDraw gMainVideoDraw;
VideoDraw gFullVideoDraw;
int32_t gLaserSpotRadius = 66;

namespace {

constexpr int32_t kStaggerRun = 16;
constexpr int32_t kStaggerWidth = 4;
constexpr int32_t kMaxLaserSpotRadius = 178;

int32_t floorHalf(int32_t a, int32_t b) { return static_cast<int32_t>(std::floor((a + b) / 2.0)); }

}  // namespace

// Packs 5 bits of red, 6 of green and 5 of blue with the two bytes swapped: pure red gives 0x00F8,
// pure green 0xE007 and pure blue 0x1F00.
uint16_t videoColor(uint8_t red, uint8_t green, uint8_t blue)
{
    const auto low = static_cast<uint16_t>((red & 0xF8) | (green >> 5));
    const auto high = static_cast<uint16_t>((((green >> 2) & 7) << 5) | (blue >> 3));
    return static_cast<uint16_t>(high << 8 | low);
}

// Steps one pixel at a time along the longer axis and lets error decide when the shorter one
// follows. From (0,0) to (4,1), error starts at 2 and reaches 4 after the second pixel, so the
// pixels are (0,0), (1,0), (2,1), (3,1) and (4,1). Both ends are drawn, and equal ends give one
// pixel.
void BresenhamBase::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t dx = std::abs(x1 - x0);
    const int32_t dy = std::abs(y1 - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t sy = y1 >= y0 ? 1 : -1;
    const bool alongX = dx >= dy;
    const int32_t major = alongX ? dx : dy;
    const int32_t minor = alongX ? dy : dx;
    int32_t error = major / 2;
    int32_t x = x0, y = y0;
    for (int32_t i = 0; i <= major; ++i) {
        plot(x, y);
        error += minor;
        if (error >= major) {
            error -= major;
            (alongX ? y : x) += alongX ? sy : sx;
        }
        (alongX ? x : y) += alongX ? sx : sy;
    }
}

// Draws a line that hops between two rows every run pixels. With run 16 and width 4, the first 16
// pixels lie on y - 2 and the next 16 on y + 2. Counting begins at the smaller end whichever way
// round the ends are given, so swapping them does not change the pattern.
void BresenhamBase::staggeredHLine(int32_t from, int32_t to, int32_t y, int32_t run, int32_t width)
{
    const int32_t start = from < to ? from : to;
    const int32_t end = from < to ? to : from;
    const int32_t rows[2] = {y - width / 2, y + (width + 1) / 2};
    for (int32_t x = start; x <= end; ++x)
        plot(x, rows[((x - start) / (run > 0 ? run : 1)) % 2]);
}

void BresenhamBase::staggeredVLine(int32_t from, int32_t to, int32_t x, int32_t run, int32_t width)
{
    const int32_t start = from < to ? from : to;
    const int32_t end = from < to ? to : from;
    const int32_t columns[2] = {x + width / 2, x - (width + 1) / 2};
    for (int32_t y = start; y <= end; ++y)
        plot(columns[((y - start) / (run > 0 ? run : 1)) % 2], y);
}

void BresenhamBase::mirroredLine(int32_t cx, int32_t cy, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // The four sign pairs repeat the line in each quadrant about the centre.
    for (const int32_t sx : {1, -1})
        for (const int32_t sy : {1, -1})
            line(cx + sx * x0, cy + sy * y0, cx + sx * x1, cy + sy * y1);
}

void BresenhamBase::circle(int32_t cx, int32_t cy, int32_t r)
{
    // The four axis points are drawn here because the loop below starts at x = 1.
    plot(cx, cy + r);
    plot(cx, cy - r);
    plot(cx + r, cy);
    plot(cx - r, cy);
    // f tells whether the next step must also move y inwards; d and e are its running increments,
    // which keeps the loop to integer additions. For r = 5 it visits (1,5), (2,5) and (3,4), then
    // stops as x passes y; the mirroring and the swap of x and y fill the rest.
    int32_t x = 0, y = r, f = 3 - 2 * r, d = 6, e = 10 - 4 * r;
    for (;;) {
        if (f >= 0) {
            f += e;
            e += 8;
            --y;
        } else {
            f += d;
            e += 4;
        }
        d += 4;
        ++x;
        if (x > y)
            break;
        for (const int32_t sx : {1, -1})
            for (const int32_t sy : {1, -1}) {
                plot(cx + sx * x, cy + sy * y);
                plot(cx + sx * y, cy + sy * x);
            }
    }
}

VideoDraw::VideoDraw()
    : mColours{videoColor(255, 0, 0), videoColor(0, 255, 0),     videoColor(255, 255, 0),   videoColor(0, 0, 255),
               videoColor(0, 0, 0),   videoColor(255, 255, 255), videoColor(192, 192, 192), kEraseColour}
{}

void VideoDraw::plot(int32_t x, int32_t y)
{
    // A negative coordinate would turn into a huge unsigned one in the casts below.
    if (x < 0 || y < 0)
        return;
    ScrContext context;
    context.setPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), mColour);
}

void VideoDraw::setArea(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
    // The halves are rounded down, also below zero: 0 and 639 give 319, and -3 and 0 give -2.
    mBaseCx = floorHalf(left, right);
    mBaseCy = floorHalf(top, bottom);
    mIndicatorX = left + 50;
    mIndicatorY = top + 50;
    // Must come last, since it builds the centre and the limits from the bounds and base centre
    // just stored.
    applyDrawOffset();
}

void VideoDraw::applyDrawOffset()
{
    int32_t dx = 0, dy = 0;
    readCrosshairDrawOffset(dx, dy);
    mCx = mBaseCx + dx;
    mCy = mBaseCy + dy;
    setLimits();
}

void VideoDraw::clearDrawOffset()
{
    mCx = mBaseCx;
    mCy = mBaseCy;
    setLimits();
}

void VideoDraw::setLimits()
{
    // The limits are offsets from the shifted centre, 10 pixels inside the picture, so they must
    // be worked out again whenever the centre or the bounds change. With left 0, right 639 and
    // centre 319 they are -309 and 310.
    mLimitLeft = mLeft - mCx + 10;
    mLimitRight = mRight - mCx - 10;
    mLimitTop = mTop - mCy + 10;
    mLimitBottom = mBottom - mCy - 10;
}

bool VideoDraw::isInsideLimits(double u, double v) const { return isInsideLimitsBy(u, v, 0.0); }

bool VideoDraw::isInsideLimitsBy(double u, double v, double margin) const
{
    // The comparisons are strict, so a shape that reaches margin pixels from (u, v) and just
    // touches a limit counts as outside.
    return mLimitLeft < u - margin && u + margin < mLimitRight && mLimitTop < v - margin && v + margin < mLimitBottom;
}

void VideoDraw::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour)
{
    mColour = colour;
    line(x0, y0, x1, y1);
}

void VideoDraw::drawCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour)
{
    mColour = colour;
    circle(cx, cy, r);
}

void VideoDraw::drawStaggeredHLine(int32_t from, int32_t to, int32_t y, uint16_t colour)
{
    mColour = colour;
    staggeredHLine(from, to, y, kStaggerRun, kStaggerWidth);
}

void VideoDraw::drawStaggeredVLine(int32_t from, int32_t to, int32_t x, uint16_t colour)
{
    mColour = colour;
    staggeredVLine(from, to, x, kStaggerRun, kStaggerWidth);
}

void VideoDraw::drawStraightCrosshair(uint16_t colour)
{
    // Rows and columns about the centre: thickness 2 adds one after, 3 one either side, 4 both.
    int32_t first = 0, last = 0;
    switch (gVedCrosshairThickness) {
    case 2:
        last = 1;
        break;
    case 3:
        first = -1, last = 1;
        break;
    case 4:
        first = -1, last = 2;
        break;
    default:
        break;
    }
    for (int32_t k = first; k <= last; ++k) {
        drawLine(mLeft, mCy + k, mRight, mCy + k, colour);
        drawLine(mCx + k, mTop, mCx + k, bottomLimit(), colour);
    }
}

void VideoDraw::drawOffsetCrosshair(uint16_t colour)
{
    if (gSystemConfig.isLaserPointerEnabled()) {
        drawStraightCrosshair(colour);
        drawCircle(mCx, mCy, gLaserSpotRadius, colour);
        return;
    }
    // The staggered lines exist only along the axes, so a turned crosshair takes the plain lines
    // below.
    if (gVedCrosshairAngle == 0.0) {
        drawStaggeredHLine(mCx, mLeft, mCy, colour);
        drawStaggeredHLine(mCx, mRight, mCy, colour);
        drawStaggeredVLine(mCy, mTop, mCx, colour);
        drawStaggeredVLine(mCy, bottomLimit(), mCx, colour);
        return;
    }
    // Each arm turned about the centre by minus the angle, to where it leaves the picture.
    const double a = -gVedCrosshairAngle * std::numbers::pi / 180.0;
    const double arms[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (const auto& arm : arms) {
        const double dx = arm[0] * std::cos(a) - arm[1] * std::sin(a);
        const double dy = arm[0] * std::sin(a) + arm[1] * std::cos(a);
        // t is the distance along the arm to the nearest border it heads for. The 1e-12 tests skip
        // a border that the arm runs parallel to, which would divide by almost zero. With centre
        // (320,240), top 0, right 640 and an angle of 45, the first arm needs 452 to the right
        // border but 339 to the top, so it ends near (560,0).
        double t = 1e9;
        if (dx > 1e-12)
            t = std::fmin(t, (mRight - mCx) / dx);
        if (dx < -1e-12)
            t = std::fmin(t, (mLeft - mCx) / dx);
        if (dy > 1e-12)
            t = std::fmin(t, (bottomLimit() - mCy) / dy);
        if (dy < -1e-12)
            t = std::fmin(t, (mTop - mCy) / dy);
        drawLine(mCx, mCy, static_cast<int32_t>(mCx + t * dx), static_cast<int32_t>(mCy + t * dy), colour);
    }
}

void VideoDraw::gapCrosshair(uint16_t colour)
{
    // The arms stop at the search circle, which leaves the picture inside it uncovered.
    const int32_t r = mSearchRadius;
    drawLine(mLeft, mCy, mCx - r, mCy, colour);
    drawLine(mCx + r, mCy, mRight, mCy, colour);
    drawLine(mCx, mTop, mCx, mCy - r, colour);
    drawLine(mCx, mCy + r, mCx, bottomLimit(), colour);
}

void VideoDraw::fullCrosshair(uint16_t colour)
{
    drawLine(mLeft, mCy, mRight, mCy, colour);
    drawLine(mCx, mTop, mCx, bottomLimit(), colour);
}

void VideoDraw::drawEdgeTool(uint16_t colour, uint16_t circleColour)
{
    gapCrosshair(colour);
    drawCircle(mCx, mCy, mSearchRadius, circleColour);
}

void VideoDraw::drawEdgeToolFull(uint16_t colour, uint16_t circleColour)
{
    fullCrosshair(colour);
    drawCircle(mCx, mCy, mSearchRadius, circleColour);
}

void VideoDraw::drawInnerCross(uint16_t colour)
{
    const int32_t r = mSearchRadius;
    drawLine(mCx - r, mCy, mCx + r, mCy, colour);
    drawLine(mCx, mCy - r, mCx, mCy + r, colour);
}

void VideoDraw::multiEdgeRings(uint16_t circleColour, bool eraseSecond)
{
    const int32_t r = mSearchRadius;
    drawCircle(mCx, mCy, r, circleColour);
    // The outer ring takes the circle's colour for a multi-edge measurement, or when the caller
    // asks for it to be erased too; otherwise it is grey.
    const bool own = isMeasuringMultiEdgeType() || (eraseSecond && circleColour == kEraseColour);
    drawCircle(mCx, mCy, r + 4, own ? circleColour : mColours[kGrey]);
    // Projects both ring radii onto the diagonals for four short ticks between the rings: r = 40
    // gives 28 and 31.
    const auto inner = static_cast<int32_t>(r / std::numbers::sqrt2);
    const auto outer = static_cast<int32_t>((r + 4) / std::numbers::sqrt2);
    // mirroredLine() is called without a draw wrapper, and the ring before it may have left grey
    // in mColour.
    mColour = circleColour;
    mirroredLine(mCx, mCy, inner, inner, outer, outer);
}

void VideoDraw::drawMultiEdgeTool(uint16_t colour, uint16_t circleColour)
{
    gapCrosshair(colour);
    multiEdgeRings(circleColour, false);
}

void VideoDraw::drawMultiEdgeToolFull(uint16_t colour, uint16_t circleColour)
{
    fullCrosshair(colour);
    multiEdgeRings(circleColour, true);
}

void VideoDraw::drawTeachSquare(uint16_t colour)
{
    const int32_t r = mSearchRadius;
    drawLine(mCx - r, mCy - r, mCx + r, mCy - r, colour);
    drawLine(mCx + r, mCy - r, mCx + r, mCy + r, colour);
    drawLine(mCx + r, mCy + r, mCx - r, mCy + r, colour);
    drawLine(mCx - r, mCy + r, mCx - r, mCy - r, colour);
}

void setLaserSpotRadius()
{
    double sx = 1.0, sy = 1.0;
    getCurMagPixelSize(sx, sy);
    // The radius in pixels grows as the pixel size shrinks: a size of 0.01 gives 36, while 0.002
    // would give 183 and is held at 178.
    const double radius = 0.366 / sx;
    gLaserSpotRadius = radius >= kMaxLaserSpotRadius ? kMaxLaserSpotRadius : static_cast<int32_t>(radius);
}

void resetVideoDraw()
{
    gVideoDraw = VideoDraw();
    gMainVideoDraw = VideoDraw();
    gFullVideoDraw = VideoDraw();
    gLaserSpotRadius = 66;
}
