// The probe holder manager and the Teach Probe window.
#include "probes/ProbeHolderManager.h"
#include "probes/ProbeTeachWindow.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gProbeHolderManager, [] { return std::string(gProbeHolderManager.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gProbeWindow, [] { return std::string(gProbeWindow != nullptr ? "open" : "null"); });
TARVO_GLOBAL_CHECK(gProbeWindowPage, [] { return std::to_string(gProbeWindowPage); });
