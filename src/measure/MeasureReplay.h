#pragma once
// Replaying a recorded measurement while a part program runs. The measure step calls these from
// its run hooks once per run tick: a probed feature is measured again (the same type under the
// recorded id, waiting for the recorded number of points, an angle leg by leg) and finished; a
// constructed one has its recorded parents marked and FINISH pressed for the operator.

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;

// The run state a measure step keeps between ticks.
struct MeasureReplayRun {
    bool started = false;
    bool finished = false;
    int32_t startTick = 0;
    int32_t finishTick = 0;
    // The conditions recorded with the step: the crosshair's mode and colour and the Halvane mode.
    int32_t toolMode = 0;
    uint16_t toolColour = 0;
    int32_t halvane = 0;
    // The optical-edge probe selection recorded with the step (crosshair by default).
    int32_t oeProbe = 3;
    // The set-up found the part referenced: its targets are played.
    bool referenced = false;
};

enum class ReplayAnswer : int32_t { Wait, NextStep, StopProgram };

// The finish the replay asks for once enough points are in (the probed finish with its flag
// set); true when the feature was fitted.
using ReplayFinish = bool (*)();

ReplayAnswer replayMeasureStep(const CountPtr<Feature>& recorded, MeasureReplayRun& run, int32_t tick,
                               ReplayFinish finish);
// Whether the recorded positions can be related to the part; marks the axes zeroed and notes the
// frame when the feature's own frames say so.
bool measureStepNeedsReference(const CountPtr<Feature>& recorded);
// Both put the step back to not started.
void prepareMeasureStepRun(MeasureReplayRun& run);
void measureStepRunStopped(MeasureReplayRun& run);
