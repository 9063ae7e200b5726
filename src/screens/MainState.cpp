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
#include "services/Video.h"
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
CountPtr<String> gCreateTitle;
CountPtr<String> gCreateTitlePlural;
bool gAutoDroEnabled = true;
bool gRepeatMeasurement = false;
int32_t gPointsNeeded = 0;
int32_t gLastMeasureType = 15;
bool gMeasureStepDone = false;
bool gMeasureRetry = false;
int32_t gProgrammedPointCount = 0;
bool gAngleSecondLeg = false;
CountPtr<ProbedPointList> gFirstLegPoints;
CountPtr<Feature> gProgramStepFeature;

namespace {

constexpr int32_t kMagicType = 15;
constexpr int32_t kLargeVideo = 3;

}  // namespace

namespace {

// The measured feature's type code, or -1 without one.
int32_t measuredType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getType() : -1; }
int32_t measuredVirtualType() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getTypeCode() : -1; }
bool measuringType(int32_t code) { return gMeasuring && measuredType() == code; }

bool isLinearOrRoundCode(int32_t type, int32_t virtualType)
{
    return type == 0 || type == 1 || type == 5 || type == 10 || virtualType == 12;
}

}  // namespace

bool isMeasuring() { return gMeasuring; }

bool isMeasuringHeightPoint()
{
    return gMeasuring && gMeasuredFeature.isValid() && gMeasuredFeature->isHeightFeature();
}

bool isMeasuringMultiEdgeType()
{
    if (!gMeasuring)
        return false;
    const int32_t type = measuredType();
    return type == 1 || type == 5 || type == 6 || type == 7 || type == 10 || measuredVirtualType() == 12;
}

bool isPlaybackTargetType()
{
    const int32_t type = measuredType();
    return type >= 0 && type != 8 && type != 11;
}

bool isLinearOrRoundType() { return measuredType() >= 0 && isLinearOrRoundCode(measuredType(), measuredVirtualType()); }

bool isMeasuringLinearOrRoundType() { return gMeasuring && isLinearOrRoundType(); }

bool isMeasuringLineLike()
{
    return gMeasuring && (measuredType() == 5 || measuredType() == 0 || measuredVirtualType() == 12);
}

bool isMeasuringLineOrAngle() { return gMeasuring && (measuredType() == 5 || measuredType() == 0); }

bool isMeasuringAngle() { return measuringType(0); }

bool isMeasuringImageFeature() { return measuringType(14); }

bool isMeasuringSkewLine() { return gMeasuring && measuredVirtualType() == 12; }

bool isMeasuringCircle() { return measuringType(1); }

bool isMeasuringArc() { return measuringType(10); }

bool canTakeMorePoints() { return gMeasuring && canAddPoint(); }

int32_t getMeasuredLegCount() { return gMeasuredFeature.isValid() ? gMeasuredFeature->getLegCount() : 0; }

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
    pane->setDirty(true);
    repaintPartial();
}

void startNewPointList()
{
    gMeasurePoints = new (std::nothrow) ProbedPointList;
    gPointsEntered = 0;
    video().clearPendingEdgeMarks();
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
    if (gDesktop.isValid()) {
        gDesktop->removeAllChildren();
        if (gMainWindow.isValid())
            gDesktop->addChild(gMainWindow);
    }
    gPaintScheduler.requestPaint();
    gMeasuring = false;
}

void endMeasuringState()
{
    startNewPointList();
    gParentCount = 0;
    gMeasuring = false;
    gConstructionSelect = false;
    gCreateMode = false;
}
