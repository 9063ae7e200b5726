// The Teach Probe window and the armed crosshair entry.
#include "probes/windows/OeCrosshairEntry.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gCrosshairAutoEnter, [] { return std::string(gCrosshairAutoEnter.mArmed ? "armed" : "disarmed"); });
TARVO_GLOBAL_CHECK(gProbeWindow, [] { return std::string(gProbeWindow != nullptr ? "open" : "null"); });
