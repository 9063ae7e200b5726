// The point the board event handlers latched last, and the client the manual board asks.
#include "axisbd/core/LatchedPoint.h"
#include "axisbd/core/ManualBoardClient.h"
#include "services/Probes.h"
#include "services/Serial.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gLatchedPoint, [] {
    std::string state = gLatchedPointSeen ? "seen" : "none";
    for (int i = 0; i < 4; ++i)
        state += " " + std::to_string(gLatchedCounts[i]) + "/" + std::to_string(gLatchedDirection[i]);
    return state + " at " + std::to_string(gLastEdgeTick);
});

// Every test starts with the manual board asking the serial output and the probes through their
// services, whose shared fakes the tests install; a test that wires the unit puts in the unit's
// own (src/tarvo/BoardWiring.cpp), and each test ends with none.
namespace {

class ManualBoardThroughServices final : public ManualBoardClient {
public:
    bool readGauge(int32_t axis, double& value, bool& error) override { return serial().readGauge(axis, value, error); }
    bool isOpticalEdgeActive() override { return probes().isOpticalEdgeActive(); }
};

ManualBoardThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setManualBoardClient(&gThroughServices); }, [] { setManualBoardClient(nullptr); });
    return true;
}();

}  // namespace
