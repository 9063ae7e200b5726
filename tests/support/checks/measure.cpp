// The listener the measurement tells the screens with, and its client of the part programs.
#include "measure/MeasurementListener.h"
#include "measure/MeasurementProgramClient.h"
#include "support/GlobalCheck.h"
#include "support/fakes/MeasurementProgramClientThroughServices.h"

// Every test starts with the measurement telling the part programs' service, whose shared fake
// the tests install, and nobody listening in the screens' place; a test that hears the screens
// installs their listener or a recording one, one that wires the unit puts in the unit's own, and
// each test ends with none.
namespace {

MeasurementProgramClientThroughServices gProgramsThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest(
        [] {
            setMeasurementListener(nullptr);
            setMeasurementProgramClient(&gProgramsThroughServices);
        },
        [] {
            setMeasurementProgramClient(nullptr);
            setMeasurementListener(nullptr);
        });
    return true;
}();

}  // namespace
