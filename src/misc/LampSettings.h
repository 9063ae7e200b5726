#pragma once
// The settings of the unit's lamp outputs, with two settings of the screen that share their page:
// the screen-saver timeout and the permission to use the main screen's image controls. Six lamp
// channels (0-5) each have a level in percent, an inversion flag and an output voltage window on
// the 0-5 V output; the quad light has four sector enables. This object only keeps and stores the
// values; the light controller and the screen saver act on them.

#include <cstdint>

class LampSettings {
public:
    static constexpr int32_t kLampCount = 6;
    static constexpr int32_t kQuadCount = 4;
    static constexpr double kVoltageLimit = 5.0;

    LampSettings();

    void load();

    int32_t getScreenSaverTimeout() const { return mScreenSaverTimeout; }
    void setScreenSaverTimeout(int32_t minutes);
    bool isImageControlAllowed() const { return mAllowImageControl; }
    void setAllowImageControl(bool allow);

    int32_t getLampLevel(int32_t lamp) const;
    void setLampLevel(int32_t lamp, int32_t level);
    bool isQuadEnabled(int32_t sector) const;
    void setQuadEnabled(int32_t sector, bool on);
    bool isLampInverted(int32_t lamp) const;
    void setLampInverted(int32_t lamp, bool inverted);
    double getLampVoltageMax(int32_t lamp) const;
    double getLampVoltageMin(int32_t lamp) const;
    void setLampVoltageMax(int32_t lamp, double volts);  // Clamped to 0-5 V.
    void setLampVoltageMin(int32_t lamp, double volts);

    int32_t getLightStepDelay() const { return mLightStepDelay; }
    void setLightStepDelay(int32_t milliseconds);

private:
    int32_t mScreenSaverTimeout;
    bool mAllowImageControl;
    int32_t mLampLevel[kLampCount];
    bool mQuadEnable[kQuadCount];
    bool mLampInverted[kLampCount];
    double mLampVoltageMax[kLampCount];
    double mLampVoltageMin[kLampCount];
    int32_t mLightStepDelay;
};

extern LampSettings gLampSettings;
