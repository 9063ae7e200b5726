// The icons of the buttons, the message-box answer plate and the scroll bar's first parts.
#include "IconArt.h"

namespace icongen {

// The buttons' plate: rounded and softly shaded with a dark rim, light blue, or light yellow for
// the chosen one. The label is drawn on it by the button.
void drawButtonPlate(Canvas& canvas, bool chosen)
{
    const int r = 9;
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            int cx = x < r ? r : (x >= canvas.w - r ? canvas.w - r - 1 : x);
            int cy = y < r ? r : (y >= canvas.h - r ? canvas.h - r - 1 : y);
            int dx = x - cx, dy = y - cy;
            int d2 = dx * dx + dy * dy;
            if (d2 > r * r)
                continue;
            bool rim = d2 > (r - 2) * (r - 2) || x < 2 || y < 2 || x >= canvas.w - 2 || y >= canvas.h - 2;
            // From light at the top to a little darker at the bottom.
            int shade = 236 - 40 * y / canvas.h;
            const auto level = [](int v) { return static_cast<uint8_t>(v > 255 ? 255 : v); };
            Rgb face =
                chosen ? Rgb{250, level(shade + 10), level(shade - 90)} : Rgb{level(shade), level(shade + 6), 250};
            canvas.set(x, y, stored(rim ? Rgb{52, 64, 86} : face));
        }
    }
}

namespace {

void drawAnswerButton(Canvas& canvas) { drawButtonPlate(canvas, false); }

// The scroll bar's thumb: a light block with a dark outline and three grip lines.
void drawScrollThumb(Canvas& canvas)
{
    uint16_t face = stored({214, 218, 224});
    uint16_t edge = stored({40, 40, 48});
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x)
            canvas.set(x, y, x == 0 || y == 0 || x == canvas.w - 1 || y == canvas.h - 1 ? edge : face);
    }
    for (int i = -1; i <= 1; ++i) {
        for (int x = 3; x < canvas.w - 3; ++x)
            canvas.set(x, canvas.h / 2 + 3 * i, edge);
    }
}

}  // namespace

void addToolkitIcons(IconTable& icons)
{
    const IconTable own = {
        {"gMessageBoxButtonBitmap", 90, 49, 0xFFFF, drawAnswerButton, {}},
        {"gScrollThumbIcon", 13, 45, 0x7FE7, drawScrollThumb, {}},
        {"gScrollUpIcon",
         13,
         14,
         0x7FE7,
         nullptr,
         {"#############", "#lllllllllll#", "#lllllllllll#", "#lllll#lllll#", "#llll###llll#", "#lll##l##lll#",
          "#ll##lll##ll#", "#l##lllll##l#", "#l#lllllll#l#", "#lllllllllll#", "#lllllllllll#", "#lllllllllll#",
          "#lllllllllll#", "#############"}},
        {"gScrollDownIcon",
         13,
         14,
         0x7FE7,
         nullptr,
         {"#############", "#lllllllllll#", "#lllllllllll#", "#lllllllllll#", "#lllllllllll#", "#l#lllllll#l#",
          "#l##lllll##l#", "#ll##lll##ll#", "#lll##l##lll#", "#llll###llll#", "#lllll#lllll#", "#lllllllllll#",
          "#lllllllllll#", "#############"}},
        {"gParentMarkIcon",
         8,
         16,
         0xFFFF,
         nullptr,
         {"........", ".......o", "......ol", ".....oll", "....olll", "...ollll", "..olllll", ".ollllll", ".ollllll",
          "..olllll", "...ollll", "....olll", ".....oll", "......ol", ".......o", "........"}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
