// What the part view asks of the feature model: the result of a parent feature, found by name in
// the feature list. The display resolution comes from the display settings below it, without a link.
#include "tarvo/Wiring.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "graphicsapi/partview/PartViewLinks.h"

namespace {

bool findParentResult(const String& name, CountPtr<MathFeat>& out)
{
    CountPtr<Feature> feature;
    if (!gFeatureList->findByName(name, feature) || !feature.isValid())
        return false;
    CountPtr<MathFeat> result = feature->getMathFeat();
    if (!result.isValid())
        return false;
    out = result;
    return true;
}

}  // namespace

void installPartViewLinks()
{
    gPartViewLinks = PartViewLinks();
    gPartViewLinks.findParentResult = findParentResult;
}

void restorePartViewLinks() { gPartViewLinks = PartViewLinks(); }
