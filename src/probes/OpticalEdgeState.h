#pragma once
// The optical edge's automatic circle on a CNC machine: four or eight legs out from the centre and
// back, each ended by the edge it crossed; and the crosshair entry at rest. The measurement starts
// the circle from ENTER, the point entry reports each edge, the CNC move-end handling drives it.

#include <cstdint>

class OpticalEdgeState {
public:
    void startAutoCircle();
    // A CNC move ended normally.
    void continueAutoCircle();
    // A CNC move ended with an error, or the circle is done.
    void endAutoCircle();
    // An edge point was entered.
    void autoCircleEdgeSeen();
    bool isAutoCircleRunning() const { return mRunning; }

private:
    bool mRunning = false;
};

extern OpticalEdgeState gOpticalEdgeState;

// Every idle tick; active when the OE probe selection is 2.
void crosshairAutoEnterTick(bool active);
