#pragma once
// Plays a unit state in a test without an owner: each setter writes gUnitState at once, and the
// scope's end puts back every field as the scope found it. testUnit() is the running test's own
// scope: it finds the state as the test starts and ends with the test, before the global checks.

#include "services/UnitState.h"

class ScopedUnitState {
public:
    ScopedUnitState() : mFound(gUnitState) {}
    ~ScopedUnitState() { UnitState::store() = mFound; }
    ScopedUnitState(const ScopedUnitState&) = delete;
    ScopedUnitState& operator=(const ScopedUnitState&) = delete;

    void setProgram(ProgramState state) { UnitState::store().mProgram = state; }
    void setMeasuring(bool on) { UnitState::store().mMeasuring = on; }
    void setModalActive(bool on) { UnitState::store().mModalActive = on; }
    void setSetupActive(bool on) { UnitState::store().mSetupActive = on; }
    void setViewMode(int32_t mode) { UnitState::store().mViewMode = mode; }
    void setMainScreensBuilt(bool built) { UnitState::store().mMainScreensBuilt = built; }
    void setMainStartupPending(bool pending) { UnitState::store().mMainStartupPending = pending; }
    void setAutoDroEnabled(bool on) { UnitState::store().mAutoDroEnabled = on; }
    // Every field as a copy taken earlier has it.
    void play(const UnitState& state) { UnitState::store() = state; }
    // The scope's end keeps the state as it is now.
    void keepCurrent() { mFound = gUnitState; }

private:
    UnitState mFound;
};

ScopedUnitState& testUnit();
