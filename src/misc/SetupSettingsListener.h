#pragma once
// What the setup settings tell when a setting that a device or the axis board works with has been
// written: the touch cursor, the sound volume and each axis's encoder parameters, in the settings'
// own words. The devices and the board answer it; the wiring installs it. Until then no one
// listens, and a written value waits in the settings for the next start to hand it over.

#include <cstdint>

class SetupSettingsListener {
public:
    virtual ~SetupSettingsListener() = default;

    virtual void touchCursorChanged(bool) {}
    virtual void soundVolumeChanged(int32_t) {}
    // Per axis 0..3. The encoder type: 0 the board's type zero. A channel: 0 the 0°, 1 the 90° signal.
    virtual void encoderTypeChanged(int32_t, uint16_t) {}
    virtual void slewLimitChanged(int32_t, int32_t) {}
    virtual void impedanceChanged(int32_t, uint16_t) {}
    virtual void encoderGainChanged(int32_t, uint16_t, uint16_t) {}
    virtual void encoderOffsetChanged(int32_t, uint16_t, uint16_t) {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
SetupSettingsListener& setupSettingsListener();
void setSetupSettingsListener(SetupSettingsListener* listener);
