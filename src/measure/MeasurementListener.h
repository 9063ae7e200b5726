#pragma once
// What the measurement tells the screens above it, in its own words: a finished feature entered
// the list, or a construction failed; either way the screens show the feature list. The screens
// answer and the program's wiring installs them; until then nobody hears.

#include "measure/FinishResult.h"

class MeasurementListener {
public:
    virtual ~MeasurementListener() = default;

    // Told once per feature listed by a finish (a probed one outside a run and away from guide
    // positions, a constructed one always).
    virtual void featureAdded(const FinishResult&) {}
    // The parents chosen built nothing.
    virtual void constructionFailed(const FinishResult&) {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
MeasurementListener& measurementListener();
void setMeasurementListener(MeasurementListener* listener);
