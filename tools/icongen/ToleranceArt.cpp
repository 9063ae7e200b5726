// The tolerance windows' pictures: the face of the limits button, a flat light panel with a thin
// darker rim, on which the button writes whether the columns show zones or limits; and the face of
// the radius/diameter button, a small panel of the same kind holding a pale circle behind the
// letter the button writes ("r" or "D"). That button is 23 x 23 and centres the picture on itself,
// which then overhangs it by four pixels on the left and top and three on the right and bottom: the
// panel fills the button's own square and the rest of the picture is the key colour.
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

constexpr int kRadDiaFace = 23;
constexpr int kRadDiaOverhang = 4;

void drawRadDiaFace(Canvas& canvas)
{
    const uint16_t face = stored({226, 230, 236});
    const uint16_t rim = stored({120, 124, 132});
    const uint16_t ring = stored({190, 196, 206});
    const int last = kRadDiaFace - 1;
    const double centre = last / 2.0;
    for (int y = 0; y < kRadDiaFace; ++y) {
        for (int x = 0; x < kRadDiaFace; ++x) {
            const bool corner = (x == 0 || x == last) && (y == 0 || y == last);
            if (corner)
                continue;
            const bool edge = x == 0 || y == 0 || x == last || y == last;
            const double dx = x - centre, dy = y - centre;
            const double d2 = dx * dx + dy * dy;
            const bool onRing = d2 >= 7.5 * 7.5 && d2 <= 8.5 * 8.5;
            canvas.set(x + kRadDiaOverhang, y + kRadDiaOverhang, edge ? rim : (onRing ? ring : face));
        }
    }
}

}  // namespace

void addToleranceIcons(IconTable& icons)
{
    icons.push_back({"gTolLimitsBitmap", 223, 27, 0xFFFF, drawLimitsFace, {}});
    icons.push_back({"gTolRadDiaBitmap", 30, 30, 0xFFFF, drawRadDiaFace, {}});
}

}  // namespace icongen
