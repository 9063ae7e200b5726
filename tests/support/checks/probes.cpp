// The probe holder manager, the teach window's page and the optical edge's mode and circle.
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/ProbeHolder.h"
#include "probes/core/ProbeHolderManager.h"
#include "support/GlobalCheck.h"
#include "support/fakes/OeCalibrationsThroughServices.h"

#include <string>

TARVO_GLOBAL_CHECK(gProbeHolderManager, [] { return std::string(gProbeHolderManager.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gProbeWindowPage, [] { return std::to_string(gProbeWindowPage); });
TARVO_GLOBAL_CHECK(gOeMode, [] { return std::to_string(gOeMode); });
TARVO_GLOBAL_CHECK(gOpticalEdgeState,
                   [] { return std::string(gOpticalEdgeState.isAutoCircleRunning() ? "running" : "idle"); });

// Every test starts with the measurement handing a finished feature's reading to the calibrations
// through the probes' service, whose shared fake the tests install; a test that wires the unit puts
// in the unit's own, and each test ends with none.
namespace {

OeCalibrationsThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setOeCalibrations(&gThroughServices); }, [] { setOeCalibrations(nullptr); });
    return true;
}();

}  // namespace
