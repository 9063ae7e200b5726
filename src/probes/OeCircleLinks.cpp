/*
 * Holds the link object in use, starting with a default whose answers are zero and log that
 * nothing is connected. Passing null to the setter restores that default, so the accessor's
 * dereference has a target.
 */
#include "probes/OeCircleLinks.h"

#include "module/NotConnected.h"

namespace {

OeCircleLinks gDefaultOeCircleLinks;
OeCircleLinks* gOeCircleLinks = &gDefaultOeCircleLinks;

}  // namespace

double OeCircleLinks::axisVelocity(int32_t)
{
    logNotConnected("OeCircleLinks::axisVelocity");
    return 0.0;
}

int32_t OeCircleLinks::probingSpeed()
{
    logNotConnected("OeCircleLinks::probingSpeed");
    return 0;
}

int32_t OeCircleLinks::nonProbingSpeed()
{
    logNotConnected("OeCircleLinks::nonProbingSpeed");
    return 0;
}

OeCircleLinks& oeCircleLinks() { return *gOeCircleLinks; }

void setOeCircleLinks(OeCircleLinks* links) { gOeCircleLinks = links != nullptr ? links : &gDefaultOeCircleLinks; }
