// "Start Tarvo Event", the main loop's system-status step and idle tick, and the start-up chain
// that the first status step sets off: the reference-mark search ("Set Machine Zero") and, when
// it completes, the probe location ("RefMarksComplete").
#include "axisbd/core/AxisBd.h"
#include "axisbd/windows/BusNames.h"
#include "axisbd/windows/RefMarkWindow.h"
#include "clientex/BusNames.h"
#include "clientex/DemoStage.h"
#include "clientex/UsbDrive.h"
#include "constructions/ConstructionManager.h"
#include "devices/AxisMotion.h"
#include "devices/Clock.h"
#include "devices/DeviceBringUp.h"
#include "devices/InputEvents.h"
#include "devices/Keypad.h"
#include "devices/TouchScreen.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/OeSetup.h"
#include "probes/windows/ProbeCommands.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/shell/MainCommands.h"
#include "serial/GaugeInput.h"
#include "serial/SerialPorts.h"
#include "services/Machine.h"
#include "setup/SetupWindow.h"
#include "setup/TouchScreenCalibration.h"
#include "storage/SramApi.h"
#include "text/TextList.h"
#include "ui/BusNames.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

namespace {

constexpr int32_t kAxes = 4;
constexpr int32_t kMessageWidth = 400;
constexpr int32_t kMessageHeight = 170;
constexpr int32_t kEditTypeLinear = 10;

// The desktop's input handlers; a later start in the same process replaces them.
int32_t gTouchHandlerId = 0;
// Zero in either id means that no handler has been registered yet.
int32_t gKeypadHandlerId = 0;

void registerDesktopInput()
{
    if (gTouchHandlerId != 0)
        unregisterTouchHandler(gTouchHandlerId);
    if (gKeypadHandlerId != 0)
        unregisterKeypadHandler(gKeypadHandlerId);
    // Covers x 0 to 799 and y 0 to 599, the whole of an 800 by 600 screen.
    gTouchHandlerId = registerTouchHandler(0, 799, 0, 599, desktopTouchHandler, nullptr);
    gKeypadHandlerId = registerKeypadHandler(kKeyAny, desktopKeyHandler, nullptr, true);
}

void showNotice(const char* key)
{
    showMessageBox(lookupText(key), MessageBoxWindow::kOk, MessageBoxWindow::kKindBlue, kEditTypeLinear, nullptr, true,
                   kMessageWidth, kMessageHeight);
}

void askForTouchCalibration()
{
    if (!gDesktop.isValid())
        return;
    MessageBoxWindow* box = new (std::nothrow)
        MessageBoxWindow(ScrRect(425, 200, 0, 0, ScrRect::kCentred), lookupText("TsNeedsCalibration"),
                         MessageBoxWindow::kYesNo, MessageBoxWindow::kKindBlue, kEditTypeLinear, nullptr, 0, true);
    if (box == nullptr)
        return;
    // Takes ownership of the box, so the raw pointer stays usable until the function returns.
    CountPtr<Control> held(box);
    gDesktop->addChild(held);
    int32_t answer = box->runModal();
    // The answer is also stored in the shared result, as the box is run here directly and not
    // through showMessageBox.
    gMessageBoxResult = answer;
    if (answer == MessageBoxWindow::kAnswerYes)
        calibrateTouchScreen();
}

// The one-time checks of the first status step. Old axis errors are cleared before reporting is
// switched on, the notices and the calibration question follow, and the machine-zero event is
// raised last, so the reference-mark search is not asked for until the operator has been through
// them.
void runStartupChecks()
{
    clearAxisErrorFlags();
    if (gAxisBd != nullptr)
        gAxisBd->resetCounters();
    // Without setup settings, reporting is switched off for all four axes.
    for (int32_t axis = 0; axis < kAxes; ++axis)
        setAxisErrorReporting(axis, gSetupSettings.isValid() && gSetupSettings->isAxisErrorOn(axis));
    // A unit folder without an image is a new unit: only a damaged image is a corruption.
    if (sramIsDamaged())
        showNotice("MemoryCorruption");
    if (isClockBatteryLow())
        showNotice("BatteryLow");
    if (gSetupSettings.isValid() && !gSetupSettings->isTsCalibrated())
        askForTouchCalibration();
    EVT_SetEventName(evt::kSetMachineZero);
    EVT_SetEventName(evt::kUsbDriveInstalled);
}

void refreshDroPanes()
{
    if (gHelpOpen || !gDesktop.isValid())
        return;
    CountPtr<Control> pane;
    // The X pane stands for the whole group: if the desktop does not have it, no pane is marked
    // and no update event is raised.
    if (!gDesktop->findChildById(WID_DRO_X, pane))
        return;
    markWindowDirty(WID_DRO_X);
    markWindowDirty(WID_DRO_Y);
    if (gSystemConfig.isZAxisEnabled())
        markWindowDirty(WID_DRO_Z);
    if (gSystemConfig.isQAxisEnabled())
        markWindowDirty(WID_DRO_Q);
    EVT_SetEventName(evt::kPaintDroUpdate);
}

}  // namespace

// Builds the application in order of dependence: reference frames and constructions, then the
// shared objects, the desktop and main window, the CNC and the gauge, and finally the first paint
// and the input handlers. The steps of the main loop do nothing until the flag on the next line is
// set.
int32_t startTarvoEvent(ParamList&, ParamList&)
{
    gMainStarted = true;
    {
        // The block ends the drawing context before any window is made.
        ScrContext context;
        context.clearScreen(0);
    }
    installStartupRefFrames();
    gConstructionManager.registerAll();
    // Singletons that an earlier start in this process made are kept.
    if (!gDisplaySettings.isValid())
        gDisplaySettings = new (std::nothrow) DisplaySettings;
    if (!gDatum.isValid())
        gDatum = new (std::nothrow) Datum;
    if (!gFeatureList.isValid())
        gFeatureList = new (std::nothrow) FeatureList;
    // The desktop and main window are made anew on each start, unlike the objects above, which are
    // kept if present.
    gDesktop = new (std::nothrow) DesktopWindow;
    gMainWindow = CountPtr<Control>(new (std::nothrow) MainWindow);
    if (gDesktop.isValid() && gMainWindow.isValid())
        gDesktop->addChild(gMainWindow);
    ScreenState::mainWindowMade();
    machine().initializeCnc();
    // Only now is it known whether a CNC board is present: a CNC unit keeps port 0 for the host PC.
    if (gSystemConfig.isMitutoyoSerialAvailable())
        attachMitutoyoGauge();
    startProbeHolderManager();
    if (MainWindow* window = mainWindow())
        window->setViewMode(gSystemConfig.isVedEnabled() ? 0 : 1, 0);
    makeSetupFrame();
    // The request is flushed at once, so the first picture does not wait for the main loop.
    gPaintScheduler.displayOn();
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    // Drops axis errors flagged while the units above were being brought up.
    for (int32_t axis = 0; axis < kAxes; ++axis)
        clearAxisErrorFlag(axis);
    cutDemoVideoFrame();
    // Left until the desktop and its main window have been made, so that touches and keys are not
    // sent to them earlier.
    registerDesktopInput();
    return 0;
}

// Runs on each pass of the main loop and also inside modal loops, so it must tolerate being
// entered again while one of its own windows is open. The board's service hook is called between
// the longer pieces of work.
void systemStatusStep()
{
    if (!gMainStarted)
        return;
    serviceSerialPorts();
    runBoardServiceHook();
    // Cleared before any of the first step's windows opens, so that the status steps of their
    // modal loops do not repeat the one-time checks.
    if (gUnitState.mainStartupPending()) {
        ScreenState::firstStatusStepRan();
        runStartupChecks();
    }
    // The axes are serviced before their errors are shown and the position panes are marked for
    // repainting.
    serviceAxisMotion();
    showAxisErrorMessages();
    runBoardServiceHook();
    refreshDroPanes();
    EVT_SetEventName(evt::kPaintDiagnostics);
}

// Background work for the time between events. The result is false on both paths, so the loop is
// not asked for another tick.
bool idleTick()
{
    if (!gMainStarted)
        return false;
    runIdleCallbacks();
    gProgramControl.runTick();
    runBoardServiceHook();
    usbService();
    runBoardServiceHook();
    // The crosshair entry at rest: the tick asks for nothing more.
    if (gSystemConfig.isOeEnabled())
        OeIdleTick();
    return false;
}

// If no axis has reference marks there is nothing to search for, and the completion event is
// raised directly so that the start-up chain goes on to the probe.
int32_t setMachineZeroEvent(ParamList&, ParamList&)
{
    bool anyMarks = false;
    for (int32_t axis = 0; axis < kAxes; ++axis)
        anyMarks = anyMarks || refMarkType(axis) != 0;
    if (!anyMarks) {
        EVT_SetEventName(evt::kRefMarksComplete);
        return 0;
    }
    RefMarkWindow* window = new (std::nothrow) RefMarkWindow(false, 0);
    if (window == nullptr)
        return 0;
    CountPtr<Control> held(window);
    // The window is run only if gRefMarkWindow names it. If that pointer names another window, the
    // new one is not opened and is released by held.
    if (gRefMarkWindow == window && gDesktop.isValid()) {
        gDesktop->addChild(held);
        window->runModal();
    }
    repaintPartial();
    return 0;
}

int32_t refMarksCompleteEvent(ParamList&, ParamList&)
{
    // Set before the command below runs, so that the locate already knows whether a teach is to
    // follow.
    setTeachAfterLocate(gProbeSettings.getQualifyAtStartup());
    ParamList input;
    input.setShort(0, 1);
    ParamList output;
    ParamList registered;
    // The command is called directly, not through the bus, with 1 as its only input.
    locateNowCommand(input, output, registered);
    return 0;
}

// After this, status steps and ticks do nothing until the next start. The input handlers and
// shared objects stay; startTarvoEvent replaces the handlers and keeps the objects.
void resetMainStartup()
{
    gMainStarted = false;
    ScreenState::mainScreensTakenDown();
}
