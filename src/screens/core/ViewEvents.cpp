// The view events: the only way modules switch the main view. Each chooses the view mode, updates
// the feature list's display flags and the measurement state, and marks the panes that change.
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "measure/Measurement.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "ui/DesktopWindow.h"

namespace {

constexpr int32_t kFeatureView = 2;
constexpr int32_t kEventsProgramView = 5;
constexpr int32_t kEventsArchiveView = 6;

int32_t firstLong(ParamList& arguments)
{
    int32_t value = 0;
    // The argument may have been stored as a long or as an int; the int is tried only when no long
    // is found.
    if (!arguments.getLong(0, value))
        arguments.getInt(0, value);
    return value;
}

void markPane(int16_t id, const char* missing)
{
    CountPtr<Control> pane;
    // A pane that is not on the desktop is logged and passed over, so the event goes on to mark
    // the others.
    if (gDesktop.isValid() && gDesktop->findChildById(id, pane) && pane.isValid()) {
        pane->setDirty(true);
        return;
    }
    if (missing != nullptr)
        gOtLog << "could not find " << missing << " window" << '\n';
}

void markTitle() { markPane(WID_MAIN_TITLE, "WID_MAIN_TITLE"); }
void markDroButton() { markPane(WID_DRO_BUTTON, "WID_DRO_BUTTON"); }
void markBottom() { markPane(WID_MAIN_BOTTOM, "WID_MAIN_BOTTOM"); }
void markFeatureList() { markPane(WID_MAIN_CENTER, "WID_MAIN_CENTER"); }
void markCentre() { markPane(WID_CENTRE_AREA, "WID_MAIN_CENTER"); }
void markLeftSide() { markPane(WID_LEFT_SIDE, "WID_LEFT_SIDE"); }

// The strip paints its tabs itself: marking it marks them all.
void markTabs() { markPane(WID_MAIN_TABS, "WID_MAIN_TABS"); }

bool isProgramTabEditing()
{
    // The window is tested first because there may be none yet.
    return mainWindow() != nullptr && mainWindow()->currentTabKind() == kTabProgram && gProgramManager.isEditing();
}

bool runsConstructedStep()
{
    CountPtr<ProgramStep> step;
    // The step is recognised by the text of its type name, so that name and this literal must
    // change together. The step is fetched only while a program runs.
    return gProgramManager.isRunning() && gProgramManager.getCurrentStep(step) && step.isValid() &&
           step->getTypeName() == String("ProgramStepConstructed");
}

}  // namespace

int32_t beginMeasurementEvent(ParamList& arguments, ParamList&)
{
    // Argument 0, which the measurement's listener sends, reaches begin() as false.
    gMeasurement.begin(firstLong(arguments) != 0);
    if (gFeatureList.isValid()) {
        gFeatureList->clearCur();
        gFeatureList->setDisp(false);
    }
    if (gMeasuredFeature.isValid())
        getNeededPointCount(gMeasuredFeature->getType());
    // The feature view is chosen only when a program runs, the datum has all axes zeroed and VED
    // is off; if one of these fails, the resting view is used.
    const bool guided =
        gProgramManager.isRunning() && gDatum.isValid() && gDatum->allAxesZeroed() && !gSystemConfig.isVedEnabled();
    const int32_t mode = guided ? kFeatureView : restingViewMode();
    // When the view is covered no pane is marked, but the measurement has already begun and the
    // feature list is already switched off.
    if (!ScreenState::showViewUnlessCovered(mode, false))
        return 0;
    markTitle();
    markDroButton();
    markTabs();
    markBottom();
    markFeatureList();
    markWindowDirty(WID_POINT_COUNT);
    repaintPartial();
    return 0;
}

int32_t showFlEvent(ParamList& arguments, ParamList&)
{
    if (gFeatureList.isValid()) {
        gFeatureList->setDisp(true);
        gFeatureList->setDprog(isProgramTabEditing());
    }
    // The end flag: the screens' listener sends 1 after a feature is added or a construction
    // fails, while 0 leaves the measurement as it is.
    if (firstLong(arguments) != 0)
        gMeasurement.endForViewChange();
    // While a program runs a constructed step, the view mode is left alone and only active setup
    // stops the repaint. Otherwise the view is switched, and the call's result tells whether it
    // was covered. The panes are marked in both cases unless covered.
    const bool keepView = runsConstructedStep();
    // Without settings the view mode falls back to 1.
    const int32_t mode = gSetupSettings.isValid() ? gSetupSettings->getFeatureViewMode() : 1;
    const bool covered = keepView ? gSetupActive : !ScreenState::showViewUnlessCovered(mode, false);
    if (covered)
        return 0;
    markDroButton();
    markBottom();
    markTitle();
    markCentre();
    markFeatureList();
    markTabs();
    repaintPartial();
    return 0;
}

int32_t showDroEvent(ParamList&, ParamList&)
{
    // Marks, current feature and last feature are dropped and the measurement ended before the
    // view is tried, so this holds even when the view turns out to be covered.
    if (gFeatureList.isValid()) {
        gFeatureList->unmarkAll();
        gFeatureList->clearCur();
        gFeatureList->setDisp(false);
    }
    gLastFeature = CountPtr<Feature>();
    gMeasurement.endForViewChange();
    const int32_t mode = restingViewMode();
    if (!ScreenState::showViewUnlessCovered(mode, true))
        return 0;
    markTitle();
    markLeftSide();
    markDroButton();
    markTabs();
    markBottom();
    repaintPartial();
    return 0;
}

int32_t showProgEvent(ParamList&, ParamList&)
{
    // If the program view is already on, repainting the centre is enough; a real switch changes
    // the whole layout, so the entire main window is marked.
    if (gViewMode == kEventsProgramView) {
        markCentre();
    } else {
        if (gFeatureList.isValid())
            gFeatureList->setDprog(isProgramTabEditing());
        ScreenState::showView(kEventsProgramView, false);
        if (gMainWindow.isValid())
            gMainWindow->setDirty(true);
    }
    markBottom();
    // Runs in both cases, since the program view can be on while another tab is selected.
    if (MainWindow* window = mainWindow())
        window->selectTab(1);
    repaintPartial();
    return 0;
}

int32_t showVideoArchiveEvent(ParamList&, ParamList&)
{
    if (gViewMode == kEventsArchiveView) {
        markCentre();
    } else {
        // As with the program view, only a real change of mode marks the whole main window.
        ScreenState::showView(kEventsArchiveView, false);
        if (gMainWindow.isValid())
            gMainWindow->setDirty(true);
    }
    markBottom();
    repaintPartial();
    return 0;
}

// The same action in the form of a command: neither list is read by the event, and the result is 1
// where the event returns 0.
int32_t showDroCommand(ParamList& input, ParamList&, ParamList& registered)
{
    showDroEvent(input, registered);
    return 1;
}

bool isMainStartupPending() { return gUnitState.mainStartupPending(); }
