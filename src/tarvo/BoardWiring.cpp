// The axis board answers the devices' bring-up, board service and motion check and the settings' hand-overs.
#include "tarvo/Wiring.h"

#include "axisbd/AxBdLog.h"
#include "axisbd/AxisBd.h"
#include "axisbd/AxisBoardService.h"
#include "axisbd/BoardDetect.h"
#include "axisbd/BoardSelection.h"
#include "axisbd/BoardWarning.h"
#include "clientex/HostShell.h"
#include "platform/host/Host.h"
#include "services/AxisBoard.h"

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

}  // namespace

void installBoardLinks()
{
    setAxisBoard(&axisBoardService());
    setBoardWarningBox(&hostWarningBox);
}
// The board outlives the service, its threads do not: they stop at shut-down.
void restoreBoardLinks()
{
    stopBoardThreads();
    setAxisBoard(nullptr);
    setBoardWarningBox(nullptr);
}
