// The datum's operations and steps, and the client they tell.
#include "geometry/windows/DatumClient.h"
#include "support/GlobalCheck.h"
#include "support/fakes/DatumClientThroughServices.h"

// Every test starts with the datum's client answering through the services, whose shared fakes
// the tests install; a test that wires the unit puts in the unit's own, and each test ends with
// none.
namespace {

DatumClientThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setDatumClient(&gThroughServices); }, [] { setDatumClient(nullptr); });
    return true;
}();

}  // namespace
