// The running program's links between its modules: the real start-up on the fake host, then one
// check per hand-over, run inside the program once it has started. A module that builds a
// provider adds its row to kLinks and takes its functions off the waiting list (kWaiting).
#include "WaitingList.h"
#include "archive/ImageViewer.h"
#include "archive/Snapshots.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/AxisBd.h"
#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/BoardSelection.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/EmbeddedManBd.h"
#include "axisbd/core/EmulatedBoards.h"
#include "axisbd/core/LatchedPoint.h"
#include "axisbd/core/ManualBoardClient.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "clientex/MainLoop.h"
#include "clientex/UsbDrive.h"
#include "cnc/AutoHome.h"
#include "cnc/CncAutoHomePage.h"
#include "cnc/CncButtonsPage.h"
#include "cnc/CncCommands.h"
#include "cnc/CncDigPosPage.h"
#include "cnc/CncEvents.h"
#include "cnc/CncFencePage.h"
#include "cnc/CncGeneralPage.h"
#include "cnc/CncJoystickPage.h"
#include "cnc/CncJoystickPidPage.h"
#include "cnc/CncLimitSwitchPage.h"
#include "cnc/CncPidSetupPage.h"
#include "cnc/CncProbePathPage.h"
#include "cnc/CncSettings.h"
#include "cnc/CncStartup.h"
#include "cnc/CncTestSetupPage.h"
#include "cnc/MachineService.h"
#include "cnc/Zoom.h"
#include "constructions/Construction.h"
#include "constructions/ConstructionManager.h"
#include "devices/AxisMotion.h"
#include "devices/Clock.h"
#include "devices/DeviceBringUp.h"
#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"
#include "devices/InputEvents.h"
#include "devices/ScreenPixels.h"
#include "devices/TouchScreen.h"
#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/CorrectionMessages.h"
#include "errorcomp/ErrorCorrections.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "features/core/CircleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureClient.h"
#include "features/core/FeatureImage.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "features/core/PointFeature.h"
#include "features/core/SphereFeature.h"
#include "features/core/VideoImageFeature.h"
#include "features/view/FeatureView.h"
#include "features/view/FeatureViewClient.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathVideoImage.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "geometry/core/RefFrame.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/DatumOperations.h"
#include "geometry/windows/DatumSteps.h"
#include "geometry/windows/SelectorIcons.h"
#include "geometry/windows/SelectorWindows.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "hpprinter/PrinterService.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/CreatePointWindow.h"
#include "measure/CreateSkewWindow.h"
#include "measure/Finish.h"
#include "measure/GuidePositions.h"
#include "measure/MainKeys.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "measure/PointPrintFile.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/LogHistory.h"
#include "module/NotConnected.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "platform/threads/Thread.h"
#include "probes/core/ConversionProbeAnswer.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/OeCrosshairEntry.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/ProgramStepSend.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "programs/send/SendPromptSelection.h"
#include "programs/send/SendPromptService.h"
#include "reports/ReportFormula.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportsService.h"
#include "screens/DroControl.h"
#include "screens/ExtraMenuClient.h"
#include "screens/FeatureViewState.h"
#include "screens/MainFLCenterWindow.h"
#include "screens/MainHelpWindow.h"
#include "screens/MainScreenService.h"
#include "screens/MainState.h"
#include "screens/MainTabsWindow.h"
#include "screens/MainTopLeftWindow.h"
#include "screens/MainWindow.h"
#include "screens/SetupPage.h"
#include "screens/TouchScreenCalibration.h"
#include "serial/DataOutput.h"
#include "serial/Rs232PortHandler.h"
#include "serial/Rs232PortTable.h"
#include "serial/Rs232ProgrammingDevice.h"
#include "serial/SerialPorts.h"
#include "serial/SerialService.h"
#include "services/Archive.h"
#include "services/AxisBoard.h"
#include "services/CoordinateSystem.h"
#include "services/Devices.h"
#include "services/ErrorCorrection.h"
#include "services/Machine.h"
#include "services/MainScreen.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/PartPrograms.h"
#include "services/Printer.h"
#include "services/Probes.h"
#include "services/Reports.h"
#include "services/SendPrompt.h"
#include "services/Serial.h"
#include "services/Setup.h"
#include "services/TitlePane.h"
#include "services/Toolkit.h"
#include "services/UnitState.h"
#include "services/Video.h"
#include "setup/DebugPage.h"
#include "setup/EncodersPage.h"
#include "setup/HeaderPage.h"
#include "setup/MiscellaneousPage.h"
#include "setup/NlecPage.h"
#include "setup/OpticalEdgeValuesPage.h"
#include "setup/SetupWindow.h"
#include "setup/SlecPage.h"
#include "storage/File.h"
#include "storage/FileIoUsb.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "storage/TokenFile.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/MainLoopSteps.h"
#include "tarvo/ProgramEntry.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/RunoutTol.h"
#include "tolerances/core/TolFeatureView.h"
#include "tolerances/windows/BiDir2TolWindow.h"
#include "ui/ButtonControl.h"
#include "ui/Control.h"
#include "ui/DesktopClient.h"
#include "ui/DesktopWindow.h"
#include "ui/FitStatus.h"
#include "ui/ListPaneView.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/ToolkitService.h"
#include "ui/UiLinks.h"
#include "ui/Window.h"
#include "video/core/AutoFocus.h"
#include "video/core/ConversionCameraAnswer.h"
#include "video/core/EdgeFinder.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/LiveVideo.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"
#include "video/windows/VideoWindows.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::string utf8(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// A touch through the panel's input path, as the host delivers it, then the input step.
void touchScreen(int32_t x, int32_t y, bool down)
{
    HostEvent event;
    event.kind = HostEvent::Touch;
    event.x = x;
    event.y = y;
    event.z = down ? 0 : 0x7FFFFFFF;
    event.down = down;
    event.screen = true;
    shellParts().panelInput(event);
    shellParts().processInputEvents();
}

uint16_t pixelAt(int32_t x, int32_t y)
{
    uint16_t color = 0;
    EXPECT_TRUE(screenGetPixel(x, y, color));
    return color;
}

void drainInput()
{
    InputEvent event;
    while (readInputEvent(event)) {
    }
}

// "ShowTsCursor" reaches the touch screen: off (its default) no cursor, on the cross is drawn.
void touchCursorFollowsTheSetting()
{
    ASSERT_TRUE(gSetupSettings.isValid());
    ASSERT_FALSE(gSetupSettings->isShowTsCursor());
    screenFillRect(0, 0, 799, 599, 0x1F00);
    touchScreen(200, 150, true);
    EXPECT_EQ(pixelAt(200, 150), 0x1F00);
    EXPECT_EQ(pixelAt(204, 150), 0x1F00);
    touchScreen(200, 150, false);

    gSetupSettings->setShowTsCursor(true);
    touchScreen(300, 250, true);
    EXPECT_EQ(pixelAt(300, 250), TsManager::kCursorColor);
    EXPECT_EQ(pixelAt(300, 254), TsManager::kCursorColor);
    touchScreen(300, 250, false);
    gSetupSettings->setShowTsCursor(false);
    EXPECT_EQ(pixelAt(300, 250), 0x1F00);  // switching it off takes the cross away
    drainInput();
}

void touchPressureReachesTheDevice()
{
    EXPECT_EQ(&devices(), &devicesService());
    ASSERT_NE(gTouchScreenDevice, nullptr);
    const int32_t before = gSetupSettings->getTsPressure();
    EXPECT_EQ(gTouchScreenDevice->pressure(), before) << "the start-up handed the stored pressure over";
    gSetupSettings->setTsPressure(before + 123);
    EXPECT_TRUE(applyTouchSettings());  // as the setup page's save does
    EXPECT_EQ(gTouchScreenDevice->pressure(), before + 123);
    gSetupSettings->setTsPressure(before);
    EXPECT_TRUE(applyTouchSettings());
}

// Texts of the settings come from the language tables.
void settingsTextsAreTheLanguagesTexts()
{
    ASSERT_TRUE(gDisplaySettings.isValid());
    EXPECT_EQ(utf8(gDisplaySettings->formatLinear(1e30)), "Overflow!");
    const std::string summary = utf8(gSystemConfig.getFeatureSummary());
    EXPECT_NE(summary.find("NLEC"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("NlecOption"), std::string::npos) << summary;
}

void videoIsPresentAfterStartUp() { EXPECT_TRUE(gSystemConfig.isVideoAvailable()); }

void boardKindReachesTheSettings()
{
    ASSERT_TRUE(isAxisBoardSelected());
    EXPECT_EQ(axisBoard().isCncBoard(), gAxisBd->isCncBoard());
    EXPECT_EQ(axisBoard().supportsSlewLimit(), gAxisBd->isEmbeddedBoard());
    axisBoard().setSlewLimit(0, 1000);  // Connected; only the embedded manual board keeps it.
    axisBoard().pollEmbeddedBoard();    // Connected; only the embedded manual board polls.
}

bool gChoseBoard = false;

// The board log of the run, in order.
std::mutex gBoardLinesLock;
std::vector<std::string> gBoardLines;

void collectBoardLine(const char* line, std::size_t length, void*)
{
    std::lock_guard<std::mutex> lock(gBoardLinesLock);
    gBoardLines.emplace_back(line, length);
}

bool boardLogHas(const std::string& line)
{
    std::lock_guard<std::mutex> lock(gBoardLinesLock);
    return std::find(gBoardLines.begin(), gBoardLines.end(), line) != gBoardLines.end();
}

void stageButton(HostEvent::Kind kind, int x, int y)
{
    HostEvent event;
    event.kind = kind;
    event.window = kStageWindow;
    event.key = HostEvent::kLeftButton;
    event.x = x;
    event.y = y;
    demoStageWndProc(event);
}

// Without a board configured the unit runs on the emulated embedded CNC board, brought up with its
// DSP link; the devices reach it through the one board interface, and its counts are the
// demonstration stage's: a drag 100 pixels right of the stage's centre is X = 1000.
void devicesReachTheBoardInUse()
{
    ASSERT_TRUE(isAxisBoardSelected());
    auto* board = dynamic_cast<EmuEmbeddedCncBd*>(gAxisBd);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(gAxisBd, static_cast<AxisBd*>(gCncBd));
    EXPECT_EQ(gAxisBdHw, static_cast<AxisBdHw*>(board));
    EXPECT_EQ(axisBoard().getBoardType(), 13);
    EXPECT_TRUE(axisBoard().isBoardPresent());
    EXPECT_TRUE(axisBoard().isCncBoard());
    EXPECT_TRUE(gAxisBd->isEmulatedBoard());
    EXPECT_EQ(gAxisBd->getBoardRevision(), 0.0);
    EXPECT_TRUE(gCncBd->isInitialised());
    if (gChoseBoard) {  // A board of an earlier run in this process keeps its ended link.
        EXPECT_TRUE(gCncBd->dsp().threadsRunning());
    }

    ASSERT_TRUE(gDemoStage.windowOpen());
    const int cx = gDemoStage.clientWidth() / 2;
    const int cy = gDemoStage.clientHeight() / 2;
    stageButton(HostEvent::MouseDown, cx + 100, cy);
    stageButton(HostEvent::MouseUp, cx + 100, cy);
    int32_t counts[4], second[4];
    bool errors[4];
    ASSERT_TRUE(axisBoard().getCounts(counts, second, errors));
    EXPECT_EQ(counts[0], 1000);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(second[0], 1000);
    EXPECT_FALSE(errors[0]);
    // A position read moves nothing; the main-loop step's axis motion check hands the board's
    // latest counts to the datum.
    ASSERT_TRUE(gDatum.isValid());
    gDatum->setAxisCount(0, -5.0);
    PosVec stage;
    gCoordinateConverter.getStagePosition(stage);
    EXPECT_EQ(gDatum->getAxisCounts(0), -5.0);
    serviceAxisMotion();
    EXPECT_EQ(gDatum->getAxisCounts(0), 1000.0);
    stageButton(HostEvent::MouseDown, cx, cy);
    stageButton(HostEvent::MouseUp, cx, cy);
    runBoardServiceHook();  // The CNC board's step, the bus's hook.
}

// Board start-up's warnings come before the panel exists: they are the host's own boxes.
void boardWarningsAreTheHostsBoxes()
{
    auto* host = static_cast<FakeHost*>(shellHost());
    ASSERT_NE(host, nullptr);
    const std::size_t before = host->warningBoxes().size();
    showBoardWarning("Unable to read +12 Volts", "PciManBd::checkEncoderVoltages");
    ASSERT_EQ(host->warningBoxes().size(), before + 1);
    EXPECT_EQ(host->warningBoxes().back(), "PciManBd::checkEncoderVoltages: Unable to read +12 Volts");
}

// The encoder setters write straight through to the board in use, and the setup page hands it the
// optical edge's debounce: the commands reach the hardware access, as the datagram trace shows.
void encoderSettingsReachTheBoard()
{
    ASSERT_NE(gAxisBdHw, nullptr);
    gAxisBdHw->setDatagramTrace(true);
    SetupSettings& s = *gSetupSettings;
    s.setEncoderType(2, 1);
    s.setImpedance(1, 5);
    s.setGain90Deg(0, 140);
    s.setOffset0Deg(3, 500);
    s.setOeDebounceTime(0.05);
    handOeDebounceTimeToBoard();
    gAxisBdHw->setDatagramTrace(false);
    for (const char* line :
         {"0 Sent Cmd: Set Z Analog or TTL Scale Data: 1", "0 Sent Cmd: Set Y Impedence Data: 5",
          "0 Sent Cmd: Set X 90 Deg Scale Gain Data: 140", "0 Sent Cmd: Set Q 0 Deg Scale Offset Data: 500",
          "0 Sent Cmd: Set Probe Debounce Time Data: 0.05"})
        EXPECT_TRUE(boardLogHas(line)) << line;
}

// The screen saver's display switch is the paint scheduler's; the devices' message box is the
// toolkit's own modal box (answered No by the idle callback, as every box of the checks).
void displaySwitchIsThePaintSchedulers()
{
    EXPECT_EQ(&toolkit(), &toolkitService());
    toolkit().displayOff();
    EXPECT_FALSE(gPaintScheduler.isDisplayOn());
    EXPECT_FALSE(toolkit().isDisplayOn());
    toolkit().displayOn();
    EXPECT_TRUE(gPaintScheduler.isDisplayOn());
    EXPECT_TRUE(toolkit().isDisplayOn());
    EXPECT_EQ(toolkit().showMessageBox(String("Wired box"), 400, 170, 1), MessageBoxWindow::kAnswerNo);
    EXPECT_FALSE(gUnitState.modalActive()) << "the box has closed";
}

// The toolkit's modal bookkeeping is the unit state the devices read.
void modalStateReachesTheDevices()
{
    EXPECT_FALSE(gUnitState.modalActive());
    enterModal();
    EXPECT_TRUE(gUnitState.modalActive());
    leaveModal();
    EXPECT_FALSE(gUnitState.modalActive());
}

// The USB mouse's button touches the screen at the tip of its arrow, and its release lifts the
// touch there.
void usbMouseTouchesTheInputRing()
{
    drainInput();
    gUsbMouse.mX = 400;
    gUsbMouse.mY = 300;
    for (uint8_t buttons : {1, 0}) {
        const uint8_t report[UsbMouse::kReportSize] = {buttons, 0, 0};
        gUsbMouse.handleReport(report, sizeof report);
        InputEvent event;
        ASSERT_TRUE(readInputEvent(event)) << int(buttons);
        EXPECT_EQ(event.kind, buttons != 0 ? InputEvent::TouchDown : InputEvent::TouchUp);
        EXPECT_EQ(event.value, 400 - UsbMouse::kTouchOffsetX);
        EXPECT_EQ(event.y, 300 - UsbMouse::kTouchOffsetY);
        EXPECT_EQ(event.screen, 1);
    }
    EXPECT_FALSE(isTouchDown()) << "the touch screen saw the touch end";
    drainInput();
}

// The unit state follows its owners in the running program: the measurement, the setup centre,
// the main window's view mode and the DRO switch (the program manager's state and the modal
// windows in their own checks); the main screens are built and their first status step has run.
void unitStateFollowsItsOwners()
{
    EXPECT_TRUE(gUnitState.mainScreensBuilt());
    EXPECT_FALSE(gUnitState.mainStartupPending());
    EXPECT_EQ(gUnitState.program(), gProgramManager.getState());

    const bool measuring = gMeasuring;
    testUnit().setMeasuring(true);
    EXPECT_TRUE(gUnitState.measuring());
    testUnit().setMeasuring(measuring);

    const bool setup = gSetupActive;
    testUnit().setSetupActive(true);
    EXPECT_TRUE(gUnitState.setupActive());
    testUnit().setSetupActive(setup);

    MainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    const int32_t mode = gUnitState.viewMode();
    window->setViewMode(mode == 1 ? 0 : 1, 0);
    EXPECT_EQ(gUnitState.viewMode(), mode == 1 ? 0 : 1);
    window->setViewMode(mode, 0);
    EXPECT_EQ(gUnitState.viewMode(), mode);

    const bool autoDro = gAutoDroEnabled;
    testUnit().setAutoDroEnabled(!autoDro);
    EXPECT_EQ(gUnitState.autoDroEnabled(), !autoDro);
    testUnit().setAutoDroEnabled(autoDro);
}

// The keyboard's answer to "Start Recording": a program name.
int32_t namedKeybd(ParamList& input, ParamList& output, ParamList&)
{
    String* text = nullptr;
    input.getPointer(0, text);
    // A new name each time: a program name taken already is asked for again.
    static int count = 0;
    if (text != nullptr)
        *text = ("Wired" + std::to_string(++count)).c_str();
    output.setLong(0, text != nullptr ? 1 : 0);
    return 1;
}

int32_t ignoreEvent(ParamList&, ParamList&) { return 0; }

// The part programs: their settings are read at start-up, "Start Recording" records, the toolkit,
// the settings objects, the devices and the feature list pane ask the real program manager and
// cursor, and the idle tick runs a program to its end.
void partProgramsAnswerFromTheManager()
{
    EXPECT_FALSE(gProgramManager.isLocked()) << "LockPrograms comes from the settings image";
    EXPECT_TRUE(gProgramManager.isShowEndMessage());
    EXPECT_TRUE(gUnitState.programIdle());
    ParamList input;
    ParamList output;
    EXPECT_EQ(CMD_Execute("Start Recording", input, output), 1);
    ASSERT_TRUE(gProgramManager.isRecording());
    EXPECT_EQ(gUnitState.program(), kProgramRecording) << "the manager's state is the unit's";
    EXPECT_FALSE(gUnitState.programEditing());
    // The recording starts with the settings step, then the magnification and image steps.
    CountPtr<ProgramSteps> recorded;
    ASSERT_TRUE(gProgramManager.getSteps(recorded));
    EXPECT_GE(recorded->count(), 2U);
    EXPECT_TRUE(partPrograms().isProgramCursorRow(static_cast<int32_t>(recorded->count()) - 1))
        << "the newest step is the cursor's step";
    EXPECT_TRUE(listPaneView().isProgramCursorRow(static_cast<int32_t>(recorded->count()) - 1))
        << "the toolkit's rows see the same cursor";

    gProgramManager.setShowEndMessage(false);  // no modal box inside the check
    // The tool bar's buttons reach the recording and the run through the service.
    partPrograms().finishRecording(true);
    EXPECT_TRUE(gProgramManager.isIdle()) << "the recording was finished";
    partPrograms().runProgram();
    EXPECT_TRUE(gProgramManager.isRunning());
    EXPECT_FALSE(partPrograms().isTargetInEdgeView()) << "nothing measured, no edge awaited";
    EXPECT_TRUE(gUnitState.programRunning());
    // The run publishes the step's projection, which a three-dimensional machine measures in.
    int32_t held = -1;
    if (gProgramControl.getStepProjection(held) && gSystemConfig.isFull3D()) {
        EXPECT_EQ(gSystemProjection.getCode(), held);
    }
    ParamList move;
    for (uint32_t i = 0; i < 4; ++i)
        move.setDouble(i, 0.0);
    move.setInt(4, 0);
    move.setInt(5, 0);
    EXPECT_EQ(CMD_Execute("ProgGotoPosition", move, output), 1);
    for (int i = 0; i < 10 && gProgramManager.isRunning(); ++i)
        mainLoopStep(false, true);
    EXPECT_TRUE(gProgramManager.isIdle()) << "the idle tick ran the program to its end";
    partPrograms().runTick();
    EXPECT_TRUE(gProgramManager.isIdle());
    EXPECT_TRUE(gUnitState.programIdle());
    EXPECT_FALSE(partPrograms().programKeyPress(16)) << "no run, no step to take the key";
    // The desktop's QUIT during a run reaches the run.
    partPrograms().runProgram();
    EXPECT_TRUE(gProgramManager.isRunning());
    desktopClient().quitRunningProgram();
    EXPECT_TRUE(gProgramManager.isIdle()) << "QUIT stopped the run";
    EXPECT_FALSE(desktopClient().runningProgramKey(16)) << "no run, no step to take the key";
    gProgramManager.setShowEndMessage(true);
    EXPECT_EQ(EVT_Register("ShowProgEndMsg", 129, true, ignoreEvent), 0u)
        << "the end message is registered, with priority 128";
}

// What the part programs' steps, cursor and store ask of the feature model, the measurement and
// the main screens: the list's count, a feature marked and made current, the part cleared with the
// measured and current features, the construction parents let go, the measuring state ended, the
// view mode switched.
void programsAskTheFeatureModelAndTheMeasurement()
{
    gFeatureList->clear();
    CountPtr<Feature> point(new PointFeature);
    point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(point);
    PartModel& part = partModel();
    EXPECT_EQ(datumFeatureList().featureCount(), 1);
    const CountPtr<Feature> keptMeasured = gMeasuredFeature;
    const CountPtr<Feature> keptLast = gLastFeature;
    gMeasuredFeature = point;
    point->setMarked(false);
    part.markFeature(point->getId());
    EXPECT_TRUE(point->isMarked());
    point->setMarked(false);
    gLastFeature = CountPtr<Feature>();
    part.selectFeature(point->getId());
    EXPECT_EQ(&*gLastFeature, &*point);
    const int32_t keptParents = gParentCount;
    gParentCount = 2;
    part.clearConstructionParents();
    EXPECT_EQ(gParentCount, 0);
    gParentCount = keptParents;
    part.clearPart();
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_FALSE(gMeasuredFeature.isValid());
    EXPECT_FALSE(gLastFeature.isValid());
    gMeasuredFeature = keptMeasured;
    gLastFeature = keptLast;

    beginMeasurement(7, false);
    EXPECT_TRUE(gUnitState.measuring());
    measure().endMeasuring();
    EXPECT_FALSE(gMeasuring);
    gMeasuredFeature = keptMeasured;

    const int32_t keptMode = gUnitState.viewMode();
    mainScreen().setViewMode(keptMode, false);
    EXPECT_EQ(gUnitState.viewMode(), keptMode);
}

// What the guide positions ask of the measurement and the main window: a point measurement
// begins, the measured point keeps the target, and QUIT at the main window cancels it. The
// position steps are known to the loader.
void guidedPointsReachTheMainWindow()
{
    const CountPtr<Feature> keptMeasured = gMeasuredFeature;
    beginMeasurement(7, false);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 7);
    EXPECT_TRUE(gMeasuring);
    auto* point = new MathPoint;
    gMeasuredFeature->setMathFeat(CountPtr<MathFeat>(point));
    storeGuideTarget(PosVec(1, 2, 3));
    PosVec kept;
    EXPECT_TRUE(point->getDisplayedGuidePos(kept));
    EXPECT_EQ(kept, PosVec(1, 2, 3));
    mainScreen().handleKeyPress(kKeyQuit);
    EVT_ProcessEvents();
    EXPECT_FALSE(gMeasuring) << "QUIT cancelled the measurement";
    gMeasuredFeature = keptMeasured;

    // Guided from the drive's file, the DRO shows the distance to go; the end cancels the point.
    double plain[3] = {}, guided[3] = {};
    EXPECT_EQ(&serial(), &serialService()) << "the DRO's position is the data output's";
    ASSERT_TRUE(serial().displayedPosition(plain[0], plain[1], plain[2]));
    {
        File file;
        ASSERT_TRUE(file.open(GuidePositions::kFileName, "w", File::kUsb));
        const char line[] = "X\t10 \tY\t20 \tZ\t0 \n";
        file.write(line, 1, sizeof line - 1);
        ASSERT_TRUE(file.finish());
    }
    ASSERT_NE(gUsbDriveInstalled, 0u);
    gGuidePositions.restart();
    EXPECT_TRUE(gGuidePositions.isActive());
    EXPECT_TRUE(gMeasuring);
    ASSERT_TRUE(serial().displayedPosition(guided[0], guided[1], guided[2]));
    EXPECT_NEAR(plain[0] - guided[0], 10.0, 1e-9);
    EXPECT_NEAR(plain[1] - guided[1], 20.0, 1e-9);
    gGuidePositions.stop();
    EVT_ProcessEvents();
    EXPECT_FALSE(gMeasuring);
    char guidePath[512];
    if (FileIoUsb::completeName(GuidePositions::kFileName, guidePath, sizeof guidePath))
        fileRemove(guidePath);  // the file back end leaves host files alone
    gMeasuredFeature = keptMeasured;

    for (const char* tag : {"ProgramStepGoto", "ProgramStepAutoFocus", "ProgramStepPrintFeatView"})
        EXPECT_TRUE(makeStep(String(tag)).isValid()) << tag;
}

// What the part programs ask of the CNC settings and the board: the settings as stored, part
// following as the settings keep it (the emulated board follows), and the board's kind. The
// geometry and the screens ask the same part following.
void cncSettingsAndBoardAnswerThePrograms()
{
    const double delay = gCncSettings.getVedMoveDelay();
    const int32_t probing = gCncSettings.getProbingSpeed();
    gCncSettings.setVedMoveDelay(1.5);
    gCncSettings.setProbingSpeed(40);
    gCncSettings.setConZone(1, 0.25);
    EXPECT_EQ(machine().vedMoveDelay(), 1.5);
    EXPECT_EQ(machine().probingSpeed(), 40);
    EXPECT_EQ(machine().conZone(1), 0.25);
    EXPECT_EQ(machine().defaultFixturingMode(), gCncSettings.getDefaultFixturingMode());
    gCncSettings.setVedMoveDelay(delay);
    gCncSettings.setProbingSpeed(probing);
    gCncSettings.setConZone(1, 0.0);
    const bool following = gCncSettings.isPartFollow();
    machine().setPartFollow(!following);
    EXPECT_EQ(machine().isPartFollow(), gAxisBd != nullptr && gAxisBd->isCncBoard() ? !following : following);
    machine().setPartFollow(following);
    EXPECT_EQ(machine().isPartFollow(), following);
    EXPECT_EQ(axisBoard().isEmulatedBoard(), gAxisBd != nullptr && gAxisBd->isEmulatedBoard());
    axisBoard().stopCnc();

    // The extra menu's CNC switches are the run-time modes.
    const bool fine = gCncSettings.isFineSpeedMode();
    const bool lock = gCncSettings.isAxisLockMode();
    const bool motors = gCncSettings.isCncEnabled();
    machine().setSpeedToggle(!fine);
    machine().setAxisLock(!lock);
    machine().setMotorsOn(!motors);
    EXPECT_EQ(gCncSettings.isFineSpeedMode(), !fine);
    EXPECT_EQ(machine().isAxisLock(), !lock);
    EXPECT_EQ(machine().isMotorsOn(), !motors);
    gCncSettings.setFineSpeedMode(fine);
    gCncSettings.setAxisLockMode(lock);
    gCncSettings.enableCnc(motors);
}

// The reference-mark window homes through the CNC layer: the homing settings are the CNC
// settings, the machine is gAutoHome.
void homingIsTheCncLayers()
{
    const int32_t velocity = gCncSettings.getAutoHomeVel(1);
    const bool safeMoves = gCncSettings.getEnableSafeMoves();
    gCncSettings.setAutoHomeVel(1, 35);
    gCncSettings.setEnableSafeMoves(!safeMoves);
    EXPECT_EQ(machine().getAutoHomeVel(1), 35);
    EXPECT_EQ(machine().isSafeMovesEnabled(), !safeMoves);
    EXPECT_EQ(machine().isAutoHomeEnabled(), gCncSettings.getEnableAutoHome());
    gCncSettings.setAutoHomeVel(1, velocity);
    gCncSettings.setEnableSafeMoves(safeMoves);
    const AutoHome kept = gAutoHome;
    machine().startAutoHome(1, 0, 0, 50.0, 1000.0, false, false);
    EXPECT_EQ(gAutoHome.getState(), AutoHome::HAS_DONE) << "goal 0 searches nothing";
    EXPECT_EQ(gAutoHome.getAxis(), 1);
    EXPECT_FALSE(machine().isAutoHomeActive());
    machine().setAutoHomeState(AutoHome::HAS_SEARCH_FIRST_REF_MARK);
    EXPECT_TRUE(machine().isAutoHomeActive());
    EXPECT_FALSE(machine().isSearchingRefMark()) << "goal 0 looks for no mark";
    gAutoHome = kept;
    EVT_ProcessEvents();  // "AutoHomeNext" with no reference-mark window open
    machine().sendSoftFences();
}

// The video edge-detection settings: loaded at start-up into the copies the video code reads
// (the edge finder took the crosshair radius), the setup page's commands in the video library,
// and the part programs' automatic-entry switch is the video module's.
void videoSettingsAnswer()
{
    EXPECT_EQ(gVedActiveCrosshairRadius, sramRead(vedKeys::kSection, "activeCrosshairRadius", int32_t{20}));
    EXPECT_EQ(activeCrosshairRadius(), gVedActiveCrosshairRadius);
    VedSetupRecord record;
    record.mMinCount = -1;
    ParamList input, output;
    input.setLong(0, 0);
    input.setPointer(1, &record);
    EXPECT_EQ(CMD_Execute("VedSetupData", input, output), 1);
    EXPECT_GE(record.mMinCount, 25) << "read through the video library";
    ParamList none, answer;
    EXPECT_EQ(CMD_Execute("VedTeachEnable", none, answer), 1);
    const double skew = getCameraSkew();
    setCameraSkew(0.01);
    EXPECT_EQ(&conversionCamera(), &videoConversionCamera());
    EXPECT_EQ(conversionCamera().skew(), 0.01) << "the conversion turns by the stored skew";
    setCameraSkew(skew);
    double x = -1.0, y = -1.0;
    conversionCamera().crosshairOffset(x, y);
    EXPECT_EQ(x, sramRead(vedKeys::kSection, "xformOX", 0.0));
    // The video probe answers the position conversion, homing and the data output.
    EXPECT_EQ(video().toolMode(), gVideoProbe.getToolMode());
    EXPECT_EQ(conversionCamera().isHalvaneCalibrating(), gVideoProbe.getToolMode() == videoTool::kHalvaneCal);
    double u = 0.0, v = 0.0;
    EXPECT_FALSE(conversionCamera().edgeOffsetAtCrosshair(u, v)) << "the crosshair tool holds no edge";
    double held[3] = {};
    EXPECT_FALSE(video().getVideoHeldPosition(held));
    video().selectVideoArea(true);
    EXPECT_EQ(gVideoGeometry.centreX, gFullVideoGeometry.centreX);
    video().selectVideoArea(false);
    EXPECT_EQ(gVideoGeometry.centreX, gMainVideoGeometry.centreX);
    CountPtr<Control> pane;
    ASSERT_TRUE(video().makeVideoPane(VideoPane::kFullScreen, pane));
    EXPECT_EQ(pane->getId(), kVideoWindowId);
    // The light and image bars take the tool bar's place.
    for (const VideoPane bar : {VideoPane::kLightBar, VideoPane::kImageBar}) {
        CountPtr<Control> made;
        ASSERT_TRUE(video().makeVideoPane(bar, made));
        EXPECT_EQ(made->getId(), WID_MAIN_BOTTOM);
        EXPECT_NE(&*made, &*pane);
    }
}

// The video targets: a DRO step's position is shown as a crosshair target, the height point's
// entry goes on to the next target, and the measurement's start and finish end the playback.
void videoTargetsAnswer()
{
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    const double size = mag->mPixelSizeX;
    mag->mPixelSizeX = mag->mPixelSizeY = 0.005;
    video().startPlaybackModePos(PosVec(1.0, 2.0, 3.0));
    EXPECT_TRUE(gPlayback.active && gPlayback.guidanceOnly);
    ASSERT_EQ(gPlayback.targets.count(), 1);
    video().continueVideoTargets();
    EXPECT_EQ(gPlayback.targets.count(), 0) << "the point entered at the target";
    EXPECT_FALSE(gPlayback.active) << "the last target ends the playback";
    video().startPlaybackModePos(PosVec(1.0, 2.0, 3.0));
    video().clearPendingEdgeMarks();
    EXPECT_FALSE(gPlayback.active);
    mag->mPixelSizeX = mag->mPixelSizeY = size;
}

// The overlay: a finished measurement's points stay marked until the next one begins, and the
// laser spot follows the magnification from start-up on.
void videoOverlayAnswers()
{
    CountPtr<ProbedPointList> points(new ProbedPointList);
    points->addPoint(ProbedPt());
    points->addPoint(ProbedPt());
    keepPointMarkers(points);
    EXPECT_EQ(keptPointCount(), 2);
    clearKeptPointMarkers();
    EXPECT_EQ(keptPointCount(), 0);
    const int32_t radius = gLaserSpotRadius;
    gLaserSpotRadius = -1;
    EVT_SetEventName("MagChangeEvent");
    EVT_ProcessEvents();
    EXPECT_GE(gLaserSpotRadius, 0) << "set again on the magnification change";
    gLaserSpotRadius = radius;
}

// The magnifications and the image controller of the video module: the list loaded at start-up
// answers the main screens, the feature view, the measurement, the part programs and the position
// conversion; the image controller answers the devices and the toolkit; the
// commands and step kinds are registered.
void magnificationsAndImageControlAnswer()
{
    ASSERT_EQ(gMagnificationList.getCount(), 1U) << "a new unit's list holds M1";
    String label;
    int32_t halvane = -1;
    ASSERT_TRUE(video().currentMagnification(label, halvane));
    EXPECT_EQ(utf8(label), "M1");
    EXPECT_EQ(halvane, getCurMagHalvaneType());
    EXPECT_EQ(video().currentMagnificationIndex(), 0);
    // The pad's magnification button is the video's: its face command names M1.
    {
        String shown;
        ParamList ask, answer;
        ask.setShort(0, 0);
        ask.setPointer(1, &shown);
        EXPECT_EQ(CMD_Execute("Get Current Mag", ask, answer), 1);
        EXPECT_EQ(utf8(shown), "M1");
    }
    double margin = 0.0;
    ASSERT_TRUE(video().getCurMagOeData(margin));
    EXPECT_EQ(margin, 1.0);
    gCoordinateConverter.refresh();
    EXPECT_DOUBLE_EQ(gCoordinateConverter.getPixelSizeX(), 0.005)
        << "the camera's factory calibration: 10 stage units a picture pixel of 0.0005 mm";
    ParamList input, output;
    EXPECT_EQ(CMD_Execute("Get Pixel Res", input, output), 1);
    EXPECT_TRUE(makeStep(String("ProgramStepMagnification")).isValid());
    EXPECT_TRUE(makeStep(String("ProgramStepImageControl")).isValid());

    const int32_t backlight = gSetupSettings->getBacklight();
    video().startImageControl();
    EXPECT_EQ(gImageController.getBacklight(), std::clamp(backlight, 0, 100));
    const int32_t dimmer = std::clamp(backlight - 1, 0, 100);
    gSetupSettings->setBacklight(dimmer);
    desktopClient().backlightChanged();
    EXPECT_EQ(gImageController.getBacklight(), dimmer) << "the backlight keys reach the image controller";
    gSetupSettings->setBacklight(backlight);
    gImageController.initialize();
}

// The laser pointer reaches the light controller, the part programs its step and the auto focus,
// and the auto focus takes the CNC velocity of Z.
void lightsAndAutoFocusAnswer()
{
    EXPECT_TRUE(makeStep(String("ProgramStepLights")).isValid());
    const bool laser = gSystemConfig.isLaserPointerEnabled();
    gSystemConfig.setLaserPointerEnabled(true);
    video().setLaserPointer(true);
    EXPECT_TRUE(gLightController.isLaserPointerOn());
    EXPECT_TRUE(video().isLaserPointerOn());
    video().setLaserPointer(false);
    EXPECT_FALSE(video().isLaserPointerOn());
    // The hardware devices' step sets the lights up, the step after the USB one gives the laser
    // pointer mask bit 0.
    video().startImageControl();
    EXPECT_TRUE(gLightController.channel(0).mUsesMaskBit);
    video().initializeVideo();
    EXPECT_FALSE(gLightController.channel(0).mUsesMaskBit);
    gSystemConfig.setLaserPointerEnabled(laser);
    video().startImageControl();
    video().initializeVideo();

    EXPECT_EQ(machine().getVelocity(2), gCncSettings.getVelocity(2));
    // A magnification step waits while the zoom controller is busy.
    EXPECT_EQ(machine().isZoomMoving(), gZoom.isMoving());
    gAbortRequest = true;
    EXPECT_TRUE(measure().isAbortRequested());
    measure().clearAbortRequest();
    EXPECT_FALSE(gAbortRequest);
    // The video core's questions about the measurement in progress: the parents' choice, a tool's
    // point (refused while nothing is measured), and the points a playback's undo puts back, into
    // a new list where there is none.
    gMeasurement.constructionSelect = true;
    EXPECT_TRUE(measure().isSelectingParents());
    gMeasurement.constructionSelect = false;
    EXPECT_FALSE(measure().isSelectingParents());
    const bool measuring = gUnitState.measuring();
    testUnit().setMeasuring(false);
    EXPECT_EQ(measure().enterDevicePoint(DevicePoint()), 0);
    testUnit().setMeasuring(measuring);
    const CountPtr<ProbedPointList> held = gMeasurement.points;
    const int32_t entered = gPointsEntered;
    ProbedPointList two;
    two.addPoint(ProbedPt());
    two.addPoint(ProbedPt());
    gMeasurement.points = CountPtr<ProbedPointList>();
    measure().restorePoints(two);
    CountPtr<ProbedPointList> restored;
    ASSERT_TRUE(measure().currentPoints(restored));
    EXPECT_EQ(restored->count(), 2);
    EXPECT_EQ(gPointsEntered, 2);
    CountPtr<ProbedPointList> circlePoints;
    ASSERT_TRUE(oeMeasurement().currentPoints(circlePoints)) << "the optical edge's circle reads the same points";
    EXPECT_EQ(&*circlePoints, &*restored);
    gMeasurement.points = held;
    gPointsEntered = entered;
    // The unit has no video edge detection: no focus, and the scan answers at once.
    video().initializeAutoFocus();
    EXPECT_FALSE(gAutoFocus.isAvailable());
    PosVec position;
    EXPECT_EQ(video().autoFocusScan(position), -1);
}

// A replayed DRO zero step prompts in the title pane and waits for ENTER; stopping the run clears
// the prompt.
void replayedDroZeroPromptsInTheTitle()
{
    ParamList input;
    ParamList output;
    ASSERT_EQ(CMD_Execute("Start Recording", input, output), 1);
    ASSERT_TRUE(gProgramManager.isRecording());
    gProgramManager.addStep(new ProgramStepDroZero(3, PosVec(1, 2, 0), PosVec(1, 2, 0)));
    gProgramManager.setShowEndMessage(false);
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    String shown;
    for (int i = 0; i < 10 && !topTitleMessage(shown); ++i)
        gProgramControl.runTick();
    EXPECT_EQ(utf8(shown), "Go to  X/Y zero and press Enter");
    EXPECT_TRUE(gProgramManager.isRunning()) << "the step waits for ENTER";
    gProgramControl.stop();
    EXPECT_EQ(titleMessageCount(), 0);
    gProgramManager.setShowEndMessage(true);
}

// The probes: "Start Tarvo Event" made the holder manager (a zero holder on this two-dimensional
// unit); the screens, the measurement, the geometry and the sphere's prompt ask it and the probe
// settings; the bring-up of a three-dimensional unit loads the settings.
void probesAnswerFromTheManager()
{
    EXPECT_FALSE(gProbeSettings.getProbeAutoSensing()) << "a two-dimensional unit does not load them";
    ASSERT_TRUE(gProbeHolderManager.isValid());
    CountPtr<ProbeHolder> holder;
    gProbeHolderManager->getCurrentHolder(holder);
    String type;
    holder->getTypeName(type);
    EXPECT_EQ(utf8(type), "ZeroProbeHolder");
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    CountPtr<ProbeTip> answered;
    EXPECT_TRUE(currentProbeTip(answered)) << "a point carries the manager's tip";
    EXPECT_EQ(&*answered, &*tip);
    CountPtr<ProbeTip> converted;
    EXPECT_EQ(&conversionProbe(), &holderConversionProbe());
    EXPECT_TRUE(conversionProbe().currentTip(converted)) << "the conversion offsets by the same tip";
    EXPECT_EQ(&*converted, &*tip);
    const ProbeSettings kept = gProbeSettings;
    gProbeSettings.setQualificationSphereDiameter(12.5);
    gProbeSettings.setHardProbe(true);
    setLocatingSphere(true);
    EXPECT_TRUE(gProbeHolderManager->isLocatingSphere());
    SphereFeature sphere;
    EXPECT_STREQ(sphere.getProbePrompt().c_str(), "LocateSphere");
    setLocatingSphere(false);
    gProbeSettings.load();
    EXPECT_TRUE(gProbeSettings.getProbeAutoSensing()) << "loaded with its default";
    EXPECT_EQ(gProbeSettings.getQualificationSphereDiameter(), 12.5) << "the stored value";
    gProbeSettings = kept;
    gProbeSettings.setQualificationSphereDiameter(kept.getQualificationSphereDiameter());
    gProbeSettings.setHardProbe(kept.getHardProbe());
}

// The Teach Probe window answers the main screens: open on its selector page, switched to the
// properties, one at a time, closed again.
void teachProbeWindowAnswersTheMainScreens()
{
    EXPECT_FALSE(probes().isProbeWindowOpen());
    const CountPtr<Control> window = openProbeWindow();
    ASSERT_TRUE(window.isValid());
    EXPECT_TRUE(probes().isProbeWindowOpen());
    EXPECT_TRUE(gDesktop->hasChild(window));
    probes().runProbeWindow();  // one is open: returns at once
    probes().probeWindowButton(1);
    EXPECT_EQ(gProbeWindowPage, 1);
    probes().closeProbeWindow(1);
    EXPECT_FALSE(probes().isProbeWindowOpen());
    EXPECT_FALSE(gDesktop->hasChild(window));
    EXPECT_EQ(gProbeWindowPage, 0);

    // The holders' events reach the same window and the title: a qualified tip shows the result
    // page, a taught tip closes it, teaching's end takes its prompt away.
    const CountPtr<Control> again = openProbeWindow();
    ASSERT_TRUE(again.isValid());
    probeHolderEvents().tipQualified();
    EXPECT_EQ(gProbeWindowPage, 1);
    probeHolderEvents().tipTaught();
    EXPECT_FALSE(probes().isProbeWindowOpen());
    EXPECT_FALSE(gDesktop->hasChild(again));
    const int32_t messages = titleMessageCount();
    pushTitleMessage(String("prompt"));
    EXPECT_EQ(titleMessageCount(), messages + 1);
    probeHolderEvents().teachingEnded();
    EXPECT_EQ(titleMessageCount(), 0);
}

// A part's record of its frames and features: written, the list emptied, read back with both.
void framesAndFeaturesSaveAndLoad()
{
    gFeatureList->clear();
    for (double x : {1.0, 2.0}) {
        CountPtr<Feature> point(new PointFeature);
        MathPoint* result = new MathPoint;
        result->setPos(PosVec(x, 0.0, 0.0));
        point->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(point);
    }
    TokenFile out;
    ASSERT_TRUE(out.open("part", "wb", File::kHeap));
    EXPECT_TRUE(saveReferenceFramesAndFeatures(out));
    out.close();
    const std::vector<uint8_t> bytes(out.getData(), out.getData() + out.getSize());

    gFeatureList->clear();
    TokenFile in;
    ASSERT_TRUE(in.open("part", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    EXPECT_TRUE(loadReferenceFramesAndFeatures(in));
    in.close();
    ASSERT_EQ(gFeatureList->getCount(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        CountPtr<Feature> feature;
        ASSERT_TRUE(gFeatureList->getAt(i, feature));
        auto* point = dynamic_cast<MathPoint*>(&*feature->getMathFeat());
        ASSERT_NE(point, nullptr);
        EXPECT_DOUBLE_EQ(point->getPos().x(), i + 1.0);
    }
    gFeatureList->clear();
}

// The pickers' commands answer in the running program: the start pictures, a projection set and a
// picker opened and closed by its prompt.
void pickerCommandsAnswer()
{
    QuickString paintCommand;
    EXPECT_EQ(fetchBitmapByCommand(0, QuickString("Get Ref Bitmap"), paintCommand), &gRefTBitmap);
    EXPECT_EQ(fetchBitmapByCommand(0, QuickString("Get Projection Bitmap"), paintCommand), &gProjectionXYBitmap);
    ParamList input;
    ParamList output;
    input.setShort(0, 2);
    EXPECT_EQ(CMD_Execute("Set Projection", input, output), 1);
    EXPECT_EQ(gSystemProjection.getCode(), 2);
    gSystemProjection.setCode(3);
    ParamList none;
    EXPECT_EQ(CMD_Execute("Prompt For Ref", none, output), 1);
    EXPECT_TRUE(gRefWindowOpen);
    EXPECT_EQ(CMD_Execute("Prompt For Ref", none, output), 1);
    EXPECT_FALSE(gRefWindowOpen);
}

// A fresh datum over the current frames for a row that moves the coordinate system; the datum
// the row found comes back when it ends.
struct FreshDatum {
    FreshDatum() : kept(gDatum)
    {
        gDatum = new Datum;
        CountPtr<RefFrame> frame;
        if (!findCurrentRefFrame(frame))
            installStartupRefFrames();
        before = gCurrentRefFrame;
    }
    ~FreshDatum() { gDatum = kept; }
    FreshDatum(const FreshDatum&) = delete;
    FreshDatum& operator=(const FreshDatum&) = delete;

    const CountPtr<Datum> kept;
    int32_t before = 0;
};

// The datum's DRO preset and zero are the geometry windows' operations: a preset of X makes the DRO
// read the value there and leaves Y, a zero reads 0 again, and each undo takes its frame back.
void datumZeroIsTheOperations()
{
    EXPECT_NE(dynamic_cast<DatumOperations*>(&coordinateSystem()), nullptr);
    const FreshDatum datum;
    const int32_t before = datum.before;
    PosVec start, dro;
    gCoordinateConverter.getCursorPartPosition(start);
    const double values[3] = {12.5, 0.0, 0.0};
    coordinateSystem().preset(0, values);
    EXPECT_NE(gCurrentRefFrame, before);
    gCoordinateConverter.getCursorPartPosition(dro);
    EXPECT_NEAR(dro.x(), 12.5, 1e-9);
    EXPECT_NEAR(dro.y(), start.y(), 1e-9);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    coordinateSystem().zeroAxes(0);
    EXPECT_NE(gCurrentRefFrame, before);
    gCoordinateConverter.getCursorPartPosition(dro);
    EXPECT_NEAR(dro.x(), 0.0, 1e-9);
    EXPECT_NEAR(dro.y(), start.y(), 1e-9);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
}

// Zero on a circle of the feature list: the datum's operation moves the origin, marks the feature
// as datum related through the list and pushes its undo, which takes the frame back.
void datumZeroesOnAListedFeature()
{
    const FreshDatum datum;
    const int32_t before = datum.before;
    CountPtr<RefFrame> frame;
    gFeatureList->clear();
    CountPtr<Feature> feature(new Feature);
    MathCircle* circle = new MathCircle;
    circle->setCenterPos(PosVec(12, 5, 3));
    feature->setMathFeat(CountPtr<MathFeat>(circle));
    gFeatureList->add(feature);
    EXPECT_TRUE(coordinateSystem().zeroOnFeature(feature->getId(), feature->getMathFeat(), 7));
    ASSERT_TRUE(findCurrentRefFrame(frame));
    EXPECT_NEAR(frame->getOrigin().x(), 12.0, 1e-9);
    EXPECT_NEAR(frame->getOrigin().z(), 0.0, 1e-9);
    EXPECT_TRUE(feature->flags().isDrel());
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    gFeatureList->clear();
}

int32_t gSkewWindowsQuit = 0;

void quitSkewWindow()
{
    CountPtr<Control> child, top;
    ControlIterator it(*gDesktop->getChildren());
    for (it.first(); it.get(child); it.next())
        top = child;
    if (top.isValid() && dynamic_cast<CreateSkewWindow*>(&*top) != nullptr) {
        ++gSkewWindowsQuit;
        top->keyPress(kKeyQuit);
    }
}

// The rotate-axis window's turn is the create skew line of the feature list that turns the frame,
// undone as one; the offset windows' values land on the current feature.
void rotateAndOffsetReachTheFeatureModel()
{
    const FreshDatum datum;
    const int32_t before = datum.before;
    gFeatureList->clear();
    datumClient().turnFrame(0.5, Projection::kZX);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    CountPtr<Feature> skew;
    ASSERT_TRUE(gFeatureList->getAt(0, skew));
    EXPECT_EQ(skew->getTypeCode(), 12);
    EXPECT_NE(gCurrentRefFrame, before);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    // Once the undo is over the skew window opens again; QUIT leaves it.
    gSkewWindowsQuit = 0;
    {
        MainLoopSteps steps(quitSkewWindow);
        EVT_ProcessEvents();
    }
    EXPECT_EQ(gSkewWindowsQuit, 1);
    EXPECT_EQ(gFeatureList->getCount(), 0);

    const CountPtr<Feature> keptLast = gLastFeature;
    gLastFeature = nullptr;
    const double values[3] = {1.0, 2.0, 3.0};
    datumClient().storeFeatureOffset(values, 1);
    gLastFeature = new Feature;
    datumClient().storeFeatureOffset(values, 1);
    double stored[3];
    int32_t type = 0;
    gLastFeature->offset().getOffset(stored, type);
    EXPECT_TRUE(gLastFeature->offset().hasOffset());
    EXPECT_EQ(stored[2], 3.0);
    EXPECT_EQ(type, 1);
    gLastFeature = keptLast;
}

// A position row of a listed feature zeroes the axis it stands for through the datum's operations;
// an older feature is duplicated first.
void featureRowsZeroTheDatum()
{
    const FreshDatum datum;
    const int32_t before = datum.before;
    CountPtr<RefFrame> frame;
    gFeatureList->clear();
    ASSERT_TRUE(partModel().addTestPointFeature(7.0, 2.0, 0.0));
    CountPtr<Feature> point;
    ASSERT_TRUE(gFeatureList->getAt(0, point));
    EXPECT_TRUE(point->zeroOnFeature(0));
    ASSERT_TRUE(findCurrentRefFrame(frame));
    EXPECT_NEAR(frame->getOrigin().x(), 7.0, 1e-9);
    EXPECT_NEAR(frame->getOrigin().y(), 0.0, 1e-9) << "only the row's axis";
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);

    // An older feature is zeroed on through its duplicate, built by the registered table.
    ASSERT_TRUE(partModel().addTestPointFeature(9.0, 4.0, 0.0));
    EXPECT_TRUE(point->zeroOnFeature(0));
    ASSERT_EQ(gFeatureList->getCount(), 3);
    ASSERT_TRUE(findCurrentRefFrame(frame));
    EXPECT_NEAR(frame->getOrigin().x(), 7.0, 1e-9);
    CountPtr<Feature> copy;
    ASSERT_TRUE(gFeatureList->getAt(2, copy));
    EXPECT_EQ(utf8(copy->binding().getConstruction()->getKey()), "ConDupPt");
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(gFeatureList->getCount(), 2) << "one undo takes the copy and the zero";
    gFeatureList->clear();
}

// The settings' test features are real point features, each the current one in turn.
void settingsAddTestPointFeatures()
{
    gFeatureList->clear();
    ASSERT_TRUE(partModel().addTestPointFeature(1.0, 2.0, 3.0));
    ASSERT_TRUE(partModel().addTestPointFeature(4.0, 5.0, 6.0));
    ASSERT_EQ(gFeatureList->getCount(), 2);
    CountPtr<Feature> current;
    EXPECT_EQ(gFeatureList->getCur(), 1);
    ASSERT_TRUE(gFeatureList->getAt(1, current));
    EXPECT_EQ(current->getTypeCode(), 7);
    EXPECT_EQ(current->values().getProjectionCode(), Projection::kXY);
    EXPECT_DOUBLE_EQ(current->getMathFeat()->GetDisplayedX(), 4.0);
    gFeatureList->clear();
}

// The feature list answers the toolkit (the pane shown, the current row), the program steps (a
// step's feature made current), the part view (a parent's result by name) and the coordinate
// system (a deleted zero feature loses its role).
void featureListAnswersItsUsers()
{
    gFeatureList->clear();
    CountPtr<Feature> point(new Feature);
    point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(point);
    gFeatureList->add(CountPtr<Feature>(new Feature));
    EXPECT_FALSE(partModel().isFeatureListShown());
    EXPECT_FALSE(listPaneView().isListShown());
    gFeatureList->setDisp(true);
    EXPECT_TRUE(partModel().isFeatureListShown());
    EXPECT_TRUE(listPaneView().isListShown()) << "the toolkit's rows paint from the same list";
    EXPECT_FALSE(partModel().isProgramShown());
    gFeatureList->setDprog(true);
    EXPECT_TRUE(partModel().isProgramShown());
    EXPECT_TRUE(listPaneView().isProgramShown());
    gFeatureList->setDprog(false);
    gFeatureList->setDisp(false);
    gFeatureList->selectLast();
    EXPECT_TRUE(partModel().isCurrentFeatureRow(1));
    EXPECT_FALSE(partModel().isCurrentFeatureRow(0));
    EXPECT_TRUE(listPaneView().isCurrentFeatureRow(1));
    EXPECT_FALSE(listPaneView().isCurrentFeatureRow(0));
    // The program cursor's step makes its feature the current one through the steps' client.
    CountPtr<Feature> first;
    EXPECT_TRUE(gFeatureList->getAt(0, first));
    if (first.isValid())
        programClient().selectFeature(first->getId());
    EXPECT_TRUE(first.isValid() && gLastFeature.isValid() && &*gLastFeature == &*first);

    CountPtr<MathFeat> parent;
    EXPECT_EQ(&partModel(), &partModelService());
    EXPECT_EQ(&datumFeatureList(), &datumFeatureListService());
    ASSERT_TRUE(partModel().findParentResult(String("1"), parent));
    EXPECT_EQ(&*parent, &*point->getMathFeat());
    EXPECT_FALSE(partModel().findParentResult(String("9"), parent));

    // The running program makes its datum with the machine set-up; until then the check brings one.
    const CountPtr<Datum> kept = gDatum;
    gDatum = new Datum;
    gDatum->setDatumFeatureIds(1, 0, 2, 0, 0);
    gFeatureList->removeById(2);
    int32_t prim, sec, zero, yZero, zZero;
    gDatum->getDatumFeatureIds(prim, sec, zero, yZero, zZero);
    EXPECT_EQ(prim, 1);
    EXPECT_EQ(zero, 0);
    gDatum = kept;
    gFeatureList->clear();
}

// The tolerances find their features in the one feature list: a concentricity of one circle to
// another measures the distance of their centres and names its reference.
void tolerancesFindTheListsFeatures()
{
    EXPECT_EQ(&partModel(), &partModelService());
    gFeatureList->clear();
    CountPtr<Feature> circles[2] = {CountPtr<Feature>(new CircleFeature), CountPtr<Feature>(new CircleFeature)};
    const PosVec centres[2] = {PosVec(10, 20, 0), PosVec(10.003, 20.004, 0)};
    for (int i = 0; i < 2; ++i) {
        MathCircle* result = new MathCircle;
        result->setCenterPos(centres[i]);
        result->setProjection(Projection::kXY);
        circles[i]->setMathFeat(CountPtr<MathFeat>(result));
        gFeatureList->add(circles[i]);
    }
    TolFeatureView view;
    ASSERT_TRUE(tolFeatureFinder().findFeature(circles[0]->getId(), view));
    EXPECT_EQ(view.id, circles[0]->getId());
    EXPECT_EQ(&*view.result, &*circles[0]->getMathFeat());
    ConcentricityTol tol(circles[1]->getId(), 1, 1.0, 0, uint16_t(circles[0]->getId()));
    EXPECT_EQ(tol.evaluate(), kTolPass);
    EXPECT_NEAR(tol.getActConcentricity(), 0.010, 1e-3);
    EXPECT_EQ(std::string(tol.getConcentricityRefText()), utf8(circles[0]->getLabel()));
    gFeatureList->clear();
    EXPECT_STREQ(tol.getConcentricityRefText(), "DNA");
}

// The start registered the construction table in the language in use: three points offer the
// ISO line before the least-squares line, and two points build the line through them.
void constructionTableIsRegistered()
{
    ParentResults three, two;
    for (int i = 0; i < 3; ++i) {
        MathPoint* p = new MathPoint;
        p->setPos(PosVec(i, 2.0 * i, 0));
        three.append(CountPtr<MathFeat>(p));
        if (i != 1)
            two.append(CountPtr<MathFeat>(new MathPoint(*p)));
    }
    ConstructionArray candidates;
    gConstructionManager.findApplicable(5, three, candidates);
    ASSERT_EQ(candidates.count(), 2u);
    CountPtr<Construction> first, second;
    candidates.get(0, first);
    candidates.get(1, second);
    EXPECT_EQ(utf8(first->getText()), "Best Form");
    EXPECT_EQ(utf8(second->getText()), "Best Fit");

    ConstructionArray tried;
    CountPtr<Construction> used;
    CountPtr<MathFeat> line(new MathLine);
    ASSERT_TRUE(gConstructionManager.construct(5, two, tried, used, line));
    EXPECT_EQ(utf8(used->getKey()), "ConTwoPtLine");
}

// The conversion corrects through the error compensation's tables, which the post-initialisation
// loaded (or made and stored): a one-pair X table scales X without any axis referenced.
void correctionsAreTheTables()
{
    EXPECT_EQ(&errorCorrection(), &errorCorrectionService());
    EXPECT_EQ(&stageCorrection(), &stageCorrectionService());
    // A file step of the tables names itself in the title until it ends.
    const int32_t messages = titleMessageCount();
    correctionEvents().fileStarted("SavingPrmec");
    String shown;
    EXPECT_TRUE(topTitleMessage(shown));
    EXPECT_EQ(titleMessageCount(), messages + 1);
    correctionEvents().fileEnded();
    EXPECT_EQ(titleMessageCount(), 0);
    EXPECT_TRUE(gNlec.isLoaded());
    EXPECT_TRUE(gNlec3d.isLoaded());
    uint32_t size = 0;
    ASSERT_NE(gSramManager, nullptr);
    EXPECT_TRUE(gSramManager->getDataSize(10, "slec", size) && size == SlecSet::kBlockBytes);
    EXPECT_TRUE(gSramManager->getDataSize(16, "nlec3d", size) && size == T_nlec::kBlockBytes);
    Slec& x = gSlecSet.axis(0);
    const Slec before = x;
    x.setEnabled(1);
    x.insertPair(100, 100.05);
    PosVec p(200, 1, 0);
    gCoordinateConverter.correctStagePosition(p);
    EXPECT_NEAR(p.x(), 200 * 100 / 100.05, 1e-9);
    EXPECT_EQ(p.y(), 1.0);
    x = before;
}

int gIdleCallbackRuns = 0;
void countIdleCallback(void*) { ++gIdleCallbackRuns; }

// The main screens are built and answer the devices and the toolkit; a new frame starts a new
// point list and repaints the side pane; "New Part Event" leaves the unit as after start-up.
void mainScreensAnswerTheirUsers()
{
    EXPECT_TRUE(gMainStarted);
    ASSERT_TRUE(gDesktop.isValid());
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_TRUE(gUnitState.mainScreensBuilt());
    EXPECT_FALSE(gUnitState.mainStartupPending());
    EXPECT_TRUE(gUnitState.autoDroEnabled());
    testUnit().setMeasuring(true);
    EXPECT_TRUE(gUnitState.measuring());
    // The axis motion's readings reach the current datum, which a position read does not move.
    ASSERT_TRUE(gDatum.isValid());
    const double count = gDatum->getAxisCounts(0);
    gDatum->setAxisCount(0, count + 40.0);
    PosVec read;
    gDatum->getAxisPosition(read);
    EXPECT_EQ(gDatum->getAxisCounts(0), count + 40.0) << "a position read moves nothing";
    checkAxisMotion();
    EXPECT_EQ(gDatum->getAxisCounts(0), count) << "the main-loop step's check hands the board's count over";

    gPointsEntered = 4;
    const CountPtr<ProbedPointList> before = gMeasurement.points;
    CountPtr<Control> side;
    ASSERT_TRUE(gDesktop->findChildById(WID_LEFT_SIDE, side));
    side->setDirty(false);
    // A preset of X to the value it shows installs a new frame with the DRO unchanged.
    const int32_t frameBefore = gCurrentRefFrame;
    PosVec dro;
    gCoordinateConverter.getCursorPartPosition(dro);
    const double values[3] = {dro.x(), 0.0, 0.0};
    coordinateSystem().preset(0, values);
    EXPECT_EQ(gCurrentRefFrame, frameBefore + 1);
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_TRUE(gMeasurement.points.isValid() && &*gMeasurement.points != (before.isValid() ? &*before : nullptr));
    EXPECT_TRUE(side->isDirty());

    gFeatureList->add(CountPtr<Feature>(new Feature));
    ParamList input;
    ParamList output;
    CMD_Execute("New Part Event", input, output);
    EXPECT_FALSE(gMeasuring);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(gCurrentRefFrame, 1);
    CountPtr<RefFrame> frame;
    EXPECT_TRUE(gRefFrames.find(0L, frame));
    EXPECT_FALSE(gRefFrames.find(2L, frame));
    EXPECT_EQ(gViewMode, restingViewMode());

    // The progress messages of the modules below (the error compensation, the part programs, the
    // replayed steps) reach the main screens' title pane.
    titlePane().pushKey("CurrentPosition");
    EXPECT_EQ(titleMessageCount(), 1);
    titlePane().clearMessages();
    EXPECT_EQ(titleMessageCount(), 0);

    testUnit().setSetupActive(true);
    EXPECT_TRUE(gUnitState.setupActive());
    testUnit().setSetupActive(false);

    // The shell's main-loop step reaches the screens' idle tick, which runs the idle callbacks.
    EXPECT_EQ(&mainScreen(), &mainScreenService());
    gIdleCallbackRuns = 0;
    addIdleCallback(countIdleCallback, nullptr);
    mainLoopStep(false, true);
    removeIdleCallback(countIdleCallback);
    EXPECT_EQ(gIdleCallbackRuns, 1);
    EXPECT_FALSE(gUnitState.setupActive());

    // The DRO rows show the stage position in part coordinates, and the live update draws them.
    // With video edge detection the unit rests on the camera: the DRO is the view of mode 1.
    const int32_t resting = gViewMode;
    mainWindow()->setViewMode(1, false);
    CountPtr<Control> found;
    ASSERT_TRUE(gDesktop->findChildById(WID_DRO_X, found));
    auto* droX = dynamic_cast<DroControl*>(&*found);
    ASSERT_NE(droX, nullptr);
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    String shown;
    droX->formatValue(shown);
    EXPECT_EQ(utf8(shown), defaultLinearText(part.x()));
    droX->setDirty(true);
    EVT_SetEventName("Paint DRO Update");
    EVT_ProcessEvents();
    EXPECT_FALSE(droX->isDirty());

    // The pad's commands are the library's: the video button twice goes to large video and back,
    // the inch/mm button flips the unit.
    ParamList press;
    press.setShort(0, 0);
    CMD_Execute("View Mode", press, output);
    CMD_Execute("View Mode", press, output);
    EXPECT_EQ(gViewMode, 3);
    CMD_Execute("View Mode", press, output);
    EXPECT_EQ(gViewMode, 0);
    mainWindow()->setViewMode(resting, false);
    const bool inch = gDisplaySettings->isInch();
    CMD_Execute("Toggle Inch / MM", input, output);
    EXPECT_NE(gDisplaySettings->isInch(), inch);
    CMD_Execute("Toggle Inch / MM", input, output);
    EVT_ProcessEvents();

    // The tab commands are the library's: the program tab becomes current with its name, and the
    // main window takes the measure tab back.
    ParamList tab;
    tab.setShort(0, 1);
    CMD_Execute("Select Main Tab", tab, output);
    EXPECT_EQ(gCurrentMainTab, 1);
    String name;
    ParamList ask;
    ask.setShort(0, 1);
    ask.setPointer(1, &name);
    CMD_Execute("Get Tab Name", ask, output);
    EXPECT_TRUE(name == currentText("ProgramTab"));
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, 5);
    mainWindow()->selectTab(kTabMeasure);
    EXPECT_EQ(gCurrentMainTab, 0);
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, resting);
    // The tool bar's commands are the library's: on the measure tab with nothing measured the
    // feature groups' separator shows, the program group's hides, and a place has its face.
    ParamList state;
    CMD_Execute("Get TB State", input, state);
    int32_t hidden = -1;
    state.getLong(0, hidden);
    EXPECT_EQ(hidden, 0);
    CMD_Execute("Get Prog TB State", input, state);
    state.getLong(0, hidden);
    EXPECT_EQ(hidden, 1);
    ParamList face;
    CMD_Execute("Get TB Bitmap", press, face);
    void* bitmap = nullptr;
    face.getPointer(0, bitmap);
    EXPECT_NE(bitmap, nullptr);
    // The create button reaches the create windows (nothing measured: nothing opens).
    openCreateWindow();
}

// The main library's program list and file commands are the main screens' own: a copy of the
// settings image goes to the drive without a question when none is there, the program list
// answers for its rows, and the position display toggles.
void programListAndFileCommandsAnswer()
{
    char copy[4096];
    ASSERT_TRUE(FileIoUsb::completeName("settings.bin", copy, sizeof copy));
    std::remove(copy);
    ParamList none;
    ParamList out;
    EXPECT_EQ(CMD_Execute("Save Settings", none, out), 1);
    FILE* saved = std::fopen(copy, "rb");
    ASSERT_NE(saved, nullptr);
    std::fseek(saved, 0, SEEK_END);
    EXPECT_EQ(std::ftell(saved), 2097152L);
    std::fclose(saved);
    std::remove(copy);

    ParamList row;
    String name("not emptied");
    row.setShort(0, 30);
    row.setPointer(1, &name);
    ParamList answer;
    EXPECT_EQ(CMD_Execute("Get Program Info", row, answer), 1);
    EXPECT_TRUE(name.isEmpty());

    const int32_t mode = gDisplaySettings->getDisplayMode();
    gDisplaySettings->setDisplayMode(2);
    CMD_Execute("TogglePositionDisplayMode", none, out);
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 0);
    gDisplaySettings->setDisplayMode(mode);
}

// The program store in the running program: the store buttons reach the program manager, the
// loader knows the kinds of every built module by their tags, the store button draws only in the
// program view, and a failed load names the program in the unit's language.
void programStoreAnswersTheButtons()
{
    ASSERT_EQ(gUsbDriveInstalled, 1u) << "the host's folder stands in for the drive";
    gProgramStore.setUsbStore(true);
    EXPECT_TRUE(gProgramStore.isUsbStore());
    gProgramStore.setUsbStore(false);
    EXPECT_FALSE(gProgramStore.isUsbStore());

    EXPECT_NE(dynamic_cast<ProgramStepLevel*>(&*makeStep(String("ProgramStepPrimary"))), nullptr);
    EXPECT_NE(dynamic_cast<ProgramStepSystemSettings*>(&*makeStep(String("ProgramStepSystemSettings"))), nullptr);
    EXPECT_NE(dynamic_cast<ProgramStepUserMessage*>(&*makeStep(String("ProgramStepUserMessage"))), nullptr);
    EXPECT_FALSE(makeStep(String("ProgramStepFoo")).isValid());

    ScrRect button(100, 550, 80, 40, ScrRect::kOriginSize);
    ParamList input;
    ParamList output;
    input.setShort(0, 6);
    input.setPointer(1, &button);
    EXPECT_EQ(CMD_Execute("Prog Draw Tab Button", input, output), 1);

    String text = currentText("ProgramLoadFailure");
    text.strReplace('#', String("P1"));
    EXPECT_EQ(utf8(text), "Unable to load program P1.");
}

int gCorrectionBoxes = 0;

// A running box of questions is answered Yes, any other closes.
void answerCorrectionBoxYes()
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    ++gCorrectionBoxes;
    box->setAnswer(box->getButtonSet() == MessageBoxWindow::kYesNo ? MessageBoxWindow::kAnswerYes
                                                                   : MessageBoxWindow::kAnswerNone);
    box->close(false);
}

// The main-screen library registers the grid calibration: on a 2 x 2 table the points measured
// from the feature list (the last 0.05 off in X) become its corrections, answered Yes throughout.
void gridCalibrationIsACommand()
{
    const T_nlec kept = gNlec;
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame))
        installStartupRefFrames();
    gFeatureList->clear();
    const PosVec stations[] = {PosVec(0, 0, 0), PosVec(10, 0, 0), PosVec(0, 10, 0), PosVec(10.05, 10, 0)};
    for (const PosVec& at : stations) {
        CountPtr<Feature> feature(new Feature);
        MathPoint* point = new MathPoint;
        point->setPos(at);
        feature->setMathFeat(CountPtr<MathFeat>(point));
        gFeatureList->add(feature);
    }
    gNlec.reset();
    gNlec.setLoaded();
    gNlec.setGridSize(2, 2);
    gNlec.setBlockSize(10, 10);
    // The calibration's own boxes, the toolkit's, answered from the main loop's idle tick. Their
    // modal loops pump a host of their own, so that the program's script (its quit) stays ahead;
    // its clock goes on from the program's and hands the time back.
    auto* program = static_cast<FakeHost*>(shellHost());
    ASSERT_NE(program, nullptr);
    const uint32_t start = program->tickCount();
    FakeHost boxes(start);
    boxes.setStepLimit(2000);
    boxes.setFailureHandler([](const char* message, void*) { ADD_FAILURE() << "box host: " << message; }, nullptr);
    gCorrectionBoxes = 0;
    setShellHost(&boxes);
    {
        MainLoopSteps steps(answerCorrectionBoxYes);
        EXPECT_EQ(CMD_Execute("Calibrate Nlec"), 1);
    }
    setShellHost(program);
    program->advanceClock(boxes.tickCount() - start);
    EXPECT_EQ(gCorrectionBoxes, 4) << "the moved grid, the perfect grid, the largest error, the saved grid";
    double dx = 0.0, dy = 0.0;
    gNlec.getStation(1, 1, dx, dy);
    EXPECT_NEAR(dx, 0.05, 1e-7);
    gFeatureList->clear();
    gNlec = kept;
    gNlec.saveToSram();
}

// A feature's drawing paints the frame of the feature view: its fill and the current preset's
// handle in colour 0. Its outline is the box of the replayed step's feature, grown by the margin
// around the machine position.
void featureViewDrawsItsFrame()
{
    const CountPtr<Feature> keptStep = gMeasurement.stepFeature;
    PosVec low, high;
    gMeasurement.stepFeature = CountPtr<Feature>();
    EXPECT_FALSE(mainScreen().isInsideStepFeatureBox(1.0, low, high)) << "no step replayed";
    gMeasurement.stepFeature = new PointFeature;
    gMeasurement.stepFeature->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    EXPECT_TRUE(mainScreen().isInsideStepFeatureBox(1e6, low, high));
    EXPECT_DOUBLE_EQ(high.x() - low.x(), 2e6);
    gMeasurement.stepFeature = keptStep;

    ScrContext dc;
    const ScrRect frame(161, 120, 452, 411);
    EXPECT_FALSE(gFeatureViewState.drawFeature(dc, frame, CountPtr<Feature>(), false));
    gFeatureViewState.setViewAngles(3.141592653589793, 1.570796326794897);
    PointFeature feature;
    drawFeatureView(feature, dc, frame, nullptr, false);
    EXPECT_EQ(dc.getPixel(300, 260), 0x1CE7);
    EXPECT_EQ(dc.getPixel(306, 119), 0x0000);
    EXPECT_EQ(dc.getPixel(453, 265), 0xFFFF);
}

// A create window's FINISH lists its feature in the running program; the loader knows the step of
// a created feature.
void createWindowsListTheirFeatures()
{
    EXPECT_TRUE(makeStep(String("ProgramStepCreateFeature")).isValid());
    EXPECT_EQ(&mainScreen(), &mainScreenService()) << "the create windows begin on the main screens";
    gFeatureList->clear();
    gMeasuredFeature = CountPtr<Feature>(new PointFeature);
    {
        CountPtr<Control> window(new CreatePointWindow);
        EXPECT_TRUE(gMeasurement.createMode);
        window->keyPress(kKeyFinish);
    }
    EXPECT_FALSE(gMeasurement.createMode);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(gLastFeature->getTypeCode(), 7);
    clearUndo();
    gFeatureList->clear();
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
}

// The main screens begin a measurement, which shows on them: the circle is measured at once with
// its minimum as the needed count. The measurement answers the modules below it, and the main
// screens theirs.
void measurementAnswersTheScreens()
{
    beginMeasurement(1, false);
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 1);
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gMeasurement.pointsNeeded, 3);
    EXPECT_EQ(gMeasurement.lastType, 1);
    ParamList none;
    EVT_SendEventName("Show DRO Event", none);
    EXPECT_FALSE(gMeasuring);
    EXPECT_EQ(gUnitState.viewMode(), gViewMode);

    // A new coordinate system discards the points and repaints the side pane with the frame.
    gPointsEntered = 2;
    CountPtr<Control> side;
    ASSERT_TRUE(gDesktop->findChildById(WID_LEFT_SIDE, side));
    side->setDirty(false);
    datumClient().frameInstalled();
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_TRUE(side->isDirty());

    // A feature the feature model constructs by itself (a duplicate that became the measured
    // feature) is recorded as the measurement's step.
    const bool locked = gProgramManager.isLocked();
    gProgramManager.setLocked(false);
    gProgramManager.beginRecording();
    featureClient().duplicateMeasured(gMeasuredFeature);
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(utf8(last->getTypeName()), "ProgramStepProbed");
    gProgramControl.stop();
    gProgramManager.setLocked(locked);
    EXPECT_TRUE(makeStep(String("ProgramStepConstructed")).isValid());
    gMeasuredFeature = CountPtr<Feature>();
}

// The change commands are the main screens' own: a choice handled lets stage movement bring the
// DRO back.
void changeCommandsAreBound()
{
    const CountPtr<Feature> selected = gLastFeature;
    gLastFeature = CountPtr<Feature>();
    testUnit().setAutoDroEnabled(false);
    ParamList input, output;
    input.setShort(0, 0);
    CMD_Execute("Change Tol Button", input, output);
    EXPECT_TRUE(gAutoDroEnabled);
    testUnit().setAutoDroEnabled(false);
    CMD_Execute("Change Fit Routine Button", input, output);
    EXPECT_TRUE(gAutoDroEnabled);
    gLastFeature = selected;
}

// The pages of the printer kit's document files in a folder: the PDF's page count (pdfinfo), and
// whether its first page's picture is there.
int printedPages(const TempDir& folder)
{
    std::string info;
    if (FILE* pipe = popen(("pdfinfo '" + folder.file("job-0001.pdf") + "' 2>/dev/null").c_str(), "r")) {
        char chunk[512];
        while (fgets(chunk, sizeof chunk, pipe) != nullptr)
            info += chunk;
        pclose(pipe);
    }
    const auto pages = info.find("Pages:");
    if (pages == std::string::npos || !std::filesystem::exists(folder.file("job-0001-p1.png")))
        return -1;
    return std::atoi(info.c_str() + pages + 6);
}

// Points $TARVO_PRINT at a folder of its own while it lives.
class PrintFolderScope {
public:
    PrintFolderScope()
    {
        const char* saved = std::getenv("TARVO_PRINT");
        mHad = saved != nullptr;
        mSaved = mHad ? saved : "";
        setenv("TARVO_PRINT", folder.path().c_str(), 1);
    }
    ~PrintFolderScope()
    {
        if (mHad)
            setenv("TARVO_PRINT", mSaved.c_str(), 1);
        else
            unsetenv("TARVO_PRINT");
    }
    TempDir folder;

private:
    bool mHad = false;
    std::string mSaved;
};

// PRINT on the feature view prints the feature's panel as a page of the printer kit: one PDF of
// one page with its picture in the print folder; the shell's printer questions are the kit's
// answers.
void featurePrintReachesThePage()
{
    {
        PrintFolderScope print;
        std::vector<uint16_t> screen(800 * 600, 0xFFFF);
        std::fill(screen.begin() + 800 * 100, screen.begin() + 800 * 110, uint16_t{0});
        EXPECT_EQ(&reports(), &reportsService());
        EXPECT_TRUE(reports().printScreenPage(screen.data(), 663, 463, 800));
        EXPECT_EQ(printedPages(print.folder), 1);
    }
    {
        PrintFolderScope print;
        gFeatureList->clear();
        ASSERT_TRUE(partModel().addTestPointFeature(1.0, 2.0, 3.0));
        CountPtr<Feature> point;
        ASSERT_TRUE(gFeatureList->getAt(0, point));
        KeepGlobal<CountPtr<Feature>> last(gLastFeature);
        ScopedUnitState mode;
        gLastFeature = point;
        mode.setViewMode(2);  // the feature view
        EXPECT_TRUE(measureKeyPress(kKeyPrint));
        EXPECT_EQ(printedPages(print.folder), 1);
    }
    gFeatureList->clear();

    EXPECT_EQ(&printer(), &printerService()) << "the shell's printer questions are the USB printer's";
    String model;
    ParamList input, output;
    input.setShort(0, 0);  // the text pointer is the second cell
    input.setPointer(1, &model);
    CMD_Execute("GetPrinterModel", input, output);
    EXPECT_TRUE(model == String("Deskjet 6500"));
    String mode;
    input.setPointer(1, &mode);
    CMD_Execute("IsPrinterTextCapable", input, output);
    EXPECT_TRUE(mode == gCurrentText->getText("PrinterTextMode"));
}

// Every name of the report formula table has its handler in the formula table; the polar
// tolerance fields of the Tolerance Report stay unknown names.
void reportFormulasAnswerByName()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream table(std::string(source) + "/assets/reports/formulas.tsv");
    ASSERT_TRUE(table.good());
    CountPtr<Feature> none;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string name = line.substr(0, line.find('\t'));
        ParamList input;
        ParamList output;
        input.setPointer(0, &none);
        EXPECT_EQ(CMD_ExecuteFormula(name.c_str(), input, output), 1) << name;
    }
    ParamList input;
    ParamList output;
    input.setPointer(0, &none);
    EXPECT_EQ(CMD_ExecuteFormula("GTF_nomr", input, output), 0);
    CountPtr<Feature> point(new PointFeature);
    double value = 0.0;
    String text;
    int32_t kind = 0;
    String label;
    EXPECT_TRUE(evaluateReportFormula(point, "blank", value, text, kind, label));
    EXPECT_EQ(utf8(text), " ");
}

// The start-up built the six report templates; PRINT prints the feature list as a report, on the
// USB printer a PDF with the feature and its position as the display writes it, on the file
// destination "otprint.txt", on the serial device port 0.
void printedReportsReachTheirDestinations()
{
    EXPECT_EQ(&reports(), &reportsService()) << "the start-up built the report templates";
    EXPECT_EQ(gReportManager.templateCount(), 6u);
    gFeatureList->clear();
    ASSERT_TRUE(partModel().addTestPointFeature(1.25, 2.5, 3.0));
    CountPtr<Feature> point;
    ASSERT_TRUE(gFeatureList->getAt(0, point));
    const int32_t destination = gSetupSettings->getPrintDestination();
    const int32_t button = gSetupSettings->getPrintButton();
    gSetupSettings->setPrintButton(0);
    ParamList input, output;
    {
        PrintFolderScope print;
        gSetupSettings->setPrintDestination(0);
        EXPECT_EQ(CMD_Execute("Print", input, output), 1);
        std::string text;
        if (FILE* pipe =
                popen(("pdftotext -layout '" + print.folder.file("job-0001.pdf") + "' - 2>/dev/null").c_str(), "r")) {
            char chunk[512];
            while (fgets(chunk, sizeof chunk, pipe) != nullptr)
                text += chunk;
            pclose(pipe);
        }
        EXPECT_NE(text.find("Tarvo Feature Printout"), std::string::npos) << text;
        EXPECT_NE(text.find(utf8(point->getName())), std::string::npos) << text;
        EXPECT_NE(text.find("1.2500"), std::string::npos) << text;
    }
    char path[4096];
    ASSERT_TRUE(FileIoUsb::completeName("otprint.txt", path, sizeof path));
    std::filesystem::remove(path);
    gSetupSettings->setPrintDestination(2);
    EXPECT_EQ(CMD_Execute("Print", input, output), 1);
    std::ifstream file(path);
    std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("Tarvo Feature Printout"), std::string::npos);
    std::filesystem::remove(path);

    // The serial device is port 0's printer: on this unit the emulated port's file. The gauge that
    // this unit's start-up gave the port would make the printer ask for its cable, a box that no
    // one answers inside this check: the port's own devices take it for the print.
    LogCapture log;
    ASSERT_TRUE(gRs232PortTable.resetDevices(0));
    gSetupSettings->setPrintDestination(1);
    EXPECT_EQ(CMD_Execute("Print", input, output), 1);
    const std::string port = std::string(std::getenv("TARVO_HOME")) + "/COM1_debug.txt";
    std::string sent;
    waitUntil([&] {
        std::ifstream in(port, std::ios::binary);
        sent.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return sent.find("Tarvo Feature Printout") != std::string::npos;
    });
    EXPECT_NE(sent.find("Tarvo Feature Printout"), std::string::npos) << sent;
    EXPECT_FALSE(log.contains("Serial::printText not connected"));
    serial().attachMitutoyoGauge();  // as the start-up left the port
    gSetupSettings->setPrintDestination(destination);
    gSetupSettings->setPrintButton(button);
    gFeatureList->clear();
}

// A height point from the point-count pane enters the measurement as a device point.
void heightPointsReachTheMeasurement()
{
    DevicePoint record;
    record.position[2] = 3.0;
    testUnit().setMeasuring(false);
    EXPECT_EQ(enterDevicePoint(record), 0) << "nothing is measured";
}

// A point from a probe, the optical edge or the video tools goes to the point print file on the drive.
void pointsReachThePrintFile()
{
    char path[4096];
    ASSERT_TRUE(FileIoUsb::completeName("otprint.txt", path, sizeof path));
    std::filesystem::remove(path);
    ASSERT_TRUE(gSetupSettings.isValid());
    const int32_t format = gSetupSettings->getSendOnEdge();
    gSetupSettings->setSendOnEdge(QuickString("1"));
    LogCapture log;
    writePointToPrintFile(ProbedPt(PosVec(1.0, 2.0, 3.0), UnitVec(), CountPtr<ProbeTip>()));
    gSetupSettings->setSendOnEdge(QuickString(std::to_string(format).c_str()));
    EXPECT_FALSE(log.contains(" not connected"));
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

// The main window holds the top-right pad with its strip and the status bar; the help and the
// calibration commands are the pad's, and each refuses a second run while one is open.
void topRightPadIsTheMainWindows()
{
    CountPtr<Control> found;
    ASSERT_TRUE(gDesktop->findChildById(1001, found));
    EXPECT_EQ(found->getRect()->getLeft(), gSystemConfig.isFull3D() ? 401 : (gSystemConfig.isOeEnabled() ? 461 : 524));
    ASSERT_TRUE(gDesktop->findChildById(1002, found));
    EXPECT_STREQ(static_cast<ButtonControl&>(*found).getPressCommand().c_str(), "Undo");
    EXPECT_TRUE(gDesktop->findChildById(1009, found));
    EXPECT_TRUE(gDesktop->findChildById(1026, found));
    LogCapture log;
    ParamList input;
    ParamList output;
    gHelpOpen = true;
    EXPECT_EQ(CMD_Execute("Help", input, output), 0);
    gHelpOpen = false;
    gTsCalibrating = true;
    EXPECT_EQ(CMD_Execute("Calibrate Touch Screen", input, output), 0);
    gTsCalibrating = false;
    EXPECT_FALSE(log.contains("Not built yet"));
}

// The main window holds the feature display pane, the one the live position refreshes.
void featureDisplayPaneIsTheMainWindows()
{
    ASSERT_NE(gFLCenterWindow, nullptr);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(mainWindow()->flCenterWindow(), static_cast<Control*>(gFLCenterWindow));
    EXPECT_EQ(gFLCenterWindow->getId(), 1005);
}

// The tolerance windows take keys only in the tolerance view. A point with a position tolerance
// shown there: a touch on the X nominal box, typed digits and ENTER store the nominal in the part,
// and the group icon below is painted with the new result.
void toleranceWindowsEditTheCurrentTolerance()
{
    ASSERT_NE(gFLCenterWindow, nullptr);
    const int32_t oldView = gViewMode;
    testUnit().setViewMode(4);

    gFeatureList->clear();
    CountPtr<Feature> point(new PointFeature);
    MathPoint* result = new MathPoint;
    result->setProjection(Projection::kXY);
    point->setMathFeat(CountPtr<MathFeat>(result));
    gFeatureList->add(point);
    const BiDirTol part(point->getId(), 1, 0, 10.0, 10.0, 0.1, 0.1, 0);
    BiDir2Tol* tol = new BiDir2Tol(point->getId(), 1, part, part, part, 3);
    point->tolerances().addClearingUndo(CountPtr<Tol>(tol));
    const CountPtr<Feature> oldFeature = gLastFeature;
    gLastFeature = point;

    ScrContext context;
    gFLCenterWindow->paint(context, 0, 0, 0);
    CountPtr<Control> window = gFLCenterWindow->toleranceWindow(MainFLCenterWindow::kBiDir2);
    ASSERT_TRUE(gFLCenterWindow->hasChild(window));
    auto icon = []() {
        std::string pixels;
        for (int y = 420; y <= 450; ++y)
            for (int x = 176; x <= 206; ++x)
                pixels += std::to_string(gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)]) + ",";
        return pixels;
    };
    const std::string passing = icon();

    CountPtr<Control> nominal = static_cast<BiDir2TolWindow&>(*window).entryBox(0, 0);
    EXPECT_TRUE(gFLCenterWindow->touchPress(ScrPoint(256, 238), 0));
    gFLCenterWindow->touchRelease(ScrPoint(256, 238));
    EXPECT_TRUE(nominal->hasFocus());
    // The view mode the main screens answer: outside the tolerance view the window takes no key.
    testUnit().setViewMode(1);
    EXPECT_FALSE(window->keyPress(kKeyDigit0 + 9));
    testUnit().setViewMode(4);
    for (int32_t key : {kKeyDigit0 + 1, kKeyDigit0 + 2})
        EXPECT_TRUE(gFLCenterWindow->keyPress(key));
    gFLCenterWindow->keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->getXTol().storedNom(), 12.0);
    EXPECT_EQ(tol->getResult(), kTolFail);
    gFLCenterWindow->paint(context, 0, 0, 0);
    EXPECT_NE(icon(), passing);

    gFLCenterWindow->hideToleranceWindows();
    gLastFeature = oldFeature;
    gFeatureList->clear();
    testUnit().setViewMode(oldView);
}

// The setup centre made its frame at start-up and answers the main screens, the error
// compensation's files and the extra menu's configurator: the page on show is stored and
// reloaded, and setup is left for the main screen.
int gSetupPageSaves = 0;
int gSetupPageLoads = 0;

struct RecordingSetupPage : SetupPage {
    void save() override { ++gSetupPageSaves; }
    void load() override { ++gSetupPageLoads; }
};

void setupCentreAnswersItsUsers()
{
    ASSERT_TRUE(gSetupFrame.isValid());
    EXPECT_FALSE(gDesktop->hasChild(gSetupFrame));
    registerSetupPage("SetupLanguage", [] { return CountPtr<Control>(new RecordingSetupPage); });
    SetupWindow::buildItemList();
    gSetupPageSaves = 0;
    gSetupPageLoads = 0;
    CMD_Execute("Setup");
    EXPECT_TRUE(gSetupActive);
    EXPECT_TRUE(gDesktop->hasChild(gSetupFrame));
    EXPECT_EQ(gSetupPageLoads, 1);
    CountPtr<Control> page;
    SetupWindow::getCurrentPage(page);
    EXPECT_TRUE(isShownSetupPage(page.isValid() ? &*page : nullptr));
    setupCentre().saveSetupPage();
    setupCentre().reloadSetupPage();
    EXPECT_EQ(gSetupPageSaves, 1);
    EXPECT_EQ(gSetupPageLoads, 2);
    setupCentre().leaveSetupCentre();
    EXPECT_FALSE(gSetupActive);
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_EQ(gSetupPageSaves, 3);  // FINISH saves, then its leaving
    EXPECT_FALSE(isShownSetupPage(page.isValid() ? &*page : nullptr));
    page = CountPtr<Control>();
    registerSetupPage("SetupLanguage", nullptr);
    SetupWindow::buildItemList();
}

// The extra menu's report header editor is the setup centre's: its FINISH, on a panel of its
// own (the run's script may be over), stores the six texts.
void reportHeaderEditorIsTheSetupCentres()
{
    const String kept = gSetupSettings->getLeft3();
    sramWrite(4, "Left3", String("Stale"));
    Host* runHost = shellHost();
    FakeHost panel;
    panel.setStepLimit(2000);
    panel.keyDown('F');
    setShellHost(&panel);
    setupCentre().runReportHeaderWindow();
    setShellHost(runHost);
    EXPECT_FALSE(panel.limitHit());
    String stored;
    EXPECT_TRUE(sramRead(4, "Left3", stored));
    EXPECT_TRUE(stored == kept);
}

// The board's windows and the main screens' encoder commands reach the encoders page: its axis,
// its save (whose values reach the board in use) and its reload, which "Set MZ Pos" runs.
void encoderPageAnswersItsProcedures()
{
    EXPECT_FALSE(setupCentre().isEncoderPageOpen());
    CMD_Execute("Setup");
    ParamList row;
    row.setShort(0, 102);
    ParamList none;
    CMD_Execute("Select Setup Item", row, none);
    ASSERT_NE(gSetupEncodersWindow, nullptr);
    EXPECT_TRUE(setupCentre().isEncoderPageOpen());
    EXPECT_EQ(setupCentre().selectedAxis(), 0);
    EXPECT_TRUE(axisWindowClient().isEncoderPageOpen()) << "the encoder calibration asks the same page";
    EXPECT_EQ(axisWindowClient().selectedAxis(), 0);
    SetupSettings& s = *gSetupSettings;
    const uint16_t gain = s.getGain90Deg(0);
    const int32_t zero = s.getMZCounts(0);
    Control& box = *gSetupEncodersWindow->control(SetupCenterEncodersWindow::kGain90);
    box.setValueText(QuickString("141"));
    gAxisBdHw->setDatagramTrace(true);
    setupCentre().savePage();
    gAxisBdHw->setDatagramTrace(false);
    EXPECT_TRUE(boardLogHas("0 Sent Cmd: Set X 90 Deg Scale Gain Data: 141"));
    box.setValueText(QuickString("150"));
    // The count of now becomes the machine zero that the reloaded page shows and saves again.
    const double count = gDatum->getAxisCounts(0);
    gDatum->setAxisCount(0, 4000.0);
    CMD_Execute("Set MZ Pos");
    EXPECT_EQ(std::string(box.getValueText().c_str()), "141");
    const double resolution = s.getEncoderResolution(0);
    EXPECT_NEAR(gSetupEncodersWindow->control(SetupCenterEncodersWindow::kMzOffset)->getValue(), 4000.0 * resolution,
                1e-9);
    setupCentre().savePage();
    EXPECT_EQ(s.getMZCounts(0), 4000);
    gDatum->setAxisCount(0, count);
    gDatum->setZeroOffsetCounts(0, zero);
    s.setGain90Deg(0, gain);
    s.setMZCounts(0, zero);
    CMD_Execute("Setup");
    EXPECT_FALSE(gSetupActive);
    EXPECT_FALSE(setupCentre().isEncoderPageOpen());
}

// The touch-screen calibration reaches the miscellaneous page: a FINISH with a changed grid
// stores it and keeps setup open for the calibration (one already running here, so none opens);
// a calibration made in setup hands its grid and pressure to the page.
void miscellaneousPageTakesTheTouchCalibration()
{
    SetupSettings& s = *gSetupSettings;
    const int32_t cols = s.getTsGridCols();
    CMD_Execute("Setup");
    ASSERT_TRUE(gSetupActive);
    int16_t index = -1;
    SetupItem item;
    for (int16_t i = 0; gSetupItems.get(static_cast<uint32_t>(i), item); ++i)
        if (dynamic_cast<SetupCenterMiscellaneousWindow*>(&*item.page) != nullptr)
            index = i;
    ASSERT_GE(index, 0);
    const int16_t keptTop = gSetupTopItem;
    gSetupTopItem = index;
    ParamList row;
    row.setShort(0, 100);
    ParamList none;
    CMD_Execute("Select Setup Item", row, none);
    ASSERT_NE(gSetupMiscellaneousWindow, nullptr);
    EXPECT_TRUE(setupCentre().isMiscSetupPageOpen());
    gSetupMiscellaneousWindow->value(SetupCenterMiscellaneousWindow::kGridCols)
        ->setValueText(QuickString(cols == 4 ? 3 : 4));
    gTsCalibrating = true;
    gSetupFrame->keyPress(kKeyFinish);
    gTsCalibrating = false;
    EXPECT_EQ(s.getTsGridCols(), cols == 4 ? 3 : 4);
    EXPECT_TRUE(gSetupActive) << "setup stays for the calibration";

    LogCapture log;
    ASSERT_NE(s.getTsOffsets(), nullptr);
    const std::vector<uint8_t> grid(s.getTsOffsets(), s.getTsOffsets() + SetupSettings::kTsOffsetsSize);
    setupCentre().takeTsCalibration(grid.data(), 3, 3, 2750);
    EXPECT_FALSE(log.contains("Setup::takeTsCalibration not connected"));
    EXPECT_EQ(std::string(
                  gSetupMiscellaneousWindow->value(SetupCenterMiscellaneousWindow::kPressure)->getValueText().c_str()),
              "2750");
    s.setTsGridCols(cols);
    gSetupMiscellaneousWindow->load();
    CMD_Execute("Setup");
    EXPECT_FALSE(gSetupActive);
    gSetupTopItem = keptTop;
}

// The main command library reaches the error correction pages: the SLEC axis choice's command
// stores the table left, the NLEC station buttons' commands step the station shown.
void correctionPagesAnswerTheirCommands()
{
    CMD_Execute("Setup");
    ASSERT_NE(gSetupSlecWindow, nullptr);
    ASSERT_NE(gSetupNlecWindow, nullptr);
    SetupSettings& s = *gSetupSettings;
    const int32_t axis = s.getSlecAxis();
    s.setSlecAxis(0);
    gSetupSlecWindow->showCurrentStation();
    gSetupSlecWindow->axisChoice()->setValueText(QuickString(1));
    CMD_Execute("Reload Slec Setup");
    EXPECT_EQ(s.getSlecAxis(), 1);
    s.setSlecAxis(axis);
    const T_nlec lower = gNlec;
    gNlec.setGridSize(3, 3);
    gSetupNlecWindow->load();
    CMD_Execute("Inc Nlec X Station");
    CMD_Execute("Inc Nlec Y Station");
    EXPECT_EQ(gSetupNlecWindow->stationX(), 2);
    EXPECT_EQ(gSetupNlecWindow->stationY(), 2);
    CMD_Execute("Dec Nlec X Station");
    EXPECT_EQ(gSetupNlecWindow->stationX(), 1);
    gNlec = lower;
    CMD_Execute("Setup");
    EXPECT_FALSE(gSetupActive);
}

// The clock chip is the model over the host's local time, and its date and time texts (the data
// files' headers) are in the display's formats.
void clockAnswersFromTheHostsTime()
{
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(hostClockOffset());
    const std::tm local = *std::localtime(&now);
    EXPECT_EQ(readClockField(6) + 2000, local.tm_year + 1900);
    EXPECT_EQ(readClockField(5), local.tm_mon + 1);
    EXPECT_EQ(readClockField(4), local.tm_mday);
    EXPECT_EQ(getDateText().length(), 10u);
    EXPECT_EQ(getTimeText().length() >= 9u, true);
    // A new camera image takes its capture time from the host's local time, which the wiring
    // hands to the geometry.
    MathVideoImage image;
    CaptureTime captured;
    image.getDateTime(captured);
    const std::time_t taken = std::time(nullptr);
    const std::tm hostTime = *std::localtime(&taken);
    EXPECT_EQ(captured.yearsSince1900, hostTime.tm_year);
    EXPECT_EQ(captured.dayOfYear, hostTime.tm_yday);
}

// A unit without "tarvo.ini" has an emulated port 0: the setup's serial settings reach it, and a
// host's line in its receive ring is answered by the main loop's serial service into the
// emulation file.
void serialPortsAnswerTheHost()
{
    Rs232PortHandler* port = gRs232PortTable.getHandler(0);
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->isHardwarePresent());
    serial().configureSerialPort(9600, 7, 2, 1, 0);
    EXPECT_EQ(port->getBaudRate(), 9600);
    EXPECT_EQ(port->getParity(), 2);
    applySerialSettings();
    EXPECT_EQ(port->getBaudRate(), gSetupSettings->serialLine().baud) << "back to the setup's line";
    // An emulated port receives nothing, so its writer thread never fills this ring: the test may.
    const std::string file = std::string(std::getenv("TARVO_HOME")) + "/COM1_debug.txt";
    auto fileText = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // What earlier checks sent stays in the file; what they sent last may still be on its way
    // there: wait until the port has nothing left and the file rests.
    std::size_t before = fileText().size();
    for (int32_t ms = 0; ms < 2000; ms += 50) {
        platform::sleepMs(50);
        const std::size_t now = fileText().size();
        if (now == before && port->txList().isEmpty())
            break;
        before = now;
    }
    for (char c : std::string("VERSION\r"))
        port->rxList().push(uint8_t(c));
    serial().serviceSerialPorts();
    std::string text;
    waitUntil([&] {
        const std::string all = fileText();
        text = all.size() > before ? all.substr(before) : std::string();
        return text == "Tarvo\rv2.00.01\r";
    });
    EXPECT_EQ(text, "Tarvo\rv2.00.01\r");
}

// The debug page's history is kept while the debug setting is on, and the page scrolls through
// its main command.
bool lastHistoryLineHas(const char* text)
{
    char line[128];
    const uint32_t count = logHistoryCount();
    return count > 0 && logHistoryLine(count - 1, line, sizeof line) && std::strstr(line, text) != nullptr;
}

void debugPageKeepsAndScrollsTheHistory()
{
    const bool debugWas = gSystemConfig.isDebugEnabled();
    const uint8_t levelWas = gSystemConfig.getPasswordLevel();
    const int32_t topWas = gDebugTopLine;
    const bool qWas = gSystemConfig.isQAxisEnabled();
    gSystemConfig.setQAxisEnabled(true);  // the gauge input, which keeps no history, is then off
    gSystemConfig.setDebugEnabled(false);
    gOtLog << "wiring check: not kept" << '\n';
    EXPECT_FALSE(lastHistoryLineHas("wiring check: not kept"));
    gSystemConfig.setDebugEnabled(true);
    for (int i = 0; i < 30; ++i)
        gOtLog << "wiring check: kept" << '\n';
    EXPECT_TRUE(lastHistoryLineHas("wiring check: kept"));

    gSystemConfig.setPasswordLevel(2);
    SetupWindow::buildItemList();
    CMD_Execute("Setup");
    ASSERT_NE(gSetupDebugWindow, nullptr);
    gDebugTopLine = 0;
    ParamList input;
    input.setShort(0, 0);
    input.setShort(1, 4);  // one line down
    input.setDouble(2, 0.0);
    ParamList output;
    CMD_Execute("Scroll Debug Window", input, output);
    EXPECT_EQ(gDebugTopLine, 1);
    CMD_Execute("Setup");
    EXPECT_FALSE(gSetupActive);
    gDebugTopLine = topWas;
    gSystemConfig.setPasswordLevel(levelWas);
    gSystemConfig.setDebugEnabled(debugWas);
    gSystemConfig.setQAxisEnabled(qWas);
    SetupWindow::buildItemList();
}

// The archive loaded its settings in the post-initialisation; the main screens' questions, the
// tool bar's drive buttons and the image features' archive links are the archive's, and the
// video window's stored frame is the one it freezes. Item files on the drive are listed by the
// archive view's USB button.
void archiveAnswersTheScreens()
{
    EXPECT_EQ(gVideoArchive.getTextBoxWidth(), 166);
    uint8_t table[VideoArchiveImageStore::kTableBytes];
    EXPECT_TRUE(sramRead(VideoArchiveImageStore::kSection, "VA_StorageTable", table, sizeof table));
    gVideoArchive.freezeFrame();
    EXPECT_TRUE(gFrameBuffer.archiveShowsStoredImage());
    gVideoArchive.releaseFrame();
    EXPECT_FALSE(gFrameBuffer.archiveShowsStoredImage());
    archive().setMode(2);
    EXPECT_EQ(gVideoArchive.getMode(), 2);
    archive().setMode(0);
    EXPECT_EQ(archive().getMode(), 0);
    EXPECT_FALSE(archive().isImageFeatureShown());
    {
        // The side bar's text markup button: the archive's entry, which asks nothing while no
        // image feature is shown.
        LogCapture quiet;
        archive().addTextMarkup();
        EXPECT_FALSE(quiet.contains("Archive::addTextMarkup not connected"));
    }

    char folder[1024];
    ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    const std::string fixture = std::string(folder) + "/21.vqf";
    {
        std::ofstream out(fixture, std::ios::binary);
        const uint8_t bytes[] = {1, 0, 0, 0, 4, 0, 0, 0, 21, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0, 'B', 0, 0, 0};
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    const int32_t resting = gViewMode;
    // The archive view (this unit has no archive tab: no video edge detection), then what its
    // side bar's USB button calls.
    EVT_SetEventName("Show Video Archive Event");
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, 6);
    archive().selectUsbStore();
    EXPECT_TRUE(archive().isUsbArchiveOpen());
    EXPECT_EQ(gVideoArchiveImageList.count(), 1);

    CountPtr<FeatureImage> image;
    ASSERT_TRUE(archive().findImage(21, image));
    uint32_t position = 0;
    int32_t type = 0;
    String title;
    ASSERT_TRUE(image->nextExifItem(position, type, title));
    EXPECT_TRUE(title == String("B"));
    CountPtr<FeatureImage> copy;
    ASSERT_TRUE(archive().copyImage(image, copy));
    const std::string copied = std::string(folder) + "/" + std::to_string(copy->getImageId()) + ".vqf";
    // No picture, no JPEG: the USB save fails, but the item file is written.
    EXPECT_FALSE(archive().saveImage(copy));
    EXPECT_TRUE(std::filesystem::exists(copied));
    EXPECT_EQ(gVideoArchiveImageList.count(), 1);
    CountPtr<VqfImage> shown;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(21, shown));
    gVideoArchiveImageStore.setText(shown, VqfImage::kTitle, String("C"));
    archive().flushPendingImage();
    EXPECT_FALSE(gVideoArchiveImageStore.currentImage().isValid());
    {
        std::ifstream in(fixture, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written.size(), 24u);
        EXPECT_EQ(written.substr(12, 1), std::string(1, '\x0a'));
        EXPECT_EQ(written.substr(20, 1), "C");
    }

    archive().selectInternalStore();
    EXPECT_FALSE(archive().isUsbArchiveOpen());
    std::filesystem::remove(fixture);
    std::filesystem::remove(copied);
    mainWindow()->setViewMode(resting, false);
}

// The video screen's side-bar button 0 archives the camera picture as an image feature: image 1
// in the internal memory, with the feature's data; on the USB drive the next one is written as
// its JPEG with the Exif block and its item file. The feature panel draws an archived image.
void archivingAnImageFeatureKeepsItsPicture()
{
    const int32_t features = gFeatureList->getCount();
    const uint32_t firstId = gVideoArchiveImageStore.getNextId();
    archive().captureImageFeature();
    ASSERT_EQ(gFeatureList->getCount(), features + 1);
    CountPtr<Feature> feature;
    ASSERT_TRUE(gFeatureList->getAt(features, feature));
    EXPECT_EQ(feature->getType(), kVideoImageFeatureType);
    EXPECT_EQ(static_cast<VideoImageFeature&>(*feature).getImageId(), static_cast<int32_t>(firstId));
    EXPECT_TRUE(gFrameBuffer.archiveShowsStoredImage());
    CountPtr<VqfImage> image;
    ASSERT_TRUE(gVideoArchiveImageStore.findOnDrive(static_cast<int32_t>(firstId), false, image));
    EXPECT_TRUE(VideoArchiveImageStore::getPicture(image).isValid());
    EXPECT_TRUE(image->find(VqfImage::kFeatureData).isValid());
    EXPECT_TRUE(archive().drawArchivedImage(static_cast<int32_t>(firstId), 10, 10, 160, 102, true));
    {
        // A USB printer report prints the feature's archived image on a page of its own.
        PrintFolderScope print;
        archive().printFeatureImage(feature);
        EXPECT_EQ(printedPages(print.folder), 1);
    }
    // The live video window's viewer takes the text entry's new text box; a key releases the frame.
    CountPtr<Control> ownViewer;
    if (gVAViewerWindow == nullptr) {
        EXPECT_TRUE(archive().makeViewer(ScrRect(0, 0, 663, 413), ownViewer));
    }
    ASSERT_NE(gVAViewerWindow, nullptr);
    String text("E2E");
    ParamList textInput;
    ParamList textOutput;
    textInput.setPointer(0, &text);
    CMD_Execute("VA Add Markup Text", textInput, textOutput);
    int32_t texts = 0;
    int32_t markups = 0;
    VideoArchiveImageStore::countItems(image, texts, markups);
    EXPECT_EQ(markups, 1);
    // A loop drawn in mode 1 becomes a rectangle of the image.
    gVideoArchive.setMode(1);
    gVAViewerWindow->touchPress(ScrPoint(100, 100), 0);
    for (const ScrPoint& p : {ScrPoint(150, 100), ScrPoint(200, 100), ScrPoint(200, 150), ScrPoint(200, 200),
                              ScrPoint(150, 200), ScrPoint(100, 200), ScrPoint(100, 150), ScrPoint(100, 110)})
        gVAViewerWindow->touchMove(p, 0);
    gVAViewerWindow->touchRelease(ScrPoint(100, 110));
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    VideoArchiveImageStore::countItems(image, texts, markups);
    EXPECT_EQ(markups, 2);
    EXPECT_TRUE(image->find(VqfImage::kDrawingMarkup).isValid());
    archive().checkStrokeTimeout();
    EXPECT_EQ(archive().isImageFeatureShown(), gVideoArchive.isShowingImageFeature());
    EXPECT_TRUE(archive().handleKey(16));
    EXPECT_FALSE(gFrameBuffer.archiveShowsStoredImage());
    ownViewer = CountPtr<Control>();

    archive().selectUsbStore();
    archive().captureImageFeature();
    const std::string second = std::to_string(firstId + 1);
    char folder[1024];
    ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
    const std::string jpeg = std::string(folder) + "/I" + second + ".jpg";
    const std::string items = std::string(folder) + "/" + second + ".vqf";
    EXPECT_TRUE(std::filesystem::exists(jpeg));
    CountPtr<VqfImage> back;
    EXPECT_TRUE(gVideoArchiveImageStore.readVqfFile((second + ".vqf").c_str(), back));
    EXPECT_EQ(VideoArchiveImageStore::getImageId(back), static_cast<int32_t>(firstId + 1));
    std::string exif;
    if (std::FILE* pipe =
            popen(("exiftool -s3 -n -ExifImageWidth -ExifImageHeight '" + jpeg + "' 2>/dev/null").c_str(), "r")) {
        char line[64];
        while (std::fgets(line, sizeof line, pipe) != nullptr)
            exif += line;
        pclose(pipe);
    }
    // Without exiftool (scripts/deps) the picture size is not read back.
    EXPECT_TRUE(exif.empty() || exif == "640\n408\n") << exif;

    // The feature-data mode of the main screens' questions: no feature with a position here.
    EXPECT_FALSE(archive().isFeatureDataMode());
    archive().showFeatureData(CountPtr<Feature>());
    archive().leaveFeatureData();
    EXPECT_EQ(gVideoArchive.getMode(), 0);

    // The diagnostic snapshot of the live layer, as "VideoArchive" writes it after its quality entry.
    ASSERT_TRUE(writeVideoJpeg(80));
    const std::string snapshot = std::string(folder) + "/video.jpg";
    EXPECT_GT(std::filesystem::file_size(snapshot), 0u);
    std::filesystem::remove(snapshot);

    archive().selectInternalStore();
    gVideoArchive.releaseFrame();
    for (int32_t i = gFeatureList->getCount() - 1; i >= features; --i) {
        if (gFeatureList->getAt(i, feature))
            gFeatureList->deleteFeature(feature->getId());
    }
    gMeasuredFeature = CountPtr<Feature>();
    gVideoArchiveImageStore.deleteFromDrive(static_cast<int32_t>(firstId), false);
    std::filesystem::remove(jpeg);
    std::filesystem::remove(items);
}

// Port 0's transfer protocol owns its input from start-up; the send events and the send value of
// the extra menu reach the emulated port; the gauge replaces the port's devices and answers the
// embedded board's readings.
void serialOutputAndGaugeAreTheSerialModules()
{
    Rs232PortHandler* port = gRs232PortTable.getHandler(0);
    ASSERT_NE(port, nullptr);
    // A new unit has no optical edge or Q axis, and its serial start-up runs before the CNC
    // start-up finds the board's CNC: it gave port 0 to the gauge.
    EXPECT_NE(port->findEnabledDeviceOfType(Rs232Device::kMitutoyo), nullptr);
    EXPECT_EQ(port->findEnabledDeviceOfType(Rs232Device::kProgrammer), nullptr);
    EXPECT_EQ(&serial(), &serialService());
    double value = 1.0;
    bool error = true;
    EXPECT_TRUE(serial().readGauge(0, value, error));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(error);
    // The manual board's poll reads the same gauge.
    value = 1.0;
    error = true;
    EXPECT_TRUE(manualBoardClient().readGauge(0, value, error));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(error);
    // Back to the transfer protocol, which start-up attached before the gauge.
    gRs232PortTable.resetDevices(0);
    EXPECT_TRUE(gRs232PortTable.enableDevice("Programmer", 0));
    EXPECT_NE(port->findEnabledDeviceOfType(Rs232Device::kProgrammer), nullptr);

    const std::string file = std::string(std::getenv("TARVO_HOME")) + "/COM1_debug.txt";
    auto sentAfter = [&](std::size_t from, std::size_t lines) {
        std::string text;
        waitUntil([&] {
            std::ifstream in(file, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            text = text.size() > from ? text.substr(from) : std::string();
            return std::size_t(std::count(text.begin(), text.end(), '\n')) >= lines;
        });
        return text;
    };
    std::string before = sentAfter(0, 0);
    serial().sendValue('X');
    const std::string one = sentAfter(before.size(), 1);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1) << one;
    before = sentAfter(0, 0);
    EVT_SendEventName("SendTwo");
    const std::string two = sentAfter(before.size(), 2);
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 2) << two;
}

// The send steps: a hand send recorded while a program is recorded, the recorded step marking
// its feature and handing its names to the data output when it runs, the send prompt step's kind
// for the loader, the extra menu's selection window and the tab command on the current selection.
void sendStepsReachTheFeaturesAndTheOutput()
{
    gFeatureList->clear();
    CountPtr<Feature> point(new PointFeature);
    point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(point);
    const CountPtr<Feature> keptLast = gLastFeature;
    gLastFeature = point;
    gProgramManager.beginRecording();
    EVT_SendEventName("SendTwo");
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    auto* send = last.isValid() ? dynamic_cast<ProgramStepSend*>(&*last) : nullptr;
    ASSERT_NE(send, nullptr) << "SendTwo recorded a send step";
    EXPECT_EQ(send->names().count(), 2u);
    EXPECT_EQ(send->featureIds().count(), 1u) << "the current feature, marked";
    gProgramControl.stop();
    point->setMarked(false);
    CountPtr<ExecuteStepResult> result;
    send->execute(result, 1);
    EXPECT_TRUE(point->isMarked()) << "the run marked the step's feature";
    point->setMarked(false);
    EXPECT_TRUE(makeStep(String("ProgramStepSendPrompt")).isValid());

    // The extra menu's window over the current feature; QUIT closes it, unsent.
    auto* host = static_cast<FakeHost*>(shellHost());
    ASSERT_NE(host, nullptr);
    host->pause(100);
    host->keyDown(0x1B);
    EXPECT_EQ(&sendPrompt(), &sendPromptService());
    extraMenuClient().openSendPrompt();
    EXPECT_EQ(gSendPromptSelection, nullptr) << "the window's selection went with it";
    ParamList in, out;
    in.setShort(0, int16_t(2));
    EXPECT_EQ(CMD_Execute("SendPromptButton", in, out), 0) << "no selection: nothing";
    gLastFeature = keptLast;
    gFeatureList->clear();
}

// The CNC start-up of a new unit on the emulated embedded board (a CNC machine): its settings are
// loaded and CNC is on; a board report reaches the dispatch through the queue; the serial ports
// carry the edge output; the data output reads the latched point; the shell's shut-down makes the
// board safe.
// The CNC module's setup pages are the item list's makers of their items.
void cncSetupPagesJoinTheItemList()
{
    const struct {
        const char* key;
        bool (*isPage)(Control*);
    } pages[] = {
        {"CncGeneral", [](Control* c) { return dynamic_cast<CncGeneralSetupWindow*>(c) != nullptr; }},
        {"Buttons", [](Control* c) { return dynamic_cast<CncButtonsSetupWindow*>(c) != nullptr; }},
        {"Joystick", [](Control* c) { return dynamic_cast<CncJoystickSetupWindow*>(c) != nullptr; }},
        {"DigPos", [](Control* c) { return dynamic_cast<CncDigitalPositionerSetupWindow*>(c) != nullptr; }},
        {"SoftwareFence", [](Control* c) { return dynamic_cast<CncSoftwareFenceSetupWindow*>(c) != nullptr; }},
        {"AutoHome", [](Control* c) { return dynamic_cast<CncAutoHomeSetupWindow*>(c) != nullptr; }},
    };
    for (const auto& page : pages) {
        SetupPageMaker maker = setupPageMaker(page.key);
        ASSERT_NE(maker, nullptr) << page.key;
        CountPtr<Control> made = maker();
        EXPECT_TRUE(made.isValid() && page.isPage(&*made)) << page.key;
    }
}

void cncStartUpHooksTheBoardUp()
{
    EXPECT_TRUE(gSystemConfig.isCncBoardPresent());
    EXPECT_EQ(gCncSettings.isCncEnabled(), gSystemConfig.isCncEnabled());
    {
        LogCapture log;
        cncBoardReturnFunction(kEventNull, 0, nullptr, 0);
        EVT_ProcessEvents();
        EXPECT_TRUE(log.contains("Warning: Received a Null Return Event from Cnc Board"));
    }
    // The port table answers (the default would log that it is not connected); port 0's own
    // output is the serial checks'.
    EXPECT_FALSE(serial().sendString("x", 3)) << "no port 3";
    const int32_t kept[2] = {gLatchedCounts[1], gLatchedDirection[1]};
    gLatchedCounts[1] = 1234;
    gLatchedDirection[1] = -1;
    // The datum's zero takes the last probe hit as the data output compensates it.
    PosVec zeroHit;
    PosVec outputHit;
    EXPECT_TRUE(serial().compensatedProbePosition(zeroHit));
    getProbeHitPosition(outputHit);
    EXPECT_EQ(zeroHit, outputHit);
    // The latched point holds the position the devices show.
    const bool seen = gLatchedPointSeen;
    gLatchedPointSeen = true;
    int32_t held[4] = {};
    int32_t status[4] = {};
    EXPECT_TRUE(axisBoard().getOpticalEdgeHold(held, status));
    EXPECT_EQ(held[1], 1234);
    gLatchedPointSeen = false;
    EXPECT_FALSE(axisBoard().getOpticalEdgeHold(held, status));
    gLatchedPointSeen = seen;
    // The CNC commands are the CNC layer's own, and its jog ramp runs on the idle tick: a jog
    // without a touch on the screen ends at the next tick.
    EXPECT_EQ(CMD_Execute("Jog Up"), 0);
    EXPECT_TRUE(gCncJog.isActive());
    bool rampOnIdle = false;
    for (const TimerCmdNode* node = getFirstIdleCallback(); node != nullptr; node = node->next)
        rampOnIdle = rampOnIdle || (node->function == cncJogIdleCallback && !node->removed);
    EXPECT_TRUE(rampOnIdle);
    gCncJog.tick();
    EXPECT_FALSE(gCncJog.isActive());
    gLatchedCounts[1] = kept[0];
    gLatchedDirection[1] = kept[1];
    EXPECT_EQ(&machine(), &machineService()) << "the shell's shut-down makes the board safe through it";
    // The setup centre lists the CNC module's pages.
    EXPECT_EQ(setupPageMaker("CncSetup"), &makeCncPidSetupPage);
    EXPECT_EQ(setupPageMaker("CncTest"), &makeCncTestSetupPage);
    EXPECT_EQ(setupPageMaker("JoystickPid"), &makeCncJoystickPidPage);
    EXPECT_EQ(setupPageMaker("ProbePath"), &makeCncProbePathPage);
    EXPECT_EQ(setupPageMaker("LimitSwitch"), &makeCncLimitSwitchPage);
}

// The crosshair pad's moves and the magnifications page's number button are bound: a move logs
// itself and a move back leaves the crosshair where it was.
void calibrationCommandsAreBound()
{
    LogCapture log;
    const int32_t x = gVideoDraw.centreX(), y = gVideoDraw.centreY();
    ParamList input, output;
    for (int16_t move : {1, 2}) {
        input.setShort(0, static_cast<uint16_t>(move));
        EXPECT_EQ(CMD_Execute("VedXhairCalMove", input, output), 1);
    }
    EXPECT_TRUE(log.contains("Up"));
    EXPECT_TRUE(log.contains("Down"));
    EXPECT_EQ(gVideoDraw.centreX(), x);
    EXPECT_EQ(gVideoDraw.centreY(), y);
    CMD_Execute("Setup Select Next Mag");
    EXPECT_FALSE(log.contains("Not built yet"));
}

struct Link {
    const char* name;
    void (*check)();
};

// The test's name shows the link's.
void PrintTo(const Link& link, std::ostream* out) { *out << link.name; }

const Link kLinks[] = {
    {"touch cursor", touchCursorFollowsTheSetting},
    {"touch pressure", touchPressureReachesTheDevice},
    {"settings texts", settingsTextsAreTheLanguagesTexts},
    {"video present", videoIsPresentAfterStartUp},
    {"board kind", boardKindReachesTheSettings},
    {"board in use", devicesReachTheBoardInUse},
    {"encoder set-up", encoderSettingsReachTheBoard},
    {"board warnings", boardWarningsAreTheHostsBoxes},
    {"display switch", displaySwitchIsThePaintSchedulers},
    {"modal state", modalStateReachesTheDevices},
    {"USB mouse", usbMouseTouchesTheInputRing},
    {"unit state", unitStateFollowsItsOwners},
    {"picker commands", pickerCommandsAnswer},
    {"datum zero", datumZeroIsTheOperations},
    {"datum on features", datumZeroesOnAListedFeature},
    {"rotate and offset windows", rotateAndOffsetReachTheFeatureModel},
    {"feature rows zero", featureRowsZeroTheDatum},
    {"test point features", settingsAddTestPointFeatures},
    {"feature list", featureListAnswersItsUsers},
    {"tolerance features", tolerancesFindTheListsFeatures},
    {"construction table", constructionTableIsRegistered},
    {"error corrections", correctionsAreTheTables},
    {"main screens", mainScreensAnswerTheirUsers},
    {"top-right pad", topRightPadIsTheMainWindows},
    {"measurement", measurementAnswersTheScreens},
    {"feature display pane", featureDisplayPaneIsTheMainWindows},
    {"tolerance windows", toleranceWindowsEditTheCurrentTolerance},
    {"grid calibration", gridCalibrationIsACommand},
    {"program list and file commands", programListAndFileCommandsAnswer},
    {"program store", programStoreAnswersTheButtons},
    {"feature view frame", featureViewDrawsItsFrame},
    {"change commands", changeCommandsAreBound},
    // Before "feature print", whose check ends the round here with an exception the loop swallows.
    {"printed reports", printedReportsReachTheirDestinations},
    {"feature print", featurePrintReachesThePage},
    {"report formulas", reportFormulasAnswerByName},
    {"point print file", pointsReachThePrintFile},
    {"height point", heightPointsReachTheMeasurement},
    {"create windows", createWindowsListTheirFeatures},
    {"frames and features record", framesAndFeaturesSaveAndLoad},
    {"part model, measurement and main screen for the programs", programsAskTheFeatureModelAndTheMeasurement},
    {"CNC settings and board", cncSettingsAndBoardAnswerThePrograms},
    {"homing", homingIsTheCncLayers},
    {"CNC start-up", cncStartUpHooksTheBoardUp},
    {"CNC setup pages", cncSetupPagesJoinTheItemList},
    {"replayed DRO zero", replayedDroZeroPromptsInTheTitle},
    {"setup centre", setupCentreAnswersItsUsers},
    {"report header editor", reportHeaderEditorIsTheSetupCentres},
    {"encoders page", encoderPageAnswersItsProcedures},
    {"miscellaneous page", miscellaneousPageTakesTheTouchCalibration},
    {"correction pages", correctionPagesAnswerTheirCommands},
    {"clock", clockAnswersFromTheHostsTime},
    {"serial output and gauge", serialOutputAndGaugeAreTheSerialModules},
    {"send steps", sendStepsReachTheFeaturesAndTheOutput},
    {"serial ports", serialPortsAnswerTheHost},
    {"magnifications and image control", magnificationsAndImageControlAnswer},
    {"lights and auto focus", lightsAndAutoFocusAnswer},
    {"video settings", videoSettingsAnswer},
    {"video overlay", videoOverlayAnswers},
    {"video targets", videoTargetsAnswer},
    {"calibration commands", calibrationCommandsAreBound},
    {"probes", probesAnswerFromTheManager},
    {"teach probe window", teachProbeWindowAnswersTheMainScreens},
    {"debug page", debugPageKeepsAndScrollsTheHistory},
    {"video archive", archiveAnswersTheScreens},
    {"archiving an image feature", archivingAnImageFeatureKeepsItsPicture},
    {"guided point measurements", guidedPointsReachTheMainWindow},
    // Last: it runs main-loop steps of its own.
    {"part programs", partProgramsAnswerFromTheManager},
};

// The waiting list: each default that no built module answers yet, with the planned module folder
// (cmake/Layers.cmake) that will, and a call of it. The only functions that may say "not
// connected"; inside the running program each row's call must still say so, and its folder must
// be a planned module whose folder does not exist yet. A module that answers a row takes it off.
struct Waiting {
    const char* function;
    const char* folder;
    void (*call)();
};

// Empty once every module that answers a row is built; a vector, since an array cannot be.
const std::vector<Waiting> kWaiting = {};

const std::string kNotConnected = " not connected";

bool isWaiting(const std::string& function)
{
    return std::any_of(std::begin(kWaiting), std::end(kWaiting),
                       [&](const Waiting& row) { return function == row.function; });
}

// The module folders of the layer map that have no folder under src/ yet; false when the map was
// not read. Every planned module may be built, so an empty set is no fault.
bool plannedFolders(std::set<std::string>& planned)
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    if (source == nullptr)
        return false;
    std::ifstream layers(std::string(source) + "/cmake/Layers.cmake");
    std::string line;
    bool found = false;
    bool inMap = false;
    while (std::getline(layers, line)) {
        std::istringstream words(line);
        std::string folder;
        if (!(words >> folder) || folder[0] == '#')
            continue;
        if (folder == "set(TARVO_LAYERS") {
            found = true;
            inMap = true;
            continue;
        }
        if (folder == ")")
            inMap = false;
        if (inMap && !std::filesystem::exists(std::string(source) + "/src/" + folder + "/CMakeLists.txt"))
            planned.insert(folder);
    }
    return found;
}

// A row names the module folder that will answer it, or, once that module exists and answers only
// part of its hand-overs, the source file of the module that will: "video/core/MultiEdge.cpp".
bool namesSourceFile(const std::string& folder)
{
    const auto ends = [&](const char* tail) {
        const std::string t(tail);
        return folder.size() > t.size() && folder.compare(folder.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".cpp") || ends(".h");
}

// Empty when the row still waits for a planned module or source file; otherwise what is wrong with it.
std::string folderFault(const Waiting& row, const std::set<std::string>& planned)
{
    const std::string folder(row.folder);
    if (namesSourceFile(folder)) {
        const char* source = std::getenv("TARVO_SOURCE_DIR");
        const std::string module = folder.substr(0, folder.rfind('/'));
        const bool inMap = source != nullptr && module != folder &&
                           std::filesystem::exists(std::string(source) + "/src/" + module + "/CMakeLists.txt");
        if (inMap && !std::filesystem::exists(std::string(source) + "/src/" + folder))
            return "";
        if (planned.count(module) == 1)
            return std::string(row.function) + ": \"" + folder +
                   "\" names a file of a module not built: name the module";
        return std::string(row.function) + ": \"" + folder + "\" exists or is not in a built module";
    }
    if (planned.count(folder) == 1)
        return "";
    return std::string(row.function) + ": \"" + folder + "\" is not a planned module folder (built or unknown)";
}

// Run inside the program with the notices on: the row's call still reaches its default.
std::string callFault(const Waiting& row)
{
    LogCapture log;
    row.call();
    if (log.contains(row.function + kNotConnected))
        return "";
    return std::string(row.function) + " no longer says it is not connected: a provider answers, take the row off";
}

// Every row, once, inside the running program; the notices forget what was logged before.
void everyWaitingRowStillWaits()
{
    std::set<std::string> planned;
    ASSERT_TRUE(plannedFolders(planned)) << "the layer map was not found";
    setNotConnectedNotices(true);
    for (const Waiting& row : kWaiting) {
        EXPECT_EQ(folderFault(row, planned), "");
        EXPECT_EQ(callFault(row), "");
    }
}

// The automatic circle's speeds and travel, the idle tick's crosshair entry and the probe button's
// dial reach the optical edge.
void checkOpticalEdgeCircleAndCrosshair()
{
    EXPECT_EQ(oeMachine().axisVelocity(0), gCncSettings.getVelocity(0));
    EXPECT_EQ(oeMachine().probingSpeed(), gCncSettings.getProbingSpeed());
    EXPECT_EQ(oeMachine().nonProbingSpeed(), gCncSettings.getNonProbingSpeed());
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_TRUE(oeCamera().hasMagnification());
    EXPECT_EQ(oeCamera().circleTravel(), mag->mAcMaxDiameter);
    EXPECT_EQ(oeCamera().isEightPointCircle(), mag->mAcUse8Pts);

    ASSERT_TRUE(gDisplaySettings.isValid());
    const int32_t keptProbe = gDisplaySettings->getOeProbe();
    const int32_t keptX = gSettleDial.getCentreX();
    const int32_t keptY = gSettleDial.getCentreY();
    gDisplaySettings->setOeProbe(2);
    probes().serviceOpticalEdge();
    EXPECT_TRUE(gCrosshairAutoEnter.mArmed) << "the idle tick arms the crosshair entry";
    ScrContext screen;
    probes().drawEdgeIcon(screen, 300, 300);
    int32_t x = 0;
    int32_t y = 0;
    gSettleDial.dotCentre(9, x, y);
    EXPECT_EQ(screen.getPixel(uint32_t(x), uint32_t(y)), SettleDial::makeColour(255, 0, 0));
    gDisplaySettings->setOeProbe(keptProbe);
    probes().serviceOpticalEdge();
    EXPECT_FALSE(gCrosshairAutoEnter.mArmed);
    gSettleDial.setCentre(keptX, keptY);
}

// The step kinds, the optical edge's commands and rules, the archive's commands, after every link.
void closingChecksAnswer()
{
    // Step kinds the modules register at start-up, for the program loader.
    EXPECT_TRUE(makeStep(String("ProgramStepDeleteFeatures")).isValid());
    EXPECT_TRUE(makeStep(String("ProgramStepPrintImage")).isValid());
    // The optical edge's start-up step registered its commands.
    ParamList oeInput;
    ParamList oeOutput;
    EXPECT_EQ(CMD_Execute("OeTeachEnable", oeInput, oeOutput), 1);
    // Its mode and rules answer the boards, the main screens and the measurement.
    const int32_t keptMode = gOeMode;
    gOeMode = 0;
    EXPECT_EQ(probes().isOpticalEdgeActive(), isOpticalEdgeActive());
    EXPECT_EQ(manualBoardClient().isOpticalEdgeActive(), isOpticalEdgeActive());
    gOeMode = 2;
    EXPECT_FALSE(probes().opticalEdgeKeyPress(kOeQuitKey));
    EXPECT_EQ(gOeMode, 0) << "QUIT outside a calibration ends the mode";
    // The calibrations take the distance of their measuring steps and the circle; the setup
    // procedures' commands are there, and a finish outside a calibration stores nothing.
    const int32_t keptDistanceStep = gOeDistanceCalStep;
    gOeMode = 3;
    gOeDistanceCalStep = 7;
    EXPECT_TRUE(probes().isOeDistanceCalMeasuring());
    gOeDistanceCalStep = 6;
    EXPECT_FALSE(probes().isOeDistanceCalMeasuring());
    gOeDistanceCalStep = keptDistanceStep;
    gOeMode = 4;
    EXPECT_TRUE(probes().isOeCrossCalMeasuring());
    gOeMode = 0;
    EXPECT_FALSE(probes().isOeCrossCalMeasuring());
    EXPECT_EQ(CMD_Execute("OeCrossCalFinish"), 1);
    EXPECT_EQ(gOeMode, 0);
    // The extra menu's teach starts outside setup; QUIT ends it.
    EXPECT_EQ(CMD_Execute("OeTeachNoSetup"), 1);
    EXPECT_EQ(gOeMode, 1);
    EXPECT_FALSE(probes().opticalEdgeKeyPress(kOeQuitKey));
    EXPECT_EQ(gOeMode, 0);
    // The idle step's optical-edge service.
    EXPECT_FALSE(probes().serviceOpticalEdge());
    gOeMode = keptMode;
    checkOpticalEdgeCircleAndCrosshair();
    // The video library's next image number is the setup centre's: it asks, and No keeps it.
    const uint32_t nextImage = gVideoArchiveImageStore.getNextId();
    LogCapture imageNumberLog;
    EXPECT_EQ(CMD_Execute("VA Set Image Number"), 1);
    EXPECT_FALSE(imageNumberLog.contains("Not built yet"));
    EXPECT_EQ(gVideoArchiveImageStore.getNextId(), nextImage);
    // The centre pane's metadata view is the archive's, and its change command is answered.
    ASSERT_NE(gFLCenterWindow, nullptr);
    EXPECT_EQ(&*gFLCenterWindow->metadataWindow(), gVAMetadataWindow);
    ParamList metadataInput;
    metadataInput.setShort(0, 1);
    ParamList metadataOutput;
    EXPECT_EQ(CMD_Execute("VA Metadata Change", metadataInput, metadataOutput), 1);
    // The properties dialog's button paint is the archive's; with no dialog open it draws nothing.
    ScrRect attributeRect(120, 60, 69, 66, ScrRect::kOriginSize);
    ParamList attributeInput;
    attributeInput.setShort(0, 5);
    attributeInput.setPointer(1, &attributeRect);
    EXPECT_EQ(CMD_Execute("VA Draw Attribute", attributeInput, metadataOutput), 1);
    // The archive screen's folder view is the archive's, and the main scroll buttons reach it.
    EXPECT_EQ(gFolderViewWindow != nullptr, gSystemConfig.isVedEnabled());
    const int32_t folderTop = gFolderViewWindow != nullptr ? gFolderViewWindow->getTopIndex() : 0;
    archive().scrollImageList(0);
    EXPECT_EQ(gFolderViewWindow != nullptr ? gFolderViewWindow->getTopIndex() : 0, folderTop);
    EXPECT_EQ(CMD_Execute("VA Check Item"), 1);
    String currentName("kept");
    ParamList nameInput;
    nameInput.setPointer(0, &currentName);
    ParamList nameOutput;
    EXPECT_EQ(CMD_Execute("VA Get Current File Name", nameInput, nameOutput), 1);
    // The side bar's image commands are the archive's: without a selected image they do nothing.
    const int32_t featuresBefore = gFeatureList.isValid() ? gFeatureList->getCount() : 0;
    if (gFolderViewWindow != nullptr) {
        archive().loadMarkedImages();
        archive().renameImage();
    }
    EXPECT_EQ(gFeatureList.isValid() ? gFeatureList->getCount() : 0, featuresBefore);
    EXPECT_FALSE(imageNumberLog.contains("Not built yet"));
}

// After the part programs, whose check runs main-loop steps of its own.
const Link kClosingLinks[] = {
    {"step kinds, optical edge and archive commands", closingChecksAnswer},
    {"waiting list", everyWaitingRowStillWaits},
};

// What each link's checks reported inside the one run of the program, replayed by its own test.
std::map<std::string, std::vector<testing::TestPartResult>> gLinkResults;
bool gChecked = false;

std::vector<testing::TestPartResult> failuresOf(const testing::TestPartResultArray& results)
{
    std::vector<testing::TestPartResult> failures;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
            failures.push_back(results.GetTestPartResult(i));
    return failures;
}

void checkLink(const Link& link)
{
    testing::TestPartResultArray results;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        // A check that throws fails here: the main loop that runs this idle callback would swallow
        // it and every later check with it.
        try {
            link.check();
        } catch (const std::exception& e) {
            ADD_FAILURE() << link.name << " threw " << e.what();
        } catch (const char* text) {
            ADD_FAILURE() << link.name << " threw " << text;
        } catch (...) {
            ADD_FAILURE() << link.name << " threw";
        }
    }
    gLinkResults[link.name] = failuresOf(results);
}

void checkEveryLink()
{
    for (const Link& link : kLinks)
        checkLink(link);
    for (const Link& link : kClosingLinks)
        checkLink(link);
}

bool gAskedForCalibration = false;

// The idle callbacks run once the unit has started. A new unit's touch screen is not calibrated:
// the first status step asks, and the checks run once the answer No has closed the question.
void idleCallbackWithChecks(void*)
{
    if (MessageBoxWindow* box = MessageBoxWindow::innermost()) {
        gAskedForCalibration = gAskedForCalibration || box->getMessageText() == lookupText("TsNeedsCalibration");
        box->setAnswer(MessageBoxWindow::kAnswerNo);
        box->close(false);
        return;
    }
    if (!gChecked) {
        gChecked = true;
        checkEveryLink();
    }
}

}  // namespace

bool isWaitingFunction(const std::string& function) { return isWaiting(function); }

std::vector<std::string> unexpectedNotConnected(const std::vector<std::string>& lines)
{
    std::vector<std::string> unexpected;
    for (const std::string& line : lines) {
        if (line.size() > kNotConnected.size() &&
            line.compare(line.size() - kNotConnected.size(), kNotConnected.size(), kNotConnected) == 0) {
            const std::string function = line.substr(0, line.size() - kNotConnected.size());
            if (!isWaiting(function))
                unexpected.push_back(function);
        }
    }
    return unexpected;
}

namespace {

void runAndCheckTheProgram()
{
    TempDir home;
    setenv("TARVO_HOME", home.path().c_str(), 1);
    FakeHost host;
    host.setStepLimit(50000);
    host.click(466, 468);  // the screen's centre
    host.keyDown(0x2E);
    host.pause(4 * Host::kTimerPeriodMs);
    host.quit(0);
    setShellHost(&host);
    addIdleCallback(idleCallbackWithChecks, nullptr);
    gChecked = false;
    CMD_Register("Keybd", namedKeybd);
    gProgramManager.setLocked(true);  // a new unit's settings image says otherwise

    // Boards are never deleted: a board chosen by an earlier run in this process stays.
    const bool choosesBoard = !isAxisBoardSelected();
    gChoseBoard = choosesBoard;
    LogCapture log;
    gBoardLines.clear();
    AxBdLog::setSink(collectBoardLine, nullptr);
    EXPECT_EQ(runProgram(), 0);
    removeIdleCallback(idleCallbackWithChecks);
    AxBdLog::setSink(nullptr, nullptr);
    setShellHost(nullptr);
    shellParts() = defaultShellParts();
    EXPECT_TRUE(gChecked);
    EXPECT_TRUE(gAskedForCalibration);
    // The emulated board needs no detection of the optical-edge sensor.
    EXPECT_TRUE(log.contains("initializeOpticalEdge: OE detected"));
    if (choosesBoard) {
        EXPECT_TRUE(boardLogHas("Using Emulated Embedded Cnc Axis Board"));
        EXPECT_TRUE(boardLogHas("Dsp Started = 1, Dsp Reload Count = 0"));
        EXPECT_FALSE(boardLogHas("Unable to locate Axis Board!"));
    }
    // The board stays; its link's threads ended with the shut-down.
    EXPECT_FALSE(gCncBd->dsp().threadsRunning());
    EXPECT_EQ(gRs232PortTable.getHandler(0), nullptr) << "the shut-down closes the serial ports";

    for (const std::string& function : unexpectedNotConnected(log.lines()))
        ADD_FAILURE() << "a provider exists but is not connected: " << function;
    // Back to the defaults at shut-down.
    EXPECT_FALSE(axisBoard().isCncBoard());
    EXPECT_FALSE(applyTouchSettings()) << "without the devices no touch screen takes it";
}

// The program runs once for all the wiring's tests; the run's own checks (start-up, shut-down,
// links left unconnected) are kept for theRunningProgramStartsAndEndsClean.
std::vector<testing::TestPartResult> gRunResults;

void runProgramOnce()
{
    static bool ran = false;
    if (ran)
        return;
    ran = true;
    testing::TestPartResultArray results;
    testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS,
                                                       &results);
    runAndCheckTheProgram();
    gRunResults = failuresOf(results);
}

void replay(const std::vector<testing::TestPartResult>& failures)
{
    for (const testing::TestPartResult& failure : failures) {
        // ADD_FAILURE_AT says "Failed" itself.
        std::string message = failure.message();
        if (message.rfind("Failed\n", 0) == 0)
            message.erase(0, 7);
        ADD_FAILURE_AT(failure.file_name() != nullptr ? failure.file_name() : "?", failure.line_number()) << message;
    }
}

}  // namespace

TEST(Wiring, theRunningProgramStartsAndEndsClean)
{
    runProgramOnce();
    replay(gRunResults);
}

class WiringLink : public testing::TestWithParam<Link> {};

TEST_P(WiringLink, reachesItsProvider)
{
    runProgramOnce();
    const auto found = gLinkResults.find(GetParam().name);
    ASSERT_NE(found, gLinkResults.end()) << "the program ended before the checks ran";
    replay(found->second);
}

std::vector<Link> everyLink()
{
    std::vector<Link> links(std::begin(kLinks), std::end(kLinks));
    links.insert(links.end(), std::begin(kClosingLinks), std::end(kClosingLinks));
    return links;
}

std::string linkTestName(const testing::TestParamInfo<Link>& info)
{
    std::string name;
    bool upper = false;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Links, WiringLink, testing::ValuesIn(everyLink()), linkTestName);

// The checks of the waiting list catch a planted row: a folder that is built or not in the layer
// map, and a call that no longer reaches a default.
TEST(Wiring, aPlantedWaitingRowFails)
{
    std::set<std::string> planned;
    ASSERT_TRUE(plannedFolders(planned)) << "the layer map was not found";
    // A module the map plans and the tree does not hold yet (the map may have none left).
    planned.insert("plannedmodule");
    struct Case {
        const char* folder;
        bool fault;
    };
    for (const Case& c :
         {Case{"features", true}, Case{"screens", true}, Case{"nosuch", true}, Case{"plannedmodule", false},
          Case{"screens/NoSuchFile.cpp", false}, Case{"screens/MainState.cpp", true}, Case{"nosuch/File.cpp", true},
          Case{"plannedmodule/File.cpp", true}}) {
        const Waiting row{"Video::clearPendingEdgeMarks", c.folder, [] {}};
        EXPECT_EQ(!folderFault(row, planned).empty(), c.fault) << c.folder;
    }

    const bool notices = notConnectedNotices();
    setNotConnectedNotices(true);
    const Waiting answered{"Video::clearPendingEdgeMarks", "video", [] {}};
    EXPECT_FALSE(callFault(answered).empty()) << "a call that logs nothing has a provider";
    const Waiting waiting{"Video::clearPendingEdgeMarks", "video", [] { video().clearPendingEdgeMarks(); }};
    EXPECT_EQ(callFault(waiting), "");
    setNotConnectedNotices(notices);
}
