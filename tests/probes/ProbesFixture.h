#pragma once
// The probes on the measurement's fixture: a three-dimensional machine with a fresh settings image,
// the probes, the title pane and the measurement answering, a recording CNC board, and recorders for the commands the
// holders post or their pages' buttons run ("Teach Probe", "Change Probe Button", "Locate Now", "Reset Probe Data"). Board touches are raised as the board's
// event dispatch raises them ("Cnc Event Callback", index 0, 17 words).

#include "MeasureFixture.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "geometry/core/ConversionSources.h"
#include "module/CommandBus.h"
#include "probes/core/ConversionProbeAnswer.h"
#include "probes/core/FixedProbeHolders.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/ProbesService.h"
#include "services/Probes.h"
#include "services/ScopedService.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

#include <optional>
#include <string>
#include <vector>

// What the probe settings hand to the board, and the probe input's edge-status word.
struct RecordingCncBoard : CncBd {
    std::vector<std::string> calls;
    uint16_t inputWord = 0;
    bool answers = true;
    void setDebounceTime(double seconds) override { calls.push_back("debounce " + std::to_string(seconds)); }
    void setProbeDelayTime(double seconds) override { calls.push_back("delay " + std::to_string(seconds)); }
    void setProbeDirectionThreshold(double counts) override { calls.push_back("threshold " + std::to_string(counts)); }
    bool getEdgeStatus(uint16_t words[5]) override
    {
        for (int i = 0; i < 5; ++i)
            words[i] = 0;
        words[1] = inputWord;
        return answers;
    }
};

struct PlainBoard : AxisBd {};

// A board's return function as the board's dispatch would be: "Cnc Event Callback" queued with the
// index, the words (kept until clearBoardEvents) and their count. Any thread may call it.
void raiseBoardEvent(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count);
// How many were raised; waits up to 2 s for more than before, then runs the queued events.
size_t boardEventsRaised();
void awaitBoardEvent(size_t before);
void clearBoardEvents();

class ProbesTest : public MeasureTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The commands posted or run since the last call, with their short argument (-1 without).
    static std::vector<std::string> takeCommands();
    // A touch of the probe at a part position (mm) moving along the direction.
    void touchAt(const PosVec& position, const UnitVec& direction = UnitVec(0.0, 0.0, -1.0));
    // The image written to "sram.bin" and loaded again, as a restart does.
    static void restartImage();
    // Every further new key is refused by the image.
    static void fillImage();
    static CountPtr<ProbeHolder> holder();

    RecordingCncBoard mBoard;
    KeepGlobal<AxisBd*> mKeepBoard{gAxisBd};
    KeepGlobal<CncBd*> mKeepCnc{gCncBd};
    KeepGlobal<ProbeSettings> mKeepSettings{gProbeSettings};
    KeepGlobal<CountPtr<ProbeHolderManager>> mKeepManager{gProbeHolderManager};
    BusRegistrationScope mBus;
    bool mWasPending = false;
    std::optional<ScopedService<Probes>> mProbesInstalled;
    // The conversion offsets touches by the holder manager's tip, as the program connects it.
    std::optional<ScopedService<ConversionProbe>> mTipInstalled;
    // The core asks the title pane through its service (the measurement's is MeasureTest's).
    // The holders' events reach the Teach Probe window, the probe button and the title.
    std::optional<ScopedService<ProbeHolderEvents>> mEventsInstalled;
    // The optical edge's automatic circle enters its edges into the measurement.
    std::optional<ScopedService<OeMeasurement>> mOeMeasurementInstalled;
};
