/*
 * Forwards reads to the setup and display settings objects, testing the global pointer on each
 * call and giving a fixed answer while it is not valid. Nothing is cached, so a value changed in
 * the settings shows at the next call. The one writer, storeZeroOffsetCounts, drops its value
 * without a report when there is no setup object.
 */
#include "misc/SettingsValues.h"

#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"

namespace setupValues {

double encoderResolution(int32_t axis)
{
    return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
}

bool isAxisReversed(int32_t axis) { return gSetupSettings.isValid() && gSetupSettings->isAxisReversed(axis); }

int32_t zeroOffsetCounts(int32_t axis) { return gSetupSettings.isValid() ? gSetupSettings->getMZCounts(axis) : 0; }

void storeZeroOffsetCounts(int32_t axis, int32_t counts)
{
    if (gSetupSettings.isValid())
        gSetupSettings->setMZCounts(axis, counts);
}

bool isLockFeatures() { return gSetupSettings.isValid() && gSetupSettings->isLockFeatures(); }

bool isAutoSaveRF() { return gSetupSettings.isValid() && gSetupSettings->isAutoSaveRF(); }

bool isInterpolatedNlec() { return gSetupSettings.isValid() && gSetupSettings->isInterpolatedNlec(); }

bool isSquarenessEnabled(int32_t pair)
{
    // The setting is an integer; anything other than 0 counts as on.
    return gSetupSettings.isValid() && gSetupSettings->getSquarenessEnabled(pair) != 0;
}

// Half of pi, in radians. Observed and standard angle share this fallback, so they do not differ
// before the settings exist.
constexpr double kRightAngle = 1.570796326794897;

double squarenessObservedAngle(int32_t pair)
{
    return gSetupSettings.isValid() ? gSetupSettings->getObservedSquareness(pair) : kRightAngle;
}

double squarenessStandardAngle(int32_t pair)
{
    return gSetupSettings.isValid() ? gSetupSettings->getStandardSquareness(pair) : kRightAngle;
}

int32_t oeProbe() { return gDisplaySettings.isValid() ? gDisplaySettings->getOeProbe() : 3; }

bool distancesSinAbs() { return gSetupSettings.isValid() && gSetupSettings->getDistancesSinAbs() != 0; }

bool isEuroDate() { return gDisplaySettings.isValid() && gDisplaySettings->isEuroDate(); }

}  // namespace setupValues
