#pragma once
// The setup settings' listener as the test programs answer it: each hand-over goes on through the
// Devices and AxisBoard services, so that the shared fakes a test installs see what a setter tells.
// The unit's wiring hands the same over straight to the devices and the board
// (src/tarvo/DeviceWiring.cpp).

#include "misc/SetupSettingsListener.h"
#include "services/AxisBoard.h"
#include "services/Devices.h"

class SettingsListenerThroughServices final : public SetupSettingsListener {
public:
    void touchCursorChanged(bool shown) override { devices().showTouchCursor(shown); }
    void soundVolumeChanged(int32_t volume) override { devices().setSoundVolume(volume); }
    void encoderTypeChanged(int32_t axis, uint16_t type) override
    {
        if (axisBoard().isBoardSelected())
            axisBoard().setEncoderType(uint16_t(axis), type == 0);
    }
    void slewLimitChanged(int32_t axis, int32_t limit) override
    {
        if (axisBoard().isBoardSelected() && axisBoard().supportsSlewLimit())
            axisBoard().setSlewLimit(axis, limit);
    }
    void impedanceChanged(int32_t axis, uint16_t value) override
    {
        if (axisBoard().isBoardSelected())
            axisBoard().setImpedance(uint16_t(axis), value);
    }
    void encoderGainChanged(int32_t axis, uint16_t channel, uint16_t value) override
    {
        if (axisBoard().isBoardSelected())
            axisBoard().setEncoderGain(uint16_t(axis), channel, value);
    }
    void encoderOffsetChanged(int32_t axis, uint16_t channel, uint16_t value) override
    {
        if (axisBoard().isBoardSelected())
            axisBoard().setEncoderOffset(uint16_t(axis), channel, value);
    }
};
