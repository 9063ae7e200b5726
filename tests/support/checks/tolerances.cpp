// The finder the tolerances find their features by.
#include "services/PartModel.h"
#include "support/GlobalCheck.h"
#include "tolerances/core/TolFeatureView.h"

// Every test starts with the tolerances finding features through the part model's service, whose
// shared fake the tests install; a test that wires the unit puts in the unit's own, and each test
// ends with none.
namespace {

class TolFeatureFinderThroughServices final : public TolFeatureFinder {
public:
    bool findFeature(int32_t id, TolFeatureView& out) override { return partModel().findFeature(id, out); }
};

TolFeatureFinderThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setTolFeatureFinder(&gThroughServices); }, [] { setTolFeatureFinder(nullptr); });
    return true;
}();

}  // namespace
