// The listener the measurement tells the screens with, and its client of the part programs.
#include "measure/MeasurementListener.h"
#include "measure/MeasurementProgramClient.h"
#include "support/GlobalCheck.h"
#include "support/fakes/MeasurementListenerThroughServices.h"
#include "support/fakes/MeasurementProgramClientThroughServices.h"

// Every test starts with the measurement telling the main screen's and the part programs'
// services, whose shared fakes the tests install; a test that wires the unit puts in the unit's
// own, and each test ends with none.
namespace {

MeasurementListenerThroughServices gThroughServices;
MeasurementProgramClientThroughServices gProgramsThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest(
        [] {
            setMeasurementListener(&gThroughServices);
            setMeasurementProgramClient(&gProgramsThroughServices);
        },
        [] {
            setMeasurementProgramClient(nullptr);
            setMeasurementListener(nullptr);
        });
    return true;
}();

}  // namespace
