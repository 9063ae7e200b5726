#include "video/core/VideoDraw.h"
#include "probes/core/BusNames.h"

#include "features/core/FeatureList.h"
#include "features/core/MeasuredFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "storage/SramApi.h"
#include "ui/ModalWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/Magnification.h"
#include "video/core/MeasuredPoints.h"
#include "video/core/VideoAutoEnter.h"
#include "video/core/VideoSettings.h"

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

// The selected features outside the full-screen view; their buttons lie over the picture's foot.
int32_t selectedCountForVideo() { return gUnitState.viewMode() == 3 ? 0 : getMarkedFeatureCount(); }

bool nearAny(const Stack<CountPtr<ScrRect>>& rects, const ScrPoint& point, int32_t margin)
{
    CountPtr<ScrRect> rect;
    for (auto* node = rects.firstPos(); rects.getPos(node, rect); node = rects.nextPos(node))
        if (rect.isValid() && rect->contains(point, margin))
            return true;
    return false;
}

// Fixed capacity: a measurement holds at most 99 points.
struct MarkerList {
    static constexpr int32_t kCapacity = 200;
    int32_t x[kCapacity];
    int32_t y[kCapacity];
    int32_t count = 0;
};

// One list holds the markers on the screen, the other takes the new ones.
MarkerList gMarkerLists[2];
int32_t gNewMarkers = 0;
ProbedPointList gKeptPoints;

MarkerList& newMarkers() { return gMarkerLists[gNewMarkers]; }

// The pixels noted while an OverlayBatch is held, in the order drawn; a full list is drawn out early,
// which changes no final pixel.
struct PendingPixels {
    static constexpr int32_t kCapacity = 16384;
    int32_t x[kCapacity];
    int32_t y[kCapacity];
    uint16_t colour[kCapacity];
    int32_t count = 0;
    int32_t depth = 0;
    // A bit a screen pixel: those already drawn by the pass from the end.
    uint64_t drawn[kScreenWidth * kScreenHeight / 64] = {};
};
PendingPixels gPending;

void putOverlayPixel(int32_t x, int32_t y, uint16_t colour)
{
    ScrContext context;
    const auto ux = static_cast<uint32_t>(x);
    const auto uy = static_cast<uint32_t>(y);
    // An erased pixel takes the video key back, so the camera's next frames show through it; a
    // single pixel set to the key would keep the picture of this moment there for good. It shows
    // at once what those frames show there (the live or the stored picture).
    if (colour == VideoDraw::kEraseColour) {
        // Already erased: it shows what the camera's frames show there. Erased again it would
        // pass that pixel alone, and the next frame the whole picture.
        if (context.getPixel(ux, uy) == VideoDraw::kEraseColour)
            return;
        context.fillRect(ux, ux, uy, uy, colour);
        gFrameBuffer.showVideoKeyPixels(x, y, x + 1, y + 1);
    } else {
        context.setPixel(ux, uy, colour);
    }
}

void drawPendingPixels()
{
    PendingPixels& p = gPending;
    // From the end: a pixel's last colour is the one it keeps.
    for (int32_t i = p.count - 1; i >= 0; --i) {
        const int32_t bit = p.y[i] * kScreenWidth + p.x[i];
        const uint64_t mask = uint64_t{1} << (bit % 64);
        if ((p.drawn[bit / 64] & mask) != 0)
            continue;
        p.drawn[bit / 64] |= mask;
        putOverlayPixel(p.x[i], p.y[i], p.colour[i]);
    }
    for (int32_t i = 0; i < p.count; ++i)
        p.drawn[(p.y[i] * kScreenWidth + p.x[i]) / 64] = 0;
    p.count = 0;
}

void plusMarker(int32_t x, int32_t y, uint16_t colour) { gVideoDraw.drawPlus(x, y, colour); }

void drawMarkersOver(ProbedPointList& points)
{
    gNewMarkers ^= 1;
    newMarkers().count = 0;
    gEdgeDrawOopEngine.draw(points);
    MarkerList& old = gMarkerLists[gNewMarkers ^ 1];
    const MarkerList& now = newMarkers();
    // A marker that stays is not erased: drawn again it changes no pixel, where erasing it first
    // would change the screen at every tick and make each camera frame pass the whole picture.
    for (int32_t i = 0; i < old.count; ++i) {
        bool stays = false;
        for (int32_t k = 0; k < now.count && !stays; ++k)
            stays = now.x[k] == old.x[i] && now.y[k] == old.y[i];
        if (!stays)
            plusMarker(old.x[i], old.y[i], VideoDraw::kEraseColour);
    }
    old.count = 0;
    const uint16_t red = gVideoDraw.colour(VideoDraw::kRed);
    for (int32_t i = 0; i < newMarkers().count; ++i)
        plusMarker(newMarkers().x[i], newMarkers().y[i], red);
}

int32_t magChangeEvent(ParamList&, ParamList&)
{
    setLaserSpotRadius();
    return 0;
}

}  // namespace

EdgeDrawOopEngine gEdgeDrawOopEngine;

uint16_t videoColor(uint8_t red, uint8_t green, uint8_t blue)
{
    const auto low = static_cast<uint16_t>((red & 0xF8) | (green >> 5));
    const auto high = static_cast<uint16_t>((((green >> 2) & 7) << 5) | (blue >> 3));
    return static_cast<uint16_t>(high << 8 | low);
}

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
    for (const int32_t sx : {1, -1})
        for (const int32_t sy : {1, -1})
            line(cx + sx * x0, cy + sy * y0, cx + sx * x1, cy + sy * y1);
}

void BresenhamBase::circle(int32_t cx, int32_t cy, int32_t r)
{
    plot(cx, cy + r);
    plot(cx, cy - r);
    plot(cx + r, cy);
    plot(cx - r, cy);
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

OverlayBatch::OverlayBatch() { ++gPending.depth; }

OverlayBatch::~OverlayBatch()
{
    if (--gPending.depth == 0)
        drawPendingPixels();
}

void VideoDraw::plot(int32_t x, int32_t y)
{
    if (!isVisiblePixel(x, y) || !FrameBuffer::onScreen(x, y))
        return;
    PendingPixels& p = gPending;
    if (p.depth == 0) {
        putOverlayPixel(x, y, mColour);
        return;
    }
    if (p.count == PendingPixels::kCapacity)
        drawPendingPixels();
    p.x[p.count] = x;
    p.y[p.count] = y;
    p.colour[p.count] = mColour;
    ++p.count;
}

bool VideoDraw::isVisiblePixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x < mLeft || x > mVisibleRight || y < mTop || y > mBottom)
        return false;
    const uint16_t* alpha = gFrameBuffer.alphaLayer();
    if (alpha != nullptr && FrameBuffer::onAlphaLayer(x, y) &&
        alpha[gFrameBuffer.alphaIndex(x, y)] != kAlphaTransparent)
        return false;
    // No overlay pixel over an open modal or timed window (the power key's countdown box is one).
    const ScrPoint point(static_cast<int16_t>(x), static_cast<int16_t>(y));
    if (nearAny(gModalRects, point, 0))
        return false;
    return gUnitState.viewMode() == 3 || !isCoveredOverlayPoint(x, y, 0, false);
}

void VideoDraw::drawPlus(int32_t x, int32_t y, uint16_t colour)
{
    if (x < 3 || y < 3)
        return;
    mColour = colour;
    plot(x, y);
    for (int32_t k = 1; k <= 3; ++k) {
        plot(x - k, y);
        plot(x + k, y);
        plot(x, y - k);
        plot(x, y + k);
    }
}

void VideoDraw::setArea(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
    mVisibleRight = right;
    mBaseCx = floorHalf(left, right);
    mBaseCy = floorHalf(top, bottom);
    mIndicatorX = left + 50;
    mIndicatorY = top + 50;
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

void VideoDraw::setCentre(int32_t x, int32_t y)
{
    mCx = x;
    mCy = y;
    setLimits();
}

void VideoDraw::setLimits()
{
    mLimitLeft = mLeft - mCx + 10;
    mLimitRight = mRight - mCx - 10;
    mLimitTop = mTop - mCy + 10;
    mLimitBottom = mBottom - mCy - 10;
}

bool VideoDraw::isInsideLimits(double u, double v) const { return isInsideLimitsBy(u, v, 0.0); }

bool VideoDraw::isInsideLimitsBy(double u, double v, double margin) const
{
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
    // The lines end a pixel short of the search circle: drawn each tick with the circle over
    // them, their ends and the circle would take each other's pixels every time.
    const int32_t r = mSearchRadius + 1;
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
    // The lines leave the four pixels where they cross the search circle to it: drawn each tick
    // with the circle over them, the two would take each other's pixels there every time.
    const int32_t r = mSearchRadius;
    if (r < 2) {
        fullCrosshair(colour);
    } else {
        auto row = [&](int32_t from, int32_t to) {
            if (from <= to)
                drawLine(from, mCy, to, mCy, colour);
        };
        auto column = [&](int32_t from, int32_t to) {
            if (from <= to)
                drawLine(mCx, from, mCx, to, colour);
        };
        row(mLeft, mCx - r - 1);
        row(mCx - r + 1, mCx + r - 1);
        row(mCx + r + 1, mRight);
        column(mTop, mCy - r - 1);
        column(mCy - r + 1, mCy + r - 1);
        column(mCy + r + 1, bottomLimit());
    }
    drawCircle(mCx, mCy, r, circleColour);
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
    const bool own = isMeasuringMultiEdgeType() || (eraseSecond && circleColour == kEraseColour);
    drawCircle(mCx, mCy, r + 4, own ? circleColour : mColours[kGrey]);
    const auto inner = static_cast<int32_t>(r / std::numbers::sqrt2);
    const auto outer = static_cast<int32_t>((r + 4) / std::numbers::sqrt2);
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

int32_t VideoDraw::bottomLimit() const { return selectedCountForVideo() >= 3 ? mBottom - 23 : mBottom; }

void VideoDraw::drawAutoEnterSymbol(bool enabled)
{
    drawCircle(mIndicatorX, mIndicatorY, 11, mColours[kBlack]);
    drawCircle(mIndicatorX, mIndicatorY, 10, mColours[kWhite]);
    const uint16_t cross = enabled ? kEraseColour : mColours[kRed];
    drawLine(mIndicatorX - 6, mIndicatorY - 6, mIndicatorX + 6, mIndicatorY + 6, cross);
    drawLine(mIndicatorX - 6, mIndicatorY + 6, mIndicatorX + 6, mIndicatorY - 6, cross);
}

void VideoDraw::fillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour)
{
    struct Vertex {
        int32_t x, y;
    };
    Vertex v[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2 - i; ++j)
            if (v[j + 1].y < v[j].y)
                std::swap(v[j], v[j + 1]);
    const Vertex &a = v[0], &b = v[1], &c = v[2];
    auto edgeX = [](const Vertex& p, const Vertex& q, int32_t y) {
        const double x = p.y == q.y ? p.x : p.x + static_cast<double>(q.x - p.x) * (y - p.y) / (q.y - p.y);
        return static_cast<int32_t>(x + 0.5);
    };
    mColour = colour;
    for (int32_t y = a.y; y <= c.y; ++y) {
        if (y <= mTop || y >= mBottom)
            continue;
        int32_t from = 0, to = 0;
        if (y < b.y) {
            from = edgeX(a, b, y);
            to = edgeX(a, c, y);
        } else if (b.y == c.y) {
            from = b.x;
            to = c.x;
        } else {
            from = edgeX(b, c, y);
            to = edgeX(a, c, y);
        }
        if (from > to)
            std::swap(from, to);
        for (int32_t x = from; x <= to; ++x)
            plot(x, y);
    }
}

void VideoDraw::drawArrow(int32_t x, int32_t y, double dx, double dy, double length, uint16_t colour)
{
    for (const double f : {length / 3.0, length}) {
        fillTriangle(x, y, static_cast<int32_t>(x + f * dx - 10 * dy), static_cast<int32_t>(y + f * dy + 10 * dx),
                     static_cast<int32_t>(x + f * dx + 10 * dy), static_cast<int32_t>(y + f * dy - 10 * dx), colour);
    }
}

bool VideoDraw::drawEdgeMarker(double u, double v, uint16_t colour)
{
    const auto x = static_cast<int32_t>(mCx + u);
    const auto y = static_cast<int32_t>(mCy + v);
    if (isCoveredOverlayPoint(x, y, 3, true))
        return false;
    drawPlus(x, y, colour);
    return true;
}

void VideoDraw::drawTargetCross(double u, double v, uint16_t colourA, uint16_t colourB, int32_t arm)
{
    const auto x = static_cast<int32_t>(mCx + u);
    const auto y = static_cast<int32_t>(mCy + v);
    if (isCoveredOverlayPoint(x, y, arm, false))
        return;
    drawLine(x - arm, y - 1, x + arm, y - 1, colourA);
    drawLine(x - 1, y - arm, x - 1, y + arm, colourA);
    drawLine(x - arm, y + 1, x + arm, y + 1, colourB);
    drawLine(x + 1, y - arm, x + 1, y + arm, colourB);
}

void VideoDraw::drawCircleAt(double u, double v, uint16_t colour, int32_t radius)
{
    const auto x = static_cast<int32_t>(mCx + u);
    const auto y = static_cast<int32_t>(mCy + v);
    if (isCoveredOverlayPoint(x, y, radius, false))
        return;
    drawCircle(x, y, radius, colour);
}

void VideoDraw::drawCircleCalTarget(uint16_t colour)
{
    drawLine(mBaseCx - 3, mBaseCy, mBaseCx + 3, mBaseCy, colour);
    drawLine(mBaseCx, mBaseCy - 3, mBaseCx, mBaseCy + 3, colour);
    drawCircle(mBaseCx, mBaseCy, 180, colour);
}

void VideoDraw::drawLineCalGuideTop(uint16_t colour)
{
    drawLine(mLeft, mTop + 25, mRight, mTop + 25, colour);
    drawLine(mLeft, mTop + 105, mRight, mTop + 105, colour);
    drawLine(mCx - 3, mTop + 25, mCx - 3, mTop + 105, colour);
    drawLine(mCx + 3, mTop + 25, mCx + 3, mTop + 105, colour);
}

void VideoDraw::drawLineCalGuideBottom(uint16_t colour)
{
    drawLine(mLeft, mBottom - 25, mRight, mBottom - 25, colour);
    drawLine(mLeft, mBottom - 105, mRight, mBottom - 105, colour);
    drawLine(mCx - 3, mBottom - 105, mCx - 3, mBottom - 25, colour);
    drawLine(mCx + 3, mBottom - 105, mCx + 3, mBottom - 25, colour);
}

void VideoDraw::drawLineCalGuideLeft(uint16_t colour)
{
    drawLine(mLeft + 25, mTop, mLeft + 25, mBottom, colour);
    drawLine(mLeft + 105, mTop, mLeft + 105, selectedCountForVideo() >= 5 ? bottomLimit() : mBottom, colour);
    drawLine(mLeft + 25, mCy - 3, mLeft + 105, mCy - 3, colour);
    drawLine(mLeft + 25, mCy + 3, mLeft + 105, mCy + 3, colour);
}

void VideoDraw::drawLineCalGuideRight(uint16_t colour)
{
    drawLine(mRight - 25, mTop, mRight - 25, bottomLimit(), colour);
    drawLine(mRight - 105, mTop, mRight - 105, bottomLimit(), colour);
    drawLine(mRight - 105, mCy - 3, mRight - 25, mCy - 3, colour);
    drawLine(mRight - 105, mCy + 3, mRight - 25, mCy + 3, colour);
}

bool VideoDraw::markerPoint(double u, double v, int32_t& x, int32_t& y) const
{
    if (!isInsideLimits(u, v))
        return false;
    x = mCx + static_cast<int32_t>(std::lround(u));
    y = mCy + static_cast<int32_t>(std::lround(v));
    return true;
}

bool isCoveredOverlayPoint(int32_t x, int32_t y, int32_t margin, bool withModal)
{
    const ScrPoint point(static_cast<int16_t>(x), static_cast<int16_t>(y));
    return (withModal && nearAny(gModalRects, point, margin)) || nearAny(gVideoTouchExclusions, point, margin);
}

void EdgeDrawOopEngine::begin() { mIterator.first(); }

bool EdgeDrawOopEngine::next(PosVec& point)
{
    if (!mIterator.get(mPoint))
        return false;
    point = mPoint.getPosition();
    mIterator.next();
    return true;
}

void EdgeDrawOopEngine::plot(double u, double v)
{
    int32_t x = 0, y = 0;
    if (!gVideoDraw.markerPoint(u, -v, x, y) || isCoveredOverlayPoint(x, y, 3, true))
        return;
    MarkerList& list = newMarkers();
    if (list.count >= MarkerList::kCapacity)
        return;
    list.x[list.count] = x;
    list.y[list.count] = y;
    ++list.count;
}

void EdgeDrawOopEngine::draw(ProbedPointList& list)
{
    list.bindIterator(mIterator);
    gCoordinateConverter.mapPartPointsToPixels(*this);
}

bool pictureOnScreen()
{
    return !gUnitState.setupActive() && gPaintScheduler.isDisplayOn() &&
           (gUnitState.viewMode() == 0 || gUnitState.viewMode() == 3);
}

bool overlayPictureShown() { return pictureOnScreen() && !gModalActive; }

void redrawPointMarkers()
{
    if (!overlayPictureShown())
        return;
    if (const CountPtr<ProbedPointList> points = measuredPoints(); points.isValid() && points->count() > 0)
        drawMarkersOver(*points);
    else
        drawMarkersOver(gKeptPoints);
    gVideoAutoEnter.redraw();
}

void redrawKeptPointMarkers() { drawMarkersOver(gKeptPoints); }

int32_t pointMarkerCount() { return newMarkers().count; }

bool pointMarkerAt(int32_t index, int32_t& x, int32_t& y)
{
    if (index < 0 || index >= newMarkers().count)
        return false;
    x = newMarkers().x[index];
    y = newMarkers().y[index];
    return true;
}

void keepPointMarkers(const CountPtr<ProbedPointList>& points)
{
    if (points.isValid())
        gKeptPoints = *points;
}

void clearKeptPointMarkers() { gKeptPoints.removeAll(); }

int32_t keptPointCount() { return gKeptPoints.count(); }

void initVideoOverlay() { EVT_Register(evt::kMagChangeEvent, 128, true, magChangeEvent); }

void setLaserSpotRadius()
{
    double sx = 1.0, sy = 1.0;
    getCurMagPixelSize(sx, sy);
    const double radius = 0.366 / sx;
    gLaserSpotRadius = radius >= kMaxLaserSpotRadius ? kMaxLaserSpotRadius : static_cast<int32_t>(radius);
}

void resetVideoDraw()
{
    gVideoDraw = VideoDraw();
    gMainVideoDraw = VideoDraw();
    gFullVideoDraw = VideoDraw();
    gLaserSpotRadius = 66;
    for (MarkerList& list : gMarkerLists)
        list.count = 0;
    gNewMarkers = 0;
    gKeptPoints.removeAll();
    gPending.count = 0;
}
