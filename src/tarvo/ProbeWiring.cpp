// What the geometry, the feature model, the main screens and the measurement ask of the probes:
// the current tip, the probe settings, the holder manager's flags, its making at start-up, and
// the touch-probe points with their qualification; and what the optical edge's automatic circle
// asks of the CNC settings.
#include "tarvo/Wiring.h"

#include "clientex/HostShell.h"
#include "cnc/CncSettings.h"
#include "features/DistanceCalLinks.h"
#include "geometry/ProbeLinks.h"
#include "measure/MeasureLinks.h"
#include "probes/OeCircleLinks.h"
#include "probes/OeSetup.h"
#include "probes/OpticalEdge.h"
#include "probes/ProbeConnections.h"
#include "screens/MainScreenLinks.h"

namespace {

// The automatic circle's speeds from the CNC settings.
class ProductOeCircleLinks final : public OeCircleLinks {
public:
    double axisVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    int32_t probingSpeed() override { return gCncSettings.getProbingSpeed(); }
    int32_t nonProbingSpeed() override { return gCncSettings.getNonProbingSpeed(); }
};

ProductOeCircleLinks gOeCircle;

}  // namespace

void installProbeLinks()
{
    setProbeLinks(&probesGeometryLinks());
    setMainProbeLinks(&probesMainLinks());
    setMeasureProbeLinks(&probesMeasureLinks());
    shellParts().initializeOpticalEdge = initializeOpticalEdge;
    setOeCircleLinks(&gOeCircle);
    setDistanceCalLinks(&probesDistanceCalLinks());
}

void restoreProbeLinks()
{
    setOeCircleLinks(nullptr);
    setDistanceCalLinks(nullptr);
    shellParts().initializeOpticalEdge = nullptr;
    setMeasureProbeLinks(nullptr);
    setMainProbeLinks(nullptr);
    setProbeLinks(nullptr);
}
