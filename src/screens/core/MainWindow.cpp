/*
 * Builds the panes of the main screen and swaps them in and out of the window's child list. The
 * holders keep switched-out panes alive, while showPane and hidePane change only what is painted
 * and reached by keys. setViewMode picks the centre pane, may replace the requested mode on the
 * way, stores the result, passes it on as a mode word and then paints. updateBottomBar picks the
 * bottom pane from the kind of the current tab. Both hide the competing panes before showing their
 * own, because these share one area of the screen.
 */
#include "screens/core/MainWindow.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/ScreenClients.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/ScrContext.h"
#include "measure/MainKeys.h"
#include "misc/LampSettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/MainBottomSideWindow.h"
#include "screens/core/MainDroCenterWindow.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainLeftSideWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/MainViewLinks.h"
#include "screens/core/ProgramOpenWindow.h"
#include "services/Archive.h"
#include "services/Video.h"
#include "ui/DesktopWindow.h"

#include <new>

CountPtr<Control> gMainWindow;
// A reference into the unit state, so it follows changes made there. Code that needs the old mode
// must copy it before switching.
const int32_t& gViewMode = gUnitState.viewModeRef();

MainWindow* mainWindow() { return gMainWindow.isValid() ? static_cast<MainWindow*>(&*gMainWindow) : nullptr; }

namespace {

// The box of the edited program's current step that has the input focus; none when there is none.
CountPtr<Control> focusedStepBox()
{
    CountPtr<ProgramStep> step;
    // The order of the tests matters: the cursor is asked only while a program is edited, and the
    // step is followed only once it is known to be valid.
    if (!gProgramManager.isEditing() || !gProgramCursor.getCurrentStep(step) || !step.isValid() ||
        step->getChildren() == nullptr)
        return CountPtr<Control>();
    ControlIterator it(*step->getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (child->hasFocus())
            return child;
    }
    return CountPtr<Control>();
}

constexpr int32_t kVideoView = 0;
constexpr int32_t kDroView = 1;
constexpr int32_t kPartView = 2;
constexpr int32_t kLargeVideoView = 3;
constexpr int32_t kToleranceView = kToleranceViewMode;
constexpr int32_t kMainProgramView = 5;
constexpr int32_t kMainArchiveView = 6;

// The bounds are inclusive and the areas meet without overlap: the centre ends at row 508 and the
// bottom starts at 509. The wide centre starts at 10 instead of 136 and so also covers the left
// side's columns.
const ScrRect kBottomArea(136, 509, 799, 599);
const ScrRect kCentreArea(136, 95, 799, 508);
const ScrRect kWideCentreArea(10, 95, 799, 508);
const ScrRect kWholeScreen(0, 0, 799, 599);

// The place of a pane whose own window is not built yet: its id and rectangle, no face.
class ReservedPane : public Window {
public:
    ReservedPane(const ScrRect& rect, int16_t id) : Window(rect, id) {}
};

CountPtr<Control> reservedPane(const ScrRect& rect, int16_t id)
{
    // If the allocation fails the result is an empty holder, which showPane and hidePane pass
    // over.
    return CountPtr<Control>(new (std::nothrow) ReservedPane(rect, id));
}

}  // namespace

CountPtr<Control> reservedFolderView() { return reservedPane(kWideCentreArea, WID_CENTRE_AREA); }

CountPtr<Control> reservedVideoPane(bool full)
{
    return reservedPane(full ? kWholeScreen : kCentreArea, WID_CENTRE_AREA);
}

CountPtr<Control> reservedDataBar() { return reservedPane(kBottomArea, WID_MAIN_BOTTOM); }

MainWindow::MainWindow() : Window(kWholeScreen, WID_MAIN_WINDOW)
{
    const bool ved = gSystemConfig.isVedEnabled();
    // The menu is held twice, by the global and by this window; the destructor gives up both.
    gExtraMenu = new (std::nothrow) ExtraMenu;
    mExtraMenu = gExtraMenu;
    if (mExtraMenu.isValid())
        mExtraMenu->load();
    if (ved) {
        // The bars are the video's; reserved panes of the tool bar's place stand in without it.
        if (!videoPaneClient().makePane(VideoPane::kLightBar, mLightBar))
            mLightBar = reservedDataBar();
        if (!videoPaneClient().makePane(VideoPane::kImageBar, mImageBar))
            mImageBar = reservedDataBar();
        if (!archiveViewClient().makeDataBar(mArchiveDataBar))
            mArchiveDataBar = reservedDataBar();
    }
    mBottomSideWindow = new (std::nothrow) MainBottomSideWindow;
    showPane(mBottomSideWindow);
    mLeftSideWindow = new (std::nothrow) MainLeftSideWindow;
    showPane(mLeftSideWindow);
    // These two panes have no member holder: they are handed straight to the child list and are
    // not switched by the view mode or the tab.
    addChild(CountPtr<Control>(new (std::nothrow) MainTopRightWindow));
    addChild(CountPtr<Control>(new (std::nothrow) MainTopRightPadWindow));
    auto* flCenter = new (std::nothrow) MainFLCenterWindow;
    mFLCenterWindow = CountPtr<Control>(flCenter);
    if (mFLCenterWindow.isValid())
        gFLCenterWindow = flCenter;
    mDroTopLeftWindow = new (std::nothrow) MainDroTopLeftWindow;
    auto* tabs = new (std::nothrow) MainTabsWindow;
    mTabsWindow = tabs;
    gMainTabs = tabs;
    mDroCenterWindow = new (std::nothrow) MainDroCenterWindow;
    // Without video edge detection both video holders stay empty. Since showPane and hidePane
    // ignore empty holders, setViewMode can name them without a test of its own.
    if (ved) {
        // A reserved pane of its place without the video's own.
        if (!videoPaneClient().makePane(VideoPane::kCentre, mVideoWindow))
            mVideoWindow = reservedVideoPane(false);
        if (!videoPaneClient().makePane(VideoPane::kFullScreen, mFullVideoWindow))
            mFullVideoWindow = reservedVideoPane(true);
    }
    mProgramOpenWindow = new (std::nothrow) ProgramOpenWindow;
    if (ved && !archiveViewClient().makeFolderView(mFolderViewWindow))
        mFolderViewWindow = reservedFolderView();
    // The first centre pane goes in directly, not through setViewMode, so no mode is stored here
    // and the mode word stays 0 until the first switch. The tab strip is added last to lie over
    // the centre pane.
    showPane(ved ? mVideoWindow : mDroCenterWindow);
    showPane(mDroTopLeftWindow);
    showPane(mTabsWindow);
    // With the display off, setViewMode takes its last branch, where only the live video and the
    // DRO can result.
    if (gFeatureList.isValid())
        gFeatureList->setDisp(false);
    if (gDesktop.isValid())
        gDesktop->updateAndInvalidate(1);
}

MainWindow::~MainWindow()
{
    // The globals are cleared only while they still refer to this window's panes, so those of a
    // main window built in the meantime are left alone.
    if (gMainTabs == raw(mTabsWindow))
        gMainTabs = nullptr;
    if (gExtraMenu.isValid() && &*gExtraMenu == raw(mExtraMenu))
        gExtraMenu = nullptr;
    mExtraMenu = nullptr;
    mBottomSideWindow = nullptr;
    mArchiveDataBar = nullptr;
    mImageBar = nullptr;
    mLightBar = nullptr;
    mLeftSideWindow = nullptr;
    mDroTopLeftWindow = nullptr;
    mFLCenterWindow = nullptr;
    mFolderViewWindow = nullptr;
    mProgramOpenWindow = nullptr;
    mFullVideoWindow = nullptr;
    mVideoWindow = nullptr;
    mDroCenterWindow = nullptr;
    mTabsWindow = nullptr;
}

bool MainWindow::handleKeyPress(int32_t key)
{
    if (panesKeyPress(key))
        return true;
    return measureKeyPress(key);
}

MainDroTopLeftWindow* MainWindow::topLeft() const
{
    // The cast holds because the constructor alone fills this holder, with a MainDroTopLeftWindow.
    // The same goes for the tab strip below.
    return mDroTopLeftWindow.isValid() ? static_cast<MainDroTopLeftWindow*>(&*mDroTopLeftWindow) : nullptr;
}

MainTabsWindow* MainWindow::tabsWindow() const
{
    return mTabsWindow.isValid() ? static_cast<MainTabsWindow*>(&*mTabsWindow) : nullptr;
}

int32_t MainWindow::currentTab() const { return gCurrentMainTab; }

int32_t MainWindow::currentTabKind() const { return currentMainTabKind(); }

void MainWindow::showPane(CountPtr<Control>& pane)
{
    // A pane already shown is left where it is, so repeated calls neither add it twice nor change
    // the painting order.
    if (!pane.isValid() || hasChild(pane))
        return;
    addChild(pane);
    // The tab strip lies over the centre panes' bottom edge: a pane shown again goes below it, so
    // the strip, marked by the pane's paint, is painted after the pane. The full-screen video
    // covers the strip.
    if (raw(pane) != raw(mTabsWindow) && raw(pane) != raw(mFullVideoWindow) && mTabsWindow.isValid() &&
        hasChild(mTabsWindow)) {
        // The strip survives the removal because mTabsWindow still holds it.
        removeChild(raw(mTabsWindow));
        addChild(mTabsWindow);
    }
}

void MainWindow::hidePane(CountPtr<Control>& pane)
{
    if (pane.isValid() && hasChild(pane))
        removeChild(pane);
}

void MainWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    context.clearScreen(kBackground);
    Window::paint(context, x, y, mode);
}

void MainWindow::setViewMode(int32_t mode, bool selectMeasureTab)
{
    // Copied before the new mode is stored, since gViewMode would no longer give the old one at
    // the paint decision below.
    int32_t previous = gViewMode;
    // The program step's page is no child of the panes: its entry is ended, its box keeps the keys.
    CountPtr<Control> stepBox = focusedStepBox();
    if (gDesktop.isValid())
        gDesktop->acceptInput();
    clearChildFocus();
    if (stepBox.isValid())
        stepBox->setFocus(true);
    const bool ved = gSystemConfig.isVedEnabled();
    // The camera and the archive exist only with video edge detection.
    if (ved) {
        archiveViewClient().mainViewChanged();
    }
    // Setting previous to 3 makes the comparison before the paint come out unequal even for a
    // switch from 0 to 0, as 3 differs from 0.
    if (mode == kVideoView) {
        // Every switch to the live video repaints the whole screen.
        previous = kLargeVideoView;
        if (ved)
            videoPaneClient().videoAreaChosen(false);
    } else if (mode == kLargeVideoView && previous == kVideoView && ved) {
        // Only the step from live video to full screen is reported: going from 5 to 3 sends
        // nothing.
        videoPaneClient().videoAreaChosen(true);
    }

    const bool display = gFeatureList.isValid() && gFeatureList->getDisp();
    const bool programDisplay = gFeatureList.isValid() && gFeatureList->getDprog();
    // Each branch deals with all six centre holders, so no pane of the former view stays in the
    // child list. A new centre pane must be hidden in every branch but its own.
    if (mode == kMainArchiveView) {
        hidePane(mFLCenterWindow);
        hidePane(mDroCenterWindow);
        hidePane(mVideoWindow);
        hidePane(mProgramOpenWindow);
        hidePane(mFullVideoWindow);
        showPane(mFolderViewWindow);
        // The folder view is loaded at each switch to the archive, even when it is already
        // showing.
        if (mFolderViewWindow.isValid())
            mFolderViewWindow->load();
    } else if (mode == kMainProgramView) {
        hidePane(mFLCenterWindow);
        hidePane(mDroCenterWindow);
        hidePane(mVideoWindow);
        hidePane(mFolderViewWindow);
        hidePane(mFullVideoWindow);
        showPane(mProgramOpenWindow);
    } else if (mode == kLargeVideoView) {
        hidePane(mFLCenterWindow);
        hidePane(mDroCenterWindow);
        hidePane(mVideoWindow);
        hidePane(mProgramOpenWindow);
        hidePane(mFolderViewWindow);
        showPane(mFullVideoWindow);
    } else {
        hidePane(mProgramOpenWindow);
        hidePane(mFolderViewWindow);
        hidePane(mFullVideoWindow);
        // A running program that is measuring keeps the part view even with the feature display
        // off; otherwise the last branch would turn mode 2 into 1.
        if (mode == kPartView && gProgramManager.isRunning() && gMeasuring) {
            hidePane(mDroCenterWindow);
            hidePane(mVideoWindow);
            showPane(mFLCenterWindow);
            if (gSetupSettings.isValid())
                gSetupSettings->setFeatureViewMode(kPartView);
        } else if (display) {
            if (!mFeatureViewModeTaken) {
                // The first display after start-up shows the stored view, whatever was asked.
                mFeatureViewModeTaken = true;
                // For example, a first call with mode 1 while the resting mode is 2 continues as
                // 2, and 2 is then stored and passed to the panes.
                mode = restingViewMode();
            }
            // While the program display is on, a request for live video becomes 1 and shows the
            // feature-list pane.
            if (mode == kVideoView && programDisplay)
                mode = kDroView;
            hidePane(mDroCenterWindow);
            if (mode == kVideoView) {
                hidePane(mFLCenterWindow);
                showPane(mVideoWindow);
            } else {
                // Modes 1, 2 and 4 all use this one pane, so the stored mode and not the pane
                // tells them apart.
                hidePane(mVideoWindow);
                showPane(mFLCenterWindow);
            }
            if (gSetupSettings.isValid())
                gSetupSettings->setFeatureViewMode(mode);
        } else {
            hidePane(mFLCenterWindow);
            if (mode == kVideoView) {
                hidePane(mDroCenterWindow);
                showPane(mVideoWindow);
            } else {
                // A request for 2 or 4 ends as 1 here, so that the stored mode matches the pane
                // shown.
                mode = kDroView;
                hidePane(mVideoWindow);
                showPane(mDroCenterWindow);
            }
            if (gSetupSettings.isValid()) {
                // With separate displays the probing view has its own setting. With a single one
                // the feature view's setting is shared, and the DRO replaces it only if it was
                // live video: a stored 2 survives a switch to 1, so the part view can come back.
                if (!gSetupSettings->isSingleDisplayMode())
                    gSetupSettings->setProbingViewMode(mode);
                else if (mode == kVideoView || (mode == kDroView && gSetupSettings->getFeatureViewMode() == kVideoView))
                    gSetupSettings->setFeatureViewMode(mode);
            }
        }
    }
    // The folder view fills the centre area down to the bottom bar, over the tab strip's rows: the
    // strip is neither drawn across it nor touched through it.
    if (mTabsWindow.isValid())
        mTabsWindow->setHidden(mFolderViewWindow.isValid() && hasChild(mFolderViewWindow));
    // Stored only now that the branches have settled the mode, and before the paint decision,
    // which compares against it.
    ScreenState::keepViewMode(mode);
    MainViewStandIn::sViewMode = mode;

    // The flags stay below 256, so they never disturb the view mode: mode 2 while measuring and
    // creating gives 512 + 2 + 1 = 515, and an archived image makes it 519.
    mModeWord = mode * 256 + (gMeasuring ? 2 : 0) + (gMeasurement.createMode() ? 1 : 0);
    if (ved && archiveViewClient().isImageFeatureShown())
        mModeWord += 4;
    if (mLeftSideWindow.isValid())
        mLeftSideWindow->setMode(mModeWord);
    if (MainDroTopLeftWindow* window = topLeft())
        window->setMode(mModeWord);
    gFeatureViewState.endRotation();

    // The tab is selected only if another kind is current, so the command of a tab already chosen
    // does not run again.
    if (selectMeasureTab && currentMainTabKind() != kTabMeasure) {
        if (MainTabsWindow* tabs = tabsWindow())
            tabs->selectTab(kTabMeasure, true);
    }

    if (!isMainStartupPending() && gDesktop.isValid()) {
        ScrContext context;
        // The comparison uses the settled mode, not the requested one: asking for 2 from 1 with
        // the display off ends as 1, and only the centre pane is painted.
        if (previous != gViewMode) {
            gDesktop->paint(context, 0, 0, 0);
        } else {
            CountPtr<Control> centre;
            if (findChildById(WID_CENTRE_AREA, centre) && centre.isValid())
                centre->paint(context, 0, 0, 0);
        }
    }
}

void MainWindow::updateBottomBar()
{
    const int16_t kind = currentMainTabKind();
    // A position without a tab (kTabNone, 5) leaves the bar as it is, so the default case below
    // serves the user tab.
    if (kind > kTabUser)
        return;
    switch (kind) {
    case kTabMeasure:
    case kTabProgram:
        hidePane(mLightBar);
        hidePane(mImageBar);
        hidePane(mArchiveDataBar);
        hidePane(mExtraMenu);
        showPane(mBottomSideWindow);
        break;
    case kTabLight:
        hidePane(mArchiveDataBar);
        hidePane(mExtraMenu);
        // With neither lamp nor image control there is nothing to adjust, and the ordinary bottom
        // bar stays.
        if (!gSystemConfig.isLightControlAvailable() && !gLampSettings.isImageControlAllowed()) {
            hidePane(mLightBar);
            hidePane(mImageBar);
            showPane(mBottomSideWindow);
        } else {
            hidePane(mBottomSideWindow);
            if (gLightTabFace == 1) {
                hidePane(mLightBar);
                showPane(mImageBar);
            } else {
                hidePane(mImageBar);
                showPane(mLightBar);
            }
        }
        break;
    case kTabArchive:
        hidePane(mLightBar);
        hidePane(mImageBar);
        hidePane(mExtraMenu);
        // The archive client is asked only with video edge detection. Its data bar needs both an
        // archived image on show and the archive in mode 6; otherwise the ordinary bar appears.
        if (gSystemConfig.isVedEnabled() && archiveViewClient().isImageFeatureShown() &&
            archiveViewClient().archiveMode() == kMainArchiveView) {
            hidePane(mBottomSideWindow);
            showPane(mArchiveDataBar);
        } else {
            hidePane(mArchiveDataBar);
            showPane(mBottomSideWindow);
        }
        break;
    default:
        hidePane(mLightBar);
        hidePane(mImageBar);
        hidePane(mArchiveDataBar);
        hidePane(mBottomSideWindow);
        // Not a plain refresh: once the menu is showing, each further call moves its focus to the
        // next entry.
        if (mExtraMenu.isValid() && hasChild(mExtraMenu))
            mExtraMenu->focusNext();
        else
            showPane(mExtraMenu);
        break;
    }
}

void MainWindow::selectTab(int32_t kind)
{
    if (MainTabsWindow* tabs = tabsWindow())
        tabs->selectTab(static_cast<int16_t>(kind), true);
}

void MainWindow::updateLightImageBars()
{
    if (gSystemConfig.isVedEnabled()) {
        const bool lights = gSystemConfig.isLightControlAvailable();
        const bool image = gLampSettings.isImageControlAllowed();
        // The tests are independent, not a choice between bars: with both controls allowed,
        // neither bar is hidden and each is added if absent, the light bar after the image bar.
        if (!lights)
            hidePane(mLightBar);
        if (image)
            showPane(mImageBar);
        if (!image)
            hidePane(mImageBar);
        if (lights)
            showPane(mLightBar);
    }
    // Outside the test above, so the light tab is brought up to date without video edge detection
    // too.
    if (MainTabsWindow* tabs = tabsWindow())
        tabs->updateLightTab();
}
