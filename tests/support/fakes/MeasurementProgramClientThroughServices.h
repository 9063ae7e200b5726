#pragma once
// The measurement's program client as the test programs answer it: each call goes on through the
// part programs' service, so that the shared fake a test installs sees the run's events, the
// recording finished and the stops. The unit's wiring answers the same calls straight from the
// part programs (src/tarvo/ProgramWiring.cpp).

#include "measure/MeasurementProgramClient.h"
#include "services/PartPrograms.h"

class MeasurementProgramClientThroughServices final : public MeasurementProgramClient {
public:
    bool waitsForEdge() const override { return partPrograms().isTargetInEdgeView(); }
    void edgeFound() override { partPrograms().handleRunEvent(1); }
    void pointEntered() override { partPrograms().handleRunEvent(2); }
    void editingQuit() override { partPrograms().finishRecording(false); }
    void editingFinished() override { partPrograms().finishRecording(true); }
    void stopRun() override { partPrograms().stopProgram(); }
};
