#pragma once
// What the fits read of the settings: the measuring keys of the setup settings, the display mode
// and the system projection. Before start-up has made the setup and display settings, each value
// is the settings' own default.

#include <cstdint>

struct FitSettings {
    static int32_t enablePointFiltration();  // "EnablePointFiltration": the fits filter only at 1
    static double proportionFactor();        // "ProportionFactor", 0.75
    static double quantizationFactor();      // "QuantizationFactor", 0.003
    static double sigmaFactor();             // "SigmaFactor", 2.0
    static int32_t fwdLine();                // "FWDLine", 2
    static int32_t fwdCircle();              // "FWDCircle", 3
    static int32_t fwdArc();                 // "FWDArc", 3
    static int32_t fwdSphere();              // "FWDSphere", 4
    // "MinLevelPts": the filtration threshold of planes, cylinders and cones, 3..99.
    static int32_t minLevelPoints();
    static bool isPolarDisplay();       // DRO display mode 1
    static int32_t systemProjection();  // code of the system projection
};
