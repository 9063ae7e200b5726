/*
 * Keeps one global pointer to the links in use, at first the built-in default object; an installed
 * object must stay alive until it is replaced here.
 */
#include "tolerances/ToleranceLinks.h"

#include "geometry/MathFeat.h"
#include "geometry/ProbedPointList.h"
#include "module/NotConnected.h"

namespace {
ToleranceLinks gDefaultToleranceLinks;
ToleranceLinks* gToleranceLinks = &gDefaultToleranceLinks;
}  // namespace

bool ToleranceLinks::findFeature(int32_t, TolFeatureView&)
{
    logNotConnected("ToleranceLinks::findFeature");
    return false;
}

ToleranceLinks& toleranceLinks() { return *gToleranceLinks; }

void setToleranceLinks(ToleranceLinks* links) { gToleranceLinks = links != nullptr ? links : &gDefaultToleranceLinks; }
