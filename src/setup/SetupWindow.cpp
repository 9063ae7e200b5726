/*
 * Swaps the main screen for the setup frame and back, and links the frame with the current item's
 * page. Entry empties the desktop, selects the remembered row, raises the cover and shows the
 * frame. Keys, touches and focus then go to the frame's own children first, and to the page if no
 * child took them. Leaving accepts typed input, saves, lifts the cover and puts the main screen
 * back. The list and the selection outlive a visit to setup, so code that needs setup to be open
 * also tests gSetupActive.
 */
#include "setup/SetupWindow.h"
#include "devices/BusNames.h"
#include "probes/core/BusNames.h"
#include "serial/SerialPorts.h"
#include "setup/BusNames.h"

#include "features/core/FeatureList.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SetupPage.h"
#include "services/Setup.h"
#include "setup/EncodersPage.h"
#include "setup/HeaderPage.h"
#include "setup/MiscellaneousPage.h"
#include "setup/SetupItemList.h"
#include "setup/SetupPassword.h"
#include "storage/SramApi.h"
#include "ui/DesktopWindow.h"
#include "video/core/LiveVideo.h"

#include <new>

Array<SetupItem> gSetupItems;
int16_t gSetupCurrentItem = 0;
int16_t gSetupTopItem = 0;
int16_t gSetupPaintedTop = 0;
int16_t gSetupSelectedRow = SetupWindow::kFirstRow;

// The key to the unit's setup cover, which only this file makes.
class SetupKey {};

namespace {

void coverMainScreen(bool on) { UnitState::setSetupActive(SetupKey(), on); }

// The main window put back alone on the desktop (also by a page's procedure that needs the live
// picture) ends the cover.
class CoverListener final : public MainScreenListener {
public:
    void mainScreenShown() override { coverMainScreen(false); }
};

CoverListener gCoverListener;

constexpr uint16_t kSetupBackground = 22933;
constexpr int32_t kFinishKey = 17;
constexpr int32_t kQuitKey = 19;
constexpr int16_t kMainTabsId = 1000;

void paintPage(Control& page, DeviceContext& context, int16_t x, int16_t y, int32_t mode, bool whole)
{
    context.pushState();
    context.setColor(0);
    if (whole)
        page.paint(context, x, y, mode);
    else
        page.paintIfNecessary(context, x, y, mode);
    context.popState();
}

// After input the page took: the current page, which is a new one when the input rebuilt the list.
void paintCurrentPageNow()
{
    SetupItem item;
    if (!currentSetupItem(item))
        return;
    ScrContext context;
    paintPage(*item.page, context, 0, 0, 0, false);
}

void selectRow(int16_t row)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(row));
    ParamList output;
    CMD_Execute(cmd::kSelectSetupItem, input, output);
}

// The row is selected before the cover goes on, while saveCurrentPage and isShownPage still treat
// setup as closed. The frame joins the emptied desktop after that, so its first paint shows the
// new selection.
void enterSetup()
{
    if (isMeasuring())
        EVT_SendEventName(evt::kShowDroEvent);
    else if (gFeatureList.isValid() && gFeatureList->getDisp())
        gFeatureList->clearCur();
    if (gDesktop.isValid())
        gDesktop->removeAllChildren();
    selectRow(gSetupSelectedRow);
    coverMainScreen(true);
    if (gDesktop.isValid() && gSetupFrame.isValid()) {
        gDesktop->addChild(gSetupFrame);
        ScrContext context;
        context.clearScreen(kSetupBackground);
        gDesktop->paint(context, 0, 0, 0);
    }
    clearUndo();
}

// Back to the first tab when another kind of tab is on show.
void returnToFirstTab()
{
    CountPtr<Control> tabs;
    if (currentMainTabKind() == 0 || !gDesktop.isValid() || !gDesktop->findChildById(kMainTabsId, tabs) ||
        !tabs.isValid())
        return;
    if (auto* strip = dynamic_cast<MainTabsWindow*>(&*tabs))
        strip->selectTab(gMainTabKinds[0], true);
}

// The setup centre's answers to the modules below it.
class SetupService final : public Setup {
public:
    bool isShownPage(const Control* page) override
    {
        SetupItem item;
        // The selection survives closing, so a page can be current with the main screen on show;
        // gSetupActive rules that case out.
        return gSetupActive && currentSetupItem(item) && &*item.page == page;
    }
    void leaveSetupCentre() override { finishAndLeaveSetup(); }

    void runReportHeaderWindow() override { ::runReportHeaderWindow(); }
};

SetupService gSetupService;

}  // namespace

void resumeSetupFinish()
{
    if (gSetupFrame.isValid())
        gSetupFrame->keyPress(kFinishKey);
}

void finishAndLeaveSetup()
{
    // The key alone may leave setup open, when a page takes it or a page's save lowers
    // gSetupLeaveAllowed; the direct call after it leaves in those cases too.
    resumeSetupFinish();
    SetupWindow::leaveSetup();
}

void paintSetupPage(Control& page, DeviceContext& context, bool whole) { paintPage(page, context, 0, 0, 0, whole); }

void markSetupWindowDirty(int16_t id)
{
    CountPtr<Control> window;
    if (gSetupFrame.isValid() && gSetupFrame->findChildById(id, window) && window.isValid())
        window->setDirty(true);
}

bool currentSetupItem(SetupItem& item)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. An index past the
    // end is left for get to refuse.
    return gSetupCurrentItem >= 0 && gSetupItems.get(static_cast<uint32_t>(gSetupCurrentItem), item) &&
           item.page.isValid();
}

SetupWindow::SetupWindow() : Window(ScrRect(0, 0, 799, 599), 0)
{
    addChild(CountPtr<Control>(new (std::nothrow) MainTopRightWindow));
    addChild(CountPtr<Control>(new (std::nothrow) SetupTopLeftWindow));
    addChild(CountPtr<Control>(new (std::nothrow) SetupLeftSideWindow));
    buildItemList();
}

SetupWindow::~SetupWindow() = default;

bool SetupWindow::keyPress(int32_t key)
{
    // The frame's own keys come last: a child or page that answers true to 17 or 19 keeps the
    // frame from acting on it.
    if (Window::keyPress(key))
        return true;
    SetupItem item;
    if (currentSetupItem(item) && item.page->keyPress(key)) {
        paintCurrentPageNow();
        return true;
    }
    if (key == kFinishKey) {
        // Raised before the save so that a page can lower it from inside its save, as the SLEC
        // page does when it refuses a pair. Setup then stays open, but the key still counts as
        // taken.
        gSetupLeaveAllowed = true;
        if (gDesktop.isValid())
            gDesktop->save();
        if (gSetupLeaveAllowed)
            leaveSetup();
        return true;
    }
    if (key == kQuitKey) {
        // gSetupLeaveAllowed is not asked here, so a refused save does not hold setup open against
        // this key.
        leaveSetup();
        return true;
    }
    return false;
}

bool SetupWindow::forwardTouch(const ScrPoint& point, int32_t touchFlag, bool move)
{
    // The base class is named outright: a plain virtual call would come back here through
    // touchPress or touchMove and never end.
    if (move ? Window::touchMove(point, touchFlag) : Window::touchPress(point, touchFlag))
        return true;
    SetupItem item;
    if (!currentSetupItem(item))
        return false;
    if (!(move ? item.page->touchMove(point, touchFlag) : item.page->touchPress(point, touchFlag)))
        return false;
    paintCurrentPageNow();
    return true;
}

bool SetupWindow::touchPress(const ScrPoint& point, int32_t touchFlag) { return forwardTouch(point, touchFlag, false); }

bool SetupWindow::touchMove(const ScrPoint& point, int32_t touchFlag) { return forwardTouch(point, touchFlag, true); }

void SetupWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrContext().clearAlphaLayer();
    context.clearScreen(kSetupBackground);
    // The page is painted after the children and so lies over them; both need the background
    // cleared first.
    Window::paint(context, x, y, mode);
    SetupItem item;
    if (currentSetupItem(item))
        paintPage(*item.page, context, x, y, mode, true);
}

void SetupWindow::paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrContext().clearAlphaLayer();
    Window::paintIfNecessary(context, x, y, mode);
    SetupItem item;
    if (currentSetupItem(item))
        paintPage(*item.page, context, x, y, mode, false);
}

void SetupWindow::updateAndInvalidate(int32_t changeMask)
{
    Window::updateAndInvalidate(changeMask);
    SetupItem item;
    if (currentSetupItem(item))
        item.page->updateAndInvalidate(changeMask);
}

bool SetupWindow::focusNext()
{
    if (Window::focusNext())
        return true;
    SetupItem item;
    return currentSetupItem(item) && item.page->focusNext();
}

bool SetupWindow::acceptInput()
{
    if (Window::acceptInput())
        return true;
    SetupItem item;
    return currentSetupItem(item) && item.page->acceptInput();
}

void SetupWindow::save()
{
    // Unlike saveCurrentPage this does not ask for gSetupActive, so it also saves while the cover
    // is off.
    SetupItem item;
    if (currentSetupItem(item))
        item.page->save();
}

void SetupWindow::load() { loadCurrentPage(); }

void SetupWindow::buildItemList() { buildSetupItems(); }

void SetupWindow::getCurrentPage(CountPtr<Control>& page)
{
    SetupItem item;
    if (currentSetupItem(item))
        page = item.page;
}

void SetupWindow::saveCurrentPage()
{
    SetupItem item;
    if (gSetupActive && currentSetupItem(item))
        item.page->save();
}

void SetupWindow::loadCurrentPage()
{
    SetupItem item;
    if (currentSetupItem(item))
        item.page->load();
}

int32_t SetupWindow::leaveSetup()
{
    if (gDesktop.isValid()) {
        // Input is accepted before the save, so that a value still being typed is taken up first.
        gDesktop->acceptInput();
        gDesktop->save();
    }
    // Read after the desktop's save, so the comparison below shows what the settings' own leaving
    // step changed in the record.
    const PasswordRecord before = storedPasswordRecord();
    if (gSetupSettings.isValid())
        gSetupSettings->leaveSetup();
    if (!(storedPasswordRecord() == before)) {
        // The new list may hold other items, and an old index, say 5, could then name a different
        // page. List and selection are therefore reset together: item 0 on top, row 100 selected.
        buildItemList();
        gSetupTopItem = 0;
        gSetupCurrentItem = 0;
        gSetupSelectedRow = kFirstRow;
    }
    coverMainScreen(false);
    // Comes after the pages and the settings have stored their values, so that those are included.
    sramSave();
    // An edge tool left on a magnification calibrated away goes back to the crosshair.
    vedCheckMagnification();
    EVT_SendEventName(evt::kMagChangeEvent);
    if (gFeatureList.isValid())
        gFeatureList->reapplyTolerances();
    showMainScreen();
    // Looks for the tabs under the desktop, which entry emptied, so it has to follow
    // showMainScreen.
    returnToFirstTab();
    // The devices of serial port 0 take up the settings that setup may have changed.
    return sendSerialSettingsChanged() ? 1 : 0;
}

void toggleSetupCentre()
{
    if (gSetupActive) {
        SetupWindow::leaveSetup();
        // Undo is cleared in both directions; enterSetup does it for itself.
        clearUndo();
    } else {
        enterSetup();
    }
}

int32_t setupCommand(ParamList&, ParamList&, ParamList&)
{
    toggleSetupCentre();
    return 0;
}

void makeSetupFrame() { gSetupFrame = CountPtr<Control>(new (std::nothrow) SetupWindow); }

Setup& setupService() { return gSetupService; }

MainScreenListener& setupCoverListener() { return gCoverListener; }

void forgetSetupCentre()
{
    // The list and the frame hold counted references to pages and panes, so both are let go before
    // the selection returns to its starting values.
    gSetupItems.removeAll();
    gSetupFrame = CountPtr<Control>();
    gSetupCurrentItem = 0;
    gSetupTopItem = 0;
    gSetupPaintedTop = 0;
    gSetupSelectedRow = SetupWindow::kFirstRow;
    coverMainScreen(false);
    gSetupLeaveAllowed = false;
}
