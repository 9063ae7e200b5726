#pragma once
// The settings values that the conversion of measured positions and the displayed results read,
// each of them also before the setup and display settings are made at start-up (gSetupSettings,
// gDisplaySettings): until then nothing measured can be converted, so the resolution reads 0,
// every switch off, squareness angles right, a zero offset is not stored and the optical edge's
// probe is 3, the settings' own default.

#include <cstdint>

namespace setupValues {
double encoderResolution(int32_t axis);
bool isAxisReversed(int32_t axis);
int32_t zeroOffsetCounts(int32_t axis);
void storeZeroOffsetCounts(int32_t axis, int32_t counts);
bool isLockFeatures();
bool isAutoSaveRF();
bool isInterpolatedNlec();
// Pairs 1 YZ, 2 ZX, 3 XY.
bool isSquarenessEnabled(int32_t pair);
double squarenessObservedAngle(int32_t pair);
double squarenessStandardAngle(int32_t pair);
// The probe of the optical edge (0 and 1 work through the video image).
int32_t oeProbe();
// Distances show the absolute values of their components ("DistancesSinAbs").
bool distancesSinAbs();
// Dates are shown day first ("IsEuroDate").
bool isEuroDate();
}  // namespace setupValues
