#pragma once
// The measurement on the toolkit's desktop: the main window, a real feature list, datum, undo
// stack and program manager, the view events with their real handlers, video links that a test
// can set, and every message box answered at once with the test's answer and recorded.

#include "ScreenFixture.h"

#include "clientex/HostShell.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "geometry/Datum.h"
#include "geometry/ProbedPointList.h"
#include "measure/MeasureLinks.h"
#include "module/CommandBus.h"
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "screens/ConstructionSelect.h"
#include "screens/MainHandlers.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"
#include "ui/MessageBoxWindow.h"

#include <string>
#include <vector>

struct MeasureVideo : MeasureVideoLinks {
    bool multiEdge = false;
    int32_t lines = 16;
    int32_t circles = 16;
    int32_t arcs = 16;
    int cleared = 0;
    bool isMultiEdgeMode() override { return multiEdge; }
    int32_t linePoints() override { return lines; }
    int32_t circlePoints() override { return circles; }
    int32_t arcPoints() override { return arcs; }
    int32_t minCountPercent() override { return 75; }
    void clearFeaturePoints() override { ++cleared; }
};

struct MeasureCreate : MeasureCreateLinks {
    std::vector<int32_t> opened;
    void openCreateWindow(const CountPtr<Feature>& feature) override { opened.push_back(feature->getType()); }
};

class MeasureTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of the boxes shown since the last call.
    static std::vector<std::string> takeBoxes();
    static void answerBoxesWith(int32_t answer);
    // Runs the queued events.
    static void runEvents() { EVT_ProcessEvents(); }

    MeasureVideo mVideo;
    MeasureCreate mCreate;
};
