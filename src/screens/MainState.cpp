#include "screens/MainState.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/Datum.h"
#include "geometry/ProbedPointList.h"
#include "graphicsapi/ScrContext.h"
#include "misc/SetupSettings.h"
#include "programs/ProgramManager.h"
#include "screens/MainScreenLinks.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainWindow.h"
#include "string/String.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

bool gMainStarted = false;
bool gMeasuring = false;
CountPtr<ProbedPointList> gMeasurePoints;
bool gConstructionSelect = false;
bool gCreateMode = false;
bool gSetupActive = false;
bool gProbeAllMode = false;
CountPtr<String> gCreatePrompt;
CountPtr<String> gCreateAllPrompt;
bool gAutoDroEnabled = true;

namespace {

constexpr int32_t kMagicType = 15;
constexpr int32_t kLargeVideo = 3;

}  // namespace

bool isMeasuringAngle() { return gMeasuring && gMeasuredFeature.isValid() && gMeasuredFeature->getTypeCode() == 0; }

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
    pane->paint(context, 0, 0, 0);
    pane->setDirty(true);
    repaintPartial();
}

void startNewPointList()
{
    gMeasurePoints = new (std::nothrow) ProbedPointList;
    gPointsEntered = 0;
    mainMachineLinks().clearPendingEdgeMarks();
}

bool canAddPoint()
{
    if (!gMeasuredFeature.isValid())
        return false;
    return gPointsEntered < gMeasuredFeature->getMaxPoints() && gPointsEntered < kMaxMeasurePoints;
}

bool isAutoFinishOn()
{
    if (!gMeasuredFeature.isValid() || gMeasuredFeature->getType() == kMagicType)
        return false;
    // The video edge tool's multi-edge mode and the tool bar's request join here with their modules.
    return gProgramManager.isRunning() || (gSetupSettings.isValid() && gSetupSettings->getAnnotation() == 0);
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
    return mode == 2 || mode == 4 ? 1 : mode;
}

void repaintPartial()
{
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

void showMainScreen()
{
    gSetupActive = false;
    if (!gDesktop.isValid())
        return;
    if (gSetupFrame.isValid() && gDesktop->hasChild(gSetupFrame))
        gDesktop->removeChild(gSetupFrame);
    if (gMainWindow.isValid() && !gDesktop->hasChild(gMainWindow))
        gDesktop->addChild(gMainWindow);
}
