#include "services/Serial.h"

#include "module/NotConnected.h"

namespace {

Serial gDefaultSerial;
Serial* gSerial = &gDefaultSerial;

}  // namespace

void Serial::sendAxisValues(const Array<String>&) { logNotConnected("Serial::sendAxisValues"); }

Serial& serial() { return *gSerial; }

void setSerial(Serial* serial) { gSerial = serial != nullptr ? serial : &gDefaultSerial; }
