/*
 * Keeps the state the main screens share with the rest of the program and offers the common ways
 * to repaint them. ScreenState is the writing side: its functions pass a ScreensKey to UnitState,
 * while readers see the values through constant references. A change of view goes through the main
 * window when there is one and is merely stored otherwise. The repaint helpers mark or paint a
 * control and leave the rest to the paint scheduler.
 */
#include "screens/core/MainState.h"

#include "geometry/core/Datum.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

// The key to the screens' fields of the unit state, which only this file makes.
class ScreensKey {};

void ScreenState::keepViewMode(int32_t mode) { UnitState::setViewMode(ScreensKey(), mode); }

void ScreenState::showView(int32_t mode, bool selectMeasureTab)
{
    // The window switches its panes along with the mode. Before it exists only the number is kept,
    // and the wish for the measure tab is dropped.
    if (MainWindow* window = mainWindow())
        window->setViewMode(mode, selectMeasureTab);
    else
        keepViewMode(mode);
}

bool ScreenState::showViewUnlessCovered(int32_t mode, bool selectMeasureTab)
{
    // While setup covers the screens the mode is only remembered; false tells the caller that
    // nothing was shown.
    if (gUnitState.setupActive()) {
        keepViewMode(mode);
        return false;
    }
    showView(mode, selectMeasureTab);
    return true;
}

// Reads gMainWindow at the moment of the call, so it has to come after that pointer is set.
void ScreenState::mainWindowMade() { UnitState::setMainScreensBuilt(ScreensKey(), gMainWindow.isValid()); }
void ScreenState::firstStatusStepRan() { UnitState::setMainStartupPending(ScreensKey(), false); }

// Puts start-up back to pending, so that screens built again go through their first status step
// once more.
void ScreenState::mainScreensTakenDown()
{
    UnitState::setMainScreensBuilt(ScreensKey(), false);
    UnitState::setMainStartupPending(ScreensKey(), true);
}

void ScreenState::popupOpened() { UnitState::setAutoDroEnabled(ScreensKey(), false); }
void ScreenState::popupClosed() { UnitState::setAutoDroEnabled(ScreensKey(), true); }

bool gMainStarted = false;
// Bound to the unit state's own fields: a reader sees each change at once but cannot write through
// them.
const bool& gSetupActive = gUnitState.setupActiveRef();
const bool& gAutoDroEnabled = gUnitState.autoDroEnabledRef();

namespace {

constexpr int32_t kLargeVideo = 3;

// Stands in while no listener is set, and again after null is passed, so callers need no null
// test.
MainScreenListener gSilentMainScreenListener;
MainScreenListener* gMainScreenListener = &gSilentMainScreenListener;

}  // namespace

MainScreenListener& mainScreenListener() { return *gMainScreenListener; }

void setMainScreenListener(MainScreenListener* listener)
{
    gMainScreenListener = listener != nullptr ? listener : &gSilentMainScreenListener;
}

// Only marks the control; it is drawn when the scheduler next paints.
void markWindowDirty(int16_t id)
{
    CountPtr<Control> window;
    if (gDesktop.isValid() && gDesktop->findChildById(id, window) && window.isValid())
        window->setDirty(true);
}

void repaintPointCount()
{
    if (gViewMode == kLargeVideo || !gDesktop.isValid())
        return;
    CountPtr<Control> pane;
    if (!gDesktop->findChildById(WID_POINT_COUNT, pane) || !pane.isValid())
        return;
    ScrContext context;
    // The pane lies inside the left side window: paint it at its own place, not the desktop's corner.
    pane->paint(context, pane->getOriginX(), pane->getOriginY(), 0);
    // Set after the direct paint because a paint may clear the flag, as the feature list pane's
    // does.
    pane->setDirty(true);
    repaintPartial();
}

bool isProgramGuideActive()
{
    return gViewMode == 2 && gProgramManager.isRunning() && gMeasuring && gDatum.isValid() && gDatum->allAxesZeroed();
}

int32_t getVisibleTabCount() { return gViewMode == kLargeVideo ? 0 : gMainTabCount; }

int32_t restingViewMode()
{
    int32_t mode = 1;
    if (gSetupSettings.isValid())
        mode = gSetupSettings->isSingleDisplayMode() ? gSetupSettings->getFeatureViewMode()
                                                     : gSetupSettings->getProbingViewMode();
    // Modes 2 and 4, the part view and the tolerance page, fall back to the data page: a stored 4
    // gives 1, while a stored 3 stays 3. Without settings the answer is 1 as well.
    return mode == 2 || mode == 4 ? 1 : mode;
}

// The flush carries out the request before returning, so callers see the result at once.
void repaintPartial()
{
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

void showMainScreen()
{
    gMainScreenListener->mainScreenShown();
    if (gDesktop.isValid()) {
        // Clears whatever else is on the desktop, popups included. The main window survives
        // because gMainWindow still holds it, and it then becomes the sole child.
        gDesktop->removeAllChildren();
        if (gMainWindow.isValid())
            gDesktop->addChild(gMainWindow);
    }
    gPaintScheduler.requestPaint();
    gMeasurement.endForViewChange();
}
