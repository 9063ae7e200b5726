#pragma once
// What a part program's run asks of the CNC motion, in its own words: an axis's speed for the
// moves it sends, how near its target an axis counts as in position, the pause after a move before
// the video measures, and a part whose frames were put back, which a following board must take.
// The CNC layer answers; the wiring installs it. Until then nothing is attached: every speed, zone
// and pause is zero and no board follows.

#include <cstdint>

class RunMotion {
public:
    virtual ~RunMotion() = default;

    // The CNC speed of an axis (0 X, 1 Y, 2 Z, 3 Q), in its units a second.
    virtual double axisVelocity(int32_t) { return 0.0; }
    // How far from its target, in its units, an axis still counts as arrived.
    virtual double inPositionZone(int32_t) { return 0.0; }
    // Seconds to wait after a move before the video measures.
    virtual double settleDelay() { return 0.0; }
    // The part was cleared and its start-up frames installed again.
    virtual void partFramesReplaced() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
RunMotion& runMotion();
void setRunMotion(RunMotion* motion);
