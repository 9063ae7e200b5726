#pragma once
// The measurement on the toolkit's desktop: the main window, a real feature list, datum, undo
// stack and program manager, the view events with their real handlers, video links that a test
// can set, and every message box answered at once with the test's answer and recorded.

#include "ScreenFixture.h"
#include "support/fakes/MainLoopSteps.h"
#include "support/fakes/ProbesFake.h"
#include "support/fakes/VideoFake.h"

#include "clientex/HostShell.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "measure/ConstructionSelect.h"
#include "module/CommandBus.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "services/Measure.h"
#include "services/ScopedService.h"
#include "support/ScreensListening.h"
#include "ui/MessageBoxWindow.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The point print file in Standard records: one "X" line a point.
struct PrintedPoints {
    // The points printed since the file was last emptied.
    size_t size() const;
    void clear();
};

struct MeasureOutput {
    PrintedPoints printed;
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
    // The view events raised since the last call, with their first long (-1 without).
    static std::vector<std::pair<std::string, int32_t>> takeViewEvents();
    // The tones played since the last call, and those that a pattern plays.
    std::vector<uint32_t> takeTones();
    std::vector<uint32_t> tonesOf(int32_t pattern);
    // Begins a measurement of the type and enters the points as if by ENTER at those positions.
    void measure(int32_t type, const std::vector<PosVec>& points);
    static void enterAt(const PosVec& position);
    // ENTER at the main window with the video's crosshair tool and the stage at the position.
    bool pressEnterAt(const PosVec& position);
    // The video core's edge tool (videoTool), on a unit with video edges; and an edge-point count
    // of its settings ("linePoints", "circlePoints", "arcPoints"). Both are put back at the end.
    void setVideoTool(int32_t mode);
    void setVedCount(const char* key, int32_t count);
    // The measurement finishes by itself at its needed count (the setting "Annotation" 0).
    static void setAutoFinish(bool on) { gSetupSettings->setAnnotation(QuickString(on ? "0" : "1")); }
    static bool press(int32_t key) { return mainWindow()->handleKeyPress(key); }

    VideoFake mVideo;
    int32_t mOldTool = 0;
    std::map<std::string, int32_t> mVedCounts;
    ProbesFake mProbe;
    MeasureOutput mOutput;
    int32_t mOldSendOnEdge = 0;
    AudioDevice mAudio;
    AudioDevice* mOldAudio = nullptr;
    // The plain board-event handler's subscription; a fixture with the CNC dispatch ends it.
    uint32_t mCncEventId = 0;
    std::optional<MainLoopSteps> mSteps;
    // The screens hear the measurement and the video core as in the unit.
    std::optional<ScreensListening> mScreensListening;
    // The real measurement answers the modules below it (the video core, the probes, the CNC).
    std::optional<ScopedService<Measure>> mMeasureInstalled;
};
