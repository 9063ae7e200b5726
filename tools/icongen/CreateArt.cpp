// The create-feature windows' one picture: the frame of the radius/diameter button, a rounded grey
// frame shaded darker at the right and bottom and open inside (key colour 0xFFFF).
#include <algorithm>
#include <cmath>

#include "IconArt.h"

namespace icongen {
namespace {

constexpr int kRadius = 8;
constexpr int kThickness = 3;

// How far a pixel lies inside the rounded rectangle's edge (negative outside).
double insideDistance(int x, int y, int w, int h)
{
    const int cx = std::clamp(x, kRadius, w - 1 - kRadius);
    const int cy = std::clamp(y, kRadius, h - 1 - kRadius);
    if (cx == x && cy == y)
        return std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
    return kRadius - std::hypot(double(x - cx), double(y - cy));
}

void drawButtonFrame(Canvas& canvas)
{
    const uint16_t light = stored({190, 194, 200});
    const uint16_t mid = stored({150, 154, 162});
    const uint16_t dark = stored({96, 100, 108});
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const double d = insideDistance(x, y, canvas.w, canvas.h);
            if (d < 0.0 || d >= kThickness)
                continue;
            // The right and bottom sides are in shade.
            const bool shaded = x > canvas.w - 1 - kRadius || y > canvas.h - 1 - kRadius;
            canvas.set(x, y, shaded ? dark : (d < 1.0 ? mid : light));
        }
    }
}

}  // namespace

void addCreateIcons(IconTable& icons)
{
    icons.push_back({"gCreateButtonFrameBitmap", 56, 49, 0xFFFF, drawButtonFrame, {}});
}

}  // namespace icongen
