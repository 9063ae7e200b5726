// The row icons of the program steps: the send steps (a value line leaving along an arrow, 31 x
// 16, and the same arrow under a question mark, 25 x 25) and, drawn like the coordinate-system
// steps (32 x 32, ink with a blue mark), the program settings (a page with a gear), the go-to (an
// arrow into a target), the auto focus (a lens in focus brackets), the system settings (a ruler
// with a gear), the user message (a speech bubble), the printed feature view (a printer with a
// circle on its sheet), which the report step shares, and the video's state steps: the
// magnification (a magnifier over a small cross), the image control (a half-dark disc and a
// slider) and the lights (a lamp with its rays). The program view's copy button shows the archive's copy between the two
// stores (56 x 40). The key colour 0xFFFF lets the row show through.
#include "IconArt.h"

namespace icongen {
namespace {

const uint16_t kInk = stored({40, 40, 48});
const uint16_t kMark = stored({40, 90, 180});
const uint16_t kPaper = stored({250, 250, 250});

void box(Canvas& c, int left, int top, int right, int bottom, uint16_t color)
{
    drawLine(c, left, top, right, top, color);
    drawLine(c, right, top, right, bottom, color);
    drawLine(c, right, bottom, left, bottom, color);
    drawLine(c, left, bottom, left, top, color);
}

void fill(Canvas& c, int left, int top, int right, int bottom, uint16_t color)
{
    for (int y = top; y <= bottom; ++y)
        drawLine(c, left, y, right, y, color);
}

// A small gear: a ring with eight teeth.
void gear(Canvas& c, int cx, int cy)
{
    drawRing(c, cx, cy, 5, kMark);
    drawRing(c, cx, cy, 2, kMark);
    const int teeth[8][2] = {{0, -7}, {5, -5}, {7, 0}, {5, 5}, {0, 7}, {-5, 5}, {-7, 0}, {-5, -5}};
    for (const auto& t : teeth)
        fill(c, cx + t[0] - (t[0] == 0 ? 1 : 0), cy + t[1] - (t[1] == 0 ? 1 : 0), cx + t[0], cy + t[1], kMark);
}

void drawProgramSettings(Canvas& c)
{
    box(c, 4, 2, 21, 29, kInk);
    box(c, 5, 3, 20, 28, kInk);
    for (int row : {8, 13, 18})
        drawLine(c, 8, row, 17, row, kInk);
    fill(c, 15, 17, 29, 29, 0xFFFF);
    gear(c, 22, 23);
}

void drawGoto(Canvas& c)
{
    drawRing(c, 19, 12, 9, kInk);
    drawRing(c, 19, 12, 4, kInk);
    drawLine(c, 19, 1, 19, 23, kInk);
    drawLine(c, 8, 12, 30, 12, kInk);
    // The arrow from the lower left to the target's centre.
    for (int k = 0; k < 2; ++k)
        drawLine(c, 2 + k, 29, 15 + k, 16, kMark);
    fill(c, 13, 14, 17, 15, kMark);
    fill(c, 16, 14, 17, 19, kMark);
}

void drawAutoFocus(Canvas& c)
{
    // Two bars at each corner of the field.
    const int bars[8][4] = {{2, 2, 8, 3},   {2, 2, 3, 8},   {23, 2, 29, 3},   {28, 2, 29, 8},
                            {2, 28, 8, 29}, {2, 23, 3, 29}, {23, 28, 29, 29}, {28, 23, 29, 29}};
    for (const auto& b : bars)
        fill(c, b[0], b[1], b[2], b[3], kInk);
    drawRing(c, 16, 16, 8, kMark);
    drawRing(c, 16, 16, 7, kMark);
    fill(c, 15, 15, 17, 17, kMark);
}

void drawSystemSettings(Canvas& c)
{
    // A ruler across the lower half with its marks.
    box(c, 1, 19, 30, 28, kInk);
    for (int x = 4; x <= 28; x += 4)
        drawLine(c, x, 20, x, x % 8 == 4 ? 25 : 22, kInk);
    gear(c, 16, 9);
}

void drawUserMessage(Canvas& c)
{
    box(c, 2, 3, 29, 21, kInk);
    box(c, 3, 4, 28, 20, kInk);
    for (int k = 0; k < 6; ++k)
        drawLine(c, 8, 21 + k, 14 - k, 21 + k, kInk);
    // The exclamation mark.
    fill(c, 15, 7, 16, 14, kMark);
    fill(c, 15, 16, 16, 17, kMark);
}

void drawPrintFeatureView(Canvas& c)
{
    // The sheet with a measured circle, rising from the printer's body.
    box(c, 8, 1, 23, 16, kInk);
    fill(c, 9, 2, 22, 15, kPaper);
    drawRing(c, 15, 8, 4, kMark);
    fill(c, 2, 14, 29, 25, kInk);
    fill(c, 6, 22, 25, 23, kPaper);
    fill(c, 25, 16, 27, 17, kMark);
    box(c, 7, 26, 24, 29, kInk);
}

void drawMagnificationStep(Canvas& c)
{
    drawRing(c, 12, 12, 9, kInk);
    drawRing(c, 12, 12, 8, kInk);
    drawLine(c, 8, 12, 16, 12, kMark);
    drawLine(c, 12, 8, 12, 16, kMark);
    // The handle, three pixels thick.
    for (int k = -1; k <= 1; ++k)
        drawLine(c, 19 + k, 20 - k, 29 + k, 30 - k, kInk);
}

void drawImageStep(Canvas& c)
{
    drawRing(c, 15, 12, 9, kInk);
    // The disc's left half dark: contrast and brightness.
    for (int y = 4; y <= 20; ++y)
        for (int x = 7; x <= 15; ++x)
            if ((x - 15) * (x - 15) + (y - 12) * (y - 12) <= 64)
                c.set(x, y, kInk);
    drawLine(c, 2, 27, 29, 27, kInk);
    fill(c, 18, 24, 21, 30, kMark);
}

void drawLightStep(Canvas& c)
{
    drawRing(c, 16, 12, 7, kInk);
    fill(c, 13, 20, 19, 24, kInk);
    fill(c, 14, 26, 18, 27, kInk);
    const int rays[6][4] = {{16, 1, 16, 3}, {5, 12, 7, 12}, {25, 12, 27, 12},
                            {8, 4, 9, 5},   {23, 5, 24, 4}, {16, 9, 16, 15}};
    for (const auto& r : rays)
        drawLine(c, r[0], r[1], r[2], r[3], kMark);
}

}  // namespace

void addProgramIcons(IconTable& icons)
{
    const IconTable own = {
        {"gSendStepBitmap",
         31,
         16,
         0xFFFF,
         nullptr,
         {
             "...............................",
             "...............................",
             "..########.................b...",
             "..#oooooo#.................bb..",
             "..#wwwwww#.................bbb.",
             "..#oooooo#..bbbbbbbbbbbbbbbbbbb",
             "..#wwwwww#..bbbbbbbbbbbbbbbbbbb",
             "..#oooooo#.................bbb.",
             "..#wwwwww#.................bb..",
             "..#oooooo#.................b...",
             "..########.....................",
             "...............................",
             "..ssssssss..s.s.s.s.s.s.s.s....",
             "...............................",
             "...............................",
             "...............................",
         }},
        {"gSendPromptStepBitmap",
         25,
         25,
         0xFFFF,
         nullptr,
         {
             ".........................", ".........######..........", "........##....##.........",
             ".......##......##........", ".......##......##........", "..............##.........",
             ".............##..........", "............##...........", "...........##............",
             "...........##............", ".........................", "...........##............",
             "...........##............", ".........................", ".........................",
             "....................b....", "....................bb...", "....................bbb..",
             "..bbbbbbbbbbbbbbbbbbbbbb.", "..bbbbbbbbbbbbbbbbbbbbbb.", "....................bbb..",
             "....................bb...", "....................b....", ".........................",
             ".........................",
         }},
        {"gProgramSettingsStepBitmap", 32, 32, 0xFFFF, drawProgramSettings, {}},
        {"gGotoStepBitmap", 32, 32, 0xFFFF, drawGoto, {}},
        {"gAutoFocusStepBitmap", 32, 32, 0xFFFF, drawAutoFocus, {}},
        {"gSystemSettingsStepBitmap", 32, 32, 0xFFFF, drawSystemSettings, {}},
        {"gUserMessageStepBitmap", 32, 32, 0xFFFF, drawUserMessage, {}},
        {"gPrintFeatureViewStepBitmap", 32, 32, 0xFFFF, drawPrintFeatureView, {}},
        {"gMagnificationStepBitmap", 32, 32, 0xFFFF, drawMagnificationStep, {}},
        {"gImageStepBitmap", 32, 32, 0xFFFF, drawImageStep, {}},
        {"gLightStepBitmap", 32, 32, 0xFFFF, drawLightStep, {}},
        {"gCopyToUsbStoreBitmap", 56, 40, 0xFFFF, [](Canvas& c) { drawStoreCopy(c, true); }, {}},
        {"gCopyToInternalStoreBitmap", 56, 40, 0xFFFF, [](Canvas& c) { drawStoreCopy(c, false); }, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
