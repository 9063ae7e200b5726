#pragma once
// The settings values that the geometry reads (misc's setup and display settings, made at
// start-up). The feature list answers through the part model, the machine error corrections
// through the error correction, the camera through the video and the probe tip through the probes
// (services).

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/MathFeat.h"
#include "geometry/OopEngine.h"
#include "geometry/ProbeTip.h"
#include "geometry/RefFrame.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

class TokenFile;

// The setup and display settings are made at start-up (gSetupSettings, gDisplaySettings). Until
// then nothing measured can be converted: the resolution reads 0, every switch off, squareness
// angles right, and a zero offset is not stored.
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
// The probe of the optical edge (0 and 1 work through the video image); 3, the settings' own
// default, before the display settings exist.
int32_t oeProbe();
// Distances show the absolute values of their components ("DistancesSinAbs").
bool distancesSinAbs();
// Dates are shown day first ("IsEuroDate").
bool isEuroDate();
}  // namespace setupValues

// Back to the start values, for tests.
void resetNeighbourServices();
