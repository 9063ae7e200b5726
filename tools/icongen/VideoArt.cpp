// The tool buttons of the video configuration (160 x 70): the toolkit's button plate with the
// tool's glyph at its left, drawn as the overlay draws the tool over the picture (the straight
// crosshair, the staggered offset crosshair, the single edge's search circle with its gap, the
// multi-edge's double circle with four ticks), in a second form on the chosen plate.
#include "IconArt.h"

namespace icongen {
namespace {

const uint16_t kInk = stored({40, 40, 48});
const uint16_t kCircle = stored({20, 150, 40});

// The glyph's centre and the arms' reach; the labels begin at x 50 (crosshairs) and 65 (edges).
constexpr int kCx = 30, kCy = 35, kArm = 18;

void straight(Canvas& c)
{
    drawLine(c, kCx - kArm, kCy, kCx + kArm, kCy, kInk);
    drawLine(c, kCx, kCy - kArm, kCx, kCy + kArm, kInk);
}

void staggered(Canvas& c)
{
    for (int k = -kArm; k <= kArm; ++k) {
        const int side = ((k + kArm) / 6) % 2 == 0 ? -1 : 1;
        c.set(kCx + k, kCy + side, kInk);
        c.set(kCx + side, kCy + k, kInk);
    }
}

void searchCircle(Canvas& c, bool multi)
{
    const int r = 9;
    drawLine(c, kCx - kArm - 4, kCy, kCx - r, kCy, kInk);
    drawLine(c, kCx + r, kCy, kCx + kArm + 4, kCy, kInk);
    drawLine(c, kCx, kCy - kArm - 4, kCx, kCy - r, kInk);
    drawLine(c, kCx, kCy + r, kCx, kCy + kArm + 4, kInk);
    drawRing(c, kCx, kCy, r, kCircle);
    if (!multi)
        return;
    drawRing(c, kCx, kCy, r + 5, kCircle);
    for (const int sx : {1, -1})
        for (const int sy : {1, -1})
            drawLine(c, kCx + sx * 7, kCy + sy * 7, kCx + sx * 11, kCy + sy * 11, kCircle);
}

template <int kTool, bool kChosen>
void tool(Canvas& c)
{
    drawButtonPlate(c, kChosen);
    if (kTool == 0)
        straight(c);
    else if (kTool == 1)
        staggered(c);
    else
        searchCircle(c, kTool == 3);
}

}  // namespace

void addVideoIcons(IconTable& icons)
{
    const IconTable own = {
        {"gVideoStraightToolBitmap", 160, 70, 0xFFFF, tool<0, false>, {}},
        {"gVideoStraightToolChosenBitmap", 160, 70, 0xFFFF, tool<0, true>, {}},
        {"gVideoOffsetToolBitmap", 160, 70, 0xFFFF, tool<1, false>, {}},
        {"gVideoOffsetToolChosenBitmap", 160, 70, 0xFFFF, tool<1, true>, {}},
        {"gVideoSingleEdgeToolBitmap", 160, 70, 0xFFFF, tool<2, false>, {}},
        {"gVideoSingleEdgeToolChosenBitmap", 160, 70, 0xFFFF, tool<2, true>, {}},
        {"gVideoMultiEdgeToolBitmap", 160, 70, 0xFFFF, tool<3, false>, {}},
        {"gVideoMultiEdgeToolChosenBitmap", 160, 70, 0xFFFF, tool<3, true>, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
