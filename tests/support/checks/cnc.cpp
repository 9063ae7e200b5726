// The CNC warning box's flag.
#include "cnc/CncEvents.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gCncWarningShown, [] { return std::string(gCncWarningShown ? "shown" : "none"); });
