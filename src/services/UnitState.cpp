#include "services/UnitState.h"

namespace {
UnitState gState;
}

const UnitState& gUnitState = gState;

UnitState& UnitState::store() { return gState; }

void UnitState::setProgram(const ProgramStateKey&, ProgramState state) { gState.mProgram = state; }
void UnitState::setMeasuring(const MeasuringKey&, bool on) { gState.mMeasuring = on; }
void UnitState::setModalActive(const ModalKey&, bool on) { gState.mModalActive = on; }
void UnitState::setSetupActive(const ScreensKey&, bool on) { gState.mSetupActive = on; }
void UnitState::setViewMode(const ScreensKey&, int32_t mode) { gState.mViewMode = mode; }
void UnitState::setMainScreensBuilt(const ScreensKey&, bool built) { gState.mMainScreensBuilt = built; }
void UnitState::setMainStartupPending(const ScreensKey&, bool pending) { gState.mMainStartupPending = pending; }
void UnitState::setAutoDroEnabled(const ScreensKey&, bool on) { gState.mAutoDroEnabled = on; }
void UnitState::switchOn(const SwitchOnKey&) { gState = UnitState(); }
