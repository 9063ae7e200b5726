/*
 * Holds the default serial service and the pointer through which callers reach the one in use. The
 * default methods log their name, touch no port and return false where they have a result, so
 * callers take their no-device path. An object installed with setSerial replaces them through
 * virtual dispatch.
 */
#include "services/Serial.h"

#include "module/NotConnected.h"

namespace {

Serial gDefaultSerial;
Serial* gSerial = &gDefaultSerial;

}  // namespace

// The position is not written, so a caller must test the result before reading it.
bool Serial::compensatedProbePosition(PosVec&)
{
    logNotConnected("Serial::compensatedProbePosition");
    return false;
}
bool Serial::displayedPosition(double&, double&, double&)
{
    logNotConnected("Serial::displayedPosition");
    return false;
}

void Serial::sendAxisValues(const Array<String>&) { logNotConnected("Serial::sendAxisValues"); }
bool Serial::connectPrinter()
{
    logNotConnected("Serial::connectPrinter");
    return false;
}

bool Serial::printText(const char*)
{
    logNotConnected("Serial::printText");
    return false;
}

bool Serial::removePrinter()
{
    logNotConnected("Serial::removePrinter");
    return false;
}

void Serial::sendAllFeatures() { logNotConnected("Serial::sendAllFeatures"); }

void Serial::sendValue(char) { logNotConnected("Serial::sendValue"); }

// Neither the value nor the error flag is written; after false they hold what the caller put
// there.
bool Serial::readGauge(int32_t, double&, bool&)
{
    logNotConnected("Serial::readGauge");
    return false;
}

void Serial::serviceSerialPorts() { logNotConnected("Serial::serviceSerialPorts"); }

bool Serial::configureSerialPort(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    logNotConnected("Serial::configureSerialPort");
    return false;
}

bool Serial::openSerialPort0()
{
    logNotConnected("Serial::openSerialPort0");
    return false;
}

void Serial::attachMitutoyoGauge() { logNotConnected("Serial::attachMitutoyoGauge"); }

void Serial::closeSerialPorts() { logNotConnected("Serial::closeSerialPorts"); }

Serial& serial() { return *gSerial; }

bool Serial::sendString(const char*, int32_t)
{
    logNotConnected("Serial::sendString");
    return false;
}

// Swaps the pointer only, so the installed object must outlive its use here.
void setSerial(Serial* serial) { gSerial = serial != nullptr ? serial : &gDefaultSerial; }
