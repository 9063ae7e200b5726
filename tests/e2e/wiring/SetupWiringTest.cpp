// The setup centre's links: its frame, its pages and the debug history. The checks run inside the
// one run of the program (WiringRun.h).
#include "WiringRun.h"
#include "measure/MeasurementListener.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/AxisBdHw.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "clientex/HostShell.h"
#include "devices/InputEvents.h"
#include "errorcomp/Nlec.h"
#include "geometry/core/Datum.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/LogHistory.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SetupPage.h"
#include "services/Setup.h"
#include "setup/DebugPage.h"
#include "setup/EncodersPage.h"
#include "setup/HeaderPage.h"
#include "setup/MiscellaneousPage.h"
#include "setup/NlecPage.h"
#include "setup/SetupWindow.h"
#include "setup/SlecPage.h"
#include "setup/TouchScreenCalibration.h"
#include "storage/SramApi.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "support/TestSupport.h"
#include "ui/Control.h"
#include "ui/DesktopWindow.h"
#include "ui/SetupFrameClient.h"
#include "video/core/Magnification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wiring {
namespace {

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
    SetupWindow::saveCurrentPage();
    SetupWindow::loadCurrentPage();
    EXPECT_EQ(gSetupPageSaves, 1);
    EXPECT_EQ(gSetupPageLoads, 2);
    setupCentre().leaveSetupCentre();
    EXPECT_FALSE(gSetupActive);
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_EQ(gSetupPageSaves, 3);  // FINISH saves, then its leaving
    // The Setup key's work, asked from below, opens it again; the main screen shown from below,
    // setup open, lifts the setup centre's cover.
    setupFrameClient().toggleSetup();
    ASSERT_TRUE(gSetupActive);
    measurementListener().createWindowQuit();
    EXPECT_FALSE(gSetupActive);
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
    EXPECT_FALSE(isEncoderPageOpen());
    CMD_Execute("Setup");
    ParamList row;
    row.setShort(0, 102);
    ParamList none;
    CMD_Execute("Select Setup Item", row, none);
    ASSERT_NE(gSetupEncodersWindow, nullptr);
    EXPECT_TRUE(isEncoderPageOpen());
    EXPECT_EQ(selectedEncoderAxis(), 0);
    EXPECT_TRUE(axisWindowClient().isEncoderPageOpen()) << "the encoder calibration asks the same page";
    EXPECT_EQ(axisWindowClient().selectedAxis(), 0);
    SetupSettings& s = *gSetupSettings;
    const uint16_t gain = s.getGain90Deg(0);
    const int32_t zero = s.getMZCounts(0);
    Control& box = *gSetupEncodersWindow->control(SetupCenterEncodersWindow::kGain90);
    box.setValueText(QuickString("141"));
    gAxisBdHw->setDatagramTrace(true);
    saveEncoderPage();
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
    saveEncoderPage();
    EXPECT_EQ(s.getMZCounts(0), 4000);
    gDatum->setAxisCount(0, count);
    gDatum->setZeroOffsetCounts(0, zero);
    s.setGain90Deg(0, gain);
    s.setMZCounts(0, zero);
    CMD_Execute("Setup");
    EXPECT_FALSE(gSetupActive);
    EXPECT_FALSE(isEncoderPageOpen());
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
    gSetupMiscellaneousWindow->value(SetupCenterMiscellaneousWindow::kGridCols)
        ->setValueText(QuickString(cols == 4 ? 3 : 4));
    gTsCalibrating = true;
    gSetupFrame->keyPress(kKeyFinish);
    gTsCalibrating = false;
    EXPECT_EQ(s.getTsGridCols(), cols == 4 ? 3 : 4);
    EXPECT_TRUE(gSetupActive) << "setup stays for the calibration";

    ASSERT_NE(s.getTsOffsets(), nullptr);
    const std::vector<uint8_t> grid(s.getTsOffsets(), s.getTsOffsets() + SetupSettings::kTsOffsetsSize);
    gSetupMiscellaneousWindow->applyTouchCalibration(grid.data(), 2750);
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

const Links kSetupLinks{
    {"setup centre", setupCentreAnswersItsUsers},
    {"report header editor", reportHeaderEditorIsTheSetupCentres},
    {"encoders page", encoderPageAnswersItsProcedures},
    {"miscellaneous page", miscellaneousPageTakesTheTouchCalibration},
    {"correction pages", correctionPagesAnswerTheirCommands},
    {"debug page", debugPageKeepsAndScrollsTheHistory},
};

}  // namespace
}  // namespace wiring
