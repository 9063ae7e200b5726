// What the lower modules ask of the probes: the current tip (the position conversion's too), the probe settings, the holder
// manager's flags, its making at start-up, the touch-probe points with their qualification, the
// Teach Probe window, and the optical edge with its calibrations; and the windows that show the
// holders' events.
#include "tarvo/Wiring.h"

#include "geometry/core/ConversionSources.h"
#include "probes/core/ConversionProbeAnswer.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/windows/ProbesService.h"
#include "services/Probes.h"

void installProbeLinks()
{
    setConversionProbe(&holderConversionProbe());
    setProbes(&probesService());
    setProbeHolderEvents(&teachWindowEvents());
    setOeCalibrations(&procedureCalibrations());
}

void restoreProbeLinks()
{
    setOeCalibrations(nullptr);
    setProbeHolderEvents(nullptr);
    setProbes(nullptr);
    setConversionProbe(nullptr);
}
