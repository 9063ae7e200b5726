// The axis board answers the devices' bring-up, board service and motion check and the settings' hand-overs.
#include "tarvo/Wiring.h"

#include "axisbd/AxBdLog.h"
#include "axisbd/AxisBd.h"
#include "axisbd/AxisBoardService.h"
#include "axisbd/BoardDetect.h"
#include "axisbd/BoardSelection.h"
#include "axisbd/BoardWarning.h"
#include "axisbd/ManualBoardClient.h"
#include "clientex/HostShell.h"
#include "platform/host/Host.h"
#include "probes/windows/ProbesService.h"
#include "serial/SerialService.h"
#include "services/AxisBoard.h"
#include "services/Probes.h"
#include "services/Serial.h"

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
    bool isOpticalEdgeActive() override { return probesService().isOpticalEdgeActive(); }
};

UnitManualBoardClient gManualBoardClient;

}  // namespace

void installBoardLinks()
{
    setAxisBoard(&axisBoardService());
    setBoardWarningBox(&hostWarningBox);
    setManualBoardClient(&gManualBoardClient);
}
// The board outlives the service, its threads do not: they stop at shut-down.
void restoreBoardLinks()
{
    stopBoardThreads();
    setManualBoardClient(nullptr);
    setAxisBoard(nullptr);
    setBoardWarningBox(nullptr);
}
