// The video archive's icons: the folder view's check-all, preview and list buttons with their
// pressed looks and the headers' sort arrows; the side bar's keyword tag and the copy and move
// faces in both directions (internal memory a grey cabinet, the USB drive a blue stick); the text
// entry's four text-box types, plain and chosen. Square pen strokes only: the faces are small and
// read best without soft edges. The key colour 0xFFFF lets the button's face show through.
#include <cstdlib>

#include "IconArt.h"

namespace icongen {
namespace {

const uint16_t kInk = stored({24, 24, 32});
const uint16_t kBlue = stored({30, 70, 200});    // the USB drive
const uint16_t kGrey = stored({150, 154, 162});  // the internal memory
const uint16_t kGreen = stored({30, 150, 50});   // check marks
const uint16_t kRed = stored({210, 30, 30});     // the leaving image of a move
const uint16_t kTag = stored({230, 170, 40});
const uint16_t kPaper = stored({248, 248, 248});  // white that is not the key colour
// The selected face of the archive's buttons, already a stored screen colour.
constexpr uint16_t kChosen = 0xF1FF;

void area(Canvas& c, int left, int top, int right, int bottom, uint16_t colour)
{
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            c.set(x, y, colour);
}

void frame(Canvas& c, int left, int top, int right, int bottom, uint16_t colour)
{
    area(c, left, top, right, top, colour);
    area(c, left, bottom, right, bottom, colour);
    area(c, left, top, left, bottom, colour);
    area(c, right, top, right, bottom, colour);
}

// A two-pixel pen from one point to the other, stepping along the longer axis.
void stroke(Canvas& c, int x0, int y0, int x1, int y1, uint16_t colour)
{
    const int steps = std::abs(x1 - x0) > std::abs(y1 - y0) ? std::abs(x1 - x0) : std::abs(y1 - y0);
    for (int i = 0; i <= steps; ++i) {
        const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
        const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
        area(c, x, y, x + 1, y + 1, colour);
    }
}

void tick(Canvas& c, int x, int y)
{
    stroke(c, x, y + 3, x + 2, y + 6, kGreen);
    stroke(c, x + 2, y + 6, x + 6, y, kGreen);
}

// A filled arrow head pointing right (dir 1) or left (dir -1) with its tip at (x, y).
void head(Canvas& c, int x, int y, int dir, uint16_t colour)
{
    for (int i = 0; i < 6; ++i)
        area(c, x - dir * i, y - i, x - dir * i, y + i, colour);
}

// The pressed looks: the chosen face under the same drawing.
void chosen(Canvas& c) { area(c, 0, 0, c.w - 1, c.h - 1, kChosen); }

void checkAll(Canvas& c)
{
    for (int row = 0; row < 3; ++row) {
        const int top = 5 + 11 * row;
        frame(c, 8, top, 16, top + 8, kInk);
        tick(c, 9, top + 1);
        area(c, 21, top + 4, 42, top + 5, kGrey);
    }
}

template <bool kPressed>
void preview(Canvas& c)
{
    if (kPressed)
        chosen(c);
    frame(c, 9, 5, 40, 34, kInk);
    area(c, 10, 6, 39, 33, kPaper);
    area(c, 31, 10, 35, 14, kGreen);
    for (int i = 0; i < 12; ++i)
        area(c, 12 + i, 32 - i, 36 - i, 32 - i, kBlue);
}

template <bool kPressed>
void list(Canvas& c)
{
    if (kPressed)
        chosen(c);
    for (int row = 0; row < 4; ++row) {
        const int top = 7 + 7 * row;
        area(c, 8, top, 11, top + 3, kInk);
        area(c, 15, top + 1, 41, top + 2, kInk);
    }
}

template <bool kDown>
void sortArrow(Canvas& c)
{
    for (int i = 0; i < 5; ++i) {
        const int row = kDown ? i : 4 - i;
        area(c, i, row, 8 - i, row, kInk);
    }
}

void keyword(Canvas& c)
{
    // A price tag with its string hole and two lines of text.
    for (int i = 0; i < 10; ++i)
        area(c, 3 + i, 18 - i, 3 + i, 18 + i, kTag);
    area(c, 13, 8, 36, 28, kTag);
    area(c, 8, 17, 10, 19, 0xFFFF);
    area(c, 17, 13, 32, 14, kPaper);
    area(c, 17, 21, 28, 22, kPaper);
}

// The internal memory: a cabinet with drawers; the USB drive: a stick with its plug.
void cabinet(Canvas& c, int left, int top)
{
    area(c, left, top, left + 14, top + 22, kGrey);
    for (int i = 0; i < 3; ++i)
        area(c, left + 5, top + 4 + 7 * i, left + 9, top + 5 + 7 * i, kInk);
}

void stick(Canvas& c, int left, int top)
{
    area(c, left + 3, top, left + 11, top + 5, kGrey);
    area(c, left, top + 6, left + 14, top + 22, kBlue);
}

// From the internal memory to the USB drive (toUsb) or back; a move shows the image leaving.
template <bool kToUsb, bool kMove>
void transfer(Canvas& c)
{
    cabinet(c, kToUsb ? 3 : 38, 12);
    stick(c, kToUsb ? 38 : 3, 12);
    const int from = kToUsb ? 20 : 35;
    const int to = kToUsb ? 35 : 20;
    const int dir = kToUsb ? 1 : -1;
    stroke(c, from, 23, to - 3 * dir, 23, kMove ? kRed : kInk);
    head(c, to, 24, dir, kMove ? kRed : kInk);
    // The picture that travels: twice for a copy, once with the source crossed out for a move.
    const int pic = kToUsb ? 6 : 41;
    frame(c, pic, 2, pic + 8, 8, kInk);
    if (kMove)
        stroke(c, pic, 2, pic + 8, 8, kRed);
    frame(c, kToUsb ? 41 : 6, 2, (kToUsb ? 41 : 6) + 8, 8, kInk);
}

// The text-box types: 0 the text alone, 1 in a box, 2 boxed with a leader line, 3 a box of
// feature values with its leader.
template <int kType, bool kPressed>
void textBox(Canvas& c)
{
    if (kPressed)
        chosen(c);
    const int left = kType >= 2 ? 16 : 9;
    if (kType >= 1)
        frame(c, left, 10, left + 28, 34, kInk);
    if (kType == 3) {
        for (int row = 0; row < 3; ++row)
            area(c, left + 4, 15 + 6 * row, left + 24, 16 + 6 * row, kBlue);
    } else {
        // The letter A.
        stroke(c, left + 8, 30, left + 14, 14, kInk);
        stroke(c, left + 14, 14, left + 20, 30, kInk);
        area(c, left + 10, 24, left + 18, 25, kInk);
    }
    if (kType >= 2) {
        stroke(c, left, 34, 4, 46, kInk);
        area(c, 2, 45, 6, 49, kInk);
    }
}

}  // namespace

void drawStoreCopy(Canvas& canvas, bool toUsb)
{
    if (toUsb)
        transfer<true, false>(canvas);
    else
        transfer<false, false>(canvas);
}

void addArchiveIcons(IconTable& icons)
{
    const IconTable own = {
        {"gVaCheckAllBitmap", 50, 40, 0xFFFF, checkAll, {}},
        {"gVaPreviewBitmap", 50, 40, 0xFFFF, preview<false>, {}},
        {"gVaPreviewOnBitmap", 50, 40, 0xFFFF, preview<true>, {}},
        {"gVaListBitmap", 50, 40, 0xFFFF, list<false>, {}},
        {"gVaListOnBitmap", 50, 40, 0xFFFF, list<true>, {}},
        {"gVaSortDownBitmap", 9, 5, 0xFFFF, sortArrow<true>, {}},
        {"gVaSortUpBitmap", 9, 5, 0xFFFF, sortArrow<false>, {}},
        {"gVaKeywordBitmap", 40, 36, 0xFFFF, keyword, {}},
        {"gVaCopyToUsbBitmap", 56, 40, 0xFFFF, transfer<true, false>, {}},
        {"gVaCopyToInternalBitmap", 56, 40, 0xFFFF, transfer<false, false>, {}},
        {"gVaMoveToUsbBitmap", 56, 40, 0xFFFF, transfer<true, true>, {}},
        {"gVaMoveToInternalBitmap", 56, 40, 0xFFFF, transfer<false, true>, {}},
        {"gVaTextOnlyBitmap", 50, 52, 0xFFFF, textBox<0, false>, {}},
        {"gVaTextOnlyOnBitmap", 50, 52, 0xFFFF, textBox<0, true>, {}},
        {"gVaTextBoxBitmap", 50, 52, 0xFFFF, textBox<1, false>, {}},
        {"gVaTextBoxOnBitmap", 50, 52, 0xFFFF, textBox<1, true>, {}},
        {"gVaTextLeaderBitmap", 50, 52, 0xFFFF, textBox<2, false>, {}},
        {"gVaTextLeaderOnBitmap", 50, 52, 0xFFFF, textBox<2, true>, {}},
        {"gVaTextDataBitmap", 50, 52, 0xFFFF, textBox<3, false>, {}},
        {"gVaTextDataOnBitmap", 50, 52, 0xFFFF, textBox<3, true>, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
