// The main commands that reset or configure the unit: a new part and the teach commands of the
// encoder setup page.
#include "axisbd/windows/RefMarkWindow.h"
#include "cnc/CncSettings.h"
#include "containers/CountPtr.h"
#include "devices/AxisMotion.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/SphereFeature.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "measure/BusNames.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/ProbesService.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/shell/MainCommands.h"
#include "setup/EncodersPage.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kProjectionXy = 3;
constexpr int32_t kProjectionNone = 4;
constexpr int32_t kQAxis = 3;
constexpr int32_t kZAxis = 2;
constexpr int32_t kNewPartEditTypeLinear = 10;

int32_t ask(const char* key, int32_t buttonSet, int32_t kind)
{
    return showMessageBox(lookupText(key), buttonSet, kind, kNewPartEditTypeLinear, nullptr, true, 400, 170);
}

// The encoder page's axis while setup shows that page; -1 otherwise.
int32_t encoderPageAxis()
{
    if (!gSetupActive || !isEncoderPageOpen())
        return -1;
    int32_t axis = selectedEncoderAxis();
    // With no Z axis fitted, a selection of 2 means Q, so it becomes 3.
    if (axis == kZAxis && !gSystemConfig.isZAxisEnabled())
        axis = kQAxis;
    // Keeps the result within 0 to 3, the range callers use as an axis index, or gives -1.
    return axis >= 0 && axis <= kQAxis ? axis : -1;
}

// Without a datum each reading is 0.0, so teaching the Q resolution gets 0 - 0 = 0 and reports
// failure.
double axisCounts(int32_t axis) { return gDatum.isValid() ? gDatum->getAxisCounts(axis) : 0.0; }

}  // namespace

// Work in progress is stopped first: the measurement is abandoned and the program stopped before
// the features and frames they may use are cleared. The repaint comes last, when all the state is
// new.
void startNewPart()
{
    gMeasurement.abandon();
    gSystemProjection.setCode(gSystemConfig.isFull3D() ? kProjectionNone : kProjectionXy);
    if (gFeatureList.isValid())
        gFeatureList->setDisp(false);
    gProgramControl.stop();
    gProgramManager.setProgramName(String());
    if (MainWindow* window = mainWindow())
        window->selectTab(0);
    ScreenState::showView(restingViewMode(), false);
    if (gFeatureList.isValid())
        gFeatureList->clear();
    // The shared handle is emptied along with the list; otherwise it would keep a feature of the
    // old part alive.
    gLastFeature = CountPtr<Feature>();
    gRefFrames.removeAll();
    gPalletRefFrames.removeAll();
    if (gDatum.isValid())
        gDatum->setQOffset(0.0);
    // Must follow the two removals above, which would otherwise take the start-up frames away
    // again.
    installStartupRefFrames();
    // The value is written back unchanged, so the line matters for whatever the setter does
    // besides storing it. It runs once the frames have been rebuilt.
    gCncSettings.setPartFollow(gCncSettings.isPartFollow());
    if (gDatum.isValid()) {
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
        gDatum->resetUcs();
    }
    clearUndo();
    gMeasuredFeature = CountPtr<Feature>();
    showMainScreen();
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
}

void askForNewPart()
{
    // The question is put only if the list holds a feature. Any answer but Yes leaves the part as
    // it is.
    if (gFeatureList.isValid() && gFeatureList->getCount() > 0 &&
        ask("NewPartOK", MessageBoxWindow::kYesNo, MessageBoxWindow::kKindBlue) != MessageBoxWindow::kAnswerYes)
        return;
    startNewPart();
}

int32_t newPartCommand(ParamList&, ParamList&, ParamList&)
{
    startNewPart();
    return 0;
}

int32_t newPartUserCommand(ParamList&, ParamList&, ParamList&)
{
    askForNewPart();
    return 0;
}

int32_t setMzPosCommand(ParamList&, ParamList&, ParamList&)
{
    const int32_t axis = encoderPageAxis();
    if (axis < 0 || !gSetupSettings.isValid())
        return 0;
    const double counts = axisCounts(axis);
    // Converting a double outside the int32_t range is undefined, so such counts, infinities and
    // NaN are refused before the casts. A fraction is cut off: 1500.9 is stored as 1500.
    if (!std::isfinite(counts) || std::fabs(counts) > 2147483647.0)
        return 0;
    gSetupSettings->setMZCounts(axis, static_cast<int32_t>(counts));
    // The datum holds the machine zero the encoders page shows and saves back.
    if (gDatum.isValid())
        gDatum->setZeroOffsetCounts(axis, static_cast<int32_t>(counts));
    // Reloaded after both stores, so that the page shows the new zero and a later save does not
    // write back the old one.
    loadEncoderPage();
    repaintPartial();
    return 0;
}

int32_t teachRefMarkCommand(ParamList&, ParamList&, ParamList&)
{
    const int32_t axis = encoderPageAxis();
    if (axis < 0)
        return 0;
    // The page's entries are saved before the window opens, so that edits are not left pending
    // while it runs.
    saveEncoderPage();
    RefMarkWindow* window = new (std::nothrow) RefMarkWindow(true, axis);
    if (window != nullptr && gDesktop.isValid()) {
        CountPtr<Control> held(window);
        gDesktop->addChild(held);
        window->runModal();
    } else {
        // No handle took ownership on this path, so the window is deleted by hand. Deleting a null
        // pointer does nothing.
        delete window;
    }
    repaintPartial();
    return 0;
}

// Takes the Q resolution as the distance in counts between two positions the operator moves to. It
// works on Q whichever axis the page shows. Cancelling either question leaves the stored
// resolution alone.
int32_t teachQResolutionCommand(ParamList&, ParamList&, ParamList&)
{
    if (encoderPageAxis() < 0 || !gSetupSettings.isValid())
        return 0;
    saveEncoderPage();
    if (ask("GoToStartPos", MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue) == MessageBoxWindow::kAnswerOk) {
        // The axes are serviced before each reading, so that the counts are those of the position
        // just confirmed.
        serviceAxisMotion();
        const double start = axisCounts(kQAxis);
        if (ask("GoToEndPos", MessageBoxWindow::kOkCancel, MessageBoxWindow::kKindBlue) ==
            MessageBoxWindow::kAnswerOk) {
            serviceAxisMotion();
            // The direction of travel does not matter: from 12000 to 372000, or back, gives
            // 360000.
            const double resolution = std::fabs(axisCounts(kQAxis) - start);
            // An axis that has not moved, or a reading that is not finite, would give a useless
            // resolution, so nothing is stored.
            if (resolution == 0.0 || !std::isfinite(resolution)) {
                ask("TeachFailed", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindGrey);
            } else {
                gSetupSettings->setEncoderResolution(kQAxis, resolution);
                loadEncoderPage();
            }
        }
    }
    repaintPartial();
    return 0;
}
