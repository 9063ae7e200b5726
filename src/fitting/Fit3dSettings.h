#pragma once
// The settings that the fits of planes, spheres, cylinders and cones read beside those of
// FitSettings; their defaults are the settings' own.

#include <cstdint>

struct Fit3dSettings {
    int32_t minLevelPts = 3;  // "MinLevelPts": filtration threshold of planes, cylinders and cones, 3..99
    int32_t fwdSphere = 4;    // "FWDSphere"

    int32_t minLevelPoints() const { return minLevelPts < 3 ? 3 : minLevelPts > 99 ? 99 : minLevelPts; }
};

extern Fit3dSettings gFit3dSettings;
