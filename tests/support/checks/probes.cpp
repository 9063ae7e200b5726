// The probe holder manager.
#include "probes/ProbeHolderManager.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gProbeHolderManager, [] { return std::string(gProbeHolderManager.isValid() ? "set" : "null"); });
