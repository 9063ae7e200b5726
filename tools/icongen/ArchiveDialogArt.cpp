// The markup properties dialog's pictures: the face of the four attribute buttons, the plain and
// the selected face of the three colour-target buttons, and the overlays that show each attribute's
// choices with the current one in dark ink and the others in pale grey. Sizes are the buttons'; the
// overlays are centred on the faces.
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace icongen {
namespace {

constexpr int kOverlayW = 56;
constexpr int kOverlayH = 50;

const uint16_t kFace = stored({226, 230, 236});
const uint16_t kRim = stored({120, 124, 132});
const uint16_t kShade = stored({170, 176, 186});
const uint16_t kInk = stored({30, 34, 44});
const uint16_t kPale = stored({176, 180, 190});
const uint16_t kSelected = stored({60, 100, 170});

void drawPanel(Canvas& canvas, uint16_t rim, int rimWidth)
{
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const int d = std::min(std::min(x, y), std::min(canvas.w - 1 - x, canvas.h - 1 - y));
            const bool corner = (x == 0 || x == canvas.w - 1) && (y == 0 || y == canvas.h - 1);
            if (!corner)
                canvas.set(x, y, d < rimWidth ? rim : (d == rimWidth ? kShade : kFace));
        }
    }
}

void fillBox(Canvas& canvas, int x0, int y0, int x1, int y1, uint16_t c)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            canvas.set(x, y, c);
}

// A line of the given thickness, by stepping along its longer extent.
void line(Canvas& canvas, int x0, int y0, int x1, int y1, int thickness, uint16_t c)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (steps == 0 ? 0 : (x1 - x0) * i / steps);
        const int y = y0 + (steps == 0 ? 0 : (y1 - y0) * i / steps);
        fillBox(canvas, x - thickness / 2, y - thickness / 2, x + (thickness - 1) / 2, y + (thickness - 1) / 2, c);
    }
}

uint16_t inkOf(int item, int current) { return item == current ? kInk : kPale; }

// Three lines of increasing thickness.
template <int Current>
void drawWidths(Canvas& canvas)
{
    for (int i = 0; i < 3; ++i)
        line(canvas, 6, 10 + 15 * i, kOverlayW - 7, 10 + 15 * i, 1 + 2 * i, inkOf(i, Current));
}

// A right-pointing arrow, a plain line and a left-pointing arrow.
template <int Current>
void drawEnds(Canvas& canvas)
{
    const int left = 6, right = kOverlayW - 7;
    for (int i = 0; i < 3; ++i) {
        const int y = 10 + 15 * i;
        const uint16_t c = inkOf(i, Current);
        line(canvas, left, y, right, y, 2, c);
        if (i == 0) {
            line(canvas, right, y, right - 7, y - 5, 2, c);
            line(canvas, right, y, right - 7, y + 5, 2, c);
        } else if (i == 2) {
            line(canvas, left, y, left + 7, y - 5, 2, c);
            line(canvas, left, y, left + 7, y + 5, 2, c);
        }
    }
}

// A frame round a circle with a bar and a dot: the frame, circle, bar or dot in dark ink.
template <int Current>
void drawShapes(Canvas& canvas)
{
    const uint16_t frame = inkOf(0, Current);
    line(canvas, 2, 2, kOverlayW - 3, 2, 2, frame);
    line(canvas, 2, kOverlayH - 3, kOverlayW - 3, kOverlayH - 3, 2, frame);
    line(canvas, 2, 2, 2, kOverlayH - 3, 2, frame);
    line(canvas, kOverlayW - 3, 2, kOverlayW - 3, kOverlayH - 3, 2, frame);
    const double cx = 22, cy = 25, r = 15;
    for (int y = 0; y < kOverlayH; ++y) {
        for (int x = 0; x < kOverlayW; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d >= r - 1 && d <= r + 1)
                canvas.set(x, y, inkOf(1, Current));
        }
    }
    line(canvas, 44, 10, 44, 40, 3, inkOf(2, Current));
    fillBox(canvas, 20, 23, 24, 27, inkOf(3, Current));
}

// A letter A of the given height with its foot at the baseline.
void letterA(Canvas& canvas, int left, int baseline, int height, uint16_t c)
{
    const int half = height * 2 / 5;
    const int thick = height > 20 ? 3 : 2;
    line(canvas, left, baseline, left + half, baseline - height, thick, c);
    line(canvas, left + half, baseline - height, left + 2 * half, baseline, thick, c);
    line(canvas, left + half / 2, baseline - height / 3, left + half * 3 / 2, baseline - height / 3, thick, c);
}

// Three letters A of increasing size.
template <int Current>
void drawTextSizes(Canvas& canvas)
{
    letterA(canvas, 2, 42, 12, inkOf(0, Current));
    letterA(canvas, 15, 42, 20, inkOf(1, Current));
    letterA(canvas, 32, 42, 30, inkOf(2, Current));
}

void drawAttributeFace(Canvas& canvas) { drawPanel(canvas, kRim, 1); }
void drawTargetFace(Canvas& canvas) { drawPanel(canvas, kRim, 1); }
void drawTargetSelectedFace(Canvas& canvas) { drawPanel(canvas, kSelected, 3); }

}  // namespace

void addArchiveDialogIcons(IconTable& icons)
{
    icons.push_back({"gVAPropFaceBitmap", 68, 66, 0xFFFF, drawAttributeFace, {}});
    icons.push_back({"gVATargetFaceBitmap", 69, 66, 0xFFFF, drawTargetFace, {}});
    icons.push_back({"gVATargetSelectedBitmap", 69, 66, 0xFFFF, drawTargetSelectedFace, {}});
    icons.push_back({"gVAWidth0Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawWidths<0>, {}});
    icons.push_back({"gVAWidth1Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawWidths<1>, {}});
    icons.push_back({"gVAWidth2Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawWidths<2>, {}});
    icons.push_back({"gVAEnds0Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawEnds<0>, {}});
    icons.push_back({"gVAEnds1Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawEnds<1>, {}});
    icons.push_back({"gVAEnds2Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawEnds<2>, {}});
    icons.push_back({"gVAShape0Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawShapes<0>, {}});
    icons.push_back({"gVAShape1Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawShapes<1>, {}});
    icons.push_back({"gVAShape2Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawShapes<2>, {}});
    icons.push_back({"gVAShape3Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawShapes<3>, {}});
    icons.push_back({"gVATextSize0Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawTextSizes<0>, {}});
    icons.push_back({"gVATextSize1Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawTextSizes<1>, {}});
    icons.push_back({"gVATextSize2Bitmap", kOverlayW, kOverlayH, 0xFFFF, drawTextSizes<2>, {}});
}

}  // namespace icongen
