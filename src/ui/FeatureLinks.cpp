/*
 * Routes the toolkit's queries through one pointer that starts at a default object, so
 * featureLinks() has a target before anything is installed. A query the installed object does not
 * override is logged and answers false.
 */
#include "ui/FeatureLinks.h"

#include "module/NotConnected.h"

int32_t gLastFitStatus = 0;

namespace {

FeatureLinks gDefaultFeatureLinks;
FeatureLinks* gFeatureLinks = &gDefaultFeatureLinks;

}  // namespace

bool FeatureLinks::isFeatureListShown()
{
    logNotConnected("FeatureLinks::isFeatureListShown");
    return false;
}

bool FeatureLinks::isProgramShown()
{
    logNotConnected("FeatureLinks::isProgramShown");
    return false;
}

bool FeatureLinks::isCurrentFeatureRow(int32_t)
{
    logNotConnected("FeatureLinks::isCurrentFeatureRow");
    return false;
}

bool FeatureLinks::isProgramEditing()
{
    logNotConnected("FeatureLinks::isProgramEditing");
    return false;
}

FeatureLinks& featureLinks() { return *gFeatureLinks; }

// Only the address is kept, so an installed object must be replaced before it is destroyed.
void setFeatureLinks(FeatureLinks* links) { gFeatureLinks = links != nullptr ? links : &gDefaultFeatureLinks; }
