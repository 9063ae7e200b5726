// The settings objects, and the listener their setters tell.
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SetupSettingsListener.h"
#include "support/GlobalCheck.h"
#include "support/fakes/SettingsListenerThroughServices.h"

#include <string>

TARVO_GLOBAL_CHECK(gSetupSettings, [] { return std::string(gSetupSettings.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gDisplaySettings, [] { return std::string(gDisplaySettings.isValid() ? "set" : "null"); });

// Every test starts with the settings telling the devices and the board through their services,
// whose shared fakes the tests install; a test that wires the unit puts in the unit's own, and
// each test ends with none.
namespace {

SettingsListenerThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setSetupSettingsListener(&gThroughServices); }, [] { setSetupSettingsListener(nullptr); });
    return true;
}();

}  // namespace
