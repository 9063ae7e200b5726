#pragma once
// The unit's state that modules on every layer read: whether a part program runs, is edited or
// recorded, whether a measurement, a modal window or the setup centre is open, the main screen's
// view mode and how far the main screens have come. Each field has one writer, its owner (named
// beside it), which keeps it under its own name too (gMeasuring is gUnitState.measuring); every
// other module only reads it. It lives here, the lowest module that all its readers reach.

#include <cstdint>

// The program manager's state.
enum ProgramState : int32_t { kProgramIdle = 0, kProgramRunning = 1, kProgramEditing = 2, kProgramRecording = 3 };

struct UnitState {
    // programs: the program manager (gProgramManager's state).
    ProgramState program = kProgramIdle;
    // measure: a measurement takes points (gMeasuring).
    bool measuring = false;
    // ui: a modal window is open (gModalActive).
    bool modalActive = false;
    // screens: the setup centre covers the main screen (gSetupActive).
    bool setupActive = false;
    // screens: the main window's view mode (gViewMode; 0 the video, 1 the part view, ...).
    int32_t viewMode = 0;
    // screens: "Start Tarvo Event" has built the main window.
    bool mainScreensBuilt = false;
    // screens: the main loop's first system-status step has not run yet; text controls hold back
    // their immediate repaints meanwhile.
    bool mainStartupPending = true;
    // screens: the DRO follows the axes by itself (gAutoDroEnabled).
    bool autoDroEnabled = true;

    bool programIdle() const { return program == kProgramIdle; }
    bool programRunning() const { return program == kProgramRunning; }
    bool programEditing() const { return program == kProgramEditing; }
};

extern UnitState gUnitState;
