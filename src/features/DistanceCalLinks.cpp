/*
 * Keeps one shared pointer to the links in use, which starts at a built-in default object. The
 * defaults answer false to both questions and drop the measured values they are given.
 */
#include "features/DistanceCalLinks.h"

#include "module/NotConnected.h"

namespace {
DistanceCalLinks gDefaultDistanceCalLinks;
DistanceCalLinks* gDistanceCalLinks = &gDefaultDistanceCalLinks;
}  // namespace

bool DistanceCalLinks::isOeDistanceCalMeasuring()
{
    logNotConnected("DistanceCalLinks::isOeDistanceCalMeasuring");
    return false;
}

void DistanceCalLinks::oeDistanceCalMeasure(double) { logNotConnected("DistanceCalLinks::oeDistanceCalMeasure"); }

bool DistanceCalLinks::isOeCrossCalMeasuring()
{
    logNotConnected("DistanceCalLinks::isOeCrossCalMeasuring");
    return false;
}

void DistanceCalLinks::oeCrossCalMeasure(double, double) { logNotConnected("DistanceCalLinks::oeCrossCalMeasure"); }

DistanceCalLinks& distanceCalLinks() { return *gDistanceCalLinks; }

void setDistanceCalLinks(DistanceCalLinks* links)
{
    // Null selects the default object, so distanceCalLinks() can dereference the pointer without a
    // test.
    gDistanceCalLinks = links != nullptr ? links : &gDefaultDistanceCalLinks;
}
