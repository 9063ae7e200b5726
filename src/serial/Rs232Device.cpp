/*
 * Implements the devices on a serial port, which write through the port they are attached to and
 * refuse while disabled or detached. The text device also collects received bytes into lines and
 * hands each to handleLine().
 */
#include "serial/Rs232Device.h"

#include "misc/SetupSettings.h"
#include "serial/ByteList.h"
#include "serial/Rs232PortHandler.h"

#include <cstring>
#include <new>

Rs232Device::Rs232Device(int32_t typeId, const char* name, bool exclusive) : mTypeId(typeId), mExclusive(exclusive)
{
    std::strncpy(mName, name != nullptr ? name : "Unknown Device", kNameSize - 1);
    // strncpy writes no zero when the name fills the space, so the last place is set explicitly.
    mName[kNameSize - 1] = '\0';
}

bool Rs232Device::send(const char* text)
{
    if (text == nullptr)
        return false;
    return writeBytes(reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)));
}

bool Rs232Device::handleCommand(int32_t, int32_t, void*) { return false; }

bool Rs232Device::receive(ByteList&) { return false; }

void Rs232Device::setEnabled(bool enable, bool remember)
{
    // The old state must be read before mEnabled changes. Disabling an enabled device with
    // remember leaves true to restore.
    mRestoreEnabled = remember ? mEnabled : enable;
    mEnabled = enable;
}

bool Rs232Device::writeBytes(const uint8_t* bytes, int32_t length)
{
    if (!mEnabled || mPort == nullptr || bytes == nullptr)
        return false;
    return mPort->write(bytes, length);
}

bool Rs232Device::writeWhole(const uint8_t* head, int32_t headLength, const uint8_t* tail, int32_t tailLength)
{
    return mEnabled && mPort != nullptr && mPort->writeWhole(head, headLength, tail, tailLength);
}

bool Rs232Device::hasRoomFor(int32_t replyBytes) const
{
    return mPort != nullptr && mPort->transmitRoom() >= replyBytes;
}

Rs232TextDevice::Rs232TextDevice(int32_t typeId, const char* name, int32_t lineSize)
    : Rs232Device(typeId, name, false), mLineSize(lineSize)
{
    if (lineSize > 0) {
        mLineBuffer = new (std::nothrow) uint8_t[lineSize];
        if (mLineBuffer == nullptr)
            throw "Rs232TextDevice: Unable to allocate memory!";
    }
}

Rs232TextDevice::~Rs232TextDevice() { delete[] mLineBuffer; }

bool Rs232TextDevice::receive(ByteList& list)
{
    if (!mEnabled || mLineBuffer == nullptr)
        return false;
    // A bounded part of what is there now: a peer that keeps sending cannot hold the main loop here.
    const int32_t answer = answerBytes();
    uint8_t byte;
    // Room is tested before take, so a byte that cannot be answered yet stays in the ring. Testing
    // before every byte matters because any of them may end a line.
    for (int32_t n = kStepBytes; n > 0 && (answer == 0 || hasRoomFor(answer)) && list.take(byte); --n)
        pushByte(byte);
    return true;
}

void Rs232TextDevice::pushByte(uint8_t byte)
{
    if (mLineBuffer == nullptr)
        return;
    switch (byte) {
    case 0:
    case 10:
    case 13:
        mLineBuffer[mLineLength] = 0;
        // Reset before the handler runs, so the next line starts empty. The handler's pointer is
        // into this same buffer and holds only until more bytes are pushed. CR LF delivers the
        // line and then an empty one.
        mLineLength = 0;
        handleLine(reinterpret_cast<const char*>(mLineBuffer));
        return;
    case 8:
    case 127:
        if (mLineLength > 0)
            --mLineLength;
        return;
    default:
        // At the limit every further character lands in the last place, which the line end's
        // zero overwrites.
        mLineBuffer[mLineLength] = byte;
        // Keeps mLineLength at most mLineSize - 1, so the closing zero fits: with a size of 256 it
        // stops at 255.
        if (mLineLength + 1 < mLineSize)
            ++mLineLength;
        return;
    }
}

bool Rs232TextDevice::sendLine(const char* text)
{
    if (!mEnabled || mPort == nullptr || text == nullptr)
        return false;
    static const uint8_t kCrLf[] = {13, 10};
    const bool crLf = gSetupSettings.isValid() && gSetupSettings->getPostLine() == "10";
    const int32_t length = int32_t(std::strlen(text));
    // An empty text sends nothing, not even a line end. Length 1 takes just the CR of kCrLf.
    return length > 0 && mPort->writeWhole(reinterpret_cast<const uint8_t*>(text), length, kCrLf, crLf ? 2 : 1);
}
