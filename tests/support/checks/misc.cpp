// The settings objects.
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gSetupSettings, [] { return std::string(gSetupSettings.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gDisplaySettings, [] { return std::string(gDisplaySettings.isValid() ? "set" : "null"); });
