/*
 * Forwards the Devices interface's cursor and volume calls to free functions of the same names;
 * the leading :: keeps each override from calling itself.
 */
#include "devices/DevicesService.h"

#include "devices/Sound.h"
#include "devices/TouchScreen.h"

namespace {

class DevicesService final : public Devices {
public:
    void showTouchCursor(bool show) override { ::showTouchCursor(show); }
    void setSoundVolume(int32_t volume) override { ::setSoundVolume(volume); }
};

DevicesService gDevicesService;

}  // namespace

Devices& devicesService() { return gDevicesService; }
