// The pictures of the reference and projection pickers: six reference symbols (the three axes
// of a coordinate system from their origin, with a mark beside them) and five projection words
// in a frame. The key colour 0xFFFF lets the white picker show through.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "IconArt.h"

namespace icongen {
namespace {

const uint16_t kInk = stored({40, 40, 48});
const uint16_t kMark = stored({40, 90, 180});

// A 5 x 7 face for the few characters the pictures use; '#' is ink.
struct Glyph {
    char c;
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
};

void drawGlyph(Canvas& canvas, char c, int left, int top, int scale, uint16_t color)
{
    for (const Glyph& g : kGlyphs) {
        if (g.c != c)
            continue;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (g.rows[y][x] == '#')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            canvas.set(left + x * scale + sx, top + y * scale + sy, color);
    }
}

// X to the right, Y up and Z towards the viewer (down to the left), each with a small head.
void drawAxes(Canvas& canvas)
{
    const int ox = 9, oy = canvas.h - 10;
    drawLine(canvas, ox, oy, ox + 20, oy, kInk);
    drawLine(canvas, ox + 20, oy, ox + 17, oy - 2, kInk);
    drawLine(canvas, ox + 20, oy, ox + 17, oy + 2, kInk);
    drawLine(canvas, ox, oy, ox, oy - 20, kInk);
    drawLine(canvas, ox, oy - 20, ox - 2, oy - 17, kInk);
    drawLine(canvas, ox, oy - 20, ox + 2, oy - 17, kInk);
    drawLine(canvas, ox, oy, ox - 7, oy + 7, kInk);
    drawLine(canvas, ox - 7, oy + 7, ox - 7, oy + 4, kInk);
    drawLine(canvas, ox - 7, oy + 7, ox - 4, oy + 7, kInk);
}

// The mark sits in the quarter between the X and Y axes.
constexpr int kMarkLeft = 17;
constexpr int kMarkTop = 4;

void drawBall(Canvas& canvas)
{
    drawAxes(canvas);
    const int cx = kMarkLeft + 9, cy = kMarkTop + 7, r = 6;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                canvas.set(cx + x, cy + y, kMark);
    // A highlight so that it reads as a ball.
    canvas.set(cx - 2, cy - 2, stored({200, 220, 250}));
    canvas.set(cx - 3, cy - 2, stored({200, 220, 250}));
    canvas.set(cx - 2, cy - 3, stored({200, 220, 250}));
}

void drawArrow(Canvas& canvas)
{
    drawAxes(canvas);
    for (int t = 0; t < 2; ++t) {
        drawLine(canvas, kMarkLeft + 2, kMarkTop + 14 + t, kMarkLeft + 15, kMarkTop + 1 + t, kMark);
        drawLine(canvas, kMarkLeft + 15, kMarkTop + 1 + t, kMarkLeft + 8, kMarkTop + 1 + t, kMark);
        drawLine(canvas, kMarkLeft + 15 - t, kMarkTop + 1, kMarkLeft + 15 - t, kMarkTop + 8, kMark);
    }
}

template <char C>
void drawCharacterMark(Canvas& canvas)
{
    drawAxes(canvas);
    drawGlyph(canvas, C, kMarkLeft + 4, kMarkTop, 2, kMark);
}

// A one-pixel frame with the word centred in it: two letters large, longer words small.
void drawWord(Canvas& canvas, const char* word)
{
    for (int x = 0; x < canvas.w; ++x) {
        canvas.set(x, 0, kInk);
        canvas.set(x, canvas.h - 1, kInk);
    }
    for (int y = 0; y < canvas.h; ++y) {
        canvas.set(0, y, kInk);
        canvas.set(canvas.w - 1, y, kInk);
    }
    int n = static_cast<int>(std::strlen(word));
    int scale = n <= 2 ? 2 : 1;
    int width = n * 6 * scale - scale;
    int left = (canvas.w - width) / 2;
    int top = (canvas.h - 7 * scale) / 2;
    for (int i = 0; i < n; ++i)
        drawGlyph(canvas, word[i], left + i * 6 * scale, top, scale, kInk);
}

void drawNone(Canvas& canvas) { drawWord(canvas, "none"); }
void drawYZ(Canvas& canvas) { drawWord(canvas, "YZ"); }
void drawZX(Canvas& canvas) { drawWord(canvas, "ZX"); }
void drawXY(Canvas& canvas) { drawWord(canvas, "XY"); }
void drawAuto(Canvas& canvas) { drawWord(canvas, "auto"); }

// The rotate-axis window's pictures: the three axes in perspective from one origin, the letters at
// the window's touch targets, and a circular arrow round the axis chosen. The Z picture is 20
// pixels wider and everything in it stands 20 pixels further right.
struct AxisEnd {
    int x, y;
};
// Letter centres in a picture of the X or Y axis; origin and axis ends alike.
constexpr AxisEnd kLetters[3] = {{149, 144}, {116, 39}, {8, 10}};
constexpr AxisEnd kOrigin = {62, 108};
constexpr AxisEnd kEnds[3] = {{136, 136}, {108, 52}, {22, 24}};

void drawThickLine(Canvas& canvas, int x0, int y0, int x1, int y1, uint16_t color)
{
    drawLine(canvas, x0, y0, x1, y1, color);
    drawLine(canvas, x0 + 1, y0, x1 + 1, y1, color);
    drawLine(canvas, x0, y0 + 1, x1, y1 + 1, color);
}

void drawRotation(Canvas& canvas, int chosen)
{
    const int shift = chosen == 2 ? 20 : 0;
    const int ox = kOrigin.x + shift, oy = kOrigin.y;
    for (int axis = 0; axis < 3; ++axis) {
        const int ex = kEnds[axis].x + shift, ey = kEnds[axis].y;
        drawThickLine(canvas, ox, oy, ex, ey, kInk);
        drawGlyph(canvas, "XYZ"[axis], kLetters[axis].x + shift - 5, kLetters[axis].y - 7, 2,
                  axis == chosen ? kMark : kInk);
    }
    // The arrow circles the chosen axis two thirds of the way out.
    const double dx = kEnds[chosen].x - kOrigin.x, dy = kEnds[chosen].y - kOrigin.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length, uy = dy / length;
    const double cx = ox + dx * 0.62, cy = oy + dy * 0.62;
    const double across = 22.0, along = 8.0;
    int lastX = 0, lastY = 0;
    for (int step = 0; step <= 300; ++step) {
        const double t = 0.5 + step * (2 * 3.141592653589793 - 1.0) / 300;
        const double a = std::cos(t) * across, b = std::sin(t) * along;
        lastX = static_cast<int>(std::lround(cx - uy * a + ux * b));
        lastY = static_cast<int>(std::lround(cy + ux * a + uy * b));
        canvas.set(lastX, lastY, kMark);
        canvas.set(lastX + 1, lastY, kMark);
        canvas.set(lastX, lastY + 1, kMark);
    }
    for (int d = 1; d <= 5; ++d) {
        canvas.set(lastX - d, lastY - d, kMark);
        canvas.set(lastX - d, lastY + d, kMark);
    }
}

void drawRotateX(Canvas& canvas) { drawRotation(canvas, 0); }
void drawRotateY(Canvas& canvas) { drawRotation(canvas, 1); }
void drawRotateZ(Canvas& canvas) { drawRotation(canvas, 2); }

}  // namespace

void addSelectorIcons(IconTable& icons)
{
    const IconTable own = {
        {"gRefBallBitmap", 39, 36, 0xFFFF, drawBall, {}},
        {"gRefTBitmap", 39, 38, 0xFFFF, drawCharacterMark<'T'>, {}},
        {"gRefArrowBitmap", 40, 36, 0xFFFF, drawArrow, {}},
        {"gRefOneBitmap", 38, 35, 0xFFFF, drawCharacterMark<'1'>, {}},
        {"gRefTwoBitmap", 39, 35, 0xFFFF, drawCharacterMark<'2'>, {}},
        {"gRefThreeBitmap", 40, 36, 0xFFFF, drawCharacterMark<'3'>, {}},
        {"gProjectionNoneBitmap", 38, 31, 0xFFFF, drawNone, {}},
        {"gProjectionYZBitmap", 38, 30, 0xFFFF, drawYZ, {}},
        {"gProjectionZXBitmap", 38, 30, 0xFFFF, drawZX, {}},
        {"gProjectionXYBitmap", 38, 30, 0xFFFF, drawXY, {}},
        {"gProjectionAutoBitmap", 38, 30, 0xFFFF, drawAuto, {}},
        {"gRotateAxisXBitmap", 158, 178, 0xFFFF, drawRotateX, {}},
        {"gRotateAxisYBitmap", 158, 156, 0xFFFF, drawRotateY, {}},
        {"gRotateAxisZBitmap", 181, 156, 0xFFFF, drawRotateZ, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
