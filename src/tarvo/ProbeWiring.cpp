// What the geometry, the feature model, the main screens and the measurement ask of the probes:
// the current tip, the probe settings, the holder manager's flags, its making at start-up, and
// the touch-probe points with their qualification.
#include "tarvo/Wiring.h"

#include "geometry/ProbeLinks.h"
#include "measure/MeasureLinks.h"
#include "probes/ProbeConnections.h"
#include "screens/MainScreenLinks.h"

void installProbeLinks()
{
    setProbeLinks(&probesGeometryLinks());
    setMainProbeLinks(&probesMainLinks());
    setMeasureProbeLinks(&probesMeasureLinks());
}

void restoreProbeLinks()
{
    setMeasureProbeLinks(nullptr);
    setMainProbeLinks(nullptr);
    setProbeLinks(nullptr);
}
