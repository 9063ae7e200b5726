#include "services/Serial.h"

#include "module/NotConnected.h"

namespace {

Serial gDefaultSerial;
Serial* gSerial = &gDefaultSerial;

}  // namespace

bool Serial::compensatedProbePosition(PosVec&)
{
    logNotConnected("Serial::compensatedProbePosition");
    return false;
}
void Serial::sendAxisValues(const Array<String>&) { logNotConnected("Serial::sendAxisValues"); }

Serial& serial() { return *gSerial; }

bool Serial::sendString(const char*, int32_t)
{
    logNotConnected("Serial::sendString");
    return false;
}

void setSerial(Serial* serial) { gSerial = serial != nullptr ? serial : &gDefaultSerial; }
