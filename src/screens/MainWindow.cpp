/*
 * Builds the 800 by 600 main window and passes view mode changes on to its panes. The constructor
 * adds the plain panes, the tab strip and then the left, top-left and centre windows.
 * setViewMode() is the path for a mode change: it updates the shared mode, may change the tab, and
 * then hands one packed mode word to the two panes kept as members.
 */
#include "screens/MainWindow.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "screens/MainDroCenterWindow.h"
#include "screens/MainLeftSideWindow.h"
#include "screens/MainMeasureLinks.h"
#include "screens/MainState.h"
#include "screens/MainTopLeftWindow.h"
#include "ui/FillControl.h"

CountPtr<Control> gMainWindow;
CountPtr<Control> gSetupFrame;
int32_t gViewMode = 1;

MainWindow* mainWindow() { return gMainWindow.isValid() ? static_cast<MainWindow*>(&*gMainWindow) : nullptr; }

namespace {

constexpr uint16_t kPaneFill = 0x5995;
constexpr uint16_t kPaneBorder = 0xD39C;

struct Pane {
    int16_t id;
    int16_t left, top, right, bottom;
};

// Where each pane sits in the ordinary layout.
constexpr Pane kPanes[] = {
    {WID_MAIN_BOTTOM, 0, 530, 799, 599},
};

void addPane(Window& parent, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    parent.addChild(CountPtr<Control>(new FillControl(ScrRect(left, top, right, bottom), id, kPaneFill, kPaneBorder)));
}

}  // namespace

MainWindow::MainWindow() : Window(ScrRect(0, 0, 799, 599), WID_MAIN_WINDOW)
{
    const auto padLeft = static_cast<int16_t>(getTopRightPadLeft());
    addPane(*this, WID_TOP_RIGHT_PAD, padLeft, 0, 799, 59);
    for (const Pane& pane : kPanes)
        addPane(*this, pane.id, pane.left, pane.top, pane.right, pane.bottom);
    // The tabs stand under the pad, right of the top-left window.
    CountPtr<Control> tabs(new Window(ScrRect(padLeft, 60, 799, 94), WID_MAIN_TABS));
    addChild(tabs);
    Window* tabWindow = static_cast<Window*>(&*tabs);
    // Tab rectangles use the same coordinates as the strip itself, not offsets within it. With
    // padLeft at 400 the first tab spans 400 to 499 and the second 500 to 599.
    for (int16_t i = 0; i < kTabCount; ++i)
        addPane(*tabWindow, static_cast<int16_t>(WID_FIRST_TAB + i), static_cast<int16_t>(padLeft + 100 * i), 60,
                static_cast<int16_t>(padLeft + 99 + 100 * i), 94);
    mLeftSide = new MainLeftSideWindow;
    addChild(mLeftSide);
    mTopLeft = new MainDroTopLeftWindow;
    addChild(mTopLeft);
    addChild(CountPtr<Control>(new MainDroCenterWindow));
}

bool MainWindow::handleKeyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    return mainMeasureLinks().keyPress(key);
}

MainDroTopLeftWindow* MainWindow::topLeft() const
{
    return mTopLeft.isValid() ? static_cast<MainDroTopLeftWindow*>(&*mTopLeft) : nullptr;
}

int32_t MainWindow::currentTabKind() const { return mCurrentTab == 1 ? kTabProgram : kTabMeasure; }

void MainWindow::setViewMode(int32_t mode, int32_t tabFlag)
{
    gViewMode = mode;
    MainViewStandIn::sViewMode = mode;
    // Changing the view through here can pull the user back from the program tab, but only when
    // the caller asks for it with tabFlag 1.
    if (tabFlag == 1 && currentTabKind() != kTabMeasure)
        selectTab(0);
    // The mode sits above the low byte, leaving the two flags their own bits: mode 5 while
    // measuring and creating gives 5 * 256 + 2 + 1 = 1283. The flags are sampled here, so a later
    // change of gMeasuring or gCreateMode does not reach the panes until the next call.
    mModeWord = mode * 256 + (gMeasuring ? 2 : 0) + (gCreateMode ? 1 : 0);
    if (MainDroTopLeftWindow* window = topLeft())
        window->setMode(mModeWord);
    if (mLeftSide.isValid())
        mLeftSide->setMode(mModeWord);
}

void MainWindow::selectTab(int32_t index)
{
    if (index >= 0 && index < kTabCount)
        mCurrentTab = index;
}
