// The probe holder manager and the Teach Probe window.
#include "probes/ProbeHolderManager.h"
#include "probes/ProbeTeachWindow.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gProbeHolderManager, [] { return std::string(gProbeHolderManager.isValid() ? "set" : "null"); });

#include "probes/OeCrosshairEntry.h"
#include "probes/OpticalEdge.h"
#include "probes/OpticalEdgeState.h"

// The optical edge: its mode, a running automatic circle, the armed crosshair entry.
TARVO_GLOBAL_CHECK(gOeMode, [] { return std::to_string(gOeMode); });
TARVO_GLOBAL_CHECK(gOpticalEdgeState,
                   [] { return std::string(gOpticalEdgeState.isAutoCircleRunning() ? "running" : "idle"); });
TARVO_GLOBAL_CHECK(gCrosshairAutoEnter, [] { return std::string(gCrosshairAutoEnter.mArmed ? "armed" : "disarmed"); });
TARVO_GLOBAL_CHECK(gProbeWindow, [] { return std::string(gProbeWindow != nullptr ? "open" : "null"); });
TARVO_GLOBAL_CHECK(gProbeWindowPage, [] { return std::to_string(gProbeWindowPage); });
