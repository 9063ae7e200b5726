#include "misc/LampSettings.h"

#include "misc/SaveLog.h"
#include "storage/SramApi.h"

#include <cmath>
#include <cstdio>

LampSettings gLampSettings;

namespace {
constexpr uint16_t kScreenSection = 12;
constexpr uint16_t kImageSection = 14;
constexpr uint16_t kLampSection = 15;
constexpr uint16_t kLegacySection = 0;

struct IndexedKey {
    char text[32];
    IndexedKey(const char* stem, int32_t index) { std::snprintf(text, sizeof text, "%s%d", stem, int(index)); }
};

template <class T>
void storeLamp(const char* stem, int32_t index, T value)
{
    IndexedKey key(stem, index);
    if (!sramWrite(kLampSection, key.text, value))
        logAddFailure(key.text);
}

bool validLamp(int32_t lamp) { return lamp >= 0 && lamp < LampSettings::kLampCount; }

double clampVolts(double volts)
{
    if (std::isnan(volts))
        return 0.0;
    return volts > LampSettings::kVoltageLimit ? LampSettings::kVoltageLimit : volts < 0.0 ? 0.0 : volts;
}
}  // namespace

LampSettings::LampSettings() : mScreenSaverTimeout(10), mAllowImageControl(false), mLightStepDelay(250)
{
    for (int32_t i = 0; i < kLampCount; ++i) {
        mLampLevel[i] = 50;
        mLampInverted[i] = false;
        mLampVoltageMax[i] = kVoltageLimit;
        mLampVoltageMin[i] = 0.0;
    }
    for (bool& on : mQuadEnable)
        on = false;
}

void LampSettings::load()
{
    mScreenSaverTimeout = sramRead(kScreenSection, "ScreenSaverTimeout", int32_t(10));
    mAllowImageControl = sramRead(kImageSection, "AllowImageControl", false);
    for (int32_t i = 0; i < kLampCount; ++i) {
        mLampInverted[i] = sramRead(kLampSection, IndexedKey("LampInverted", i).text, false);
        mLampLevel[i] = sramRead(kLampSection, IndexedKey("LampLevel", i).text, int32_t(50));
        mLampVoltageMax[i] = sramRead(kLampSection, IndexedKey("LampVoltageMax", i).text, kVoltageLimit);
        mLampVoltageMin[i] = sramRead(kLampSection, IndexedKey("LampVoltageMin", i).text, 0.0);
    }
    // Older images kept one inversion flag for all lamps; it is converted once.
    if (sramRead(kLegacySection, "InvertLights", false)) {
        sramWrite(kLegacySection, "InvertLights", false);
        for (int32_t i = 0; i < kLampCount; ++i)
            setLampInverted(i, true);
    }
    for (int32_t i = 0; i < kQuadCount; ++i)
        mQuadEnable[i] = sramRead(kLampSection, IndexedKey("QuadEnable", i).text, false);
    mLightStepDelay = sramRead(kLampSection, "LightStepDelay", int32_t(250));
}

void LampSettings::setScreenSaverTimeout(int32_t minutes)
{
    mScreenSaverTimeout = minutes;
    if (!sramWrite(kScreenSection, "ScreenSaverTimeout", minutes))
        logAddFailure("ScreenSaverTimeout");
}

void LampSettings::setAllowImageControl(bool allow)
{
    mAllowImageControl = allow;
    if (!sramWrite(kImageSection, "AllowImageControl", allow))
        logAddFailure("AllowImageControl");
}

int32_t LampSettings::getLampLevel(int32_t lamp) const { return validLamp(lamp) ? mLampLevel[lamp] : 0; }

void LampSettings::setLampLevel(int32_t lamp, int32_t level)
{
    if (!validLamp(lamp))
        return;
    mLampLevel[lamp] = level;
    storeLamp("LampLevel", lamp, level);
}

bool LampSettings::isQuadEnabled(int32_t sector) const
{
    return sector >= 0 && sector < kQuadCount && mQuadEnable[sector];
}

void LampSettings::setQuadEnabled(int32_t sector, bool on)
{
    if (sector < 0 || sector >= kQuadCount)
        return;
    mQuadEnable[sector] = on;
    storeLamp("QuadEnable", sector, on);
}

bool LampSettings::isLampInverted(int32_t lamp) const { return validLamp(lamp) && mLampInverted[lamp]; }

void LampSettings::setLampInverted(int32_t lamp, bool inverted)
{
    if (!validLamp(lamp))
        return;
    mLampInverted[lamp] = inverted;
    storeLamp("LampInverted", lamp, inverted);
}

double LampSettings::getLampVoltageMax(int32_t lamp) const { return validLamp(lamp) ? mLampVoltageMax[lamp] : 0.0; }
double LampSettings::getLampVoltageMin(int32_t lamp) const { return validLamp(lamp) ? mLampVoltageMin[lamp] : 0.0; }

void LampSettings::setLampVoltageMax(int32_t lamp, double volts)
{
    if (!validLamp(lamp))
        return;
    mLampVoltageMax[lamp] = clampVolts(volts);
    storeLamp("LampVoltageMax", lamp, mLampVoltageMax[lamp]);
}

void LampSettings::setLampVoltageMin(int32_t lamp, double volts)
{
    if (!validLamp(lamp))
        return;
    mLampVoltageMin[lamp] = clampVolts(volts);
    storeLamp("LampVoltageMin", lamp, mLampVoltageMin[lamp]);
}

void LampSettings::setLightStepDelay(int32_t milliseconds)
{
    mLightStepDelay = milliseconds;
    if (!sramWrite(kLampSection, "LightStepDelay", milliseconds))
        logAddFailure("LightStepDelay");
}
