// What the geometry, the feature model, the main screens and the measurement ask of the probes:
// the current tip, the probe settings, the holder manager's flags, its making at start-up, and
// the touch-probe points with their qualification.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "features/DistanceCalLinks.h"
#include "geometry/ProbeLinks.h"
#include "measure/MeasureLinks.h"
#include "probes/OeSetup.h"
#include "probes/OpticalEdge.h"
#include "probes/ProbeConnections.h"
#include "screens/MainScreenLinks.h"

void installProbeLinks()
{
    setProbeLinks(&probesGeometryLinks());
    setMainProbeLinks(&probesMainLinks());
    setMeasureProbeLinks(&probesMeasureLinks());
    shellParts().initializeOpticalEdge = initializeOpticalEdge;
    setDistanceCalLinks(&probesDistanceCalLinks());
}

void restoreProbeLinks()
{
    setDistanceCalLinks(nullptr);
    shellParts().initializeOpticalEdge = nullptr;
    setMeasureProbeLinks(nullptr);
    setMainProbeLinks(nullptr);
    setProbeLinks(nullptr);
}
