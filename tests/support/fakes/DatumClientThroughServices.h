#pragma once
// The datum's client as the test programs answer it: each call goes on through the service
// interface of the module that answers it in the unit (the part model, the machine, the
// measurement, the part programs, the video), so that the shared fakes a test installs see what
// the operations, undo and steps tell; what the screens hear (the side pane, the title) goes
// nowhere, and RecordingDatumClient records it. The unit's wiring answers the same calls straight
// from those modules (src/tarvo/DatumWiring.cpp).

#include "geometry/windows/DatumClient.h"
#include "services/Machine.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/PartPrograms.h"
#include "services/Video.h"

class DatumClientThroughServices : public DatumClient {
public:
    void featureDefinedFrame(int32_t id) override { partModel().markDatumRelated(id); }
    void frameChanged() override { machine().setPartFollow(machine().isPartFollow()); }
    void frameInstalled() override { measure().startNewPointList(); }
    // A test program's datum has no qualified tip in use: it keeps its own position.
    bool probedPartPosition(PosVec&) override { return false; }

    void turnFrame(double angle, int32_t code) override { measure().createSkewAtAngle(angle, code); }
    void storeFeatureOffset(const double values[3], int32_t type) override
    {
        partModel().setCurrentFeatureOffset(values, type);
    }

    void stopRun() override { partPrograms().stopProgram(); }
    void showWaitPosition(const PosVec& position) override { video().startPlaybackModePos(position); }
    void clearWaitMarks() override { video().clearPendingEdgeMarks(); }
};
