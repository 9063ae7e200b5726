#include "ui/FeatureLinks.h"

int32_t gLastFitStatus = 0;

namespace {

FeatureLinks gDefaultFeatureLinks;
FeatureLinks* gFeatureLinks = &gDefaultFeatureLinks;

} // namespace

bool FeatureLinks::isFeatureListShown() { return false; }
bool FeatureLinks::isProgramShown() { return false; }
bool FeatureLinks::isCurrentFeatureRow(int32_t) { return false; }
bool FeatureLinks::isProgramEditing() { return false; }
bool FeatureLinks::isProgramCursorRow(int32_t) { return false; }

FeatureLinks& featureLinks()
{
    return *gFeatureLinks;
}

void setFeatureLinks(FeatureLinks* links)
{
    gFeatureLinks = links != nullptr ? links : &gDefaultFeatureLinks;
}
