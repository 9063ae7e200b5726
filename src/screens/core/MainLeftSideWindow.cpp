/*
 * Builds the column at the left of the main screen and swaps its panes between two layouts. The
 * point count, the tall list and the short list are made once and held by the parent window;
 * setMode only adds them to or removes them from its children. Each list counts the rows it could
 * place while it is built and reports that number through getMode, from which the feature list
 * learns how many entries fit. Whether a list shows features or program steps is decided anew at
 * each paint.
 */
#include "screens/core/MainLeftSideWindow.h"

#include "features/core/FeatureList.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "programs/core/ProgramCursor.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/NumPointsControl.h"
#include "screens/core/PadIcons.h"
#include "ui/ButtonFace.h"
#include "ui/FillControl.h"
#include "ui/ListButtons.h"

#include <new>

namespace {

constexpr uint16_t kPaneColor = 22933;
constexpr uint16_t kProgramPad = 7399;
constexpr uint16_t kFeaturePad = 65535;
constexpr int32_t kLeftProgramView = 5;
constexpr int32_t kLeftArchiveView = 6;
constexpr int32_t kLeftRowHeight = 35;
constexpr int32_t kLeftRowStep = 36;

// The program view (5) and the archive view (6) lie over the list. The overrides below then answer
// false, so the event counts as not taken and can go elsewhere.
bool coveredByView() { return gViewMode == kLeftProgramView || gViewMode == kLeftArchiveView; }

// The face is one column narrower than its icon, so the down button, placed a full icon width
// after the up button, starts clear of it.
CountPtr<Control> scrollButton(int16_t id, int32_t left, PadIcon icon)
{
    ScrBitmap* face = padIcon(icon);
    const int32_t width = static_cast<int32_t>(face->width) - 1;
    const int32_t height = static_cast<int32_t>(face->height);
    return CountPtr<Control>(new (std::nothrow) ButtonIcon(ScrRect(left, 426, width, height, ScrRect::kOriginSize), id,
                                                           cmd::kDoScroll.text, face, true, kPaneColor, true,
                                                           cmd::kDoPagedScroll.text, 0, nullptr, nullptr, false));
}

// Tells the feature list how many rows the given pane has, so that scrolling matches what is seen.
// Without a pane or a feature list nothing happens.
void fitList(Control* list)
{
    if (list != nullptr && gFeatureList.isValid())
        gFeatureList->fitWindow(list->getMode());
}

}  // namespace

// MainFeatListWindow

MainFeatListWindow::MainFeatListWindow(const ScrRect& rect) : Window(rect, WID_MAIN_CENTER)
{
    const int32_t lastColumn = getMaxX();
    // The foot below this line is kept for the DRO button, which starts here.
    const int32_t limit = getMaxY() - 13 - 38;
    // With a getMaxY of 413 the limit is 362 and rows start at 22, 58 and so on up to 310, nine in
    // all; with 313 there are six. The id of a row is its index from 0, taken before the count
    // goes up.
    for (int32_t y = 22; y < limit - kLeftRowStep; y += kLeftRowStep) {
        addChild(CountPtr<Control>(new (std::nothrow) FeatureButton(
            ScrRect(6, y, lastColumn - 9, kLeftRowHeight, ScrRect::kOriginSize), static_cast<int16_t>(mRows),
            cmd::kSelectFeature.text, cmd::kGetFeatureInfo.text)));
        ++mRows;
    }
    addChild(CountPtr<Control>(new (std::nothrow) DROButton(ScrRect(2, limit, lastColumn - 1, getMaxY() - 2),
                                                            WID_DRO_BUTTON, cmd::kSelectFeature.text, "")));
}

bool MainFeatListWindow::keyPress(int32_t key) { return !coveredByView() && Window::keyPress(key); }

bool MainFeatListWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    return !coveredByView() && Window::touchPress(point, touchFlag);
}

bool MainFeatListWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    return !coveredByView() && Window::touchMove(point, touchFlag);
}

void MainFeatListWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // Returns without touching the screen, which belongs to the covering view now; a hidden pane,
    // by contrast, erases its area.
    if (coveredByView())
        return;
    ScrRect r(mRect);
    r.offset(x, y);
    if (isHidden()) {
        context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), context.getBackgroundColor());
        return;
    }
    const bool program = gFeatureList.isValid() && gFeatureList->getDprog();
    drawDeepPanel(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), program ? 7 : 0, 5, 16);
    bool up = false;
    bool down = false;
    // The chevrons follow whichever list is on display: the program cursor answers for steps, the
    // feature list for features. Without either, both stay off.
    if (program) {
        up = gProgramCursor.canScrollUp();
        down = gProgramCursor.canScrollDown();
    } else if (gFeatureList.isValid()) {
        up = gFeatureList->canScrollUp();
        down = gFeatureList->canScrollDown();
    }
    const uint16_t pad = program ? kProgramPad : kFeaturePad;
    const auto middle = static_cast<uint32_t>((r.getLeft() + r.getRight()) / 2);
    if (up)
        drawBitmap(context, padIcon(PadIcon::ListUpChevron), middle, static_cast<uint32_t>(r.getTop() + 13), true, true,
                   pad, false);
    // 59 above the bottom edge: in a pane ending at 413 that is 354, in the gap between the last
    // row, which ends at 345, and the DRO button at 362.
    if (down)
        drawBitmap(context, padIcon(PadIcon::ListDownChevron), middle, static_cast<uint32_t>(r.getBottom() + 13 - 72),
                   true, true, pad, false);
    // The rows and the DRO button come after the panel, which would otherwise paint over them.
    Window::paint(context, x, y, mode);
    setDirty(false);
}

// MainLeftSideWindow

MainLeftSideWindow::MainLeftSideWindow() : Window(ScrRect(0, 95, 135, 599), WID_LEFT_SIDE)
{
    // Added before the others so that it forms the ground under the lists and buttons.
    addChild(CountPtr<Control>(new (std::nothrow) FillControl(ScrRect(0, 0, 135, 504), 0, kPaneColor, kPaneColor)));
    mTallList = new (std::nothrow) MainFeatListWindow(ScrRect(10, 0, 125, 413));
    addChild(mTallList);
    const int32_t upWidth = static_cast<int32_t>(padIcon(PadIcon::ScrollUpArrow)->width);
    addChild(scrollButton(0, 5, PadIcon::ScrollUpArrow));
    addChild(scrollButton(1, upWidth + 5, PadIcon::ScrollDownArrow));
    // The measurement's point count, shown while a feature is measured.
    mPointCount = new (std::nothrow) NumPointsControl(ScrRect(10, 0, 125, 90), WID_POINT_COUNT);
    // Like the point count it is made but not added; setMode brings both in. The tall list is a
    // child from the start, which agrees with the initial mLayout of 0.
    mShortList = new (std::nothrow) MainFeatListWindow(ScrRect(10, 100, 125, 413));
    fitList(tallList());
    // The program cursor gets its row count only here, from the tall list; setMode refits the
    // feature list alone.
    if (mTallList.isValid())
        gProgramCursor.setVisibleRows(mTallList->getMode());
}

void MainLeftSideWindow::setMode(int32_t modeWord)
{
    // Higher bits are ignored: 10 counts as 2. The short layout comes up for 2 and 6, the tall one
    // for the other six values.
    const int32_t bits = modeWord & 7;
    if (bits == mLayout)
        return;
    Control* shown = nullptr;
    // Removal comes before adding, as the two layouts share the same space. The hasChild tests
    // make it harmless to go between words of the same layout, such as 0 to 1, and a removed pane
    // lives on through its member pointer.
    if ((bits & 2) == 0 || (bits & 1) != 0) {
        if (mPointCount.isValid() && hasChild(mPointCount))
            removeChild(&*mPointCount);
        if (mShortList.isValid() && hasChild(mShortList))
            removeChild(&*mShortList);
        if (mTallList.isValid() && !hasChild(mTallList))
            addChild(mTallList);
        shown = tallList();
    } else {
        if (mTallList.isValid() && hasChild(mTallList))
            removeChild(&*mTallList);
        if (mPointCount.isValid() && !hasChild(mPointCount))
            addChild(mPointCount);
        if (mShortList.isValid() && !hasChild(mShortList))
            addChild(mShortList);
        shown = shortList();
    }
    // Done after the swap with the pane now shown, since the tall and the short list differ in
    // rows.
    fitList(shown);
    mLayout = bits;
    setDirty(true);
}
