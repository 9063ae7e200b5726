/*
 * Provides the inert device operations and the switch between them and an installed object, which
 * devices() looks up on each call.
 */
#include "services/Devices.h"

#include "module/NotConnected.h"

namespace {

Devices gDefaultDevices;
Devices* gDevices = &gDefaultDevices;

}  // namespace

// False reports that the offsets were not applied; the buffer and both numbers are ignored.
bool Devices::setTouchOffsets(const uint8_t*, int32_t, int32_t)
{
    logNotConnected("Devices::setTouchOffsets");
    return false;
}

bool Devices::setTouchPressure(int32_t)
{
    logNotConnected("Devices::setTouchPressure");
    return false;
}

void Devices::showTouchCursor(bool) { logNotConnected("Devices::showTouchCursor"); }

void Devices::setSoundVolume(int32_t) { logNotConnected("Devices::setSoundVolume"); }

void Devices::refreshAxisCounts() { logNotConnected("Devices::refreshAxisCounts"); }

Devices& devices() { return *gDevices; }

void setDevices(Devices* devices) { gDevices = devices != nullptr ? devices : &gDefaultDevices; }
