/*
 * Holds the lamp values in one global object, which starts at level 50 and a 5 V maximum per
 * channel. The save overloads differ only in value type; a failed write is logged and not reported
 * to the caller.
 */
#include "misc/LampSettings.h"

#include "misc/AxisKey.h"
#include "misc/SaveLog.h"
#include "storage/SettingKey.h"
#include "storage/SramApi.h"

#include <cmath>

LampSettings gLampSettings;

namespace {
// NaN needs its own test because both comparisons below are false for it and would let it through.
// 7.2 becomes 5.0 and -1 becomes 0.0.
double clampVolts(double volts)
{
    if (std::isnan(volts))
        return 0.0;
    return volts > LampSettings::kVoltageLimit ? LampSettings::kVoltageLimit : volts < 0.0 ? 0.0 : volts;
}
}  // namespace

LampSettings::LampSettings()
{
    for (int32_t i = 0; i < kLampCount; ++i) {
        mLampLevel[i] = 50;
        mLampVoltageMax[i] = kVoltageLimit;
    }
}

void LampSettings::load() { loadKeys(); }

// Older images kept one inversion flag for all lamps; it is converted once.
void LampSettings::convertLegacyInversion()
{
    constexpr SettingKey<bool> kLegacyInversion{0, "InvertLights", false};
    if (!kLegacyInversion.read())
        return;
    // Cleared so that a later run returns above and leaves inversions set since then alone.
    kLegacyInversion.write(false);
    for (int32_t i = 0; i < kLampCount; ++i)
        setLampInverted(i, true);
}

void LampSettings::save(uint16_t section, const char* key, bool value, const char* item)
{
    if (!sramWrite(section, key, value))
        logAddFailure(item);
}

void LampSettings::save(uint16_t section, const char* key, int32_t value, const char* item)
{
    if (!sramWrite(section, key, value))
        logAddFailure(item);
}

void LampSettings::save(uint16_t section, const char* key, double value, const char* item)
{
    if (!sramWrite(section, key, value))
        logAddFailure(item);
}

#include "LampSettingsTable.inc"
