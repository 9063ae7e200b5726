#pragma once
// The program steps' client as the test programs answer it: each call goes on through the
// service interface of the module that answers it in the unit (the part model, the measurement,
// the video, the machine, the serial output, the part programs), so that the shared fakes a test
// installs see what the steps, the store and the manager tell; a new program's CNC defaults are
// the client's own (nothing attached). What the screens hear (the title, the view) goes nowhere,
// and RecordingProgramClient records it. The unit's wiring answers the same calls straight from
// those modules (src/tarvo/ProgramWiring.cpp).

#include "partprograms/ProgramLibrary.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "services/Machine.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/PartPrograms.h"
#include "services/Serial.h"
#include "services/Video.h"

class ProgramClientThroughServices : public ProgramClient {
public:
    void stopRun() override { partPrograms().stopProgram(); }

    void setPartAside() override { partModel().setFeaturesAside(); }
    void dropPartAside() override { partModel().dropFeaturesAside(); }
    void restorePartAside() override { partModel().restoreFeaturesAside(); }
    bool writePart(TokenFile& file) override { return partModel().writeFeatures(file); }
    bool readPart(TokenFile& file) override { return partModel().readFeatures(file); }
    void clearPart() override { partModel().clearPart(); }
    void clearConstructionParents() override { partModel().clearConstructionParents(); }
    void referenceFramesReplaced() override { machine().setPartFollow(machine().isPartFollow()); }
    void selectFeature(int32_t id) override { partModel().selectFeature(id); }
    void markFeature(int32_t id) override { partModel().markFeature(id); }

    void endMeasuring() override { measure().endMeasuring(); }
    void clearAbortRequest() override { measure().clearAbortRequest(); }
    bool isAbortRequested() override { return measure().isAbortRequested(); }

    void recordOpticalState() override { video().recordOpticalState(); }
    void prepareAutoFocus() override { video().initializeAutoFocus(); }
    int32_t autoFocusScan(PosVec& position) override { return video().autoFocusScan(position); }

    void sendAxisValues(const Array<String>& names) override { serial().sendAxisValues(names); }
    // No service moves the machine: the move is posted as the unit posts it.
    void gotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset) override
    {
        postProgGotoPosition(position, q, waitForEvent, noFocusOffset);
    }
};
