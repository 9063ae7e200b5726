/*
 * Paints the button faces and small pictures of the screen into bitmaps by code. A request enters
 * at padIcon, which passes the icon's number, size and key colour to a static store together with
 * a callback into drawIcon. That function composes the picture from keys, bars, crosses and
 * glyphs, which all end in the canvas's set, so later strokes replace earlier ones. The
 * coordinates in drawIcon rely on the sizes from sizeOf; a new icon needs a drawing case, and its
 * own size and key where the defaults do not fit.
 */
#include "screens/core/PadIcons.h"

#include "graphicsapi/core/ScrBitmap.h"
#include "ui/IconCanvas.h"

#include <cstdint>

namespace {

// The default key colour. No stroke of a face that uses it may have this value, or its pixels
// would count as background when the face is drawn keyed.
constexpr uint16_t kKey = 0xF81F;
constexpr uint16_t kInk = 0x2104;
constexpr uint16_t kRim = 0x4208;
constexpr uint16_t kLight = 0xE71C;
constexpr uint16_t kGrey = 0x9CD3;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kRed = 0xD0A3;
constexpr uint16_t kBlueGrey = 22933;
constexpr uint16_t kSelected = 61951;
constexpr uint16_t kGreen = 0x2DA5;

using Canvas = IconCanvas;

// A 5 x 7 face for the few characters the faces carry.
struct Glyph {
    char c;
    const char* rows[7];
};

const Glyph kGlyphs[] = {
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

void drawGlyphs(const Canvas& c, const char* text, int32_t left, int32_t top, int32_t scale, uint16_t color)
{
    // A character takes 6 * scale pixels, five columns and one of gap. At scale 3 the "in" that
    // starts at 11 has its n at 29. A character without an entry in kGlyphs draws nothing but
    // still takes its width.
    for (const char* t = text; *t != '\0'; ++t, left += 6 * scale) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != *t)
                continue;
            // Each '#' grows into a block of scale x scale pixels, walked by the single counter s:
            // at scale 3, s = 5 is the pixel 2 to the right and 1 down.
            for (int32_t y = 0; y < 7; ++y)
                for (int32_t x = 0; x < 5; ++x)
                    if (g.rows[y][x] == '#')
                        for (int32_t s = 0; s < scale * scale; ++s)
                            c.set(left + x * scale + s % scale, top + y * scale + s / scale, color);
        }
    }
}

// A rounded key with a dark rim, filled.
void drawKey(const Canvas& c, uint16_t fill)
{
    for (int32_t y = 0; y < c.h; ++y) {
        for (int32_t x = 0; x < c.w; ++x) {
            // dx and dy count how deep a pixel lies in the 6-pixel border zone and are 0 in the
            // middle. With a width of 57, x = 0 gives 6, x = 5 gives 1, x = 6 to 50 gives 0 and x
            // = 56 gives 6 again.
            const int32_t dx = x < 6 ? 6 - x : (x > c.w - 7 ? x - (c.w - 7) : 0);
            const int32_t dy = y < 6 ? 6 - y : (y > c.h - 7 ? y - (c.h - 7) : 0);
            // The squared distance rounds the corners: (1, 1) gives 50 and gets the key colour,
            // (2, 2) gives 32 and is rim, (3, 3) gives 18 and is fill. Along a straight side x = 0
            // and x = 1 give 36 and 25, so the rim is two pixels wide there.
            const int32_t d2 = dx * dx + dy * dy;
            uint16_t color = fill;
            if (d2 > 36)
                color = c.key;
            else if (d2 > 20 || x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1)
                color = kRim;
            c.set(x, y, color);
        }
    }
}

// Both ends are included, so x0 = x1 draws one column, and an end before its start draws nothing.
void drawBar(const Canvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color)
{
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            c.set(x, y, color);
}

// A curved-back arrow: a bar to the left ending in a head, a hook on the right.
void drawUndoArrow(const Canvas& c, uint16_t color)
{
    // On a face 66 high mid is 33: the shaft covers rows 31 to 34 and the hook goes down to row
    // 47. The head starts as a point at x = 10 and opens to rows 26 to 40 at x = 17. The columns
    // are fixed numbers and suit the 57-pixel width.
    const int32_t mid = c.h / 2;
    drawBar(c, 16, mid - 2, 40, mid + 1, color);
    drawBar(c, 37, mid + 1, 40, mid + 14, color);
    for (int32_t d = 0; d < 8; ++d)
        drawBar(c, 10 + d, mid - d, 11 + d, mid + d, color);
}

void drawPlay(const Canvas& c, int32_t left, int32_t top, int32_t size, uint16_t color)
{
    // A triangle pointing right: each second column loses a pixel at the top and at the bottom.
    // With size 24 the first column is 24 pixels high and the last one 2.
    for (int32_t x = 0; x < size; ++x)
        drawBar(c, left + x, top + x / 2, left + x, top + size - 1 - x / 2, color);
}

void drawCross(const Canvas& c, uint16_t color)
{
    // The lines are one pixel wide and meet at w / 2, h / 2, which is the exact centre only for
    // odd sizes, such as 15 in a 31-pixel picture.
    drawBar(c, 0, c.h / 2, c.w - 1, c.h / 2, color);
    drawBar(c, c.w / 2, 0, c.w / 2, c.h - 1, color);
}

void drawIcon(PadIcon icon, const Canvas& c)
{
    switch (icon) {
    case PadIcon::Undo:
        drawKey(c, kLight);
        drawUndoArrow(c, kInk);
        break;
    case PadIcon::UndoEmpty:
        drawKey(c, kLight);
        drawUndoArrow(c, kGrey);
        break;
    case PadIcon::ProgramRunning:
        drawKey(c, kLight);
        drawPlay(c, 18, 18, 24, kGreen);
        break;
    case PadIcon::Inch:
    case PadIcon::InchRunning:
        // The running variants differ from the plain ones only in the grey fill.
        drawKey(c, icon == PadIcon::Inch ? kLight : kGrey);
        drawGlyphs(c, "in", 11, 19, 3, kInk);
        break;
    case PadIcon::Millimetre:
    case PadIcon::MillimetreRunning:
        drawKey(c, icon == PadIcon::Millimetre ? kLight : kGrey);
        drawGlyphs(c, "mm", 11, 19, 3, kInk);
        break;
    case PadIcon::Help:
        drawKey(c, kLight);
        drawGlyphs(c, "?", 18, 16, 4, kInk);
        break;
    case PadIcon::ViewButton:
        drawKey(c, kBlueGrey);
        break;
    case PadIcon::ViewButtonSelected:
        drawKey(c, kSelected);
        break;
    case PadIcon::DropDownGrey:
    case PadIcon::DropDownWhite:
    case PadIcon::DropDownRed:
    case PadIcon::MagButton: {
        // MagButton matches neither test and so shares the white fill with DropDownWhite.
        const uint16_t fill = icon == PadIcon::DropDownGrey ? kGrey : (icon == PadIcon::DropDownRed ? kRed : kWhite);
        // The key writes every pixel of the canvas and must come before the mark. The mark then
        // narrows from 11 pixels to 3 over the rows h - 12 to h - 8.
        drawKey(c, fill);
        // The drop-down mark at the foot.
        for (int32_t d = 0; d < 5; ++d)
            drawBar(c, c.w / 2 - 5 + d, c.h - 12 + d, c.w / 2 + 5 - d, c.h - 12 + d, kInk);
        break;
    }
    case PadIcon::CoordinateAxes:
        drawBar(c, 4, c.h - 6, c.w - 4, c.h - 5, kInk);
        drawBar(c, 4, 4, 5, c.h - 5, kInk);
        // The third axis climbs from the corner of the other two at 45 degrees; in the 42 x 42
        // picture it ends at columns 18 to 19, rows 23 to 24.
        for (int32_t d = 0; d < 14; ++d)
            drawBar(c, 5 + d, c.h - 6 - d, 6 + d, c.h - 5 - d, kInk);
        break;
    case PadIcon::ProbeVideoEdge:
        drawBar(c, 0, 0, c.w / 2, c.h - 1, kInk);
        // The cross goes over the dark half, since the bar would otherwise hide the part of it
        // that lies there.
        drawCross(c, kRed);
        break;
    case PadIcon::ProbeCrosshair:
        drawCross(c, kInk);
        break;
    case PadIcon::ProbeOther:
        drawBar(c, c.w / 2 - 1, 0, c.w / 2 + 1, c.h - 8, kInk);
        drawBar(c, c.w / 2 - 4, c.h - 8, c.w / 2 + 4, c.h - 1, kRed);
        break;
    case PadIcon::TolerancePass:
        // A tick.
        for (int32_t d = 0; d < 5; ++d)
            drawBar(c, 2 + d, 8 + d, 3 + d, 9 + d, kGreen);
        for (int32_t d = 0; d < 8; ++d)
            drawBar(c, 7 + d, 12 - d, 8 + d, 13 - d, kGreen);
        break;
    case PadIcon::ToleranceFail:
        // A cross.
        for (int32_t d = 0; d < 12; ++d) {
            drawBar(c, 2 + d, 2 + d, 3 + d, 3 + d, kRed);
            drawBar(c, 13 - d, 2 + d, 14 - d, 3 + d, kRed);
        }
        break;
    case PadIcon::ScrollUpArrow:
    case PadIcon::ScrollDownArrow: {
        drawKey(c, kLight);
        const bool up = icon == PadIcon::ScrollUpArrow;
        // Row d is 2 * d + 1 pixels wide, from 1 to 31. Up runs from row 22 down to 37 and down
        // runs from row 47 up to 32, so the tip comes first in both directions.
        for (int32_t d = 0; d < 16; ++d) {
            const int32_t y = up ? 22 + d : 47 - d;
            drawBar(c, c.w / 2 - d, y, c.w / 2 + d, y, kInk);
        }
        break;
    }
    case PadIcon::ListUpChevron:
    case PadIcon::ListDownChevron: {
        const bool up = icon == PadIcon::ListUpChevron;
        // Each row moves the two 3-pixel strokes 3 further apart, so they join into slanting arms.
        // With the width of 59 the last row reaches columns 0 and 58 exactly; more rows or a
        // narrower picture would run over the sides.
        for (int32_t d = 0; d < 10; ++d) {
            const int32_t y = up ? 1 + d : c.h - 2 - d;
            drawBar(c, c.w / 2 - 3 * d - 2, y, c.w / 2 - 3 * d, y, kInk);
            drawBar(c, c.w / 2 + 3 * d, y, c.w / 2 + 3 * d + 2, y, kInk);
        }
        break;
    }
    case PadIcon::TitleMessage:
        // An exclamation mark: a tall bar and a dot.
        drawBar(c, 4, 2, 10, 31, kWhite);
        drawBar(c, 4, 37, 10, 43, kWhite);
        break;
    case PadIcon::PadFrame:
        drawKey(c, kWhite);
        break;
    case PadIcon::EdgeProbe:
        // A lens over an edge.
        drawBar(c, 0, c.h / 2, c.w - 1, c.h - 1, kInk);
        drawBar(c, c.w / 2 - 1, 4, c.w / 2 + 1, c.h / 2, kRed);
        break;
    // The same strokes as ProbeVideoEdge, as an icon of its own because its size is 28 x 28
    // instead of 31 x 31 and its key is 0xFFFF.
    case PadIcon::OeVideoEdge:
        drawBar(c, 0, 0, c.w / 2, c.h - 1, kInk);
        drawCross(c, kRed);
        break;
    case PadIcon::OeProbeTwo:
        drawCross(c, kInk);
        drawBar(c, c.w / 2 - 3, c.h / 2 - 3, c.w / 2 + 3, c.h / 2 + 3, kRed);
        break;
    case PadIcon::OeProbeThree:
        drawBar(c, c.w / 2 - 1, 0, c.w / 2 + 1, c.h - 10, kInk);
        drawBar(c, c.w / 2 - 6, c.h - 10, c.w / 2 + 6, c.h - 1, kRed);
        break;
    case PadIcon::UcsSave:
        // A disk: a dark square with a light label.
        drawBar(c, 4, 4, c.w - 5, c.h - 5, kInk);
        drawBar(c, 10, 6, c.w - 11, 16, kLight);
        break;
    case PadIcon::UcsPicture:
        drawBar(c, 4, c.h - 6, c.w - 4, c.h - 5, kInk);
        drawBar(c, 4, 4, 5, c.h - 5, kInk);
        break;
    case PadIcon::FeatureLock:
        // A shackle over a body.
        drawBar(c, 6, 2, 22, 5, kInk);
        drawBar(c, 6, 2, 9, 20, kInk);
        drawBar(c, 19, 2, 22, 20, kInk);
        // The body starts at row 20, where the shackle's legs end, and the light keyhole has to
        // come after it to stay visible.
        drawBar(c, 0, 20, c.w - 1, c.h - 1, kInk);
        drawBar(c, 12, 27, 16, 35, kLight);
        break;
    case PadIcon::HelpButton:
        drawKey(c, kLight);
        break;
    }
}

// The value also reaches the drawing as the canvas's key, with which drawKey fills the pixels
// outside its rounded corners.
uint16_t keyOf(PadIcon icon)
{
    switch (icon) {
    case PadIcon::PadFrame:
        return 0x8C01;
    case PadIcon::EdgeProbe:
    case PadIcon::OeVideoEdge:
    case PadIcon::OeProbeTwo:
    case PadIcon::OeProbeThree:
    case PadIcon::UcsSave:
    case PadIcon::UcsPicture:
    case PadIcon::HelpButton:
        // This equals kWhite, so the faces listed here must not be drawn with kWhite; they use the
        // dark, red and light colours only.
        return 0xFFFF;
    case PadIcon::FeatureLock:
        return 0x5995;
    default:
        return kKey;
    }
}

// Many coordinates in drawIcon are fixed numbers chosen for these sizes, so changing a size means
// checking that icon's drawing too.
IconSize sizeOf(PadIcon icon)
{
    switch (icon) {
    case PadIcon::ViewButton:
        return {113, 29};
    case PadIcon::ViewButtonSelected:
        return {113, 28};
    case PadIcon::TitleMessage:
        return {15, 46};
    case PadIcon::TolerancePass:
    case PadIcon::ToleranceFail:
        return {16, 16};
    case PadIcon::ScrollUpArrow:
    case PadIcon::ScrollDownArrow:
        return {64, 70};
    case PadIcon::ListUpChevron:
        return {59, 13};
    case PadIcon::ListDownChevron:
        return {59, 14};
    case PadIcon::CoordinateAxes:
    case PadIcon::UcsPicture:
    case PadIcon::OeProbeTwo:
        return {42, 42};
    case PadIcon::EdgeProbe:
        return {43, 42};
    case PadIcon::OeVideoEdge:
        return {28, 28};
    case PadIcon::OeProbeThree:
        return {46, 47};
    case PadIcon::UcsSave:
        return {43, 43};
    case PadIcon::FeatureLock:
        return {29, 43};
    case PadIcon::HelpButton:
        return {133, 66};
    case PadIcon::ProbeVideoEdge:
    case PadIcon::ProbeCrosshair:
    case PadIcon::ProbeOther:
        return {31, 31};
    default:
        return {57, 66};
    }
}

// Counts from the last enumerator: HelpButton must stay last in PadIcon and the values must run
// from 0 without gaps, because they serve as indices into the store.
constexpr int32_t kIconCount = static_cast<int32_t>(PadIcon::HelpButton) + 1;
// Room for every face at once, so that none is allocated from the heap.
constexpr int32_t kPoolPixels = 110000;

}  // namespace

ScrBitmap* padIcon(PadIcon icon)
{
    // The store is built at the first call and lives until the program ends, so callers must not
    // free a face. The sizes above add up to 91903 pixels for the 34 icons; the 18097 left over
    // take four more faces of 57 x 66.
    static IconFaces<kIconCount, kPoolPixels> faces;
    return faces.face(static_cast<int32_t>(icon), sizeOf(icon), keyOf(icon),
                      [icon](const Canvas& c) { drawIcon(icon, c); });
}
