#include "screens/MainWindow.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "screens/MainDroCenterWindow.h"
#include "screens/MainState.h"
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
    {WID_MAIN_TITLE, 0, 0, 400, 59},
    {WID_TOP_RIGHT_PAD, 401, 0, 799, 59},
    {WID_LEFT_SIDE, 0, 60, 199, 529},
    {WID_MAIN_BOTTOM, 0, 530, 799, 599},
};

void addPane(Window& parent, int16_t id, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    parent.addChild(CountPtr<Control>(new FillControl(ScrRect(left, top, right, bottom), id, kPaneFill, kPaneBorder)));
}

}  // namespace

MainWindow::MainWindow() : Window(ScrRect(0, 0, 799, 599), WID_MAIN_WINDOW)
{
    for (const Pane& pane : kPanes)
        addPane(*this, pane.id, pane.left, pane.top, pane.right, pane.bottom);
    CountPtr<Control> tabs(new Window(ScrRect(200, 30, 799, 59), WID_MAIN_TABS));
    addChild(tabs);
    Window* tabWindow = static_cast<Window*>(&*tabs);
    for (int16_t i = 0; i < kTabCount; ++i)
        addPane(*tabWindow, static_cast<int16_t>(WID_FIRST_TAB + i), static_cast<int16_t>(200 + 100 * i), 30,
                static_cast<int16_t>(299 + 100 * i), 59);
    // The left side's feature list, its DRO button and the point count; the DRO pane in the centre.
    addPane(*this, WID_MAIN_CENTER, 0, 60, 199, 439);
    addPane(*this, WID_DRO_BUTTON, 0, 440, 199, 489);
    addPane(*this, WID_POINT_COUNT, 0, 490, 199, 529);
    addChild(CountPtr<Control>(new MainDroCenterWindow));
}

int32_t MainWindow::currentTabKind() const { return mCurrentTab == 1 ? kTabProgram : kTabMeasure; }

void MainWindow::setViewMode(int32_t mode, int32_t tabFlag)
{
    gViewMode = mode;
    MainViewStandIn::sViewMode = mode;
    if (tabFlag == 1 && currentTabKind() != kTabMeasure)
        selectTab(0);
    mModeWord = mode * 256 + (gMeasuring ? 2 : 0) + (gCreateMode ? 1 : 0);
}

void MainWindow::selectTab(int32_t index)
{
    if (index >= 0 && index < kTabCount)
        mCurrentTab = index;
}
