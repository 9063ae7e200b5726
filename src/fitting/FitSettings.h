#pragma once
// The few system settings the fits read. The settings storage keeps the real values; until it
// hands them over, the fits read this record, whose defaults are the settings' own.

#include <cstdint>

struct FitSettings {
    int32_t enablePointFiltration = 0;  // "EnablePointFiltration": the fits filter only at 1
    double proportionFactor = 0.75;     // "ProportionFactor"
    double quantizationFactor = 0.003;  // "QuantizationFactor"
    double sigmaFactor = 2.0;           // "SigmaFactor"
    int32_t fwdLine = 2;                // "FWDLine"
    int32_t fwdCircle = 3;              // "FWDCircle"
    int32_t fwdArc = 3;                 // "FWDArc"
    int32_t displayMode = 0;            // DRO display mode; 1 is polar
    int32_t systemProjection = 3;       // code of the system projection, "XY" at start-up
};

extern FitSettings gFitSettings;
