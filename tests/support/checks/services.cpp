// The unit's state that every layer reads.
#include "services/UnitState.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gUnitState, [] {
    const UnitState& s = gUnitState;
    return "program " + std::to_string(int(s.program)) + (s.measuring ? " measuring" : "") +
           (s.modalActive ? " modal" : "") + (s.setupActive ? " setup" : "") + " view " + std::to_string(s.viewMode) +
           (s.mainScreensBuilt ? " built" : "") + (s.mainStartupPending ? " pending" : "") +
           (s.autoDroEnabled ? " autodro" : "");
});
