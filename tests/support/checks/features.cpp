// The feature list and what the measurement marks in it, and the client the classes ask.
#include "features/core/FeatureClient.h"
#include "features/core/FeatureList.h"
#include "features/core/ToleranceBinding.h"
#include "support/GlobalCheck.h"
#include "support/fakes/FeatureClientThroughServices.h"

#include <string>

// Fixtures put in a list of their own and drop it after; only features left behind count.
TARVO_GLOBAL_CHECK(gFeatureList,
                   [] { return std::to_string(gFeatureList.isValid() ? gFeatureList->getCount() : 0) + " features"; });
TARVO_GLOBAL_CHECK(gLastFeature, [] { return std::string(gLastFeature.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gMeasuredFeature, [] { return std::string(gMeasuredFeature.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gMarkedFeatureIds, [] { return std::to_string(gMarkedFeatureIds.count()) + " ids"; });
TARVO_GLOBAL_CHECK(gLastPositionTolKind, [] { return std::to_string(gLastPositionTolKind); });

// Every test starts with the feature classes asking the probes, the archive and the measurement
// through their services, whose shared fakes the tests install; a test that wires the unit puts in
// the unit's own, and each test ends with none.
namespace {

FeatureClientThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setFeatureClient(&gThroughServices); }, [] { setFeatureClient(nullptr); });
    return true;
}();

}  // namespace
