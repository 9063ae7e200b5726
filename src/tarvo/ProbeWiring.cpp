// What the lower modules ask of the probes: the current tip, the probe settings, the holder
// manager's flags, its making at start-up, the touch-probe points with their qualification, the
// Teach Probe window, and the optical edge with its calibrations.
#include "tarvo/Wiring.h"

#include "probes/windows/ProbesService.h"
#include "services/Probes.h"

void installProbeLinks() { setProbes(&probesService()); }

void restoreProbeLinks() { setProbes(nullptr); }
