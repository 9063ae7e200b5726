// What the settings ask of the devices above them: the touch screen's offsets and pressure; and
// the clock chip of this host.
#include "tarvo/Wiring.h"

#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"

// The clock chip of this host is the model over its local time.
void installDeviceLinks()
{
    setDevices(&devicesService());
    installHostClockChip();
}
void restoreDeviceLinks()
{
    removeHostClockChip();
    setDevices(nullptr);
}
