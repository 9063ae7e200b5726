// What the settings ask of the devices above them: the touch screen's cursor and the sound level;
// what the geometry asks of them: the local time of an image's capture; the clock chip of this
// host; and the settings' hand-overs of what they tell, to the devices and the axis board.
#include "tarvo/Wiring.h"

#include "axisbd/AxisBoardService.h"
#include "devices/Clock.h"
#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"
#include "geometry/MathVideoImage.h"
#include "misc/SetupSettingsListener.h"
#include "services/AxisBoard.h"

namespace {

class SettingsHandOver final : public SetupSettingsListener {
public:
    void touchCursorChanged(bool shown) override { devicesService().showTouchCursor(shown); }
    void soundVolumeChanged(int32_t volume) override { devicesService().setSoundVolume(volume); }
    void encoderTypeChanged(int32_t axis, uint16_t type) override
    {
        axisBoardService().setEncoderType(uint16_t(axis), type == 0);
    }
    void slewLimitChanged(int32_t axis, int32_t limit) override
    {
        AxisBoard& board = axisBoardService();
        if (board.supportsSlewLimit())
            board.setSlewLimit(axis, limit);
    }
    void impedanceChanged(int32_t axis, uint16_t value) override
    {
        axisBoardService().setImpedance(uint16_t(axis), value);
    }
    void encoderGainChanged(int32_t axis, uint16_t channel, uint16_t value) override
    {
        axisBoardService().setEncoderGain(uint16_t(axis), channel, value);
    }
    void encoderOffsetChanged(int32_t axis, uint16_t channel, uint16_t value) override
    {
        axisBoardService().setEncoderOffset(uint16_t(axis), channel, value);
    }
};

SettingsHandOver gSettingsHandOver;

}  // namespace

// The clock chip of this host is the model over its local time.
void installDeviceLinks()
{
    setDevices(&devicesService());
    setSetupSettingsListener(&gSettingsHandOver);
    setLocalTimeReader(getLocalDateTime);
    installHostClockChip();
}
void restoreDeviceLinks()
{
    removeHostClockChip();
    setLocalTimeReader(nullptr);
    setSetupSettingsListener(nullptr);
    setDevices(nullptr);
}
