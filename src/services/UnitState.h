#pragma once
// The unit's state that modules on every layer read: whether a part program runs, is edited or
// recorded, whether a measurement, a modal window or the setup centre is open, the main screen's
// view mode and how far the main screens have come. Every module reads it through the const
// gUnitState; each field has one writer, its owner, whose setter takes a key that only the owner's
// writer class can make (named beside each key). Another module that needs a field changed asks
// the owner. It lives here, the lowest module that all its readers reach.

#include <cstdint>

// The program manager's state.
enum ProgramState : int32_t { kProgramIdle = 0, kProgramRunning = 1, kProgramEditing = 2, kProgramRecording = 3 };

// The keys to the setters. A key's constructor is private: only its owner's writer class makes
// one (and the tests' ScopedUnitState, which puts back what it found).
// programs: the program manager's state (ManagerState, programs/ProgramManager.h).
class ProgramStateKey {
    ProgramStateKey() = default;
    friend class ManagerState;
};
// measure: a measurement takes points (MeasurementState, measure/MeasureState.h).
class MeasuringKey {
    MeasuringKey() = default;
    friend class MeasurementState;
};
// ui: a modal window is open (ModalState, ui/Window.cpp).
class ModalKey {
    ModalKey() = default;
    friend class ModalState;
};
// screens: the setup centre's cover, the view mode and the main screens' start
// (ScreenState, screens/MainState.h).
class ScreensKey {
    ScreensKey() = default;
    friend class ScreenState;
};
// tarvo: a run's end leaves the unit as switched on afresh (RunEnd, tarvo/ProgramEntry.cpp).
class SwitchOnKey {
    SwitchOnKey() = default;
    friend class RunEnd;
};

class UnitState {
public:
    // programs: the program manager (gProgramManager's state).
    ProgramState program() const { return mProgram; }
    // measure: a measurement takes points (gMeasuring).
    bool measuring() const { return mMeasuring; }
    // ui: a modal window is open (gModalActive).
    bool modalActive() const { return mModalActive; }
    // screens: the setup centre covers the main screen (gSetupActive).
    bool setupActive() const { return mSetupActive; }
    // screens: the main window's view mode (gViewMode; 0 the video, 1 the part view, ...).
    int32_t viewMode() const { return mViewMode; }
    // screens: "Start Tarvo Event" has built the main window.
    bool mainScreensBuilt() const { return mMainScreensBuilt; }
    // screens: the main loop's first system-status step has not run yet; text controls hold back
    // their immediate repaints meanwhile.
    bool mainStartupPending() const { return mMainStartupPending; }
    // screens: the DRO follows the axes by itself (gAutoDroEnabled).
    bool autoDroEnabled() const { return mAutoDroEnabled; }

    bool programIdle() const { return mProgram == kProgramIdle; }
    bool programRunning() const { return mProgram == kProgramRunning; }
    bool programEditing() const { return mProgram == kProgramEditing; }

    // The aliases the owners keep under their own names (gMeasuring, gViewMode, ...): const views.
    constexpr const bool& measuringRef() const { return mMeasuring; }
    constexpr const bool& modalActiveRef() const { return mModalActive; }
    constexpr const bool& setupActiveRef() const { return mSetupActive; }
    constexpr const int32_t& viewModeRef() const { return mViewMode; }
    constexpr const bool& autoDroEnabledRef() const { return mAutoDroEnabled; }

    static void setProgram(const ProgramStateKey&, ProgramState state);
    static void setMeasuring(const MeasuringKey&, bool on);
    static void setModalActive(const ModalKey&, bool on);
    static void setSetupActive(const ScreensKey&, bool on);
    static void setViewMode(const ScreensKey&, int32_t mode);
    static void setMainScreensBuilt(const ScreensKey&, bool built);
    static void setMainStartupPending(const ScreensKey&, bool pending);
    static void setAutoDroEnabled(const ScreensKey&, bool on);
    // Every field as at power-on.
    static void switchOn(const SwitchOnKey&);

private:
    friend class ScopedUnitState;
    // The one writable state behind gUnitState.
    static UnitState& store();

    ProgramState mProgram = kProgramIdle;
    bool mMeasuring = false;
    bool mModalActive = false;
    bool mSetupActive = false;
    int32_t mViewMode = 0;
    bool mMainScreensBuilt = false;
    bool mMainStartupPending = true;
    bool mAutoDroEnabled = true;
};

extern const UnitState& gUnitState;
