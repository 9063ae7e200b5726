/*
 * Holds the main screens' shared state and the steps that bring it to the display. Writes to the
 * unit state pass through ScreenState with a key, while other code reads through const references.
 * Repaints go through the paint scheduler, and showMainScreen resets the desktop to the main
 * window alone.
 */
#include "screens/MainState.h"

#include "geometry/core/Datum.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainWindow.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

// The key to the screens' fields of the unit state, which only this file makes.
class ScreensKey {};

void ScreenState::setViewMode(int32_t mode) { UnitState::setViewMode(ScreensKey(), mode); }
void ScreenState::setMainScreensBuilt(bool built) { UnitState::setMainScreensBuilt(ScreensKey(), built); }
void ScreenState::setMainStartupPending(bool pending) { UnitState::setMainStartupPending(ScreensKey(), pending); }
void ScreenState::setAutoDroEnabled(bool on) { UnitState::setAutoDroEnabled(ScreensKey(), on); }

bool gMainStarted = false;
// These refer to the unit state's own fields, so a read gives the current value and no copy has to
// be kept in step.
const bool& gSetupActive = gUnitState.setupActiveRef();
const bool& gAutoDroEnabled = gUnitState.autoDroEnabledRef();

namespace {

constexpr int32_t kLargeVideo = 3;

MainScreenListener gSilentMainScreenListener;
MainScreenListener* gMainScreenListener = &gSilentMainScreenListener;

}  // namespace

MainScreenListener& mainScreenListener() { return *gMainScreenListener; }

void setMainScreenListener(MainScreenListener* listener)
{
    gMainScreenListener = listener != nullptr ? listener : &gSilentMainScreenListener;
}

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
    // Marked dirty again after the direct paint, so that the partial repaint that follows includes
    // the pane.
    pane->setDirty(true);
    repaintPartial();
}

bool isProgramGuideActive()
{
    // Validity is tested before the datum is used; all its axes must be zeroed as well.
    return gViewMode == 2 && gProgramManager.isRunning() && gMeasuring && gDatum.isValid() && gDatum->allAxesZeroed();
}

int32_t getVisibleTabCount() { return gViewMode == kLargeVideo ? 0 : gMainTabCount; }

int32_t restingViewMode()
{
    // Mode 1 stands when there are no settings yet.
    int32_t mode = 1;
    if (gSetupSettings.isValid())
        mode = gSetupSettings->isSingleDisplayMode() ? gSetupSettings->getFeatureViewMode()
                                                     : gSetupSettings->getProbingViewMode();
    // A stored 2 or 4 becomes 1, while a stored 3 stays 3.
    return mode == 2 || mode == 4 ? 1 : mode;
}

void repaintPartial()
{
    // The request must come first, as the flush carries out what has been requested.
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

void showMainScreen()
{
    // The listener is told before the desktop is emptied, so it must not expect the main window to
    // be alone there yet.
    gMainScreenListener->mainScreenShown();
    if (gDesktop.isValid()) {
        gDesktop->removeAllChildren();
        if (gMainWindow.isValid())
            gDesktop->addChild(gMainWindow);
    }
    gPaintScheduler.requestPaint();
    gMeasurement.endForViewChange();
}
