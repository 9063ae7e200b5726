// The listener the measurement tells of a finish.
#include "measure/MeasurementListener.h"
#include "support/GlobalCheck.h"
#include "support/fakes/MeasurementListenerThroughServices.h"

// Every test starts with the measurement telling the main screen's service of a finish, whose
// shared fake the tests install; a test that wires the unit puts in the unit's own, and each test
// ends with none.
namespace {

MeasurementListenerThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setMeasurementListener(&gThroughServices); }, [] { setMeasurementListener(nullptr); });
    return true;
}();

}  // namespace
