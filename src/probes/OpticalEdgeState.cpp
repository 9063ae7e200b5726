/*
 * Holds the one shared state of the automatic circle; ending the circle clears its running flag.
 */
#include "probes/OpticalEdgeState.h"

OpticalEdgeState gOpticalEdgeState;

void OpticalEdgeState::startAutoCircle() {}

void OpticalEdgeState::continueAutoCircle() {}

void OpticalEdgeState::endAutoCircle() { mRunning = false; }

void OpticalEdgeState::autoCircleEdgeSeen() {}

void crosshairAutoEnterTick(bool) {}
