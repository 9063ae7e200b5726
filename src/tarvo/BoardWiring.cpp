// What the devices' bring-up, board service and motion check, and the part programs' CNC moves
// ask of the axis board in use.
#include "tarvo/Wiring.h"

#include "axisbd/AxisBd.h"
#include "axisbd/AxisBoardService.h"
#include "axisbd/BoardDetect.h"
#include "axisbd/BoardSelection.h"
#include "axisbd/BoardWarning.h"
#include "axisbd/CncBd.h"
#include "axisbd/EmbeddedManBd.h"
#include "clientex/HostShell.h"
#include "devices/BoardLinks.h"
#include "platform/host/Host.h"

namespace {

class ProductBoardLinks final : public BoardLinks {
public:
    void detectAxisBoard() override { ::detectAxisBoard(); }
    bool isBoardPresent() override { return gAxisBd->isBoardPresent(); }
    bool createEmulatedBoard(int32_t type) override { return gAxisBd->createEmulatedBoard(type); }
    bool initializeBoard(bool encoderSetupMode) override { return gAxisBd->initializeBoard(encoderSetupMode); }
    void resetCounters() override { gAxisBd->resetCounters(); }
    void startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4], bool first,
                                  bool second) override
    {
        gAxisBd->startReferenceMarkSearch(search, distanceCoded, reverse, first, second);
    }
    void setProbeSource(int32_t source) override { gAxisBd->setProbeSource(source); }
    void enableProbeInput(bool on) override { gAxisBd->enableProbeInput(on); }
    int32_t getBoardType() override { return gAxisBd->getBoardType(); }
    bool isCncBoard() override { return gAxisBd->isCncBoard(); }
    bool isPciBoard() override { return gAxisBd->isPciBoard(); }
    bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]) override
    {
        return gAxisBd->getCounts(counts, second, errors);
    }
    void serviceCncBoard() override { gCncBd->service(); }
    void pollEmbeddedBoard() override
    {
        if (auto* embedded = dynamic_cast<EmbeddedManBd*>(gAxisBd))
            embedded->poll();
    }
    void stopBoardThreads() override { ::stopBoardThreads(); }
};

ProductBoardLinks gBoardLinks;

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
    setBoardLinks(&gBoardLinks);
    setBoardWarningBox(&hostWarningBox);
    setAxisBoard(&axisBoardService());
}
// The board outlives the links, its threads do not: they stop at shut-down.
void restoreBoardLinks()
{
    stopBoardThreads();
    setAxisBoard(nullptr);
    setBoardWarningBox(nullptr);
    setBoardLinks(nullptr);
}
