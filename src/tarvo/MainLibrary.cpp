// The main command library: the vocabulary through which the main screens are driven. Buttons,
// bars, menus and other modules execute or post these commands and raise these events by name.
// The table is registered first of all libraries, commands before events, each event with its one
// subscriber. A name whose handler is not built yet gets a placeholder that logs the name and
// answers 0; the handlers the toolkit, the geometry's pickers, the part programs and the board
// windows serve are bound to theirs.
#include "tarvo/MainLibrary.h"
#include "axisbd/windows/BusNames.h"
#include "clientex/BusNames.h"
#include "devices/BusNames.h"
#include "errorcomp/BusNames.h"
#include "geometry/windows/BusNames.h"
#include "measure/BusNames.h"
#include "partprograms/BusNames.h"
#include "probes/core/BusNames.h"
#include "programs/core/BusNames.h"
#include "programs/send/BusNames.h"
#include "screens/core/BusNames.h"
#include "setup/BusNames.h"
#include "tolerances/windows/BusNames.h"
#include "ui/BusNames.h"
#include "video/windows/BusNames.h"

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
#include "probes/windows/BusNames.h"
#include "probes/windows/ProbeCommands.h"
#include "programs/send/SendPromptSelectionWindow.h"
#include "screens/core/ChangeCommands.h"
#include "screens/core/FileCommands.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/PadCommands.h"
#include "screens/shell/ExtraMenuConfigurator.h"
#include "screens/shell/FeatureListCommands.h"
#include "screens/shell/MainCommands.h"
#include "screens/shell/ProgramListCommands.h"
#include "screens/shell/ToolBarCommands.h"
#include "serial/DataOutput.h"
#include "setup/DebugPage.h"
#include "setup/EncodersPage.h"
#include "setup/LanguagePage.h"
#include "setup/MagnificationsPage.h"
#include "setup/NlecPage.h"
#include "setup/SetupItemList.h"
#include "setup/SetupWindow.h"
#include "setup/SlecPage.h"
#include "setup/TouchScreenCalibration.h"
#include "ui/FailureNotices.h"
#include "ui/MainKeybdWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintEvents.h"
#include "video/windows/MagnificationChooser.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

// Describes the library as two constant tables, one row per command or event, and registers every
// row on the command bus. A row's position ties everything together: the placeholder arrays are
// generated at compile time from the same row counts, so entry i always belongs to row i, and
// registration picks the row's own handler or, for a null one, that entry. The counting and naming
// functions at the end read the same tables, so what they list is what registration walks through.
struct CommandRow {
    // Registration passes the whole name object to the bus, while the placeholders' log lines and
    // the name listing use its text member.
    CommandName name;
    CommandHandler handler;  // null: not built yet
};

// One event with the arguments of its registration. Unlike a command row it also carries a
// priority and a flag, both handed to EVT_Register unchanged.
struct EventRow {
    EventName name;
    // The rows use 128, 192 and 255. The last, held by the paint event, is the largest value the
    // type can hold; a bigger constant in the table would not compile, because the braces forbid
    // narrowing.
    uint8_t priority;
    // False for the start event and the four paint events, true in all the other rows.
    bool allowMultiple;
    EventHandler handler;  // null: not built yet
};

// clang-format off
constexpr CommandRow kCommands[] = {
    {cmd::kNotImplemented, notImplementedCommand},
    {cmd::kDoScroll, doScrollCommand},
    {cmd::kDoPagedScroll, doPagedScrollCommand},
    {cmd::kSelectMainTab, selectMainTabCommand},
    {cmd::kGetTabName, getTabNameCommand},
    {cmd::kGetUndoBitmap, getUndoBitmapCommand},
    {cmd::kGetInchMmBitmap, getInchMmBitmapCommand},
    {cmd::kGetEdgeXhairBitmap, getEdgeXhairBitmapCommand},
    {cmd::kGetQuestionMarkBitmap, getQuestionMarkBitmapCommand},
    {cmd::kToggleInchMm, toggleInchMmCommand},
    {cmd::kUndo, undoCommand},
    {cmd::kGetProjectionBitmap, getProjectionBitmapCommand},
    {cmd::kGetRefBitmap, getRefBitmapCommand},
    {cmd::kGetTbBitmap, getTbBitmapCommand},
    {cmd::kDoTbAction, doTbActionCommand},
    {cmd::kGetTbState, getTbStateCommand},
    {cmd::kGetTbState2, getTbState2Command},
    {cmd::kGetProgTbState, getProgTbStateCommand},
    {cmd::kGetProgTbState2, getProgTbState2Command},
    {cmd::kGetArchiveTbState, getArchiveTbStateCommand},
    {cmd::kGetArchiveTbState2, getArchiveTbState2Command},
    {cmd::kPromptForProjection, promptForProjectionCommand},
    {cmd::kPromptForRef, promptForRefCommand},
    {cmd::kHelp, helpCommand},
    {cmd::kAboutButton, aboutButtonCommand},
    {cmd::kSetup, setupCommand},
    {cmd::kSetProjection, setProjectionCommand},
    {cmd::kSetRef, setRefCommand},
    {cmd::kGetMeasureButtonInfo, getMeasureButtonInfoCommand},
    {cmd::kScrollSetup, scrollSetupCommand},
    {cmd::kPageScrollSetup, pageScrollSetupCommand},
    {cmd::kZeroAxis, zeroAxisCommand},
    {cmd::kViewMode, viewModeCommand},
    {cmd::kUpdateViewModeButtons, updateViewModeButtonsCommand},
    {cmd::kGetFeatureInfo, getFeatureInfoCommand},
    {cmd::kSelectFeature, selectFeatureCommand},
    {cmd::kShowDro, showDroCommand},
    {cmd::kGetSetupItem, getSetupItemCommand},
    {cmd::kSelectSetupItem, selectSetupItemCommand},
    {cmd::kToggleCircleRadDiaFlag, toggleCircleRadDiaCommand},
    {cmd::kToggleArcRadDiaFlag, toggleArcRadDiaCommand},
    {cmd::kToggleSphereRadDiaFlag, toggleSphereRadDiaCommand},
    {cmd::kToggleCylinderRadDiaFlag, toggleCylinderRadDiaCommand},
    {cmd::kToggleAngleTypeFlag, toggleAngleTypeCommand},
    {cmd::kKeybd, keybdCommandHandler},
    {cmd::kDictionary, wordListCommand},
    {cmd::kGetDictionaryBitmap, wordListBitmapCommand},
    {cmd::kScrollDictionary, wordListCommand},
    {cmd::kReloadEncoderSetup, reloadEncoderSetupCommand},
    {cmd::kEncoderTypeChange, encoderTypeChangeCommand},
    {cmd::kSetupSelectNextMag, cmdSetupSelectNextMag},
    {cmd::kRefMarkChange, refMarkChangeCommand},
    {cmd::kReloadSlecSetup, reloadSlecSetupCommand},
    {cmd::kSignalMeasurementFailure, signalMeasurementFailureCommand},
    {cmd::kNewPartEvent, newPartCommand},
    {cmd::kNewPartEventUser, newPartUserCommand},
    {cmd::kSignalConstructionFailure, signalConstructionFailureCommand},
    {cmd::kSignalChangeTypeFailure, signalChangeTypeFailureCommand},
    {cmd::kCalibrateTouchScreen, calibrateTouchScreenCommand},
    {cmd::kCalibrateTouchScreenFromSetup, calibrateTouchScreenFromSetupCommand},
    {cmd::kCalibrateEncoder, calibrateEncoderCommand},
    {cmd::kTeachProbe, teachProbeCommand},
    {cmd::kMessageBoxHandler, messageBoxHandlerCommand},
    {cmd::kChangeType, changeTypeCommand},
    {cmd::kChangeTypeButton, changeTypeButtonCommand},
    {cmd::kChangeMagicTypeButton, changeMagicTypeButtonCommand},
    {cmd::kChangeFitRoutineButton, changeFitRoutineButtonCommand},
    {cmd::kChangeTol, changeTolCommand},
    {cmd::kChangeTolButton, changeTolButtonCommand},
    {cmd::kSetMzPos, setMzPosCommand},
    {cmd::kTeachRefMark, teachRefMarkCommand},
    {cmd::kMagChangeButton, magChangeButtonCommand},
    {cmd::kGetCurrentMag, getCurrentMagCommand},
    {cmd::kProjectionChangeButton, projectionChangeButtonCommand},
    {cmd::kGetCurrentProjection, getCurrentProjectionCommand},
    {cmd::kUcsChangeButton, ucsChangeButtonCommand},
    {cmd::kGetCurrentUcs, getCurrentUcsCommand},
    {cmd::kCalibrateNlec, calibrateNlecCommand},
    {cmd::kDumpSram, dumpSramCommand},
    {cmd::kLanguageTypeChange, languageTypeChangeCommand},
    {cmd::kSaveSettings, saveSettingsCommand},
    {cmd::kLoadSettings, loadSettingsCommand},
    {cmd::kStartRecording, startRecordingCommand},
    {cmd::kProgDrawTabButton, progDrawTabButtonCommand},
    {cmd::kSelectProgram, selectProgramCommand},
    {cmd::kGetProgramInfo, getProgramInfoCommand},
    {cmd::kImportNlecData, importNlecDataCommand},
    {cmd::kHandleNlecImport, handleNlecImportCommand},
    {cmd::kIncNlecXStation, incNlecXStationCommand},
    {cmd::kDecNlecXStation, decNlecXStationCommand},
    {cmd::kIncNlecYStation, incNlecYStationCommand},
    {cmd::kDecNlecYStation, decNlecYStationCommand},
    {cmd::kGetActualNlecData, getActualNlecDataCommand},
    {cmd::kGetOffsetNlecData, getOffsetNlecDataCommand},
    {cmd::kHandleNlecErrorTypeChange, nlecErrorTypeChangeCommand},
    {cmd::kHandleNlecGridChange, nlecGridChangeCommand},
    {cmd::kHandleNlecInterpolatedChange, nlecInterpolatedChangeCommand},
    {cmd::kOeProbeChangeButton, oeProbeChangeButtonCommand},
    {cmd::kTeachQResolution, teachQResolutionCommand},
    {cmd::kScrollDebugWindow, scrollDebugWindowCommand},
    {cmd::kClearDebugWindow, clearDebugWindowCommand},
    {cmd::kIsDebugEnabled, isDebugEnabledCommand},
    {cmd::kTogglePositionDisplayMode, togglePositionDisplayModeCommand},
    {cmd::kConfigureExtraMenu, configureExtraMenuCommand},
    {cmd::kEmiConfigButton, emiConfigButtonCommand},
    {cmd::kRotateAxis, rotateAxisCommand},
    {cmd::kOffsetLine, offsetLineCommand},
    {cmd::kOffsetPlane, offsetPlaneCommand},
    {cmd::kSendPromptButton, sendPromptButtonCommand},
    {cmd::kProgGotoPosition, progGotoPositionCommand},
    {cmd::kChangeProbeButton, changeProbeButtonCommand},
    {cmd::kGetCurrentProbe, getCurrentProbeCommand},
    {cmd::kResetProbeData, resetProbeDataCommand},
    {cmd::kRepaintAll, repaintAllCommand},
    {cmd::kLocateNow, locateNowCommand},
    {cmd::kEncoderCalButton, encoderCalButtonCommand},
    {cmd::kEcCounterButton, ecCounterButtonCommand},
    {cmd::kSaveSlec, saveSlecCommand},
    {cmd::kLoadSlec, loadSlecCommand},
    {cmd::kSlecUseFeature, slecUseFeatureCommand},
    {cmd::kDeleteProgArea, deleteProgAreaCommand},
};

// Row order is both the order of registration and the index that mainLibraryEventName takes, so a
// row inserted in the middle shifts the index of those after it. Placeholders need no care when
// rows move, since they are looked up by the same index.
constexpr EventRow kEvents[] = {
    {evt::kStartTarvoEvent, 128, false, startTarvoEvent},
    {evt::kPaintIfNecessary, 192, false, paintIfNecessaryEventHandler},
    {evt::kPaintDroUpdate, 192, false, paintDroUpdateEventHandler},
    {evt::kMainActiveTabChangedEvent, 128, true, mainActiveTabChangedEvent},
    {evt::kBeginMeasurementEvent, 128, true, beginMeasurementEvent},
    {evt::kUndoConstructionEvent, 128, true, undoConstructionEvent},
    {evt::kShowDroEvent, 128, true, showDroEvent},
    {evt::kShowFlEvent, 128, true, showFlEvent},
    {evt::kShowProgEvent, 128, true, showProgEvent},
    {evt::kShowVideoArchiveEvent, 128, true, showVideoArchiveEvent},
    {evt::kInchMmStateChanged, 128, true, inchMmStateChangedEvent},
    {evt::kEdgeXhairStateChanged, 128, true, edgeXhairStateChangedEvent},
    {evt::kTolerancesChanged, 128, true, tolerancesChangedEvent},
    {evt::kProjectionStateChanged, 128, true, onProjectionStateChangedEvent},
    {evt::kRefStateChanged, 128, true, onRefStateChangedEvent},
    {evt::kPaint, 255, false, paintEventHandler},
    {evt::kRestartCreateFeature, 128, true, restartCreateFeature},
    {evt::kSetMachineZero, 128, true, setMachineZeroEvent},
    {evt::kUsbDriveInstalled, 128, true, usbDriveInstalledEvent},
    {evt::kAutoHomeNext, 128, true, onAutoHomeNextEvent},
    {evt::kRefMarksComplete, 128, true, refMarksCompleteEvent},
    {evt::kMeasureCircle, 128, true, measureCircleEvent},
    {evt::kSendAll, 128, true, sendAllEvent},
    {evt::kPaintModalWindow, 192, false, paintModalWindowEventHandler},
    {evt::kSendTwo, 128, true, sendTwoEvent},
    {evt::kZeroTwo, 128, true, zeroTwoEvent},
    {evt::kShowProgEndMsg, 128, true, showProgEndMsgEvent},
    {evt::kSendThreePlus, 128, true, sendThreePlusEvent},
    {evt::kSendFourPlus, 128, true, sendFourPlusEvent},
};
// clang-format on

constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];
// The size of the whole array divided by that of one row gives the number of rows at compile time,
// 29 for the table above. It has to be a constant, because it is used as a template argument for
// the placeholders below.
constexpr std::size_t kEventCount = sizeof kEvents / sizeof kEvents[0];

// Shared by the command and the event placeholders, so that both write the same form of log line
// and each instance has only its name to supply.
void logNotBuilt(const char* name) { gOtLog << "Not built yet: " << name << '\n'; }

template <std::size_t I>
int32_t commandNotBuilt(ParamList&, ParamList&, ParamList&)
{
    logNotBuilt(kCommands[I].name.text);
    return 0;
}

// The event counterpart of commandNotBuilt. It needs a template of its own because an event
// handler takes two parameter lists instead of three and the name comes from the other table;
// eventNotBuilt<0> logs the name of kStartTarvoEvent.
template <std::size_t I>
int32_t eventNotBuilt(ParamList&, ParamList&)
{
    logNotBuilt(kEvents[I].name.text);
    return 0;
}

// Unpacks the index sequence twice: sizeof...(I) gives the array its length, and
// commandNotBuilt<I>... makes one function per index and lists them in order. The sequence 0, 1, 2
// would give an array of three with commandNotBuilt<2> in the last place. The argument itself is
// unnamed, as it serves only to let the compiler deduce I.
template <std::size_t... I>
constexpr auto commandPlaceholders(std::index_sequence<I...>)
{
    return std::array<CommandHandler, sizeof...(I)>{commandNotBuilt<I>...};
}

// The same expansion for the event table, kept apart because the element type and the function
// template differ.
template <std::size_t... I>
constexpr auto eventPlaceholders(std::index_sequence<I...>)
{
    return std::array<EventHandler, sizeof...(I)>{eventNotBuilt<I>...};
}

// Being constexpr, the array is complete before any code runs, so registration does not depend on
// the order in which static objects are initialised. Its length comes from kCommandCount, which
// keeps entry i in step with row i of kCommands.
constexpr auto kCommandPlaceholders = commandPlaceholders(std::make_index_sequence<kCommandCount>());
// A row added to kEvents gets its placeholder here without a further edit, because the sequence is
// made from kEventCount.
constexpr auto kEventPlaceholders = eventPlaceholders(std::make_index_sequence<kEventCount>());

}  // namespace

// Walks each table from row 0 up, with bounds taken from the tables themselves, so a new row is
// registered without any change here. Commands are finished before the first event is registered;
// keep the two loops in this order.
void registerMainLibrary()
{
    // The row's own handler wins, and the placeholder with the same index stands in only for a
    // null one, so CMD_Register is not handed a null handler from this table.
    for (std::size_t i = 0; i < kCommandCount; ++i)
        CMD_Register(kCommands[i].name,
                     kCommands[i].handler != nullptr ? kCommands[i].handler : kCommandPlaceholders[i]);
    // Handlers are chosen as for the commands, with the row's priority and its allowMultiple flag
    // passed along.
    for (std::size_t i = 0; i < kEventCount; ++i) {
        // Declared inside the loop so that every event starts with a new, empty list: whatever one
        // registration leaves in it cannot reach the next. The list is dropped at the end of each
        // pass.
        ParamList registered;
        EVT_Register(kEvents[i].name, kEvents[i].priority, kEvents[i].allowMultiple,
                     kEvents[i].handler != nullptr ? kEvents[i].handler : kEventPlaceholders[i], registered);
    }
}

// Signed to match the index of mainLibraryCommandName, whose valid values run from 0 to this count
// less one.
int32_t mainLibraryCommandCount() { return static_cast<int32_t>(kCommandCount); }
// Gives the name text at a row of the command table, in registration order. The pointer is the one
// the row holds, not a copy, so the caller must not free it.
const char* mainLibraryCommandName(int32_t index)
{
    // The sign is tested before the cast to the unsigned type of the count. A negative index and
    // one at or past the count both give nullptr instead of reading outside the table.
    return index >= 0 && static_cast<std::size_t>(index) < kCommandCount ? kCommands[index].name.text : nullptr;
}
// Counts the table's rows, including any that would be served by a placeholder, and says nothing
// about whether registration has run.
int32_t mainLibraryEventCount() { return static_cast<int32_t>(kEventCount); }
// Works on the constant table alone, so it can be called before registerMainLibrary.
const char* mainLibraryEventName(int32_t index)
{
    // With 29 rows, index 28 gives the name of kSendFourPlus, while 29 and -1 give nullptr.
    return index >= 0 && static_cast<std::size_t>(index) < kEventCount ? kEvents[index].name.text : nullptr;
}
