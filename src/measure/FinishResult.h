#pragma once
// What became of a finish and of a point handed to the measurement, as values its caller reads:
// the finish carries the feature and its fit status, a point how far it went.

#include "containers/CountPtr.h"
#include "features/core/Feature.h"

#include <cstdint>

struct FinishResult {
    enum class Outcome : int32_t {
        kNothing,      // no feature was measured, or no parents or result to build from
        kListed,       // the feature entered the feature list
        kNotListed,    // fitted or built, but the list did not take it: the measurement stays
        kFitFailed,    // the fit or the construction failed
        kCalibration,  // an optical edge calibration took the reading: nothing is listed
        kRetry,        // a fit failed during a run and the operator measures the step again
    };

    bool listed() const { return outcome == Outcome::kListed; }

    Outcome outcome = Outcome::kNothing;
    // The listed feature, or the one whose fit failed.
    CountPtr<Feature> feature;
    // The fit routine's answer (0 fitted).
    int32_t fitStatus = 0;
};

// The roads a point takes in: a touch-probe hit, an optical-edge crossing, a device's point (the
// video edge tools, the point-count pane), a line of test data.
enum class PointRoad : int32_t { kProbeHit, kOpticalEdge, kDevice, kTestData };

enum class PointRefusal : int32_t {
    kNone,
    kNotFinite,     // a position that is not a number
    kHardProbe,     // a hard probe's hit, which only ENTER takes
    kModal,         // a modal window is open
    kNoMorePoints,  // not measuring, or the feature holds all its points
    kNotMeasuring,  // test data while nothing is measured
    kManualEdge,    // an optical-edge crossing while the edge is entered by hand
    kNoTip,         // the test data's tip could not be made
};

struct PointResult {
    enum class Outcome : int32_t {
        kRefused,
        kTaken,        // in the measurement's list, which goes on
        kCalibration,  // a probe qualification took it
        kHolder,       // the probe holder took the hit for itself
        kFinished,     // taken, and the measurement finished by itself: finish tells how
    };

    bool taken() const { return outcome == Outcome::kTaken || outcome == Outcome::kFinished; }

    Outcome outcome = Outcome::kRefused;
    PointRefusal refusal = PointRefusal::kNone;
    FinishResult finish;
};
