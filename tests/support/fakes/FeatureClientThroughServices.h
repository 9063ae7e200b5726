#pragma once
// The feature classes' client as the test programs answer it: each call goes on through the
// service interface of the module that answers it in the unit (the probes, the measurement), so
// that the shared fakes a test installs see what the classes ask; no image is archived (a test
// keeps pictures with a client of its own). The unit's wiring answers the same calls straight from
// those modules and the archive (src/tarvo/FeatureWiring.cpp).

#include "features/core/FeatureClient.h"
#include "services/Measure.h"
#include "services/Probes.h"

class FeatureClientThroughServices final : public FeatureClient {
public:
    bool isLocatingReferenceSphere() override { return probes().isLocatingSphere(); }
    bool isQualifyingTip() override { return probes().isCalibrating(); }

    void duplicateMeasured(const CountPtr<Feature>& feature) override { measure().recordMeasureStep(feature); }
};
