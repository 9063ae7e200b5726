// The unit's state that every layer reads.
#include "services/UnitState.h"
#include "support/GlobalCheck.h"
#include "support/ScopedUnitState.h"

#include <optional>
#include <string>

namespace {

// The running test's scope finds the state as the test starts. It puts that back only if the
// test played a state through it, so that the check below still names a test whose code under
// test left the unit otherwise.
std::optional<ScopedUnitState> gTestScope;
bool gTestScopeUsed = false;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { gTestScope.emplace(); },
                    [] {
                        if (gTestScope && !gTestScopeUsed)
                            gTestScope->keepCurrent();
                        gTestScope.reset();
                        gTestScopeUsed = false;
                    });
    return true;
}();

}  // namespace

ScopedUnitState& testUnit()
{
    if (!gTestScope)
        gTestScope.emplace();
    gTestScopeUsed = true;
    return *gTestScope;
}

TARVO_GLOBAL_CHECK(gUnitState, [] {
    const UnitState& s = gUnitState;
    return "program " + std::to_string(int(s.program())) + (s.measuring() ? " measuring" : "") +
           (s.modalActive() ? " modal" : "") + (s.setupActive() ? " setup" : "") + " view " +
           std::to_string(s.viewMode()) + (s.mainScreensBuilt() ? " built" : "") +
           (s.mainStartupPending() ? " pending" : "") + (s.autoDroEnabled() ? " autodro" : "");
});
