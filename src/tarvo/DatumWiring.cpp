// The coordinate system's operations, and the unit the datum's operations, undo and steps tell
// what they do: each goes straight to the module that owns it.
#include "tarvo/Wiring.h"

#include "cnc/MachineService.h"
#include "features/core/PartModelService.h"
#include "geometry/windows/DatumClient.h"
#include "geometry/windows/DatumOperations.h"
#include "measure/MeasureService.h"
#include "partprograms/PartProgramsService.h"
#include "probes/core/ProbeUse.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "serial/SerialService.h"
#include "services/Machine.h"
#include "services/MainWindowIds.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/PartPrograms.h"
#include "services/Serial.h"
#include "services/Video.h"
#include "video/windows/VideoService.h"

namespace {

// Keeps no state of its own: each call fetches its service afresh, so nothing here needs resetting
// between datum operations.
class UnitDatumClient final : public DatumClient {
public:
    void featureDefinedFrame(int32_t id) override { partModelService().markDatumRelated(id); }
    // The machine hands the part follow back, so that the board takes the changed frame.
    void frameChanged() override
    {
        Machine& cnc = machineService();
        // The setting keeps its value; the call itself matters, so it must not be dropped as a
        // no-op.
        cnc.setPartFollow(cnc.isPartFollow());
    }
    void frameInstalled() override
    {
        measureService().startNewPointList();
        markWindowDirty(WID_LEFT_SIDE);
    }
    bool probedPartPosition(PosVec& part) override
    {
        // The tip is tested first: without a qualified one the answer is false, the serial service
        // is not asked and part stays as the caller left it.
        return isQualifiedTipInUse() && serialService().compensatedProbePosition(part);
    }

    void turnFrame(double angle, int32_t code) override { measureService().createSkewAtAngle(angle, code); }
    void storeFeatureOffset(const double values[3], int32_t type) override
    {
        // Takes no feature id, unlike featureDefinedFrame: the offset goes to whichever feature is
        // current at the time of the call.
        partModelService().setCurrentFeatureOffset(values, type);
    }

    void stopRun() override { partProgramsService().stopProgram(); }
    void showPrompt(const String& text) override
    {
        // Clearing first makes a new prompt replace the last one instead of joining it; other
        // messages in the title go too.
        clearTitleMessages();
        pushTitleMessage(text);
    }
    void clearPrompts() override { clearTitleMessages(); }
    void showWaitPosition(const PosVec& position) override { videoService().startPlaybackModePos(position); }
    void clearWaitMarks() override { videoService().clearPendingEdgeMarks(); }
};

// Static, so the address handed out on installing stays valid until restoreDatumLinks takes it
// back.
UnitDatumClient gDatumClient;

}  // namespace

void installDatumLinks()
{
    installDatumOperations();
    setDatumClient(&gDatumClient);
}

void restoreDatumLinks()
{
    // Undoes the installation in reverse order: the client, set last, goes first.
    setDatumClient(nullptr);
    restoreDatumOperations();
}
