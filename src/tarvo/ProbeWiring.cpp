// What the geometry, the feature model, the main screens and the measurement ask of the probes:
// the current tip, the probe settings, the holder manager's flags, its making at start-up, and
// the touch-probe points with their qualification.
#include "tarvo/Wiring.h"

#include "axisbd/EmbeddedManBd.h"
#include "clientex/HostShell.h"
#include "geometry/ProbeLinks.h"
#include "measure/MeasureLinks.h"
#include "probes/OpticalEdge.h"
#include "probes/ProbeConnections.h"
#include "screens/MainScreenLinks.h"

namespace {

// The embedded manual board asks whether the optical edge takes edges while it polls.
class ProductEmbeddedBoardLinks final : public EmbeddedBoardLinks {
public:
    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
};

ProductEmbeddedBoardLinks gEmbeddedBoard;

}  // namespace

void installProbeLinks()
{
    setEmbeddedBoardLinks(&gEmbeddedBoard);
    setProbeLinks(&probesGeometryLinks());
    setMainProbeLinks(&probesMainLinks());
    setMeasureProbeLinks(&probesMeasureLinks());
    shellParts().initializeOpticalEdge = initializeOpticalEdge;
}

void restoreProbeLinks()
{
    shellParts().initializeOpticalEdge = nullptr;
    setEmbeddedBoardLinks(nullptr);
    setMeasureProbeLinks(nullptr);
    setMainProbeLinks(nullptr);
    setProbeLinks(nullptr);
}
