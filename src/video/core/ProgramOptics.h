#pragma once
// What the part programs need of the optics: the current magnification's offsets and
// optical-edge size, and the optical state recorded as steps at the start of a recording.

// The current magnification's X and Y offsets; false without one.
bool currentMagnificationOffsets(double& x, double& y);
// The current magnification's optical-edge size field; 0 without one.
double currentOpticalEdgeSize();
// The magnification, image-control and light steps, each where the unit has that control.
void recordOpticalState();
