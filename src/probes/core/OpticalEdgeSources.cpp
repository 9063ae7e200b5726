#include "probes/core/OpticalEdgeSources.h"

namespace {

OeCamera gNoCamera;
OeCamera* gCamera = &gNoCamera;
OeMachine gNoMachine;
OeMachine* gMachine = &gNoMachine;
OeMeasurement gNoMeasurement;
OeMeasurement* gMeasurement = &gNoMeasurement;

}  // namespace

OeCamera& oeCamera() { return *gCamera; }

void setOeCamera(OeCamera* camera) { gCamera = camera != nullptr ? camera : &gNoCamera; }

OeMachine& oeMachine() { return *gMachine; }

void setOeMachine(OeMachine* machine) { gMachine = machine != nullptr ? machine : &gNoMachine; }

OeMeasurement& oeMeasurement() { return *gMeasurement; }

void setOeMeasurement(OeMeasurement* measurement)
{
    gMeasurement = measurement != nullptr ? measurement : &gNoMeasurement;
}
