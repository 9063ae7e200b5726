// The client the feature view asks of the screen it draws on.
#include "features/view/FeatureViewClient.h"
#include "support/GlobalCheck.h"
#include "support/fakes/FeatureViewClientThroughServices.h"

// Every test starts with the feature view asking the video through its service, whose shared fake
// the tests install; a test that wires the unit puts in the unit's own, and each test ends with
// none.
namespace {

FeatureViewClientThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setFeatureViewClient(&gThroughServices); }, [] { setFeatureViewClient(nullptr); });
    return true;
}();

}  // namespace
