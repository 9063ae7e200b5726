/*
 * Passes a text and port number to the port table through the Serial interface, using one object
 * created on first use.
 */
#include "serial/PortSendService.h"

#include "serial/Rs232PortTable.h"
#include "services/Serial.h"

namespace {

class PortSendService final : public Serial {
public:
    bool sendString(const char* text, int32_t port) override { return gRs232PortTable.sendString(text, port); }
};

}  // namespace

Serial& portSendService()
{
    static PortSendService service;
    return service;
}
