/*
 * Routes the request for a hit position to the installed object; the built-in default leaves the
 * output untouched and returns false, so test the result first.
 */
#include "geometry/ProbeHitLinks.h"

#include "module/NotConnected.h"

namespace {
ProbeHitLinks gDefaultProbeHitLinks;
ProbeHitLinks* gProbeHitLinks = &gDefaultProbeHitLinks;
}  // namespace

bool ProbeHitLinks::compensatedProbePosition(PosVec&)
{
    logNotConnected("ProbeHitLinks::compensatedProbePosition");
    return false;
}

ProbeHitLinks& probeHitLinks() { return *gProbeHitLinks; }

void setProbeHitLinks(ProbeHitLinks* links) { gProbeHitLinks = links != nullptr ? links : &gDefaultProbeHitLinks; }
