#pragma once
// What the manual board's poll asks the unit around it, in its own words: the reading of an axis
// gauge on the serial port (the counts come from the gauge box where one is set up), and whether
// the optical edge is active (enabled, its probe type allows it, no calibration runs: the poll then
// tracks the stage's speed for the edge's latch). The serial output and the probes answer; the
// wiring installs it. Until then nothing is attached: no gauge answers and no edge is active.

#include <cstdint>

class ManualBoardClient {
public:
    virtual ~ManualBoardClient() = default;

    // A gauge reading of the axis (0-2) on port 0, in length units; false when no device answered.
    virtual bool readGauge(int32_t, double&, bool&) { return false; }
    virtual bool isOpticalEdgeActive() { return false; }
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ManualBoardClient& manualBoardClient();
void setManualBoardClient(ManualBoardClient* client);
