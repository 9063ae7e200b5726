/*
 * Holds the single state object and the setters that change it. Writers go through the static
 * setters, while readers see the same object through a const reference, so a change shows at the
 * next read.
 */
#include "services/UnitState.h"

namespace {
UnitState gState;
}

const UnitState& gUnitState = gState;

void UnitState::setProgram(const ProgramStateKey&, ProgramState state) { gState.mFields.program = state; }
void UnitState::setMeasuring(const MeasuringKey&, bool on) { gState.mFields.measuring = on; }
void UnitState::setModalActive(const ModalKey&, bool on) { gState.mFields.modalActive = on; }
void UnitState::setSetupActive(const SetupKey&, bool on) { gState.mFields.setupActive = on; }
void UnitState::setViewMode(const ScreensKey&, int32_t mode) { gState.mFields.viewMode = mode; }
void UnitState::setMainScreensBuilt(const ScreensKey&, bool built) { gState.mFields.mainScreensBuilt = built; }
void UnitState::setMainStartupPending(const ScreensKey&, bool pending) { gState.mFields.mainStartupPending = pending; }
void UnitState::setAutoDroEnabled(const ScreensKey&, bool on) { gState.mFields.autoDroEnabled = on; }
// Assigns a fresh value into the same object, so references from measuringRef and its siblings
// stay valid; viewMode returns to 0 and mainStartupPending to true.
void UnitState::switchOn(const SwitchOnKey&) { gState = UnitState(); }
void UnitState::play(const UnitStatePlayKey&, const Fields& fields) { gState.mFields = fields; }
