// The tool bar's and the extra menu's icons: the feature types a measurement starts with, the
// ways a running measurement can change, the program and archive buttons, the light tab's faces
// and the operator's shortcut icons. Drawn with a few pen strokes and a small letter font; the
// two-state icons come in both looks. The key colour 0xFFFF lets the face or panel show through.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "IconArt.h"

namespace icongen {
namespace {

// stored() as a constant, so that a colour can choose a variant at compile time.
constexpr uint16_t tone(Rgb c)
{
    // Puts red in bits 3 to 7, blue in bits 8 to 12, green's top three bits in bits 0 to 2 and its
    // next two in bits 14 and 15. Bit 13 is left at zero, so no colour made here can equal the key
    // 0xFFFF: even full white comes out as 0xDFFF.
    return static_cast<uint16_t>((c.b & 0xF8) << 5 | (c.g & 0xE0) >> 5 | (c.g & 0x18) << 11 | (c.r & 0xF8));
}

constexpr uint16_t kInk = tone({24, 24, 32});
constexpr uint16_t kBlue = tone({30, 70, 200});
constexpr uint16_t kGrey = tone({150, 154, 162});
constexpr uint16_t kLightGrey = tone({200, 204, 210});
// Worked through tone(): blue 30 keeps 24 and gives 0x0300, green 30 gives 0xC000 and red 210
// keeps 208, 0xD0, so the stored value is 0xC3D0.
constexpr uint16_t kRed = tone({210, 30, 30});
constexpr uint16_t kGreen = tone({30, 150, 50});
constexpr uint16_t kYellow = tone({240, 200, 20});
constexpr uint16_t kDarkYellow = tone({170, 130, 0});
// White that is not the key colour, for what must cover the lines below it.
constexpr uint16_t kPaper = tone({248, 248, 248});

// The drawing functions mix offsets from c.w and c.h with fixed pixel numbers fitted to these
// sizes, so a change here means looking through those fixed numbers as well.
constexpr int kToolW = 56, kToolH = 40;
constexpr int kMenuW = 40, kMenuH = 40;

// Paints the pixels whose whole-number coordinates lie within r of (x, y), the rim included. A
// radius of 0.5 about a whole-number point paints exactly that pixel, which is how a stroke of
// width 1 comes about.
void dot(Canvas& c, double x, double y, double r, uint16_t colour)
{
    // The casts cut towards zero, so the scanned square is one pixel larger on each side than the
    // radius needs; the distance test below decides what is painted.
    for (int yy = static_cast<int>(y - r - 1); yy <= static_cast<int>(y + r + 1); ++yy)
        for (int xx = static_cast<int>(x - r - 1); xx <= static_cast<int>(x + r + 1); ++xx)
            if ((xx - x) * (xx - x) + (yy - y) * (yy - y) <= r * r)
                c.set(xx, yy, colour);
}

// A stroke of the given width between two points.
void line(Canvas& c, double x0, double y0, double x1, double y1, uint16_t colour, double width = 2.0)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Keeps neighbouring dots no more than half a pixel apart so that the stroke has no gaps: a
    // length of 10 gives 21 steps of about 0.48. The added one also keeps the division by steps
    // valid when both ends coincide, which then paints a single dot.
    const int steps = static_cast<int>(length * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        dot(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, colour);
    }
}

// Strokes of three pixels start every six pixels along the way. A horizontal line from 10 to 46
// has length 36 and gets six strokes; the first paints pixels 10 to 13 and leaves 14 and 15 open.
// With equal end points the loop does not run, so nothing is divided by a zero length.
void dashed(Canvas& c, double x0, double y0, double x1, double y1, uint16_t colour)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    for (double s = 0; s < length; s += 6) {
        // The last stroke is cut at the end point instead of running past it.
        const double e = std::fmin(s + 3, length);
        line(c, x0 + (x1 - x0) * s / length, y0 + (y1 - y0) * s / length, x0 + (x1 - x0) * e / length,
             y0 + (y1 - y0) * e / length, colour, 1.0);
    }
}

// An arc of the ellipse about (cx, cy) from angle a0 to a1 (degrees, counter-clockwise, y up).
void arc(Canvas& c, double cx, double cy, double rx, double ry, double a0, double a1, uint16_t colour,
         double width = 2.0)
{
    const double pi = 3.14159265358979323846;
    // The angle must rise from a0 to a1, otherwise nothing is drawn; a range across zero is
    // therefore written as -90 to 90, not 270 to 90. Two degrees at a radius of 20 are about 0.7
    // pixel, close enough for the pen's dots to join. Greater radii widen that spacing.
    for (double a = a0; a <= a1; a += 2.0)
        dot(c, cx + rx * std::cos(a * pi / 180), cy - ry * std::sin(a * pi / 180), width / 2.0, colour);
}

// The end angle 360 falls on the start again, which closes the curve. The stroke straddles r, half
// its width on either side.
void ring(Canvas& c, double cx, double cy, double r, uint16_t colour, double width = 2.0)
{
    arc(c, cx, cy, r, r, 0, 360, colour, width);
}

// All four edges are inclusive, and a thicker frame grows inwards, so the outer size stays the
// same whatever the width.
void box(Canvas& c, int left, int top, int right, int bottom, uint16_t colour, int width = 2)
{
    for (int w = 0; w < width; ++w) {
        for (int x = left; x <= right; ++x) {
            c.set(x, top + w, colour);
            c.set(x, bottom - w, colour);
        }
        for (int y = top; y <= bottom; ++y) {
            c.set(left + w, y, colour);
            c.set(right - w, y, colour);
        }
    }
}

// Both ends are inclusive: left 16 to right 39 is 24 pixels wide. A right or bottom edge smaller
// than its opposite paints nothing.
void fill(Canvas& c, int left, int top, int right, int bottom, uint16_t colour)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            c.set(x, y, colour);
}

// A filled polygon by the even-odd rule.
void polygon(Canvas& c, const double* xs, const double* ys, int n, uint16_t colour)
{
    // Tests the whole canvas, so the corners may come in either direction and the outline may be
    // concave, as the star in drawCreate is.
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            bool inside = false;
            // A pixel is judged by its middle, half a pixel in from its whole-number coordinates,
            // whereas dot() measures from those coordinates themselves. Corners given here are
            // thus pixel borders rather than pixel middles.
            const double px = x + 0.5, py = y + 0.5;
            // The index j trails i by one, starting with the edge that closes the outline from the
            // last corner to the first. The first half of the test passes just those edges whose
            // ends lie on different sides of py, so a horizontal edge never reaches the division
            // by the height difference. Each crossing to the right of the pixel flips the result.
            for (int i = 0, j = n - 1; i < n; j = i++)
                if ((ys[i] > py) != (ys[j] > py) && px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i])
                    inside = !inside;
            if (inside)
                c.set(x, y, colour);
        }
    }
}

// Letters of five by seven cells, drawn at a scale.
struct Glyph {
    char c;
    // Each row needs five characters, because text() reads five columns without looking at the
    // string's length. A '#' is a filled cell and anything else stays open.
    const char* rows[7];
};

// Letters are found by exact character, so upper and lower case are separate entries and a new
// label needs its letters here first. The 'o' is a small raised ring, not a full letter.
const Glyph kGlyphs[] = {
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'t', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", ".###."}},  // theta
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'o', {".##..", "#..#.", ".##..", ".....", ".....", ".....", "....."}},
};

// The pair x, y is the top left corner of the first letter. Each character moves on by six cells,
// five for the letter and one for the gap, whether or not a glyph was found, so an unknown one
// leaves a blank.
void text(Canvas& c, int x, int y, const char* s, int scale, uint16_t colour)
{
    for (; *s != 0; ++s, x += 6 * scale) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != *s)
                continue;
            // A cell becomes a square of scale by scale pixels; at scale 2 a letter is 10 wide and
            // 14 high.
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g.rows[row][col] == '#')
                        fill(c, x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, colour);
        }
    }
}

// The gap after the last letter is taken off again, so that centring is true: "XY" at scale 2 is 2
// * 12 - 2 = 22 pixels. The string needs at least one letter, since an empty one would give a
// negative width.
int textWidth(const char* s, int scale) { return static_cast<int>(std::strlen(s)) * 6 * scale - scale; }

// ---- feature shapes, each drawn into the box (x, y, w, h) -------------------------------------

using Shape = void (*)(Canvas&, int x, int y, int w, int h, uint16_t colour);

// The shape functions share the one signature of Shape, unused parameters included, so that they
// can be template arguments of single, coverBehind and multiple.
void shapePoint(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    dot(c, x + w / 2.0, y + h / 2.0, 3.5, colour);
}

void shapeLine(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    // The last pixel of the box is at x + w - 1, so 3 on one side and w - 4 on the other leave the
    // same margin, enough for half of the three-pixel stroke.
    line(c, x + 3, y + h - 4, x + w - 4, y + 3, colour, 3);
}

void shapeCircle(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    // The smaller side decides, so the circle stays round in a box that is not square. In the 40
    // by 36 box of single() the radius is 18 - 3 = 15, and the three pixels left over hold the
    // outer half of the stroke.
    const double r = std::fmin(w, h) / 2.0 - 3;
    ring(c, x + w / 2.0, y + h / 2.0, r, colour, 3);
}

void shapeArc(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    const double r = std::fmin(w, h) / 2.0 - 3;
    // The centre is lowered by a third of the radius, since only the upper part of the curve is
    // drawn and it would otherwise sit high in the box: with r = 15 the top moves from 3 to 8
    // pixels below the box's upper edge.
    arc(c, x + w / 2.0, y + h / 2.0 + r / 3, r + 2, r, 20, 160, colour, 3);
}

void shapeSlot(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    // Two half circles joined by straight sides. In a box 40 by 36 the radius is 9 and the caps
    // are centred 12 and 27 pixels from the left; the sides run between those two points at cy - 9
    // and cy + 9, where they meet the caps' ends.
    const double r = h / 4.0;
    const double cy = y + h / 2.0;
    arc(c, x + 3 + r, cy, r, r, 90, 270, colour, 3);
    arc(c, x + w - 4 - r, cy, r, r, -90, 90, colour, 3);
    line(c, x + 3 + r, cy - r, x + w - 4 - r, cy - r, colour, 3);
    line(c, x + 3 + r, cy + r, x + w - 4 - r, cy + r, colour, 3);
}

void shapeRectangle(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    // A quarter of the height stays free above and below: with h = 36 the frame takes rows 9 to 26
    // of the box, leaving nine rows on each side.
    box(c, x + 3, y + h / 4, x + w - 4, y + h - 1 - h / 4, colour, 3);
}

void shapeMagic(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    line(c, x + 4, y + h - 4, x + w - 12, y + 12, colour, 4);
    const double sx = x + w - 9, sy = y + 9;
    // Four strokes through the same centre, 45 degrees apart, make eight rays. They are yellow
    // whatever colour is passed in, so the grey copies drawn by multiple() have yellow stars too.
    for (int i = 0; i < 4; ++i) {
        const double a = i * 3.14159265358979 / 4;
        line(c, sx - 6 * std::cos(a), sy - 6 * std::sin(a), sx + 6 * std::cos(a), sy + 6 * std::sin(a), kYellow, 2);
    }
}

void shapeAngle(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    line(c, x + 4, y + h - 4, x + w - 4, y + h - 4, colour, 3);
    line(c, x + 4, y + h - 4, x + w - 8, y + 4, colour, 3);
    // Centred on the corner where both legs meet. Its radius follows the width of the box, 16
    // pixels for a width of 40.
    arc(c, x + 4, y + h - 4, w / 2.5, w / 2.5, 0, 32, colour, 1.5);
}

void shapeDistance(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    line(c, x + 3, y + 4, x + 3, y + h - 5, colour, 3);
    line(c, x + w - 4, y + 4, x + w - 4, y + h - 5, colour, 3);
    const double cy = y + h / 2.0;
    // The shaft ends three pixels inside each bar's centre line, and the two heads open inwards,
    // so that the arrow points at both bars.
    line(c, x + 6, cy, x + w - 7, cy, colour, 2);
    line(c, x + 6, cy, x + 11, cy - 4, colour, 2);
    line(c, x + 6, cy, x + 11, cy + 4, colour, 2);
    line(c, x + w - 7, cy, x + w - 12, cy - 4, colour, 2);
    line(c, x + w - 7, cy, x + w - 12, cy + 4, colour, 2);
}

void shapePlane(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    const double xs[] = {x + 10.0, x + w - 2.0, x + w - 12.0, x + 1.0};
    const double ys[] = {y + 6.0, y + 6.0, y + h - 6.0, y + h - 6.0};
    // In ink the inside is lightened, or the outline would vanish in it. With any other colour the
    // outline and the inside are the same, so the copies behind the front one in multiple() are
    // flat silhouettes.
    polygon(c, xs, ys, 4, colour == kInk ? kLightGrey : colour);
    for (int i = 0; i < 4; ++i)
        line(c, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], colour, 2);
}

void shapeSphere(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    const double r = std::fmin(w, h) / 2.0 - 3;
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    ring(c, cx, cy, r, colour, 3);
    // Angles of 180 to 360 are the lower half of the flattened ellipse, the near side of the
    // equator; the far side is left out so that the ball looks solid.
    arc(c, cx, cy, r, r / 3, 180, 360, colour, 1.5);
}

void shapeCylinder(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    const double cx = x + w / 2.0, rx = w / 4.0, ry = 4;
    arc(c, cx, y + 6, rx, ry, 0, 360, colour, 2);
    // The top is a whole ellipse, but the bottom shows just its near half, as the far half would
    // be hidden by the body. The sides start at the ellipses' widest points, cx - rx and cx + rx.
    arc(c, cx, y + h - 7, rx, ry, 180, 360, colour, 2);
    line(c, cx - rx, y + 6, cx - rx, y + h - 7, colour, 2);
    line(c, cx + rx, y + 6, cx + rx, y + h - 7, colour, 2);
}

void shapeCone(Canvas& c, int x, int y, int w, int h, uint16_t colour)
{
    const double cx = x + w / 2.0, rx = w / 3.5, ry = 4;
    arc(c, cx, y + h - 7, rx, ry, 0, 360, colour, 2);
    line(c, cx, y + 3, cx - rx, y + h - 7, colour, 2);
    line(c, cx, y + 3, cx + rx, y + h - 7, colour, 2);
}

// The colour parameter has no name because the plate is blue in any case; it stays in the list so
// that the function still fits Shape.
void shapeSkew(Canvas& c, int x, int y, int w, int h, uint16_t)
{
    const double xs[] = {x + 6.0, x + w - 14.0, x + w - 6.0, x + 14.0};
    const double ys[] = {y + h - 12.0, y + 4.0, y + 12.0, y + h - 4.0};
    polygon(c, xs, ys, 4, kBlue);
}

// Blue whatever is passed, as with shapeSkew, so the colour given by drawLevelFocus has no effect
// here.
void shapeLevel(Canvas& c, int x, int y, int w, int h, uint16_t)
{
    const double xs[] = {x + 12.0, x + w - 2.0, x + w - 12.0, x + 2.0};
    const double ys[] = {y + 8.0, y + 8.0, y + h - 8.0, y + h - 8.0};
    polygon(c, xs, ys, 4, kBlue);
}

// A shape alone, centred in the icon.
template <Shape S>
void single(Canvas& c)
{
    // For the 56 by 40 tool bar size this is a box of 40 by 36 at (8, 2), the same margin on
    // opposite sides.
    S(c, 8, 2, c.w - 16, c.h - 4, kInk);
}

// Clears to the key colour everything inside the outline the shape draws at (x, y): what stands
// behind it then shows only beside it, not through its open parts (between a distance's bars,
// inside a ring).
template <Shape S>
void coverBehind(Canvas& c, int x, int y, int w, int h)
{
    // The shape is drawn on a scratch canvas of the same size and key, so its pixels can be told
    // from what c already holds. The ink is just a marker here: any pixel that differs from the
    // key counts, whatever colour the shape chose.
    Canvas own(c.w, c.h, c.key);
    S(own, x, y, w, h, kInk);
    // The convex hull of the drawn pixels' corners (monotone chain).
    std::vector<std::pair<int, int>> corners;
    // All four corners of a pixel go in, not just its coordinates, so the hull encloses whole
    // pixels. Pixel (5, 7) adds (5, 7), (6, 7), (5, 8) and (6, 8).
    for (int py = 0; py < c.h; ++py)
        for (int px = 0; px < c.w; ++px)
            if (own.px[py * c.w + px] != c.key)
                for (int corner = 0; corner < 4; ++corner)
                    corners.emplace_back(px + corner % 2, py + corner / 2);
    // A shape that drew nothing has no hull. Without this return, corners.size() - 1 below would
    // wrap round to a huge index.
    if (corners.empty())
        return;
    // The chain needs its points in order of x, then y, which is how pairs compare. Neighbouring
    // pixels share corners, and the repeats are dropped once sorting has brought them together.
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    // Cross product of the steps from o to a and from o to b: its sign tells which way the path
    // bends at a, and zero means the three lie on one straight line.
    auto turn = [](std::pair<int, int> o, std::pair<int, int> a, std::pair<int, int> b) {
        return static_cast<long>(a.first - o.first) * (b.second - o.second) -
               static_cast<long>(a.second - o.second) * (b.first - o.first);
    };
    // Room for both passes: neither adds more entries than there are corners. The counter k is the
    // number of points kept so far, and what lies beyond it is leftover.
    std::vector<std::pair<int, int>> hull(2 * corners.size());
    size_t k = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Drops earlier points that the new one makes a dent or a mere point along a straight
        // edge. The first point always stays, because two are needed before a bend can be tested.
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], corners[i]) <= 0)
            --k;
        hull[k++] = corners[i];
    }
    // The way back along the other side, from the last corner but one to the first. Setting lower
    // to k + 1 keeps this pass from removing points of the first chain, and reading corners[i - 1]
    // lets the unsigned counter stop at zero without wrapping.
    for (size_t i = corners.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], corners[i - 1]) <= 0)
            --k;
        hull[k++] = corners[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat and goes. A
    // single pixel at (0, 0) leaves (0, 0), (1, 0), (1, 1) and (0, 1).
    hull.resize(k - 1);
    // A pixel whose centre lies inside the hull (counter-clockwise in these y-down coordinates:
    // every edge turns the same way) is covered.
    for (int py = 0; py < c.h; ++py) {
        for (int px = 0; px < c.w; ++px) {
            bool inside = true;
            for (size_t i = 0; i < hull.size() && inside; ++i) {
                const auto& a = hull[i];
                const auto& b = hull[(i + 1) % hull.size()];
                const double cross =
                    (b.first - a.first) * (py + 0.5 - a.second) - (b.second - a.second) * (px + 0.5 - a.first);
                // This is turn() taken for a, b and the pixel's middle, so its sign agrees with
                // the direction in which the hull was built. A middle exactly on an edge counts as
                // inside, and the first edge that fails ends the loop.
                inside = cross >= 0;
            }
            if (inside)
                c.set(px, py, c.key);
        }
    }
}

// The shape in front of two grey copies, each copy behind the one before it.
template <Shape S>
void multiple(Canvas& c)
{
    // On a 56 by 40 icon each copy has a box of 32 by 30, and each one nearer the front moves six
    // pixels left and four or so down: (20, 0), (14, 4), (8, 8). The front one ends at 40 and 38,
    // inside the canvas.
    const int w = c.w - 24, h = c.h - 10;
    S(c, 20, 0, w, h, kLightGrey);
    // Clearing comes before drawing and uses the position of the copy about to be drawn. The order
    // from back to front matters: a later call would wipe out the copy it is meant to make room
    // for.
    coverBehind<S>(c, 14, 4, w, h);
    S(c, 14, 4, w, h, kGrey);
    coverBehind<S>(c, 8, 8, w, h);
    S(c, 8, 8, w, h, kInk);
}

// The dotted centre lines of a circle or a slot.
void drawCircleDotted(Canvas& c)
{
    single<shapeCircle>(c);
    dashed(c, 10, c.h / 2.0, c.w - 10, c.h / 2.0, kInk);
    dashed(c, c.w / 2.0, 2, c.w / 2.0, c.h - 2, kInk);
}

void drawSlotDotted(Canvas& c)
{
    single<shapeSlot>(c);
    dashed(c, 6, c.h / 2.0, c.w - 6, c.h / 2.0, kInk);
    dashed(c, 18, 6, 18, c.h - 6, kInk);
    dashed(c, c.w - 18, 6, c.w - 18, c.h - 6, kInk);
}

void focusArrows(Canvas& c, double cx, double cy, double spread, uint16_t colour)
{
    dot(c, cx, cy, 3, colour);
    for (int side : {-1, 1}) {
        // Side -1 is the arrow above the centre and 1 the one below, both pointing at the dot.
        // With cy = 20 the upper one runs from 3 to 14 and the lower from 37 to 26; spread is how
        // far the heads reach sideways.
        const double tip = cy + side * 6;
        const double tail = cy + side * 17;
        line(c, cx, tail, cx, tip, colour, 2);
        line(c, cx, tip, cx - spread, tip + side * 5, colour, 2);
        line(c, cx, tip, cx + spread, tip + side * 5, colour, 2);
    }
}

void drawFocusNarrow(Canvas& c) { focusArrows(c, c.w / 2.0, c.h / 2.0, 4, kInk); }

void drawFocusWide(Canvas& c)
{
    focusArrows(c, c.w / 2.0, c.h / 2.0, 9, kInk);
    line(c, c.w / 2.0 - 14, c.h / 2.0, c.w / 2.0 + 14, c.h / 2.0, kInk, 1);
}

void drawLevelFocus(Canvas& c)
{
    // The plate is kept to a box 36 wide, which leaves the right-hand strip for the arrows at c.w
    // - 9.
    shapeLevel(c, 2, 2, c.w - 20, c.h - 4, kBlue);
    focusArrows(c, c.w - 9, c.h / 2.0, 4, kInk);
}

void probeMarks(Canvas& c, int y)
{
    // Quarter points of the 56-pixel tool bar width, fixed rather than taken from c.w. The given y
    // is the centre of the dots; the stems stand above them.
    for (int x : {14, 28, 42}) {
        dot(c, x, y, 2.5, kRed);
        line(c, x, y - 10, x, y - 3, kRed, 1);
    }
}

void drawOffsetLine(Canvas& c)
{
    line(c, 4, c.h - 8, c.w - 4, c.h - 8, kInk, 3);
    // With a height of 40 the dots are centred on row 28 and reach down to 30.5, exactly where the
    // three-pixel line about row 32 begins, so they rest on it.
    probeMarks(c, c.h - 12);
}

void drawOffsetPlane(Canvas& c)
{
    shapePlane(c, 2, 12, c.w - 4, c.h - 12, kInk);
    // The plane's box starts at 12 and its upper edge lies six lower, at 18, so the dots sit on
    // that edge.
    probeMarks(c, 18);
}

void drawCreate(Canvas& c)
{
    box(c, 6, 20, c.w - 7, c.h - 3, kInk, 2);
    // Three letters at scale 2 are 34 wide, from 11 to 44, which leaves the same distance to the
    // frame at 6 and at 49.
    text(c, 11, 24, "123", 2, kInk);
    const double sx = c.w / 2.0, sy = 10, pi = 3.14159265358979;
    double xs[10], ys[10];
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius 9 and odd ones on the inner radius 4, 36 degrees
        // apart and starting straight up, which gives five tips. The top tip is at row 1, and the
        // lower ones stay above the box at row 20.
        const double r = i % 2 == 0 ? 9 : 4, a = pi / 2 + i * pi / 5;
        xs[i] = sx + r * std::cos(a);
        ys[i] = sy - r * std::sin(a);
    }
    polygon(c, xs, ys, 10, kYellow);
}

// ---- program tab ----------------------------------------------------------------------------

void drawRun(Canvas& c)
{
    const double xs[] = {c.w / 2.0 - 9, c.w / 2.0 + 11, c.w / 2.0 - 9};
    const double ys[] = {6, c.h / 2.0, c.h - 6.0};
    polygon(c, xs, ys, 3, kInk);
}

// The right and bottom offsets are 11, not 12, because fill() includes its last pixel; the square
// is 24 by 24.
void drawStop(Canvas& c) { fill(c, c.w / 2 - 12, c.h / 2 - 12, c.w / 2 + 11, c.h / 2 + 11, kInk); }

void drawRecord(Canvas& c) { dot(c, c.w / 2.0, c.h / 2.0, 13, kRed); }

void drawProgramList(Canvas& c)
{
    box(c, 12, 3, c.w - 13, c.h - 4, kInk, 2);
    for (int y = 10; y < c.h - 8; y += 6)
        line(c, 17, y, c.w - 18, y, kInk, 1.5);
}

void drawMessage(Canvas& c)
{
    const int l = 8, r = c.w - 9, t = 4, b = c.h - 14;
    box(c, l, t, r, b, kInk, 2);
    const double xs[] = {l + 8.0, l + 18.0, l + 8.0};
    // The tail begins one row inside the lower frame, so that it joins the bubble without a gap.
    const double ys[] = {b - 1.0, b - 1.0, b + 10.0};
    polygon(c, xs, ys, 3, kInk);
    for (int y = t + 7; y < b - 3; y += 6)
        line(c, l + 6, y, r - 6, y, kInk, 1);
}

void document(Canvas& c, int left, int top, uint16_t colour)
{
    // The sheet is filled before its frame and lines are drawn, so it hides whatever lies below
    // it. The key colour would not do here, since it would let the panel show through the page.
    fill(c, left, top, left + 20, top + 28, kPaper);
    box(c, left, top, left + 20, top + 28, colour, 2);
    for (int y = top + 7; y < top + 24; y += 5)
        line(c, left + 4, y, left + 16, y, colour, 1);
}

void drawCopy(Canvas& c)
{
    // The grey sheet has to come first: the second one overlaps it and covers that part with its
    // own paper.
    document(c, 12, 3, kGrey);
    document(c, 22, 9, kInk);
}

void target(Canvas& c, double cx, double cy, double r)
{
    ring(c, cx, cy, r, kInk, 2);
    ring(c, cx, cy, r * 0.55, kInk, 2);
    // The cross reaches three pixels past the outer ring. With the radius of 15 used by the
    // callers that is 18 from the centre, which fits both icon sizes, as both are 40 high.
    line(c, cx - r - 3, cy, cx + r + 3, cy, kInk, 1);
    line(c, cx, cy - r - 3, cx, cy + r + 3, kInk, 1);
}

void drawTargetRed(Canvas& c)
{
    target(c, c.w / 2.0, c.h / 2.0, 15);
    dot(c, c.w / 2.0, c.h / 2.0, 4, kRed);
}

void drawTargetQuestion(Canvas& c)
{
    target(c, c.w / 2.0, c.h / 2.0, 15);
    // Clears a patch of 12 by 17 in the middle of the target, so that the rings and the cross do
    // not run through the question mark, which is 10 by 14.
    fill(c, c.w / 2 - 6, c.h / 2 - 8, c.w / 2 + 5, c.h / 2 + 8, kPaper);
    text(c, c.w / 2 - 5, c.h / 2 - 7, "?", 2, kRed);
}

void drawTargetYellow(Canvas& c)
{
    target(c, c.w / 2.0, c.h / 2.0, 15);
    dot(c, c.w / 2.0, c.h / 2.0, 5, kYellow);
}

// ---- archive tab ----------------------------------------------------------------------------

void drawCamera(Canvas& c)
{
    fill(c, 8, 10, c.w - 9, c.h - 5, kInk);
    fill(c, 18, 5, 30, 10, kInk);
    // The lens is a light ring alone; the dark body shows again inside it.
    ring(c, c.w / 2.0, c.h / 2.0 + 3, 9, kPaper, 3);
    dot(c, c.w - 14, 14, 2, kYellow);
}

void folder(Canvas& c, bool open)
{
    fill(c, 8, 6, 22, 10, kDarkYellow);
    fill(c, 8, 10, c.w - 9, c.h - 5, kDarkYellow);
    // The lighter, slanted front is laid over the dark folder and starts lower, at row 17, so the
    // dark back stays visible above it.
    if (open) {
        const double xs[] = {14, c.w - 3.0, c.w - 11.0, 8};
        const double ys[] = {17, 17, c.h - 5.0, c.h - 5.0};
        polygon(c, xs, ys, 4, kYellow);
    }
}

void drawOpenFolder(Canvas& c) { folder(c, true); }

void drawFolderArrow(Canvas& c)
{
    folder(c, false);
    // The shaft ends two pixels inside the head, so the two join without a seam.
    line(c, 16, c.h / 2.0 + 3, c.w - 18, c.h / 2.0 + 3, kGreen, 4);
    const double xs[] = {c.w - 20.0, c.w - 8.0, c.w - 20.0};
    const double ys[] = {c.h / 2.0 - 5, c.h / 2.0 + 3, c.h / 2.0 + 11};
    polygon(c, xs, ys, 3, kGreen);
}

void pencil(Canvas& c, uint16_t colour)
{
    line(c, 14, c.h - 8, c.w - 16, 8, colour, 6);
    const double xs[] = {10, 17, 12};
    const double ys[] = {c.h - 4.0, c.h - 9.0, c.h - 12.0};
    polygon(c, xs, ys, 3, colour);
}

void drawRename(Canvas& c)
{
    text(c, 4, 4, "ren", 2, kInk);
    // The letters end at row 17, and the four-pixel stroke rises no higher than row 18 at its
    // right end, so it stays clear of them.
    line(c, 20, c.h - 4, c.w - 8, 20, kInk, 4);
}

// Each colour produces a separate function that takes just the canvas, the form the icon table
// holds, so the two looks of an icon share one drawing.
template <uint16_t Colour>
void drawPencil(Canvas& c)
{
    pencil(c, Colour);
}

template <uint16_t Colour>
void drawLetterA(Canvas& c)
{
    // At scale 5 the letter is 25 by 35 and fills rows 4 to 38; scale 6 would need 42 rows, more
    // than the icon has.
    text(c, c.w / 2 - 14, 4, "A", 5, Colour);
}

template <uint16_t Colour>
void drawXyReadout(Canvas& c)
{
    box(c, 4, 3, c.w - 5, c.h - 4, Colour, 2);
    text(c, 9, 8, "X", 2, Colour);
    text(c, 9, 23, "Y", 2, Colour);
    line(c, 24, 14, c.w - 10, 14, Colour, 2);
    line(c, 24, 29, c.w - 10, 29, Colour, 2);
}

template <uint16_t Colour>
void drawMoveArrows(Canvas& c)
{
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    line(c, cx - 16, cy, cx + 16, cy, Colour, 3);
    line(c, cx, cy - 16, cx, cy + 16, Colour, 3);
    // One pass draws the heads on the right and bottom arms, the other those on the left and top,
    // so the four stay alike.
    for (int s : {-1, 1}) {
        line(c, cx + s * 16, cy, cx + s * 11, cy - 5, Colour, 3);
        line(c, cx + s * 16, cy, cx + s * 11, cy + 5, Colour, 3);
        line(c, cx, cy + s * 16, cx - 5, cy + s * 11, Colour, 3);
        line(c, cx, cy + s * 16, cx + 5, cy + s * 11, Colour, 3);
    }
}

template <uint16_t Colour>
void drawCornerBox(Canvas& c)
{
    box(c, 10, 5, c.w - 15, c.h - 10, Colour, 2);
    fill(c, c.w - 19, c.h - 14, c.w - 9, c.h - 4, Colour);
}

// ---- light tab ------------------------------------------------------------------------------

void drawDome(Canvas& c)
{
    // Angles 0 to 180 are the upper half of the ellipse. drawBowl uses the same radii with 180 to
    // 360, which turns the figure upside down.
    arc(c, c.w / 2.0, c.h - 8, 18, 20, 0, 180, kInk, 3);
    line(c, 6, c.h - 8, c.w - 6, c.h - 8, kInk, 3);
    dot(c, c.w / 2.0, c.h - 14, 4, kYellow);
}

void drawBowl(Canvas& c)
{
    arc(c, c.w / 2.0, 10, 18, 20, 180, 360, kInk, 3);
    line(c, 6, 10, c.w - 6, 10, kInk, 3);
    dot(c, c.w / 2.0, 18, 4, kYellow);
}

void drawRingLight(Canvas& c)
{
    ring(c, c.w / 2.0, c.h / 2.0, 15, kInk, 5);
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        // The dots sit on the middle of the five-pixel ring; their radius of 1.5 leaves a dark
        // pixel on either side.
        dot(c, c.w / 2.0 + 15 * std::cos(a), c.h / 2.0 + 15 * std::sin(a), 1.5, kYellow);
    }
}

void drawRamp(Canvas& c)
{
    // Measured from the canvas size, because this picture is made at 72 by 30 instead of the usual
    // tool bar size.
    const double xs[] = {2, c.w - 3.0, c.w - 3.0};
    const double ys[] = {c.h - 3.0, 3, c.h - 3.0};
    polygon(c, xs, ys, 3, kYellow);
}

void drawNumberBox(Canvas& c)
{
    box(c, 10, 6, c.w - 11, c.h - 7, kInk, 2);
    text(c, c.w / 2 - 11, c.h / 2 - 7, "50", 2, kInk);
}

// ---- extra menu -----------------------------------------------------------------------------

// Letters over the send arrow.
void sendIcon(Canvas& c, const char* letters)
{
    // Four letters at scale 2 would be 46 wide on a 40-pixel icon; at scale 1 they take 23. The
    // smaller letters start lower, at row 8 instead of 3, to stay near the middle of the space
    // above the arrow.
    const int scale = std::strlen(letters) > 2 ? 1 : 2;
    text(c, (c.w - textWidth(letters, scale)) / 2, scale == 2 ? 3 : 8, letters, scale, kInk);
    line(c, 6, c.h - 9, c.w - 12, c.h - 9, kBlue, 3);
    const double xs[] = {c.w - 14.0, c.w - 4.0, c.w - 14.0};
    const double ys[] = {c.h - 15.0, c.h - 9.0, c.h - 3.0};
    polygon(c, xs, ys, 3, kBlue);
}

void drawSendX(Canvas& c) { sendIcon(c, "X"); }
void drawSendY(Canvas& c) { sendIcon(c, "Y"); }
void drawSendZ(Canvas& c) { sendIcon(c, "Z"); }
void drawSendQ(Canvas& c) { sendIcon(c, "Q"); }
void drawSendR(Canvas& c) { sendIcon(c, "r"); }
void drawSendD(Canvas& c) { sendIcon(c, "D"); }
void drawSendL(Canvas& c) { sendIcon(c, "L"); }
void drawSendW(Canvas& c) { sendIcon(c, "W"); }
// The 't' selects the theta glyph of the letter table, not a Latin t.
void drawSendTheta(Canvas& c) { sendIcon(c, "t"); }
void drawSendPrompt(Canvas& c) { sendIcon(c, "?"); }
void drawSendXy(Canvas& c) { sendIcon(c, "XY"); }
void drawSendXyzq(Canvas& c) { sendIcon(c, "XYZQ"); }

template <uint16_t Colour>
void drawLaser(Canvas& c)
{
    fill(c, 14, 3, 25, 14, kInk);
    // Just the beam and its spot take the template colour; the housing stays in ink, so the two
    // states differ in the beam alone.
    line(c, c.w / 2.0, 15, c.w / 2.0, c.h - 6, Colour, 3);
    dot(c, c.w / 2.0, c.h - 5, 4, Colour);
}

void drawTeachCap(Canvas& c)
{
    const double xs[] = {2, c.w / 2.0, c.w - 3.0, c.w / 2.0};
    const double ys[] = {15, 7, 15, 23};
    polygon(c, xs, ys, 4, kInk);
    fill(c, 11, 19, c.w - 12, 28, kInk);
    line(c, c.w - 6, 15, c.w - 6, 30, kYellow, 2);
}

void chevrons(Canvas& c, int count)
{
    fill(c, 4, c.h - 8, c.w - 5, c.h - 5, kInk);
    for (int i = 0; i < count; ++i) {
        // Spaces the marks ten pixels apart about the middle: on a 40-pixel icon three stand at
        // 10, 20 and 30, and a single one at 20. Each is two strokes meeting at x + 2, so it
        // points right.
        const double x = c.w / 2.0 - (count - 1) * 5 + i * 10;
        line(c, x - 5, 20, x + 2, 13, kInk, 3);
        line(c, x - 5, 6, x + 2, 13, kInk, 3);
    }
}

void drawSpeedOne(Canvas& c) { chevrons(c, 1); }
void drawSpeedThree(Canvas& c) { chevrons(c, 3); }

void axes(Canvas& c)
{
    line(c, 6, c.h - 6, c.w - 5, c.h - 6, kInk, 2);
    line(c, 6, c.h - 6, 6, 4, kInk, 2);
}

void drawAxes(Canvas& c) { axes(c); }

void drawAxesLocked(Canvas& c)
{
    axes(c);
    box(c, 14, 8, 30, 24, kRed, 3);
}

template <uint16_t Colour>
void drawPartFollow(Canvas& c)
{
    axes(c);
    const double xs[] = {14, 30, 35, 19};
    const double ys[] = {20, 9, 17, 28};
    // The template colour goes to the tilted part; the axes keep their ink in both states. The
    // remainder in the index joins the last corner to the first.
    for (int i = 0; i < 4; ++i)
        line(c, xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4], Colour, 2);
}

template <uint16_t Rim>
void drawStopSign(Canvas& c)
{
    double xs[8], ys[8];
    for (int i = 0; i < 8; ++i) {
        // The half step turns the octagon by 22.5 degrees, so that it has flat sides at top and
        // bottom instead of points.
        const double a = (i + 0.5) * 3.14159265358979 / 4;
        xs[i] = c.w / 2.0 + 17 * std::cos(a);
        ys[i] = c.h / 2.0 + 17 * std::sin(a);
    }
    polygon(c, xs, ys, 8, Rim);
    // The same corners are pulled in towards the centre, from a radius of 17 to 13.6, and filled
    // again in red over the first octagon; what remains outside is the rim. With kRed as the rim
    // the two merge into a plain red sign.
    for (int i = 0; i < 8; ++i) {
        xs[i] = c.w / 2.0 + (xs[i] - c.w / 2.0) * 0.8;
        ys[i] = c.h / 2.0 + (ys[i] - c.h / 2.0) * 0.8;
    }
    polygon(c, xs, ys, 8, kRed);
    fill(c, 10, c.h / 2 - 2, c.w - 11, c.h / 2 + 1, kPaper);
}

void drawRotateAxis(Canvas& c)
{
    // The arc leaves a quarter open on the right, and the triangle is placed over its end at 30
    // degrees as the arrow head.
    arc(c, c.w / 2.0, c.h / 2.0, 14, 14, 30, 300, kBlue, 4);
    const double xs[] = {c.w / 2.0 + 7, c.w / 2.0 + 20, c.w / 2.0 + 9};
    const double ys[] = {c.h / 2.0 - 16, c.h / 2.0 - 9, c.h / 2.0 - 2};
    polygon(c, xs, ys, 3, kBlue);
}

void drawAutoFocus(Canvas& c) { focusArrows(c, c.w / 2.0, c.h / 2.0, 6, kInk); }

void drawSlashedZero(Canvas& c)
{
    arc(c, c.w / 2.0, c.h / 2.0, 10, 16, 0, 360, kInk, 3);
    line(c, c.w / 2.0 - 12, c.h / 2.0 + 14, c.w / 2.0 + 12, c.h / 2.0 - 14, kInk, 3);
}

void triangle(Canvas& c, bool up)
{
    // Swapping the two rows turns the picture over: at a height of 40 the tip is at 6 and the base
    // at 33 when pointing up, and the other way round when pointing down.
    const double top = up ? 6 : c.h - 7.0, base = up ? c.h - 7.0 : 6;
    const double xs[] = {c.w / 2.0, c.w - 6.0, 6};
    const double ys[] = {top, base, base};
    polygon(c, xs, ys, 3, kInk);
}

void drawJogUp(Canvas& c) { triangle(c, true); }
void drawJogDown(Canvas& c) { triangle(c, false); }

void drawAngleDms(Canvas& c) { text(c, 3, 12, "1o2'", 2, kInk); }
void drawAngleDecimal(Canvas& c) { text(c, 3, 12, "1.2", 2, kInk); }

void drawReportHeader(Canvas& c)
{
    document(c, 9, 4, kInk);
    text(c, 20, 14, "?", 2, kRed);
}

}  // namespace

// Lists the pictures without drawing them: each row holds a name, a size, the key colour and the
// function that paints it. A function may serve rows of different sizes, as drawTargetQuestion
// does, so such a function has to place its parts from c.w and c.h.
void addToolBarIcons(IconTable& icons)
{
    constexpr uint16_t key = 0xFFFF;
    const IconTable own = {
        {"gTbPointBitmap", kToolW, kToolH, key, single<shapePoint>, {}},
        {"gTbLineBitmap", kToolW, kToolH, key, single<shapeLine>, {}},
        {"gTbCircleDottedBitmap", kToolW, kToolH, key, drawCircleDotted, {}},
        {"gTbCircleBitmap", kToolW, kToolH, key, single<shapeCircle>, {}},
        {"gTbArcBitmap", kToolW, kToolH, key, single<shapeArc>, {}},
        {"gTbSlotDottedBitmap", kToolW, kToolH, key, drawSlotDotted, {}},
        {"gTbSlotBitmap", kToolW, kToolH, key, single<shapeSlot>, {}},
        {"gTbRectangleBitmap", kToolW, kToolH, key, single<shapeRectangle>, {}},
        {"gTbMagicBitmap", kToolW, kToolH, key, single<shapeMagic>, {}},
        {"gTbAngleBitmap", kToolW, kToolH, key, single<shapeAngle>, {}},
        {"gTbDistanceBitmap", kToolW, kToolH, key, single<shapeDistance>, {}},
        {"gTbSkewBitmap", kToolW, kToolH, key, single<shapeSkew>, {}},
        {"gTbLevelBitmap", kToolW, kToolH, key, single<shapeLevel>, {}},
        {"gTbLevelFocusBitmap", kToolW, kToolH, key, drawLevelFocus, {}},
        {"gTbPlaneBitmap", kToolW, kToolH, key, single<shapePlane>, {}},
        {"gTbSphereBitmap", kToolW, kToolH, key, single<shapeSphere>, {}},
        {"gTbCylinderBitmap", kToolW, kToolH, key, single<shapeCylinder>, {}},
        {"gTbConeBitmap", kToolW, kToolH, key, single<shapeCone>, {}},
        {"gTbCreateBitmap", kToolW, kToolH, key, drawCreate, {}},
        {"gTbFocusNarrowBitmap", kToolW, kToolH, key, drawFocusNarrow, {}},
        {"gTbFocusWideBitmap", kToolW, kToolH, key, drawFocusWide, {}},
        {"gTbOffsetLineBitmap", kToolW, kToolH, key, drawOffsetLine, {}},
        {"gTbOffsetPlaneBitmap", kToolW, kToolH, key, drawOffsetPlane, {}},
        {"gTbMultiPointBitmap", kToolW, kToolH, key, multiple<shapePoint>, {}},
        {"gTbMultiLineBitmap", kToolW, kToolH, key, multiple<shapeLine>, {}},
        {"gTbMultiCircleBitmap", kToolW, kToolH, key, multiple<shapeCircle>, {}},
        {"gTbMultiArcBitmap", kToolW, kToolH, key, multiple<shapeArc>, {}},
        {"gTbMultiSlotBitmap", kToolW, kToolH, key, multiple<shapeSlot>, {}},
        {"gTbMultiRectangleBitmap", kToolW, kToolH, key, multiple<shapeRectangle>, {}},
        {"gTbMultiMagicBitmap", kToolW, kToolH, key, multiple<shapeMagic>, {}},
        {"gTbMultiAngleBitmap", kToolW, kToolH, key, multiple<shapeAngle>, {}},
        {"gTbMultiDistanceBitmap", kToolW, kToolH, key, multiple<shapeDistance>, {}},
        {"gTbMultiPlaneBitmap", kToolW, kToolH, key, multiple<shapePlane>, {}},
        {"gTbMultiSphereBitmap", kToolW, kToolH, key, multiple<shapeSphere>, {}},
        {"gTbMultiCylinderBitmap", kToolW, kToolH, key, multiple<shapeCylinder>, {}},
        {"gTbMultiConeBitmap", kToolW, kToolH, key, multiple<shapeCone>, {}},
        {"gTbRunBitmap", kToolW, kToolH, key, drawRun, {}},
        {"gTbStopBitmap", kToolW, kToolH, key, drawStop, {}},
        {"gTbRecordBitmap", kToolW, kToolH, key, drawRecord, {}},
        {"gTbProgramListBitmap", kToolW, kToolH, key, drawProgramList, {}},
        {"gTbMessageBitmap", kToolW, kToolH, key, drawMessage, {}},
        {"gTbCopyBitmap", kToolW, kToolH, key, drawCopy, {}},
        {"gTbTargetRedBitmap", kToolW, kToolH, key, drawTargetRed, {}},
        {"gTbTargetQuestionBitmap", kToolW, kToolH, key, drawTargetQuestion, {}},
        {"gTbCameraBitmap", kToolW, kToolH, key, drawCamera, {}},
        {"gTbOpenFolderBitmap", kToolW, kToolH, key, drawOpenFolder, {}},
        {"gTbFolderArrowBitmap", kToolW, kToolH, key, drawFolderArrow, {}},
        {"gTbRenameBitmap", kToolW, kToolH, key, drawRename, {}},
        {"gTbPencilBitmap", kToolW, kToolH, key, drawPencil<kInk>, {}},
        {"gTbPencilGreyBitmap", kToolW, kToolH, key, drawPencil<kGrey>, {}},
        {"gTbLetterABitmap", kToolW, kToolH, key, drawLetterA<kInk>, {}},
        {"gTbLetterAGreyBitmap", kToolW, kToolH, key, drawLetterA<kGrey>, {}},
        {"gTbXyReadoutBitmap", kToolW, kToolH, key, drawXyReadout<kInk>, {}},
        {"gTbXyReadoutGreyBitmap", kToolW, kToolH, key, drawXyReadout<kGrey>, {}},
        {"gTbMoveArrowsBitmap", kToolW, kToolH, key, drawMoveArrows<kInk>, {}},
        {"gTbMoveArrowsGreyBitmap", kToolW, kToolH, key, drawMoveArrows<kGrey>, {}},
        {"gTbCornerBoxBitmap", kToolW, kToolH, key, drawCornerBox<kInk>, {}},
        {"gTbCornerBoxGreyBitmap", kToolW, kToolH, key, drawCornerBox<kGrey>, {}},
        {"gTbDomeLightBitmap", kToolW, kToolH, key, drawDome, {}},
        {"gTbBowlLightBitmap", kToolW, kToolH, key, drawBowl, {}},
        {"gTbRingLightBitmap", kToolW, kToolH, key, drawRingLight, {}},
        {"gTbRampBitmap", 72, 30, key, drawRamp, {}},
        {"gTbNumberBoxBitmap", kToolW, kToolH, key, drawNumberBox, {}},
        {"gEmSendXBitmap", kMenuW, kMenuH, key, drawSendX, {}},
        {"gEmSendYBitmap", kMenuW, kMenuH, key, drawSendY, {}},
        {"gEmSendZBitmap", kMenuW, kMenuH, key, drawSendZ, {}},
        {"gEmSendQBitmap", kMenuW, kMenuH, key, drawSendQ, {}},
        {"gEmSendRBitmap", kMenuW, kMenuH, key, drawSendR, {}},
        {"gEmSendDBitmap", kMenuW, kMenuH, key, drawSendD, {}},
        {"gEmSendLBitmap", kMenuW, kMenuH, key, drawSendL, {}},
        {"gEmSendWBitmap", kMenuW, kMenuH, key, drawSendW, {}},
        {"gEmSendThetaBitmap", kMenuW, kMenuH, key, drawSendTheta, {}},
        {"gEmSendPromptBitmap", kMenuW, kMenuH, key, drawSendPrompt, {}},
        {"gEmLaserOnBitmap", kMenuW, kMenuH, key, drawLaser<kRed>, {}},
        {"gEmLaserOffBitmap", kMenuW, kMenuH, key, drawLaser<kGrey>, {}},
        {"gEmTeachCapBitmap", kMenuW, kMenuH, key, drawTeachCap, {}},
        {"gEmSpeedOneBitmap", kMenuW, kMenuH, key, drawSpeedOne, {}},
        {"gEmSpeedThreeBitmap", kMenuW, kMenuH, key, drawSpeedThree, {}},
        {"gEmAxisLockOnBitmap", kMenuW, kMenuH, key, drawAxesLocked, {}},
        {"gEmAxisLockOffBitmap", kMenuW, kMenuH, key, drawAxes, {}},
        {"gEmPartFollowOnBitmap", kMenuW, kMenuH, key, drawPartFollow<kBlue>, {}},
        {"gEmPartFollowOffBitmap", kMenuW, kMenuH, key, drawPartFollow<kGrey>, {}},
        {"gEmMotorsOnBitmap", kMenuW, kMenuH, key, drawStopSign<kInk>, {}},
        {"gEmMotorsOffBitmap", kMenuW, kMenuH, key, drawStopSign<kRed>, {}},
        {"gEmGotoFeatureBitmap", kMenuW, kMenuH, key, drawTargetYellow, {}},
        {"gEmRotateAxisBitmap", kMenuW, kMenuH, key, drawRotateAxis, {}},
        {"gEmAutoFocusBitmap", kMenuW, kMenuH, key, drawAutoFocus, {}},
        {"gEmGotoPositionBitmap", kMenuW, kMenuH, key, drawTargetQuestion, {}},
        {"gEmSendTwoBitmap", kMenuW, kMenuH, key, drawSendXy, {}},
        {"gEmZeroTwoBitmap", kMenuW, kMenuH, key, drawSlashedZero, {}},
        {"gEmJogUpBitmap", kMenuW, kMenuH, key, drawJogUp, {}},
        {"gEmJogDownBitmap", kMenuW, kMenuH, key, drawJogDown, {}},
        {"gEmAngleDmsBitmap", kMenuW, kMenuH, key, drawAngleDms, {}},
        {"gEmAngleDecimalBitmap", kMenuW, kMenuH, key, drawAngleDecimal, {}},
        {"gEmReportHeaderBitmap", kMenuW, kMenuH, key, drawReportHeader, {}},
        {"gEmSendFourBitmap", kMenuW, kMenuH, key, drawSendXyzq, {}},
    };
    // Appends after whatever the table already holds, so the entries added before are kept and the
    // rows stay in the order written above.
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
