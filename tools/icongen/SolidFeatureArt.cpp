// The feature list's icons of the planes and the solids: a tilted plate (blue for a plane of the
// current coordinate system or of a two-dimensional machine, black otherwise, and standing on
// three pins for an offset plane), a cone, a cylinder and a sphere in outline.
#include "IconArt.h"

#include <cmath>
#include <cstdlib>

namespace icongen {
namespace {

const uint16_t kInk = stored({24, 24, 32});
const uint16_t kBlueInk = stored({30, 70, 200});
const uint16_t kPlateFill = stored({200, 206, 216});
const uint16_t kBluePlateFill = stored({170, 196, 240});

void drawSegment(Canvas& canvas, int x0, int y0, int x1, int y1, uint16_t color)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        canvas.set(x0, y0, color);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The outline of an axis-parallel ellipse; only the lower half when lowerOnly.
void drawEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, uint16_t color, bool lowerOnly = false)
{
    const int steps = 96;
    for (int i = 0; i < steps; ++i) {
        const double a = 2.0 * M_PI * i / steps;
        const double y = cy + ry * std::sin(a);
        if (lowerOnly && y < cy - 0.01)
            continue;
        canvas.set(int(std::lround(cx + rx * std::cos(a))), int(std::lround(y)), color);
    }
}

// A parallelogram plate: the top edge shifted right by lean, filled, with its outline on top.
void drawPlate(Canvas& canvas, int left, int top, int width, int height, int lean, uint16_t fill, uint16_t ink)
{
    for (int y = 0; y < height; ++y) {
        const int shift = lean - lean * y / (height - 1);
        for (int x = 1; x < width - lean - 1; ++x)
            canvas.set(left + shift + x, top + y, fill);
    }
    const int right = left + width - 1, bottom = top + height - 1;
    drawSegment(canvas, left + lean, top, right, top, ink);
    drawSegment(canvas, right, top, right - lean, bottom, ink);
    drawSegment(canvas, right - lean, bottom, left, bottom, ink);
    drawSegment(canvas, left, bottom, left + lean, top, ink);
}

void drawPlaneBlue(Canvas& canvas) { drawPlate(canvas, 1, 4, canvas.w - 2, canvas.h - 8, 8, kBluePlateFill, kBlueInk); }
void drawPlaneBlack(Canvas& canvas) { drawPlate(canvas, 1, 4, canvas.w - 2, canvas.h - 8, 8, kPlateFill, kInk); }

// The plate on three pins standing on a base line, as on the offset button.
void drawOffsetPlane(Canvas& canvas)
{
    drawPlate(canvas, 2, 4, canvas.w - 4, 14, 9, kPlateFill, kInk);
    const int base = canvas.h - 4;
    for (int x = 1; x < canvas.w - 1; ++x)
        canvas.set(x, base, kInk);
    for (int x : {6, canvas.w / 2, canvas.w - 7}) {
        for (int y = 18; y < base; ++y) {
            canvas.set(x, y, kInk);
            canvas.set(x + 1, y, kInk);
        }
    }
}

void drawCone(Canvas& canvas)
{
    const double cx = (canvas.w - 1) / 2.0, rx = cx - 1.0, ry = 3.0, base = canvas.h - 5.0;
    drawEllipse(canvas, cx, base, rx, ry, kInk);
    const int apex = int(std::lround(cx));
    drawSegment(canvas, apex, 1, 1, int(base), kInk);
    drawSegment(canvas, apex, 1, canvas.w - 2, int(base), kInk);
}

void drawCylinder(Canvas& canvas)
{
    const double cx = (canvas.w - 1) / 2.0, rx = cx - 2.0, ry = 3.0, top = 4.0, bottom = canvas.h - 5.0;
    drawEllipse(canvas, cx, top, rx, ry, kInk);
    drawEllipse(canvas, cx, bottom, rx, ry, kInk, true);
    for (int y = int(top); y <= int(bottom); ++y) {
        canvas.set(int(std::lround(cx - rx)), y, kInk);
        canvas.set(int(std::lround(cx + rx)), y, kInk);
    }
}

void drawSphere(Canvas& canvas)
{
    const double c = (canvas.w - 1) / 2.0, r = c - 1.0;
    drawEllipse(canvas, c, c, r, r, kInk);
    drawEllipse(canvas, c, c + 0.5, r - 0.5, r / 3.0, kInk, true);
    drawEllipse(canvas, c, c, r / 3.0, r - 0.5, kInk);
}

}  // namespace

void addSolidFeatureIcons(IconTable& icons)
{
    const IconTable own = {
        {"gPlaneBlueBitmap", 26, 23, 0xFFFF, drawPlaneBlue, {}},
        {"gPlaneBlackBitmap", 26, 24, 0xFFFF, drawPlaneBlack, {}},
        {"gOffsetPlaneBitmap", 37, 37, 0xFFFF, drawOffsetPlane, {}},
        {"gConeBitmap", 23, 23, 0xFFFF, drawCone, {}},
        {"gCylinderBitmap", 24, 23, 0xFFFF, drawCylinder, {}},
        {"gSphereBitmap", 24, 24, 0xFFFF, drawSphere, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
