#pragma once
// What a feature class made of its points, in its own words: the feature (or none), the fit
// routine's status, and the reading an optical edge calibration may be waiting for. The class only
// reports; the measurement decides who takes the feature.

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;

struct FeatureFit {
    enum class Reading : int32_t { kNone, kCircleCentre, kXyLength };

    FeatureFit() = default;
    // A class that fits nothing of its own answers its feature, or none. Defined beside the
    // feature, so that a file holding only this header needs no whole Feature.
    FeatureFit(CountPtr<Feature> finished);
    FeatureFit(CountPtr<Feature> finished, int32_t status);

    // The measured feature itself, the recognised one, or empty when the fit failed.
    CountPtr<Feature> feature;
    // The fit routine's answer (0 fitted).
    int32_t fitStatus = 0;
    // A fitted circle's centre (x, y) or a distance's XY length (x).
    Reading reading = Reading::kNone;
    double x = 0.0;
    double y = 0.0;
};

// A change of fit or of recognised type: done, and the status of the fit it ran.
struct FitChange {
    bool done = false;
    int32_t fitStatus = 0;
    explicit operator bool() const { return done; }
};
