// What the settings ask of the devices above them: the touch screen's cursor and the sound level;
// what the geometry asks of them: the local time of an image's capture; and the clock chip of this
// host.
#include "tarvo/Wiring.h"

#include "devices/Clock.h"
#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"
#include "geometry/MathVideoImage.h"

// The clock chip of this host is the model over its local time.
void installDeviceLinks()
{
    setDevices(&devicesService());
    setLocalTimeReader(getLocalDateTime);
    installHostClockChip();
}
void restoreDeviceLinks()
{
    removeHostClockChip();
    setLocalTimeReader(nullptr);
    setDevices(nullptr);
}
