#include "devices/DevicesService.h"

#include "devices/AxisMotion.h"
#include "devices/Sound.h"
#include "devices/TouchScreen.h"

namespace {

class DevicesService final : public Devices {
public:
    bool setTouchOffsets(const uint8_t* grid, int32_t rows, int32_t cols) override
    {
        if (gTsManager == nullptr)
            return false;
        ::setTouchOffsets(grid, rows, cols);
        return true;
    }
    bool setTouchPressure(int32_t pressure) override { return ::setTouchPressure(pressure); }
    void showTouchCursor(bool show) override { ::showTouchCursor(show); }
    void setSoundVolume(int32_t volume) override { ::setSoundVolume(volume); }
    void refreshAxisCounts() override { serviceAxisMotion(); }
};

DevicesService gDevicesService;

}  // namespace

Devices& devicesService() { return gDevicesService; }
