/*
 * Keeps the one program client pointer, falling back to gNoProgram on null so that callers can use
 * it unchecked.
 */
#include "measure/MeasurementProgramClient.h"

namespace {

MeasurementProgramClient gNoProgram;
MeasurementProgramClient* gClient = &gNoProgram;

}  // namespace

MeasurementProgramClient& measurementProgramClient() { return *gClient; }

void setMeasurementProgramClient(MeasurementProgramClient* client)
{
    gClient = client != nullptr ? client : &gNoProgram;
}
