/*
 * Each pointer starts at a static default object whose inherited virtuals give the neutral
 * answers, so callers can use the returned reference without testing it. A setter changes only the
 * pointer: the installer keeps the object, must outlive its use here, and passes null before
 * destroying it.
 */
#include "probes/core/OpticalEdgeSources.h"

namespace {

OeCamera gNoCamera;
OeCamera* gCamera = &gNoCamera;
OeMachine gNoMachine;
OeMachine* gMachine = &gNoMachine;
OeMeasurement gNoMeasurement;
OeMeasurement* gMeasurement = &gNoMeasurement;
OeCalibrations gNoCalibrations;
OeCalibrations* gCalibrations = &gNoCalibrations;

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

OeCalibrations& oeCalibrations() { return *gCalibrations; }

void setOeCalibrations(OeCalibrations* calibrations)
{
    gCalibrations = calibrations != nullptr ? calibrations : &gNoCalibrations;
}
