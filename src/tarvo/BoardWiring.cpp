// The axis board answers the devices' bring-up, board service and motion check and the settings'
// hand-overs; the CNC settings and homing, the video and the setup centre answer the board and its windows.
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
#include "cnc/RefMarkHoming.h"
#include "platform/host/Host.h"
#include "probes/core/OpticalEdge.h"
#include "serial/SerialService.h"
#include "services/AxisBoard.h"
#include "services/Serial.h"
#include "services/Video.h"
#include "setup/EncodersPage.h"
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

// The reference-mark search's homing (the CNC layer's), its tools and the encoder calibration's
// setup page.
class UnitAxisWindowClient final : public CncRefMarkHoming {
public:
    int32_t toolMode() override { return videoService().toolMode(); }
    void setToolMode(int32_t mode, bool check) override { videoService().setToolMode(mode, check); }

    bool isEncoderPageOpen() override { return ::isEncoderPageOpen(); }
    int32_t selectedAxis() override { return selectedEncoderAxis(); }
    void savePage() override { saveEncoderPage(); }
    void loadPage() override { loadEncoderPage(); }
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
