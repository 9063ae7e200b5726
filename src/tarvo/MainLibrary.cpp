// The main command library: the vocabulary through which the main screens are driven. Buttons,
// bars, menus and other modules execute or post these commands and raise these events by name.
// The table is registered first of all libraries, commands before events, each event with its one
// subscriber. A name whose handler is not built yet gets a placeholder that logs the name and
// answers 0; the handlers the toolkit, the geometry's pickers, the part programs and the board
// windows serve are bound to theirs.
#include "tarvo/MainLibrary.h"

#include "axisbd/windows/EncoderCalibrationWindow.h"
#include "axisbd/windows/RefMarkWindow.h"
#include "axisbd/windows/SingleAxisCounterWindow.h"
#include "errorcomp/ErrorCorrections.h"
#include "geometry/windows/RotateOffsetWindows.h"
#include "geometry/windows/SelectorWindows.h"
#include "measure/ConstructionSelect.h"
#include "measure/Measurement.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/send/SendPromptSelectionWindow.h"
#include "screens/ChangeCommands.h"
#include "screens/ExtraMenuConfigurator.h"
#include "screens/FeatureListCommands.h"
#include "screens/FileCommands.h"
#include "screens/MainHandlers.h"
#include "screens/MainHelpWindow.h"
#include "screens/MainTabsWindow.h"
#include "screens/PadCommands.h"
#include "screens/ProgramListCommands.h"
#include "screens/ToolBarCommands.h"
#include "screens/TouchScreenCalibration.h"
#include "serial/DataOutput.h"
#include "setup/DebugPage.h"
#include "setup/EncodersPage.h"
#include "setup/LanguagePage.h"
#include "setup/MagnificationsPage.h"
#include "setup/NlecPage.h"
#include "setup/SetupItemList.h"
#include "setup/SetupWindow.h"
#include "setup/SlecPage.h"
#include "ui/FailureNotices.h"
#include "ui/MainKeybdWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintEvents.h"
#include "video/windows/MagnificationChooser.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

struct CommandRow {
    const char* name;
    CommandHandler handler;  // null: not built yet
};

struct EventRow {
    const char* name;
    uint8_t priority;
    bool allowMultiple;
    EventHandler handler;  // null: not built yet
};

// clang-format off
constexpr CommandRow kCommands[] = {
    {"Not Implemented", notImplementedCommand},
    {"Do Scroll", doScrollCommand},
    {"Do Paged Scroll", doPagedScrollCommand},
    {"Select Main Tab", selectMainTabCommand},
    {"Get Tab Name", getTabNameCommand},
    {"Get Undo Bitmap", getUndoBitmapCommand},
    {"Get Inch / MM Bitmap", getInchMmBitmapCommand},
    {"Get Edge / Xhair Bitmap", getEdgeXhairBitmapCommand},
    {"Get Question Mark Bitmap", getQuestionMarkBitmapCommand},
    {"Toggle Inch / MM", toggleInchMmCommand},
    {"Undo", undoCommand},
    {"Get Projection Bitmap", getProjectionBitmapCommand},
    {"Get Ref Bitmap", getRefBitmapCommand},
    {"Get TB Bitmap", getTbBitmapCommand},
    {"Do TB Action", doTbActionCommand},
    {"Get TB State", getTbStateCommand},
    {"Get TB State2", getTbState2Command},
    {"Get Prog TB State", getProgTbStateCommand},
    {"Get Prog TB State2", getProgTbState2Command},
    {"Get Archive TB State", getArchiveTbStateCommand},
    {"Get Archive TB State2", getArchiveTbState2Command},
    {"Prompt For Projection", promptForProjectionCommand},
    {"Prompt For Ref", promptForRefCommand},
    {"Help", helpCommand},
    {"AboutButton", aboutButtonCommand},
    {"Setup", setupCommand},
    {"Set Projection", setProjectionCommand},
    {"Set Ref", setRefCommand},
    {"Get Measure Button Info", getMeasureButtonInfoCommand},
    {"Scroll Setup", scrollSetupCommand},
    {"Page Scroll Setup", pageScrollSetupCommand},
    {"Zero Axis", zeroAxisCommand},
    {"View Mode", viewModeCommand},
    {"Update View Mode Buttons", updateViewModeButtonsCommand},
    {"Get Feature Info", getFeatureInfoCommand},
    {"Select Feature", selectFeatureCommand},
    {"Show DRO", showDroCommand},
    {"Get Setup Item", getSetupItemCommand},
    {"Select Setup Item", selectSetupItemCommand},
    {"ToggleCircleRadDiaFlag", toggleCircleRadDiaCommand},
    {"ToggleArcRadDiaFlag", toggleArcRadDiaCommand},
    {"ToggleSphereRadDiaFlag", toggleSphereRadDiaCommand},
    {"ToggleCylinderRadDiaFlag", toggleCylinderRadDiaCommand},
    {"ToggleAngleTypeFlag", toggleAngleTypeCommand},
    {"Keybd", keybdCommandHandler},
    {"Dictionary", wordListCommand},
    {"Get Dictionary Bitmap", wordListBitmapCommand},
    {"Scroll Dictionary", wordListCommand},
    {"Reload Encoder Setup", reloadEncoderSetupCommand},
    {"Encoder Type Change", encoderTypeChangeCommand},
    {"Setup Select Next Mag", cmdSetupSelectNextMag},
    {"Ref Mark Change", refMarkChangeCommand},
    {"Reload Slec Setup", reloadSlecSetupCommand},
    {"Signal Measurement Failure", signalMeasurementFailureCommand},
    {"New Part Event", newPartCommand},
    {"New Part Event User", newPartUserCommand},
    {"Signal Construction Failure", signalConstructionFailureCommand},
    {"Signal Change Type Failure", signalChangeTypeFailureCommand},
    {"Calibrate Touch Screen", calibrateTouchScreenCommand},
    {"Calibrate Touch Screen From Setup", calibrateTouchScreenFromSetupCommand},
    {"Calibrate Encoder", calibrateEncoderCommand},
    {"Teach Probe", teachProbeCommand},
    {"Message Box Handler", messageBoxHandlerCommand},
    {"Change Type", changeTypeCommand},
    {"Change Type Button", changeTypeButtonCommand},
    {"Change Magic Type Button", changeMagicTypeButtonCommand},
    {"Change Fit Routine Button", changeFitRoutineButtonCommand},
    {"Change Tol", changeTolCommand},
    {"Change Tol Button", changeTolButtonCommand},
    {"Set MZ Pos", setMzPosCommand},
    {"Teach Ref Mark", teachRefMarkCommand},
    {"Mag Change Button", magChangeButtonCommand},
    {"Get Current Mag", getCurrentMagCommand},
    {"Projection Change Button", projectionChangeButtonCommand},
    {"Get Current Projection", getCurrentProjectionCommand},
    {"UCS Change Button", ucsChangeButtonCommand},
    {"Get Current UCS", getCurrentUcsCommand},
    {"Calibrate Nlec", calibrateNlecCommand},
    {"Dump Sram", dumpSramCommand},
    {"Language Type Change", languageTypeChangeCommand},
    {"Save Settings", saveSettingsCommand},
    {"Load Settings", loadSettingsCommand},
    {"Start Recording", startRecordingCommand},
    {"Prog Draw Tab Button", progDrawTabButtonCommand},
    {"Select Program", selectProgramCommand},
    {"Get Program Info", getProgramInfoCommand},
    {"Import Nlec Data", importNlecDataCommand},
    {"Handle Nlec Import", handleNlecImportCommand},
    {"Inc Nlec X Station", incNlecXStationCommand},
    {"Dec Nlec X Station", decNlecXStationCommand},
    {"Inc Nlec Y Station", incNlecYStationCommand},
    {"Dec Nlec Y Station", decNlecYStationCommand},
    {"Get Actual Nlec Data", getActualNlecDataCommand},
    {"Get Offset Nlec Data", getOffsetNlecDataCommand},
    {"Handle Nlec Error Type Change", nlecErrorTypeChangeCommand},
    {"Handle Nlec Grid Change", nlecGridChangeCommand},
    {"Handle Nlec Interpolated Change", nlecInterpolatedChangeCommand},
    {"OE Probe Change Button", oeProbeChangeButtonCommand},
    {"Teach Q Resolution", teachQResolutionCommand},
    {"Scroll Debug Window", scrollDebugWindowCommand},
    {"Clear Debug Window", clearDebugWindowCommand},
    {"Is Debug Enabled", isDebugEnabledCommand},
    {"TogglePositionDisplayMode", togglePositionDisplayModeCommand},
    {"ConfigureExtraMenu", configureExtraMenuCommand},
    {"EmiConfigButton", emiConfigButtonCommand},
    {"Rotate Axis", rotateAxisCommand},
    {"Offset Line", offsetLineCommand},
    {"Offset Plane", offsetPlaneCommand},
    {"SendPromptButton", sendPromptButtonCommand},
    {"ProgGotoPosition", progGotoPositionCommand},
    {"Change Probe Button", changeProbeButtonCommand},
    {"Get Current Probe", getCurrentProbeCommand},
    {"Reset Probe Data", resetProbeDataCommand},
    {"RepaintAll", repaintAllCommand},
    {"Locate Now", locateNowCommand},
    {"Encoder Cal Button", encoderCalButtonCommand},
    {"EC Counter Button", ecCounterButtonCommand},
    {"Save Slec", saveSlecCommand},
    {"Load Slec", loadSlecCommand},
    {"Slec Use Feature", slecUseFeatureCommand},
    {"DeleteProgArea", deleteProgAreaCommand},
};

constexpr EventRow kEvents[] = {
    {"Start Tarvo Event", 128, false, startTarvoEvent},
    {"Paint If Necessary", 192, false, paintIfNecessaryEventHandler},
    {"Paint DRO Update", 192, false, paintDroUpdateEventHandler},
    {"Main Active Tab Changed Event", 128, true, mainActiveTabChangedEvent},
    {"Begin Measurement Event", 128, true, beginMeasurementEvent},
    {"Undo Construction Event", 128, true, undoConstructionEvent},
    {"Show DRO Event", 128, true, showDroEvent},
    {"Show FL Event", 128, true, showFlEvent},
    {"Show Prog Event", 128, true, showProgEvent},
    {"Show Video Archive Event", 128, true, showVideoArchiveEvent},
    {"Inch / MM State Changed", 128, true, inchMmStateChangedEvent},
    {"Edge / Xhair State Changed", 128, true, edgeXhairStateChangedEvent},
    {"Tolerances Changed", 128, true, tolerancesChangedEvent},
    {"Projection State Changed", 128, true, onProjectionStateChangedEvent},
    {"Ref State Changed", 128, true, onRefStateChangedEvent},
    {"Paint", 255, false, paintEventHandler},
    {"Restart Create Feature", 128, true, restartCreateFeature},
    {"Set Machine Zero", 128, true, setMachineZeroEvent},
    {"Usb Drive Installed", 128, true, usbDriveInstalledEvent},
    {"AutoHomeNext", 128, true, onAutoHomeNextEvent},
    {"RefMarksComplete", 128, true, refMarksCompleteEvent},
    {"MeasureCircle", 128, true, measureCircleEvent},
    {"SendAll", 128, true, sendAllEvent},
    {"PaintModalWindow", 192, false, paintModalWindowEventHandler},
    {"SendTwo", 128, true, sendTwoEvent},
    {"ZeroTwo", 128, true, zeroTwoEvent},
    {"ShowProgEndMsg", 128, true, showProgEndMsgEvent},
    {"SendThreePlus", 128, true, sendThreePlusEvent},
    {"SendFourPlus", 128, true, sendFourPlusEvent},
};
// clang-format on

constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];
constexpr std::size_t kEventCount = sizeof kEvents / sizeof kEvents[0];

void logNotBuilt(const char* name) { gOtLog << "Not built yet: " << name << '\n'; }

template <std::size_t I>
int32_t commandNotBuilt(ParamList&, ParamList&, ParamList&)
{
    logNotBuilt(kCommands[I].name);
    return 0;
}

template <std::size_t I>
int32_t eventNotBuilt(ParamList&, ParamList&)
{
    logNotBuilt(kEvents[I].name);
    return 0;
}

template <std::size_t... I>
constexpr auto commandPlaceholders(std::index_sequence<I...>)
{
    return std::array<CommandHandler, sizeof...(I)>{commandNotBuilt<I>...};
}

template <std::size_t... I>
constexpr auto eventPlaceholders(std::index_sequence<I...>)
{
    return std::array<EventHandler, sizeof...(I)>{eventNotBuilt<I>...};
}

constexpr auto kCommandPlaceholders = commandPlaceholders(std::make_index_sequence<kCommandCount>());
constexpr auto kEventPlaceholders = eventPlaceholders(std::make_index_sequence<kEventCount>());

}  // namespace

void registerMainLibrary()
{
    for (std::size_t i = 0; i < kCommandCount; ++i)
        CMD_Register(kCommands[i].name,
                     kCommands[i].handler != nullptr ? kCommands[i].handler : kCommandPlaceholders[i]);
    for (std::size_t i = 0; i < kEventCount; ++i) {
        ParamList registered;
        EVT_Register(kEvents[i].name, kEvents[i].priority, kEvents[i].allowMultiple,
                     kEvents[i].handler != nullptr ? kEvents[i].handler : kEventPlaceholders[i], registered);
    }
}

int32_t mainLibraryCommandCount() { return static_cast<int32_t>(kCommandCount); }
const char* mainLibraryCommandName(int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < kCommandCount ? kCommands[index].name : nullptr;
}
int32_t mainLibraryEventCount() { return static_cast<int32_t>(kEventCount); }
const char* mainLibraryEventName(int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < kEventCount ? kEvents[index].name : nullptr;
}
