// The row icons of the coordinate-system program steps: zero (a crosshair on a ring), alignment
// (the axes with a tilted line), save UCS (the axes over a tray with an arrow into it) and select
// UCS (the axes with a pointer). The key colour 0xFFFF lets the row show through.
#include <cstdlib>

#include "IconArt.h"

namespace icongen {

void drawLine(Canvas& canvas, int x0, int y0, int x1, int y1, uint16_t color)
{
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        canvas.set(x0, y0, color);
        if (x0 == x1 && y0 == y1)
            return;
        int e2 = 2 * err;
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

void drawRing(Canvas& canvas, int cx, int cy, int radius, uint16_t color)
{
    for (int y = -radius - 1; y <= radius + 1; ++y)
        for (int x = -radius - 1; x <= radius + 1; ++x) {
            const int d = x * x + y * y;
            if (d >= (radius - 1) * (radius - 1) && d <= radius * radius)
                canvas.set(cx + x, cy + y, color);
        }
}

namespace {

const uint16_t kInk = stored({40, 40, 48});
const uint16_t kMark = stored({40, 90, 180});

void thickLine(Canvas& canvas, int x0, int y0, int x1, int y1, uint16_t color)
{
    drawLine(canvas, x0, y0, x1, y1, color);
    drawLine(canvas, x0 + 1, y0, x1 + 1, y1, color);
}

// Two axes from an origin at the lower left.
void axes(Canvas& canvas)
{
    thickLine(canvas, 4, 27, 4, 4, kInk);
    thickLine(canvas, 4, 27, 27, 27, kInk);
    drawLine(canvas, 1, 8, 4, 4, kInk);
    drawLine(canvas, 8, 8, 5, 4, kInk);
    drawLine(canvas, 23, 24, 27, 27, kInk);
    drawLine(canvas, 23, 30, 27, 28, kInk);
}

void drawZero(Canvas& canvas)
{
    thickLine(canvas, 16, 2, 16, 29, kInk);
    thickLine(canvas, 2, 15, 29, 15, kInk);
    drawRing(canvas, 16, 15, 8, kMark);
    drawRing(canvas, 16, 15, 7, kMark);
}

void drawAlignment(Canvas& canvas)
{
    axes(canvas);
    thickLine(canvas, 8, 24, 28, 8, kMark);
}

void drawSaveUcs(Canvas& canvas)
{
    axes(canvas);
    thickLine(canvas, 18, 4, 18, 18, kMark);
    drawLine(canvas, 13, 13, 18, 19, kMark);
    drawLine(canvas, 24, 13, 19, 19, kMark);
    drawLine(canvas, 11, 21, 11, 23, kMark);
    drawLine(canvas, 11, 23, 26, 23, kMark);
    drawLine(canvas, 26, 23, 26, 21, kMark);
}

void drawSelectUcs(Canvas& canvas)
{
    axes(canvas);
    for (int i = 0; i < 9; ++i)
        drawLine(canvas, 12 + i, 8 + i, 12 + i, 8 + 2 * i, kMark);
    thickLine(canvas, 17, 17, 24, 24, kMark);
}

}  // namespace

void addDatumStepIcons(IconTable& icons)
{
    const IconTable own = {
        {"gZeroStepBitmap", 32, 32, 0xFFFF, drawZero, {}},
        {"gAlignStepBitmap", 32, 32, 0xFFFF, drawAlignment, {}},
        {"gSaveUcsStepBitmap", 32, 32, 0xFFFF, drawSaveUcs, {}},
        {"gSelectUcsStepBitmap", 32, 32, 0xFFFF, drawSelectUcs, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
