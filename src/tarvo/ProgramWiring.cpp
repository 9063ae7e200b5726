// The program manager's answers to the modules below it, what the measurement tells or asks the
// part programs, and the unit the program steps, the store and the manager tell what they do:
// each goes straight to the module that owns it.
#include "tarvo/Wiring.h"

#include "cnc/CncSettings.h"
#include "cnc/MachineService.h"
#include "features/core/PartModelService.h"
#include "measure/MeasureService.h"
#include "measure/MeasurementProgramClient.h"
#include "partprograms/PartProgramsService.h"
#include "partprograms/ProgramControl.h"
#include "partprograms/ProgramLibrary.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "serial/SerialService.h"
#include "services/Machine.h"
#include "services/Measure.h"
#include "text/TextList.h"
#include "video/windows/VideoService.h"

namespace {

// Keeps no state of its own: each method asks the owning service or settings object at the moment
// of the call.
class UnitProgramClient final : public ProgramClient {
public:
    void stopRun() override { partProgramsService().stopProgram(); }

    // The key is looked up when the prompt is shown, so the title receives the text and not the
    // key. clearPrompts takes no key; it makes the same call that a cancelled print makes in
    // PrinterWiring.cpp.
    void showPrompt(const char* key) override { pushTitleMessage(currentText(key)); }
    void clearPrompts() override { clearTitleMessages(); }
    void showView(int32_t mode) override { ScreenState::showView(mode, false); }

    void setPartAside() override { partModelService().setFeaturesAside(); }
    void dropPartAside() override { partModelService().dropFeaturesAside(); }
    void restorePartAside() override { partModelService().restoreFeaturesAside(); }
    bool writePart(TokenFile& file) override { return partModelService().writeFeatures(file); }
    bool readPart(TokenFile& file) override { return partModelService().readFeatures(file); }
    void clearPart() override { partModelService().clearPart(); }
    void clearConstructionParents() override { partModelService().clearConstructionParents(); }
    // The machine hands the part follow back, so that the board takes the new part frame.
    void referenceFramesReplaced() override
    {
        Machine& cnc = machineService();
        // The value stays as it was (on is set to on, off to off); the call itself is what counts.
        // Skipping it when the value is unchanged would leave the board without the new part
        // frame.
        cnc.setPartFollow(cnc.isPartFollow());
    }
    void selectFeature(int32_t id) override { partModelService().selectFeature(id); }
    void markFeature(int32_t id) override { partModelService().markFeature(id); }

    void endMeasuring() override { measureService().endMeasuring(); }
    void clearAbortRequest() override { measureService().clearAbortRequest(); }
    bool isAbortRequested() override { return measureService().isAbortRequested(); }

    void recordOpticalState() override { videoService().recordOpticalState(); }
    void prepareAutoFocus() override { videoService().initializeAutoFocus(); }
    int32_t autoFocusScan(PosVec& position) override { return videoService().autoFocusScan(position); }

    int32_t defaultFixturingMode() override { return gCncSettings.getDefaultFixturingMode(); }
    // Reads the CNC settings at each call, so a changed setting reaches the next path asked for.
    // Only these four fields are written; anything else in path stays as the caller left it.
    void defaultProbePath(ProbePathData& path) override
    {
        path.probingVelocity = gCncSettings.getProbingSpeed();
        path.nonProbingVelocity = gCncSettings.getNonProbingSpeed();
        path.approachDistance = gCncSettings.getApproachDistance();
        path.searchDistance = gCncSettings.getSearchDistance();
    }

    void sendAxisValues(const Array<String>& names) override { serialService().sendAxisValues(names); }

    // The two flags stand side by side and are both bool, so a swapped pair would still compile;
    // keep them in this order.
    void gotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset) override
    {
        postProgGotoPosition(position, q, waitForEvent, noFocusOffset);
    }
};

UnitProgramClient gProgramClient;

// Turns what the measurement reports into calls on gProgramControl: found edges and entered points
// become numbered run events, the rest direct calls.
class PartProgramsHearingTheMeasurement final : public MeasurementProgramClient {
public:
    // The one question among these methods; the others tell the program control something and
    // return nothing.
    bool waitsForEdge() const override { return gProgramControl.isTargetInEdgeView(); }
    void edgeFound() override { gProgramControl.handleRunEvent(kRunEdgeFound); }
    void pointEntered() override { gProgramControl.handleRunEvent(kRunEnter); }
    // Quitting and finishing make the same call and differ only in its flag: false here, true for
    // editingFinished.
    void editingQuit() override { gProgramControl.finishRecording(false); }
    void editingFinished() override { gProgramControl.finishRecording(true); }
    void stopRun() override { gProgramControl.stop(); }

private:
    // The run's events (ProgramControl::handleRunEvent).
    static constexpr int32_t kRunEdgeFound = 1;
    // Must agree with the numbers handleRunEvent acts on: an entered point arrives there as 2, a
    // found edge as 1.
    static constexpr int32_t kRunEnter = 2;
};

PartProgramsHearingTheMeasurement gMeasurementProgramClient;

}  // namespace

// Links both directions: others reach the part programs through the first setter, while the
// program modules and the measurement reach out through the two clients.
void installPartPrograms()
{
    setPartPrograms(&partProgramsService());
    setProgramClient(&gProgramClient);
    setMeasurementProgramClient(&gMeasurementProgramClient);
}

// The measurement's link, installed last, goes first; the other two follow in the order they were
// installed.
void restorePartPrograms()
{
    setMeasurementProgramClient(nullptr);
    setPartPrograms(nullptr);
    setProgramClient(nullptr);
}
