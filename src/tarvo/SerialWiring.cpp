// The serial module's answers to the modules below it (the printer cable, the sends, the gauge,
// the ports' service and line settings, the probe hit and the CNC dispatch's edge output).
#include "tarvo/Wiring.h"

#include "serial/SerialService.h"
#include "services/Serial.h"

void installSerialLinks() { setSerial(&serialService()); }

void restoreSerialLinks() { setSerial(nullptr); }
