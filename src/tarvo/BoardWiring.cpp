// The axis board answers the devices' bring-up, board service and motion check and the settings'
// hand-overs; the machine, the video and the setup centre answer the board and its windows.
#include "tarvo/Wiring.h"

#include "axisbd/core/AxBdLog.h"
#include "axisbd/core/AxisBd.h"
#include "axisbd/core/AxisBoardService.h"
#include "axisbd/core/BoardDetect.h"
#include "axisbd/core/BoardSelection.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/ManualBoardClient.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "clientex/HostShell.h"
#include "cnc/MachineService.h"
#include "platform/host/Host.h"
#include "probes/core/OpticalEdge.h"
#include "serial/SerialService.h"
#include "services/AxisBoard.h"
#include "services/Machine.h"
#include "services/Serial.h"
#include "services/Setup.h"
#include "services/Video.h"
#include "setup/SetupWindow.h"
#include "video/windows/VideoService.h"

namespace {

// Board start-up runs before the panel exists: its warnings are the host's own boxes.
void hostWarningBox(const char* text, const char* title)
{
    static AxBdLog log;
    if (Host* host = shellHost())
        host->showWarningBox(title, text);
    else
        log.printf("%s: %s", title, text);
}

// The manual board's gauge and the optical edge's state, from the serial output and the probes.
class UnitManualBoardClient final : public ManualBoardClient {
public:
    bool readGauge(int32_t axis, double& value, bool& error) override
    {
        return serialService().readGauge(axis, value, error);
    }
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
};

UnitManualBoardClient gManualBoardClient;

// The reference-mark search's homing and tools, and the encoder calibration's setup page.
class UnitAxisWindowClient final : public AxisWindowClient {
public:
    bool isAutoHomeEnabled() override { return machineService().isAutoHomeEnabled(); }
    bool getAutoHomeUseLimits(int32_t axis) override { return machineService().getAutoHomeUseLimits(axis); }
    double getVelocity(int32_t axis) override { return machineService().getVelocity(axis); }
    void startAutoHome(int32_t axis, int32_t finalGoal, double maxVelocity) override
    {
        Machine& homing = machineService();
        homing.startAutoHome(axis, finalGoal, homing.getAutoHomeDir(axis),
                             static_cast<double>(homing.getAutoHomeVel(axis)), maxVelocity,
                             homing.getAutoHomeUseLimits(axis), homing.isSafeMovesEnabled());
    }
    bool isSearchingRefMark() override { return machineService().isSearchingRefMark(); }
    void handleInConZoneMessage(int32_t message) override { machineService().handleInConZoneMessage(message); }
    bool isAutoHomeActive() override { return machineService().isAutoHomeActive(); }
    void setAutoHomeState(int32_t state) override { machineService().setAutoHomeState(state); }
    void setAutoHomeVelocity(double percent) override { machineService().setAutoHomeVelocity(percent); }
    void sendSoftFences() override { machineService().sendSoftFences(); }

    int32_t toolMode() override { return videoService().toolMode(); }
    void setToolMode(int32_t mode, bool check) override { videoService().setToolMode(mode, check); }

    bool isEncoderPageOpen() override { return setupService().isEncoderPageOpen(); }
    int32_t selectedAxis() override { return setupService().selectedAxis(); }
    void savePage() override { setupService().savePage(); }
    void loadPage() override { setupService().loadPage(); }
};

UnitAxisWindowClient gAxisWindowClient;

}  // namespace

void installBoardLinks()
{
    setAxisBoard(&axisBoardService());
    setBoardWarningBox(&hostWarningBox);
    setManualBoardClient(&gManualBoardClient);
    setAxisWindowClient(&gAxisWindowClient);
}
// The board outlives the service, its threads do not: they stop at shut-down.
void restoreBoardLinks()
{
    stopBoardThreads();
    setAxisWindowClient(nullptr);
    setManualBoardClient(nullptr);
    setAxisBoard(nullptr);
    setBoardWarningBox(nullptr);
}
