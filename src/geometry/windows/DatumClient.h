#pragma once
// What the datum's operations, its undo and its program steps tell or ask the unit around them,
// in their own words: a feature defined the frame, the frame changed or a new one was installed,
// the qualified tip's compensated position, the values the rotate-axis and offset windows took,
// and for a step's run: the run stops, the title shows
// a prompt, the live picture shows the position a step waits at. The modules that own the feature
// model, the machine, the measurement, the main screen, the probes, the serial output, the run,
// the title and the video answer it; the wiring installs it. Until then nothing is attached: a
// question answers as if nothing were there.

#include <cstdint>

class PosVec;
class String;

class DatumClient {
public:
    virtual ~DatumClient() = default;

    // A zero, level or skew took the feature as its reference.
    virtual void featureDefinedFrame(int32_t) {}
    // The current frame changed in place (levelled, skewed, undone): the part follow takes it.
    virtual void frameChanged() {}
    // A new frame became current: the points measured so far belonged to the old one, and the
    // side pane shows the new one.
    virtual void frameInstalled() {}
    // The qualified tip's compensated position in part coordinates; false without a qualified tip.
    virtual bool probedPartPosition(PosVec&) { return false; }

    // The rotate-axis window's FINISH: the frame turns by the angle (radians) in the plane of the
    // projection code (1 YZ, 2 ZX, 3 XY), listed and applied as a skew line at that angle.
    virtual void turnFrame(double, int32_t) {}
    // An offset window's FINISH: the current feature takes the offsets of the kind chosen.
    virtual void storeFeatureOffset(const double[3], int32_t) {}

    // A datum step cannot go on: the running program stops.
    virtual void stopRun() {}
    // The title's messages: the step's prompt on top, or none.
    virtual void showPrompt(const String&) {}
    virtual void clearPrompts() {}
    // The live picture marks the position a step waits at, until the step is answered.
    virtual void showWaitPosition(const PosVec&) {}
    virtual void clearWaitMarks() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
DatumClient& datumClient();
void setDatumClient(DatumClient* client);
