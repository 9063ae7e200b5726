// The unit's state that every layer reads, and the object each service interface reaches: a test
// that substitutes one puts back what it found.
#include "services/Archive.h"
#include "services/AxisBoard.h"
#include "services/CoordinateSystem.h"
#include "services/Devices.h"
#include "services/ErrorCorrection.h"
#include "services/Machine.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/PartPrograms.h"
#include "services/Printer.h"
#include "services/Probes.h"
#include "services/Reports.h"
#include "services/SendPrompt.h"
#include "services/Serial.h"
#include "services/Setup.h"
#include "services/Toolkit.h"
#include "services/UnitState.h"
#include "services/Video.h"
#include "support/GlobalCheck.h"
#include "support/ScopedUnitState.h"

#include <cstdio>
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

TARVO_GLOBAL_CHECK(installedServices, [] {
    struct Installed {
        const char* name;
        const void* object;
    };
    const Installed installed[] = {
        {"Archive", &archive()},
        {"AxisBoard", &axisBoard()},
        {"CoordinateSystem", &coordinateSystem()},
        {"Devices", &devices()},
        {"ErrorCorrection", &errorCorrection()},
        {"Machine", &machine()},
        {"Measure", &measure()},
        {"PartModel", &partModel()},
        {"PartPrograms", &partPrograms()},
        {"Printer", &printer()},
        {"Probes", &probes()},
        {"Reports", &reports()},
        {"SendPrompt", &sendPrompt()},
        {"Serial", &serial()},
        {"Setup", &setupCentre()},
        {"Toolkit", &toolkit()},
        {"Video", &video()},
    };
    std::string text;
    for (const Installed& service : installed) {
        char entry[64];
        std::snprintf(entry, sizeof entry, " %s %p", service.name, service.object);
        text += entry;
    }
    return text;
});
