/*
 * Shares one serial line among the port's own printer and command devices and the devices attached
 * later. Received bytes are offered to the devices in slot order, while outgoing bytes are queued
 * in the transmit ring before the platform side is told to start. Enabling an added device
 * switches the own devices off, and disableDevice brings them back once no added device is
 * enabled. mOwner marks the exclusive device that holds the port; while it is set, configure
 * accepts new line settings from that device only.
 */
#include "serial/Rs232PortHandler.h"

#include "services/Toolkit.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <cstring>

Rs232PortHandler::Rs232PortHandler(int32_t portIndex, bool hardwarePresent)
    : mPortIndex(portIndex), mHardwarePresent(hardwarePresent)
{
    mDevices[0] = &mPrinterDevice;
    mDevices[1] = &mPcCommandDevice;
    mPrinterDevice.setPort(this);
    mPcCommandDevice.setPort(this);
}

Rs232PortHandler::~Rs232PortHandler()
{
    // Added devices may outlive the port, so their pointer back to it is cleared here; the own
    // devices are members and still exist at this point.
    for (int32_t i = 0; i < kMaxDevices && mDevices[i] != nullptr; ++i)
        mDevices[i]->setPort(nullptr);
}

int32_t Rs232PortHandler::deviceEnd() const
{
    // Counts from slot 0: with the two own devices and one added device the result is 3.
    int32_t end = 0;
    while (end < kMaxDevices && mDevices[end] != nullptr)
        ++end;
    return end;
}

void Rs232PortHandler::enableOwnDevices(bool enable)
{
    for (int32_t i = 0; i < 2; ++i) {
        if (mDevices[i] != nullptr)
            mDevices[i]->setEnabled(enable, false);
    }
}

bool Rs232PortHandler::write(const uint8_t* bytes, int32_t length)
{
    if (bytes == nullptr)
        return false;
    // A length of zero or less fails from the start. Bytes already queued stay in the ring when a
    // later one does not fit.
    bool ok = length > 0;
    for (int32_t i = 0; i < length; ++i) {
        if (!mTxList.push(bytes[i]))
            ok = false;
    }
    if (ok)
        startTransmit(true);
    return ok;
}

bool Rs232PortHandler::writeWhole(const uint8_t* head, int32_t headLength, const uint8_t* tail, int32_t tailLength)
{
    // tailLength is subtracted from the room rather than added to headLength, so huge lengths
    // cannot overflow. With room 100, a head of 10 and a tail of 91, the test 10 > 9 refuses the
    // reply.
    if (head == nullptr || headLength <= 0 || tailLength < 0 || (tail == nullptr && tailLength > 0) ||
        headLength > transmitRoom() - tailLength)
        return false;
    for (int32_t i = 0; i < headLength; ++i)
        mTxList.push(head[i]);
    for (int32_t i = 0; i < tailLength; ++i)
        mTxList.push(tail[i]);
    startTransmit(true);
    return true;
}

bool Rs232PortHandler::configure(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits, int32_t handshake,
                                 const Rs232Device* owner)
{
    // A null owner matches only while no device owns the port, which is how callers without a
    // device get through.
    if (owner != mOwner)
        return false;
    mBaudRate = baud;
    mDataBits = dataBits;
    mParity = parity;
    mStopBits = stopBits;
    mHandshake = handshake;
    return applySettings();
}

void Rs232PortHandler::setBaudRate(int32_t baud)
{
    mBaudRate = baud;
    applySettings();
}

bool Rs232PortHandler::attachDevice(Rs232Device* device, bool atFront)
{
    if (device == nullptr || (device->isExclusive() && mOwner != nullptr))
        return false;
    enableOwnDevices(false);
    int32_t empty = 2;
    while (empty < kMaxDevices && mDevices[empty] != nullptr)
        ++empty;
    if (empty == kMaxDevices)
        return false;
    if (atFront) {
        // Moves from the top down so that no entry is overwritten: with slots 2 and 3 taken, 3
        // goes to 4, then 2 to 3, and slot 2 is free.
        for (int32_t i = empty; i > 2; --i)
            mDevices[i] = mDevices[i - 1];
        mDevices[2] = device;
    } else {
        mDevices[empty] = device;
    }
    device->setPort(this);
    if (device->isExclusive())
        mOwner = device;
    return true;
}

bool Rs232PortHandler::enableDevice(const char* name)
{
    if (name == nullptr)
        return false;
    for (int32_t i = 2; i < kMaxDevices; ++i) {
        Rs232Device* device = mDevices[i];
        if (device == nullptr || std::strcmp(device->getName(), name) != 0)
            continue;
        if (device->isExclusive()) {
            // While the port has an owner, an exclusive device is passed over and the search goes
            // on with the later slots.
            if (mOwner != nullptr)
                continue;
            mOwner = device;
        }
        device->setEnabled(true, false);
        enableOwnDevices(false);
        return true;
    }
    return false;
}

bool Rs232PortHandler::disableDevice(const char* name)
{
    bool found = false;
    for (int32_t i = 2; i < kMaxDevices && name != nullptr; ++i) {
        Rs232Device* device = mDevices[i];
        if (device == nullptr || std::strcmp(device->getName(), name) != 0)
            continue;
        device->setEnabled(false, false);
        if (device == mOwner)
            mOwner = nullptr;
        found = true;
        break;
    }
    // Runs even when the name was not found: the own devices return whenever no added device is
    // enabled.
    bool anyEnabled = false;
    for (int32_t i = 2, end = deviceEnd(); i < end; ++i)
        anyEnabled = anyEnabled || mDevices[i]->isEnabled();
    if (!anyEnabled)
        enableOwnDevices(true);
    return found;
}

void Rs232PortHandler::resetDevices()
{
    for (int32_t i = 2, end = deviceEnd(); i < end; ++i) {
        mDevices[i]->setEnabled(false, false);
        if (mDevices[i] == mOwner)
            mOwner = nullptr;
    }
    enableOwnDevices(true);
}

bool Rs232PortHandler::serviceReceive()
{
    // The first device to return true ends the pass, so a device in a lower slot gets at the bytes
    // first.
    for (int32_t i = 0, end = deviceEnd(); i < end; ++i) {
        if (mDevices[i]->receive(mRxList))
            return true;
    }
    return false;
}

void Rs232PortHandler::serviceDevices()
{
    for (int32_t i = 0; i < kMaxDevices && mDevices[i] != nullptr; ++i)
        mDevices[i]->service();
}

bool Rs232PortHandler::sendDeviceCommand(int32_t code, int32_t argument, void* data)
{
    for (int32_t i = 0; i < kMaxDevices && mDevices[i] != nullptr; ++i) {
        if (mDevices[i]->handleCommand(code, argument, data))
            return true;
    }
    return false;
}

bool Rs232PortHandler::printText(const char* text)
{
    Rs232Device* printer = mDevices[0];
    return printer != nullptr && printer->isEnabled() && printer->send(text);
}

Rs232Device* Rs232PortHandler::findEnabledDeviceOfType(int32_t typeId) const
{
    for (int32_t i = 0, end = deviceEnd(); i < end; ++i) {
        // Type 0 stands for any type, so the enabled device in the lowest slot is returned.
        if (mDevices[i]->isEnabled() && (typeId == 0 || mDevices[i]->getTypeId() == typeId))
            return mDevices[i];
    }
    return nullptr;
}

Rs232Device* Rs232PortHandler::getEnabledDevice(int32_t index) const
{
    Rs232Device* device = getDevice(index);
    return device != nullptr && device->isEnabled() ? device : nullptr;
}

Rs232Device* Rs232PortHandler::findEnabledDeviceByName(const char* name) const
{
    for (int32_t i = 0, end = deviceEnd(); i < end && name != nullptr; ++i) {
        if (mDevices[i]->isEnabled() && std::strcmp(mDevices[i]->getName(), name) == 0)
            return mDevices[i];
    }
    return nullptr;
}

bool Rs232PortHandler::connectPrinterCable()
{
    if (mDevices[0] == nullptr)
        return false;
    if (mDevices[0]->isEnabled())
        return true;
    bool disabled = false;
    for (int32_t i = 2, end = deviceEnd(); i < end; ++i) {
        if (mDevices[i]->isEnabled()) {
            mDevices[i]->setEnabled(false, true);
            disabled = true;
        }
    }
    enableOwnDevices(true);
    // No added device was using the line, so the cable question is not needed.
    if (!disabled)
        return true;
    if (toolkit().showMessageBox(lookupText("ConnectSerialCable"), 400, 170, 1) == MessageBoxWindow::kAnswerYes)
        return true;
    // Any answer but Yes undoes the switch and hands the line back to the devices disabled above.
    removePrinterCable();
    return false;
}

void Rs232PortHandler::removePrinterCable()
{
    // The printer already off the port (a No to the cable question gave it back): nothing to ask.
    if (mDevices[0] == nullptr || !mDevices[0]->isEnabled())
        return;
    bool remembered = false;
    for (int32_t i = 2, end = deviceEnd(); i < end; ++i)
        remembered = remembered || mDevices[i]->getRestoreEnabled();
    if (!remembered)
        return;
    toolkit().showMessageBox(lookupText("RemoveSerialCable"), 400, 170, 2);
    // Switched only after the message call returns, so the printer keeps its place on the line
    // until then.
    enableOwnDevices(false);
    for (int32_t i = 2, end = deviceEnd(); i < end; ++i) {
        if (mDevices[i]->getRestoreEnabled())
            mDevices[i]->setEnabled(true, false);
    }
}
