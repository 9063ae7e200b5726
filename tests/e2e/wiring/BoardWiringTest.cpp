// The axis board's links: the board in use, its settings and its warnings. The checks run inside the
// one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/EmulatedBoards.h"
#include "clientex/DemoStage.h"
#include "clientex/HostShell.h"
#include "devices/AxisMotion.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "platform/host/FakeHost.h"
#include "platform/host/Host.h"
#include "services/AxisBoard.h"
#include "setup/OpticalEdgeValuesPage.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

void boardKindReachesTheSettings()
{
    ASSERT_TRUE(isAxisBoardSelected());
    EXPECT_TRUE(axisBoard().isBoardSelected());
    EXPECT_EQ(axisBoard().isCncBoard(), gAxisBd->isCncBoard());
    EXPECT_EQ(axisBoard().supportsSlewLimit(), gAxisBd->isEmbeddedBoard());
    axisBoard().setSlewLimit(0, 1000);  // Connected; only the embedded manual board keeps it.
    axisBoard().pollEmbeddedBoard();    // Connected; only the embedded manual board polls.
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

const Links kBoardLinks{
    {"board kind", boardKindReachesTheSettings},
    {"board in use", devicesReachTheBoardInUse},
    {"board warnings", boardWarningsAreTheHostsBoxes},
    {"encoder set-up", encoderSettingsReachTheBoard},
};

}  // namespace
}  // namespace wiring
