// The serial module's answers to the modules below it (the sends, the gauge, the ports' service
// and line settings, the probe hit) and the CNC dispatch's edge output on port 0.
#include "tarvo/Wiring.h"

#include "cnc/EdgePositionOutput.h"
#include "serial/Rs232PortTable.h"
#include "serial/SerialService.h"
#include "services/Serial.h"

namespace {

class PortEdgeOutput final : public EdgePositionOutput {
public:
    void sendLine(const char* line) override { gRs232PortTable.sendString(line, 0); }
};

PortEdgeOutput gEdgeOutput;

}  // namespace

void installSerialLinks()
{
    setSerial(&serialService());
    setEdgePositionOutput(&gEdgeOutput);
}

void restoreSerialLinks()
{
    setEdgePositionOutput(nullptr);
    setSerial(nullptr);
}
