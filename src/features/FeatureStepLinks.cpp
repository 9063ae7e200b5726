/*
 * Reaches the link object through a pointer that starts at a static default and falls back to it
 * on null, so featureStepLinks can dereference it without a test. An installed object must outlive
 * its use here.
 */
#include "features/FeatureStepLinks.h"

#include "module/NotConnected.h"

namespace {
FeatureStepLinks gDefaultFeatureStepLinks;
FeatureStepLinks* gFeatureStepLinks = &gDefaultFeatureStepLinks;
}  // namespace

void FeatureStepLinks::recordMeasureStep(const CountPtr<Feature>&)
{
    logNotConnected("FeatureStepLinks::recordMeasureStep");
}

FeatureStepLinks& featureStepLinks() { return *gFeatureStepLinks; }

void setFeatureStepLinks(FeatureStepLinks* links)
{
    gFeatureStepLinks = links != nullptr ? links : &gDefaultFeatureStepLinks;
}
