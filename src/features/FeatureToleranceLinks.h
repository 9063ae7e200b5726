#pragma once
// The feature list's answers to the tolerances (ToleranceLinks): a feature found by id in
// gFeatureList, as the evaluations see it. The start-up wiring installs it.

#include "tolerances/ToleranceLinks.h"

class FeatureToleranceLinks final : public ToleranceLinks {
public:
    bool findFeature(int32_t id, TolFeatureView& out) override;
};

FeatureToleranceLinks& featureToleranceLinks();
