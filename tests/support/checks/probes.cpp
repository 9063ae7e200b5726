// The probe holder manager.
#include "probes/ProbeHolderManager.h"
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
