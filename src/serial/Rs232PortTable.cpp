/*
 * Routes calls by port index to the attached port handler and drives the handlers' periodic
 * service. The forwarding methods look the port up through getHandler, which does the range check
 * for them, and then pass the call on. Each of the three service calls walks the ports under its
 * own busy flag, so one kind may run inside another but not inside itself. A handler must be
 * attached before devices can be added to its port.
 */
#include "serial/Rs232PortTable.h"

#include "serial/Rs232PortHandler.h"

#include <cstring>

Rs232PortTable gRs232PortTable;

namespace {

// Runs one service over the ports unless it runs already further up the stack.
template <typename Service>
void guarded(bool& busy, Rs232PortHandler* const (&ports)[Rs232PortTable::kPorts], Service service)
{
    if (busy)
        return;
    busy = true;
    // Slots are read as the loop reaches them, so a handler detached by an earlier port's service
    // is skipped.
    for (Rs232PortHandler* port : ports) {
        if (port != nullptr)
            service(*port);
    }
    busy = false;
}

}  // namespace

Rs232PortHandler* Rs232PortTable::getHandler(int32_t index) const
{
    return index >= 0 && index < kPorts ? mPorts[index] : nullptr;
}

bool Rs232PortTable::attachHandler(Rs232PortHandler* handler, int32_t index)
{
    // An occupied slot is not overwritten; a replacement needs detachHandler first.
    if (handler == nullptr || index < 0 || index >= kPorts || mPorts[index] != nullptr)
        return false;
    mPorts[index] = handler;
    return true;
}

Rs232PortHandler* Rs232PortTable::detachHandler(int32_t index)
{
    Rs232PortHandler* handler = getHandler(index);
    // A bad index also gives null here, so the array is written only for a valid one.
    if (handler != nullptr)
        mPorts[index] = nullptr;
    return handler;
}

bool Rs232PortTable::attachDevice(Rs232Device* device, int32_t index, bool atFront)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->attachDevice(device, atFront);
}

bool Rs232PortTable::enableDevice(const char* name, int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->enableDevice(name);
}

bool Rs232PortTable::disableDevice(const char* name, int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->disableDevice(name);
}

bool Rs232PortTable::resetDevices(int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    if (port == nullptr)
        return false;
    port->resetDevices();
    // True says only that the port exists; the reset itself reports nothing.
    return true;
}

bool Rs232PortTable::configure(int32_t index, int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits,
                               int32_t handshake)
{
    Rs232PortHandler* port = getHandler(index);
    // Passing no owner means the call is refused while an exclusive device owns the port.
    return port != nullptr && port->configure(baud, dataBits, parity, stopBits, handshake, nullptr);
}

bool Rs232PortTable::write(const uint8_t* bytes, int32_t length, int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->write(bytes, length);
}

bool Rs232PortTable::sendString(const char* text, int32_t index)
{
    // The terminator is not sent, and an empty text gives false because the port's write refuses
    // length 0.
    return text != nullptr && write(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)), index);
}

bool Rs232PortTable::sendToDeviceType(const char* text, int32_t typeId, int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    // A typeId of 0 takes the first enabled device of any type.
    Rs232Device* device = port != nullptr ? port->findEnabledDeviceOfType(typeId) : nullptr;
    return device != nullptr && device->send(text);
}

bool Rs232PortTable::printText(const char* text, int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->printText(text);
}

bool Rs232PortTable::sendDeviceCommand(int32_t code, int32_t argument, void* data, int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->sendDeviceCommand(code, argument, data);
}

bool Rs232PortTable::connectPrinterCable(int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    return port != nullptr && port->connectPrinterCable();
}

bool Rs232PortTable::removePrinterCable(int32_t index)
{
    Rs232PortHandler* port = getHandler(index);
    if (port == nullptr)
        return false;
    port->removePrinterCable();
    return true;
}

void Rs232PortTable::serviceReceive()
{
    // A port's own result is dropped, so a device that claims the bytes on one port does not keep
    // the other ports from their turn.
    guarded(mReceiveBusy, mPorts, [](Rs232PortHandler& port) { port.serviceReceive(); });
}

void Rs232PortTable::serviceDevices()
{
    guarded(mDevicesBusy, mPorts, [](Rs232PortHandler& port) { port.serviceDevices(); });
}

void Rs232PortTable::servicePorts()
{
    guarded(mPortsBusy, mPorts, [](Rs232PortHandler& port) { port.service(); });
}
