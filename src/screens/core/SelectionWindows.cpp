/*
 * Builds the pop-up button lists and closes them again on a key. Each constructor first sizes its
 * window from the number of items, then moves the strings out of the caller's array into child
 * buttons, so the count has to be read before the array is drained. Painting draws the box and
 * then lets the base window draw the buttons over it. All buttons share two pictures, which are
 * drawn into static buffers the first time one is asked for.
 */
#include "screens/core/SelectionWindows.h"

#include "containers/Array.h"
#include "features/core/FeatureFactory.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "screens/core/MainWindow.h"
#include "string/String.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/GraphicalItem.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

constexpr int32_t kOriginX = 150;
constexpr int32_t kOriginY = 110;
constexpr int32_t kMargin = 20;
constexpr int32_t kRowPitch = 75;
constexpr int32_t kColumnPitch = 170;
constexpr int32_t kButtonHeight = 60;
constexpr int32_t kCurrentWidth = 133;
constexpr int32_t kOtherWidth = 132;
constexpr int32_t kMostRows = 5;
constexpr uint16_t kSelectionWhite = 0xFFFF;
constexpr uint16_t kLineColour = 0x18C6;
constexpr int32_t kLabelScheme = 25;
constexpr int32_t kLabelPoints = 16;

constexpr uint16_t kSelectionRim = 0x4208;
constexpr uint16_t kFace = 0xCE59;
constexpr uint16_t kCurrentFace = 0xFEA0;

// The pictures hold pointers to these buffers and the buttons hold pointers to the pictures, so
// both must outlive every window.
uint16_t gCurrentPixels[kCurrentWidth * kButtonHeight];
uint16_t gOtherPixels[kOtherWidth * kButtonHeight];
ScrBitmap gCurrentPicture;
ScrBitmap gOtherPicture;

// A rounded key with a dark rim; the corners outside it are the key colour.
void drawPicture(ScrBitmap& picture, uint16_t* pixels, int32_t width, uint16_t face)
{
    constexpr int32_t r = 8;
    for (int32_t y = 0; y < kButtonHeight; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // How far the pixel reaches into the 8-pixel band at either side, and 0 between the
            // bands. For width 133, x = 0 and x = 132 both give 8, x = 7 gives 1 and x = 8 gives
            // 0.
            const int32_t dx = x < r ? r - x : (x > width - 1 - r ? x - (width - 1 - r) : 0);
            const int32_t dy = y < r ? r - y : (y > kButtonHeight - 1 - r ? y - (kButtonHeight - 1 - r) : 0);
            const int32_t d2 = dx * dx + dy * dy;
            uint16_t colour = face;
            // Along the diagonal from the top left corner, (2,2) gives 72, above 64, and becomes
            // the key colour; (3,3) gives 50, above 36, and becomes rim; (4,4) gives 32 and
            // becomes face.
            if (d2 > r * r)
                colour = kSelectionWhite;
            else if (d2 > (r - 2) * (r - 2) || x < 2 || y < 2 || x > width - 3 || y > kButtonHeight - 3)
                colour = kSelectionRim;
            pixels[y * width + x] = colour;
        }
    }
    picture.width = static_cast<uint32_t>(width);
    picture.height = kButtonHeight;
    picture.keyColor = kSelectionWhite;
    picture.pixels = pixels;
}

ScrRect buttonRect(int32_t x, int32_t y, const ScrBitmap& picture)
{
    return ScrRect(x, y, static_cast<int32_t>(picture.width), static_cast<int32_t>(picture.height),
                   ScrRect::kOriginSize);
}

CountPtr<Control> makeTextButton(int32_t x, int32_t y, int16_t id, const char* command, const String& label,
                                 bool current)
{
    ScrBitmap* picture = selectionButtonPicture(current);
    ScrRect labelRect(0, 0, static_cast<int32_t>(picture->width), kButtonHeight);
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(buttonRect(x, y, *picture), id, command, picture, label,
                                                               DeviceContext::kCentre, kLabelPoints, kLabelScheme,
                                                               kSelectionWhite, &labelRect, false));
}

// Moves the strings out of the caller's array into a button each, placed by place(index).
template <class Place>
void addEntryButtons(Window& window, SelectionEntries& entries, int32_t current, const char* command, Place place)
{
    CountPtr<String> entry;
    // The loop ends when the array has no more strings to give, and i becomes both the button's id
    // and the index compared with current. A current index outside the list therefore highlights
    // no button.
    for (int32_t i = 0; entries.takeFirst(&entry); ++i) {
        int32_t x = 0;
        int32_t y = 0;
        place(x, y);
        // An entry without a string still gets a button with an empty label, so the ids after it
        // keep matching the caller's indexes.
        window.addChild(
            makeTextButton(x, y, static_cast<int16_t>(i), command, entry.isValid() ? *entry : String(), i == current));
    }
}

void paintBox(Control& window, DeviceContext& context, int16_t x, int16_t y)
{
    // A copy, so that the offset for painting does not move the window itself.
    ScrRect r(*window.getRect());
    r.offset(x, y);
    drawRoundedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), kSelectionWhite, 0, true, true, 2,
                   15);
}

// ENTER, FINISH, CANCEL and QUIT take the pop-up off the desktop.
bool closePopUp(int32_t key)
{
    if (key < 16 || key > 19)
        return false;
    // Removes whatever child is on top, which relies on the pop-up being the topmost one. Nothing
    // of the window is used afterwards, since the desktop may have held the last reference to it.
    if (gDesktop.isValid())
        gDesktop->removeTopChild();
    gPaintScheduler.requestPaint();
    return true;
}

// Columns of at most five, and how many go in each.
struct ColumnShape {
    int32_t columns;
    int32_t rows;
};

ColumnShape shapeOf(int32_t n)
{
    ColumnShape shape{};
    // Rounds up: 5 items give 1 column, 6 give (6 + 4) / 5 = 2, and none give 0.
    shape.columns = n < 1 ? 0 : (n + kMostRows - 1) / kMostRows;
    // Spreads the items evenly instead of filling the first column to five: 6 items make two
    // columns of 3, and 11 make three columns of 4, 4 and 3.
    shape.rows = shape.columns < 2 ? n : (n + shape.columns - 1) / shape.columns;
    return shape;
}

ScrRect comboRect(int32_t typeCount, int32_t entryCount)
{
    const ColumnShape types = shapeOf(typeCount);
    const ColumnShape entries = shapeOf(entryCount);
    // The taller group sets the height. With 7 types (2 columns of up to 4) and 3 entries (1
    // column of 3) the window is 170 * 3 = 510 wide and 75 * 4 + 20 = 320 high.
    const int32_t rows = types.rows > entries.rows ? types.rows : entries.rows;
    return ScrRect(kOriginX, kOriginY, kColumnPitch * (types.columns + entries.columns), kRowPitch * rows + kMargin,
                   ScrRect::kOriginSize);
}

// Places items down a column and starts a new one when the column holds its rows.
struct ColumnCursor {
    int32_t x = kMargin;
    int32_t y = kMargin;
    int32_t inColumn = 0;
    // Has to be set for each group before its first call of next().
    int32_t rows = 0;

    void next(int32_t& outX, int32_t& outY)
    {
        // The test for a column already begun keeps the first item from skipping a column when
        // rows is 0.
        if (inColumn >= rows && inColumn > 0) {
            x += kCurrentWidth + kMargin;
            y = kMargin;
            inColumn = 0;
        }
        outX = x;
        outY = y;
        y += kRowPitch;
        ++inColumn;
    }
};

}  // namespace

ScrBitmap* selectionButtonPicture(bool current)
{
    // The pixel pointer doubles as the mark that both pictures are drawn, so the two have to be
    // made together.
    if (gCurrentPicture.pixels == nullptr) {
        drawPicture(gCurrentPicture, gCurrentPixels, kCurrentWidth, kCurrentFace);
        drawPicture(gOtherPicture, gOtherPixels, kOtherWidth, kFace);
    }
    return current ? &gCurrentPicture : &gOtherPicture;
}

// ButtonSelectionWindow

ButtonSelectionWindow::ButtonSelectionWindow(SelectionEntries& entries, int32_t currentIndex, const char* command)
    : Window(ScrRect(kOriginX, kOriginY, 180, kRowPitch * static_cast<int32_t>(entries.count()) + kMargin,
                     ScrRect::kOriginSize),
             0)
{
    int32_t y = kMargin;
    // The lambda advances y by reference, so the buttons land at y = 20, 95, 170 and so on, within
    // the height worked out from the count.
    addEntryButtons(*this, entries, currentIndex, command, [&](int32_t& outX, int32_t& outY) {
        outX = kMargin;
        outY = y;
        y += kRowPitch;
    });
}

void ButtonSelectionWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    paintBox(*this, context, x, y);
    Window::paint(context, x, y, mode);
}

bool ButtonSelectionWindow::keyPress(int32_t key) { return closePopUp(key); }

// ComboButtonSelectionWindow

ComboButtonSelectionWindow::ComboButtonSelectionWindow(const Array<int32_t>& types, int32_t currentType,
                                                       const char* typeCommand, SelectionEntries& entries,
                                                       int32_t currentEntry, const char* entryCommand)
    : Window(comboRect(static_cast<int32_t>(types.count()), static_cast<int32_t>(entries.count())), 0)
{
    const int32_t typeCount = static_cast<int32_t>(types.count());
    const int32_t entryCount = static_cast<int32_t>(entries.count());
    const ColumnShape typeShape = shapeOf(typeCount);
    const ColumnShape entryShape = shapeOf(entryCount);
    const int32_t height = mRect.getHeight();

    ColumnCursor cursor;
    cursor.rows = typeShape.rows;
    for (int32_t j = 0; j < typeCount; ++j) {
        int32_t code = 0;
        types.get(static_cast<uint32_t>(j), code);
        int32_t x = 0;
        int32_t y = 0;
        cursor.next(x, y);
        // The highlight compares the position in the list, not the type code: currentType is an
        // index into types, while the button's id is the code.
        ScrBitmap* frame = selectionButtonPicture(j == currentType);
        addChild(CountPtr<Control>(
            new (std::nothrow) CompoundButtonIcon(buttonRect(x, y, *frame), static_cast<int16_t>(code), typeCommand,
                                                  frame, featureTypeIcon(code), kSelectionWhite, nullptr)));
    }

    if (typeCount > 0 && entryCount > 0) {
        // Steps from the last type column past its buttons. With one type column x goes from 20 to
        // 173, the line spans 172 to 174, and the entries start at 193. When either group is empty
        // there is no line, and entries without types start at the left margin.
        cursor.x += kCurrentWidth + kMargin;
        addChild(CountPtr<Control>(new (std::nothrow) LineGraphicalItem(
            ScrRect(cursor.x - 1, 10, cursor.x + 1, height - 11), 0, kLineColour, nullptr)));
        cursor.x += kMargin;
        cursor.y = kMargin;
        // Without this reset the first entry would count as following the types in their column
        // and could start a column too far right.
        cursor.inColumn = 0;
    }
    cursor.rows = entryShape.rows;
    addEntryButtons(*this, entries, currentEntry, entryCommand,
                    [&](int32_t& outX, int32_t& outY) { cursor.next(outX, outY); });
}

void ComboButtonSelectionWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The main window is painted first because the box has to end up on top of it.
    if (gMainWindow.isValid())
        gMainWindow->paint(context, gMainWindow->getOriginX(), gMainWindow->getOriginY(), mode);
    paintBox(*this, context, x, y);
    Window::paint(context, x, y, mode);
}

bool ComboButtonSelectionWindow::keyPress(int32_t key) { return closePopUp(key); }
