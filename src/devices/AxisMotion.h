#pragma once
// The axis-motion check of the main loop. It brings the DRO back when the stage moves while the
// feature list is shown, tells the video screens that the stage moved, keeps the activity time
// (waking the screen saver), hands the raw counts to the current coordinate system, and reports
// encoder (scale) errors per axis: a log line, a flag for the DRO and a message that waits for
// the main screens' status step, never again after the operator cancels it. A position query
// runs the check, so the check itself neither sounds nor opens a box.
//
// Axes: 0 X, 1 Y, 2 Z, 3 Q.
//
// The counts come from the axis board, the armed state from the feature model, and the reading
// goes to the coordinate system: all of them lie above the devices, so the check reads and tells
// them through AxisMotionLinks, which the wiring fills. A missing entry reads nothing and shows
// nothing.

#include <cstdint>

class String;

struct AxisMotionLinks {
    // A board that is read by polling takes its reading (the embedded manual board).
    void (*pollBoard)() = nullptr;
    // False when there is no reading.
    bool (*readCounts)(int32_t counts[4], int32_t status[4], bool errors[4]) = nullptr;
    // The counts held at the optical edge's crossing; false when none is held.
    bool (*readOpticalEdgeHold)(int32_t counts[4], int32_t status[4]) = nullptr;
    bool (*featureListShown)() = nullptr;
    // The reading for the coordinate system; the counts only once the main screens are built.
    void (*countsRead)(const int32_t counts[4], const int32_t status[4], bool withCounts) = nullptr;
    // The scale-error box; the button pressed, 4 Cancel.
    int32_t (*showScaleError)(const String& text) = nullptr;
};

// A copy is kept; AxisMotionLinks() puts the empty links back.
void setAxisMotionLinks(const AxisMotionLinks& links);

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
