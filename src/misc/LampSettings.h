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

    // The stored settings' getters and setters, made from the settings table; the voltages are
    // clamped to 0-5 V.
#include "LampSettingsAccessors.inc"
    bool isImageControlAllowed() const { return mAllowImageControl; }

private:
    void convertLegacyInversion();
    void save(uint16_t section, const char* key, bool value, const char* item);
    void save(uint16_t section, const char* key, int32_t value, const char* item);
    void save(uint16_t section, const char* key, double value, const char* item);

#include "LampSettingsMembers.inc"
};

extern LampSettings gLampSettings;
