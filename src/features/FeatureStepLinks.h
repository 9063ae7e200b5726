#pragma once
// What the feature model asks of the measurement module above it: the part-program step of a
// feature it constructed by itself (a duplicate), which the measurement's step class makes. The
// default records nothing; in the running program its first call logs
// "FeatureStepLinks::recordMeasureStep not connected".

#include "containers/CountPtr.h"

class Feature;

class FeatureStepLinks {
public:
    virtual ~FeatureStepLinks() = default;
    // Hands ProgramManager::addStep the measurement step of the finished feature; the manager
    // keeps it only while a program is recorded.
    virtual void recordMeasureStep(const CountPtr<Feature>& feature);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
FeatureStepLinks& featureStepLinks();
void setFeatureStepLinks(FeatureStepLinks* links);
