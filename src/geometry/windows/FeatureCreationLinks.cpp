/*
 * Keeps the links in use behind one pointer that starts at a static default object, so a call made
 * before any setter still finds one. An installed object must outlive its use, since just its
 * address is kept.
 */
#include "geometry/windows/FeatureCreationLinks.h"

#include "module/NotConnected.h"

namespace {
FeatureCreationLinks gDefaultFeatureCreationLinks;
FeatureCreationLinks* gFeatureCreationLinks = &gDefaultFeatureCreationLinks;
}  // namespace

void FeatureCreationLinks::createSkewAtAngle(double, int32_t)
{
    logNotConnected("FeatureCreationLinks::createSkewAtAngle");
}

bool FeatureCreationLinks::setCurrentFeatureOffset(const double*, int32_t)
{
    logNotConnected("FeatureCreationLinks::setCurrentFeatureOffset");
    return false;
}

FeatureCreationLinks& featureCreationLinks() { return *gFeatureCreationLinks; }

void setFeatureCreationLinks(FeatureCreationLinks* links)
{
    gFeatureCreationLinks = links != nullptr ? links : &gDefaultFeatureCreationLinks;
}
