// The CNC warning box's flag and the jog ramp.
#include "cnc/CncCommands.h"
#include "cnc/CncEvents.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gCncWarningShown, [] { return std::string(gCncWarningShown ? "shown" : "none"); });
TARVO_GLOBAL_CHECK(gCncJog, [] { return std::string(gCncJog.isActive() ? "jogging" : "idle"); });
