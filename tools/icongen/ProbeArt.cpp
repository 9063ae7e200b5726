// The pictures of the star holder's tip selector: the star stylus seen from the front, with a
// ball at the end of each of its five arms, and the marker that sits on the current tip's ball.
// The indexable heads' angle selector: four arrows and the head with its tilted stylus.
// The key colour 0xFFFF lets the window show through.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "IconArt.h"

namespace icongen {
namespace {

const uint16_t kSteel = stored({120, 124, 132});
const uint16_t kInk = stored({40, 40, 48});
const uint16_t kRuby = stored({190, 40, 50});

// The balls' top-left corners in the picture: where the marker goes for each tip.
constexpr int kMarker = 16;
constexpr int kBalls[][2] = {{82, 181}, {4, 104}, {161, 56}, {30, 41}, {134, 119}};
constexpr int kHubX = 90;
constexpr int kHubY = 112;

void disc(Canvas& canvas, int cx, int cy, int r, uint16_t color)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                canvas.set(cx + x, cy + y, color);
}

void thickLine(Canvas& canvas, int x0, int y0, int x1, int y1, int half, uint16_t color)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        disc(canvas, int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), half, color);
    }
}

void drawStar(Canvas& canvas)
{
    // The shank from the top edge down to the hub.
    thickLine(canvas, kHubX, 0, kHubX, kHubY, 5, kSteel);
    for (const auto& ball : kBalls)
        thickLine(canvas, kHubX, kHubY, ball[0] + kMarker / 2, ball[1] + kMarker / 2, 2, kSteel);
    disc(canvas, kHubX, kHubY, 12, kInk);
    for (const auto& ball : kBalls)
        disc(canvas, ball[0] + kMarker / 2, ball[1] + kMarker / 2, kMarker / 2, kInk);
}

void drawMarker(Canvas& canvas) { disc(canvas, kMarker / 2, kMarker / 2, kMarker / 2 - 1, kRuby); }

constexpr int kArrow = 24;

// A filled triangle pointing along (dx, dy), one of the four axis directions.
void drawArrow(Canvas& canvas, int dx, int dy)
{
    for (int along = 0; along < kArrow; ++along) {
        const int half = (kArrow - 1 - along) / 2;
        for (int across = -half; across <= half; ++across) {
            const int u = dx != 0 ? (dx > 0 ? along : kArrow - 1 - along) : kArrow / 2 + across;
            const int v = dy != 0 ? (dy > 0 ? along : kArrow - 1 - along) : kArrow / 2 + across;
            canvas.set(u, v, kInk);
        }
    }
}

void drawLeft(Canvas& canvas) { drawArrow(canvas, -1, 0); }
void drawRight(Canvas& canvas) { drawArrow(canvas, 1, 0); }
void drawUp(Canvas& canvas) { drawArrow(canvas, 0, -1); }
void drawDown(Canvas& canvas) { drawArrow(canvas, 0, 1); }

// The head body under the spindle, the stylus tilted from its joint, the ruby at its end.
void drawHead(Canvas& canvas)
{
    thickLine(canvas, 50, 0, 50, 20, 8, kSteel);
    for (int y = 20; y < 50; ++y)
        for (int x = 30; x < 70; ++x)
            canvas.set(x, y, kSteel);
    disc(canvas, 50, 55, 12, kInk);
    thickLine(canvas, 50, 55, 82, 84, 2, kSteel);
    disc(canvas, 84, 86, 7, kRuby);
}

}  // namespace

void addProbeIcons(IconTable& icons)
{
    const IconTable own = {
        {"gStarHolderBitmap", 200, 200, 0xFFFF, drawStar, {}},
        {"gTipMarkerBitmap", kMarker, kMarker, 0xFFFF, drawMarker, {}},
        {"gHeadArrowLeftBitmap", kArrow, kArrow, 0xFFFF, drawLeft, {}},
        {"gHeadArrowRightBitmap", kArrow, kArrow, 0xFFFF, drawRight, {}},
        {"gHeadArrowUpBitmap", kArrow, kArrow, 0xFFFF, drawUp, {}},
        {"gHeadArrowDownBitmap", kArrow, kArrow, 0xFFFF, drawDown, {}},
        {"gProbeHeadBitmap", 100, 100, 0xFFFF, drawHead, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
