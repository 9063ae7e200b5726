#pragma once
// The unit's state that modules on every layer read: whether a part program runs, is edited or
// recorded, whether a measurement, a modal window or the setup centre is open, the main screen's
// view mode and how far the main screens have come. Every module reads it through the const
// gUnitState; each field has one writer, its owner, whose setter takes a key that only the owner's
// source file can make (named beside each key). Another module that needs a field changed asks
// the owner. It lives here, the lowest module that all its readers reach.

#include <cstdint>

// The program manager's state.
enum ProgramState : int32_t { kProgramIdle = 0, kProgramRunning = 1, kProgramEditing = 2, kProgramRecording = 3 };

// The keys to the setters. Each is only declared here; its class is defined in its owner's one
// source file, named beside it, so that no other module can make one.
class ProgramStateKey;   // programs: the program manager's state (programs/core/ProgramManager.cpp)
class MeasuringKey;      // measure: a measurement takes points (measure/MeasureState.cpp)
class ModalKey;          // ui: a modal window is open (ui/Window.cpp)
class ScreensKey;        // screens: the view mode, the start (screens/MainState.cpp)
class SetupKey;          // setup: the setup centre covers the main screen (setup/SetupWindow.cpp)
class SwitchOnKey;       // tarvo: a run's end leaves the unit as switched on (tarvo/ProgramEntry.cpp)
class UnitStatePlayKey;  // the tests' ScopedUnitState, which puts back what it found

class UnitState {
public:
    // programs: the program manager (gProgramManager's state).
    ProgramState program() const { return mFields.program; }
    // measure: a measurement takes points (gMeasuring).
    bool measuring() const { return mFields.measuring; }
    // ui: a modal window is open (gModalActive).
    bool modalActive() const { return mFields.modalActive; }
    // setup: the setup centre covers the main screen (gSetupActive).
    bool setupActive() const { return mFields.setupActive; }
    // screens: the main window's view mode (gViewMode; 0 the video, 1 the part view, ...).
    int32_t viewMode() const { return mFields.viewMode; }
    // screens: "Start Tarvo Event" has built the main window.
    bool mainScreensBuilt() const { return mFields.mainScreensBuilt; }
    // screens: the main loop's first system-status step has not run yet; text controls hold back
    // their immediate repaints meanwhile.
    bool mainStartupPending() const { return mFields.mainStartupPending; }
    // screens: the DRO follows the axes by itself (gAutoDroEnabled).
    bool autoDroEnabled() const { return mFields.autoDroEnabled; }

    bool programIdle() const { return mFields.program == kProgramIdle; }
    bool programRunning() const { return mFields.program == kProgramRunning; }
    bool programEditing() const { return mFields.program == kProgramEditing; }

    // The aliases the owners keep under their own names (gMeasuring, gViewMode, ...): const views.
    constexpr const bool& measuringRef() const { return mFields.measuring; }
    constexpr const bool& modalActiveRef() const { return mFields.modalActive; }
    constexpr const bool& setupActiveRef() const { return mFields.setupActive; }
    constexpr const int32_t& viewModeRef() const { return mFields.viewMode; }
    constexpr const bool& autoDroEnabledRef() const { return mFields.autoDroEnabled; }

    static void setProgram(const ProgramStateKey&, ProgramState state);
    static void setMeasuring(const MeasuringKey&, bool on);
    static void setModalActive(const ModalKey&, bool on);
    static void setSetupActive(const SetupKey&, bool on);
    static void setViewMode(const ScreensKey&, int32_t mode);
    static void setMainScreensBuilt(const ScreensKey&, bool built);
    static void setMainStartupPending(const ScreensKey&, bool pending);
    static void setAutoDroEnabled(const ScreensKey&, bool on);
    // Every field as at power-on.
    static void switchOn(const SwitchOnKey&);

    // Every field at once, as a test plays a state without its owners.
    struct Fields {
        ProgramState program = kProgramIdle;
        bool measuring = false;
        bool modalActive = false;
        bool setupActive = false;
        int32_t viewMode = 0;
        bool mainScreensBuilt = false;
        bool mainStartupPending = true;
        bool autoDroEnabled = true;
    };
    const Fields& fields() const { return mFields; }
    static void play(const UnitStatePlayKey&, const Fields& fields);

private:
    Fields mFields;
};

extern const UnitState& gUnitState;
