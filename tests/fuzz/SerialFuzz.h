#pragma once
// Port 0 for the serial harnesses: its platform side takes nothing, so what the unit sends stays
// in the transmit ring for the harness to read, and the harness fills the receive ring itself.

#include "serial/Rs232PortHandler.h"

namespace fuzz {

class QuietPort : public Rs232PortHandler {
public:
    QuietPort() : Rs232PortHandler(0, true) {}
    bool putByte(uint8_t) override { return true; }
    void startTransmit(bool) override {}
    bool applySettings() override { return true; }
};

}  // namespace fuzz
