// The tolerance windows' one picture: the face of the limits button, a flat light panel with a
// thin darker rim, on which the button writes whether the columns show zones or limits.
#include "IconArt.h"

namespace icongen {
namespace {

void drawLimitsFace(Canvas& canvas)
{
    const uint16_t face = stored({226, 230, 236});
    const uint16_t rim = stored({120, 124, 132});
    const uint16_t shade = stored({170, 176, 186});
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const bool edge = x == 0 || y == 0 || x == canvas.w - 1 || y == canvas.h - 1;
            const bool inner = x == canvas.w - 2 || y == canvas.h - 2;
            canvas.set(x, y, edge ? rim : (inner ? shade : face));
        }
    }
}

}  // namespace

void addToleranceIcons(IconTable& icons) { icons.push_back({"gTolLimitsBitmap", 223, 27, 0xFFFF, drawLimitsFace, {}}); }

}  // namespace icongen
