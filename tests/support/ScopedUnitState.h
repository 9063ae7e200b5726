#pragma once
// Plays a unit state in a test without an owner: each setter writes gUnitState at once, and the
// scope's end puts back every field as the scope found it. testUnit() is the running test's own
// scope: it finds the state as the test starts and ends with the test, before the global checks.

#include "services/UnitState.h"

// The key to play a whole state; only test code makes one.
class UnitStatePlayKey {};

class ScopedUnitState {
public:
    ScopedUnitState() : mFound(gUnitState.fields()) {}
    ~ScopedUnitState() { UnitState::play(UnitStatePlayKey(), mFound); }
    ScopedUnitState(const ScopedUnitState&) = delete;
    ScopedUnitState& operator=(const ScopedUnitState&) = delete;

    void setProgram(ProgramState state) { set(&UnitState::Fields::program, state); }
    void setMeasuring(bool on) { set(&UnitState::Fields::measuring, on); }
    void setModalActive(bool on) { set(&UnitState::Fields::modalActive, on); }
    void setSetupActive(bool on) { set(&UnitState::Fields::setupActive, on); }
    void setViewMode(int32_t mode) { set(&UnitState::Fields::viewMode, mode); }
    void setMainScreensBuilt(bool built) { set(&UnitState::Fields::mainScreensBuilt, built); }
    void setMainStartupPending(bool pending) { set(&UnitState::Fields::mainStartupPending, pending); }
    void setAutoDroEnabled(bool on) { set(&UnitState::Fields::autoDroEnabled, on); }
    // Every field as a copy taken earlier has it.
    void play(const UnitState& state) { UnitState::play(UnitStatePlayKey(), state.fields()); }
    // The scope's end keeps the state as it is now.
    void keepCurrent() { mFound = gUnitState.fields(); }

private:
    template <class T>
    static void set(T UnitState::Fields::*field, T value)
    {
        UnitState::Fields fields = gUnitState.fields();
        fields.*field = value;
        UnitState::play(UnitStatePlayKey(), fields);
    }

    UnitState::Fields mFound;
};

ScopedUnitState& testUnit();
