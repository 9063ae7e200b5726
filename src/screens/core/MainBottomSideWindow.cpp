/*
 * Builds the bottom tool bar from the table kChildren, which gives each button place and separator
 * its left edge. The constructor adds the sunken panel and then walks the table, making a line for
 * an entry with place -1 and a button for the others. What a button shows and does is settled
 * later by the commands whose texts it is given.
 */
#include "screens/core/MainBottomSideWindow.h"

#include "screens/core/BusNames.h"
#include "screens/core/MainWindow.h"
#include "ui/ButtonFace.h"
#include "ui/DeepControl.h"
#include "ui/GraphicalItem.h"

#include <new>

namespace {

constexpr int16_t kBottomButtonWidth = 76;
constexpr int16_t kBottomButtonHeight = 51;
constexpr int16_t kButtonTop = 20;
constexpr uint16_t kFaceColour = 65535;
constexpr int16_t kSeparatorTop = 14;

// A child in the order added: a button place, or a separator at its left edge with its query.
struct Child {
    int16_t left;
    int16_t place;  // -1: a separator
    const char* query;
};

// Place 4 starts 70 pixels after place 3, so that it covers place 3's last six columns.
constexpr Child kChildren[] = {
    {8, 0, nullptr},
    {84, 1, nullptr},
    {160, -1, cmd::kGetArchiveTbState.text},
    {160, -1, cmd::kGetArchiveTbState2.text},
    {163, 2, nullptr},
    {242, -1, cmd::kGetProgTbState.text},
    {245, 3, nullptr},
    {315, 4, nullptr},
    {392, -1, cmd::kGetArchiveTbState.text},
    {397, -1, cmd::kGetTbState.text},
    {404, 5, nullptr},
    {480, 6, nullptr},
    {566, -1, cmd::kGetTbState2.text},
    {573, 7, nullptr},
};

}  // namespace

MainBottomSideWindow::MainBottomSideWindow() : Window(ScrRect(136, 509, 799, 599), WID_MAIN_BOTTOM)
{
    // Taken from the window's own size, so the panel and the lower ends of the separators follow
    // the rectangle above.
    const auto lastColumn = static_cast<int16_t>(getMaxX());
    const auto lastRow = static_cast<int16_t>(getMaxY());
    // Added ahead of the table's entries, as the ground they stand on.
    addChild(CountPtr<Control>(new (std::nothrow) DeepControl(ScrRect(0, 11, lastColumn - 10, lastRow - 10), 0)));
    for (const Child& child : kChildren) {
        if (child.place < 0) {
            // The query is passed as text and decides whether the line hides.
            addChild(CountPtr<Control>(new (std::nothrow) LineGraphicalItem(
                ScrRect(child.left, kSeparatorTop, child.left + 2, lastRow - 12), 0, kSeparatorColour, child.query)));
            continue;
        }
        // With kOriginSize the last two numbers are width and height, not the right and bottom
        // edges. The place goes in as the button's number, which its commands receive.
        addChild(CountPtr<Control>(new (std::nothrow) DynamicButtonIcon(
            ScrRect(child.left, kButtonTop, kBottomButtonWidth, kBottomButtonHeight, ScrRect::kOriginSize), child.place,
            cmd::kDoTbAction.text, cmd::kGetTbBitmap.text, kFaceColour)));
    }
}
