#pragma once
// The axis-motion check of the main loop. It brings the DRO back when the stage moves while the
// feature list is shown, tells the video screens that the stage moved, keeps the activity time
// (waking the screen saver), hands the raw counts to the current coordinate system, and reports
// encoder (scale) errors per axis: a log line, a flag for the DRO and a message that waits for
// the main screens' status step, never again after the operator cancels it. A position query
// runs the check, so the check itself neither sounds nor opens a box.
//
// Axes: 0 X, 1 Y, 2 Z, 3 Q.

#include <cstdint>

void serviceAxisMotion();
void checkAxisMotion();
void reportAxisError(int32_t axis, int32_t count);
// The waiting scale-error messages, one box at a time with its tone; the status step's.
void showAxisErrorMessages();

void setAxisErrorReporting(int32_t axis, bool on);
bool isAxisErrorFlagged(int32_t axis);
void clearAxisErrorFlag(int32_t axis);
void clearAxisErrorFlags();

// The encoder calibration window switches the scale-error message off while it runs.
bool isScaleErrorMessageOn();
void setScaleErrorMessageOn(bool on);

// The video code skips the optical-edge hold for the next check only.
void bypassOpticalEdgeHoldOnce();

// Back to the state at program start; for tests.
void resetAxisMotionState();

void closeMainWindow();

// A restart asked for before closeMainWindow: the program ends through its normal shut-down with
// kRestartStatus, and the entry point starts it again. takeRestartRequest answers the request
// once and clears it.
inline constexpr int kRestartStatus = 75;
void requestRestart();
bool takeRestartRequest();
