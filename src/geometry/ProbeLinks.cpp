/*
 * Answers probe questions through one replaceable object, which at first is a default that reports
 * no tip in use and no mode.
 */
#include "geometry/ProbeLinks.h"

#include "module/NotConnected.h"

#include <new>

namespace {
ProbeLinks gDefaultProbeLinks;
ProbeLinks* gProbeLinks = &gDefaultProbeLinks;
}  // namespace

CountPtr<ProbeTip> ProbeLinks::currentTip()
{
    logNotConnected("ProbeLinks::currentTip");
    // Each call makes its own tip, so changing one does not affect the next caller's.
    return CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
}

bool ProbeLinks::isQualifiedTipInUse()
{
    logNotConnected("ProbeLinks::isQualifiedTipInUse");
    return false;
}

bool ProbeLinks::isLocatingSphere()
{
    logNotConnected("ProbeLinks::isLocatingSphere");
    return false;
}

bool ProbeLinks::isCalibrating()
{
    logNotConnected("ProbeLinks::isCalibrating");
    return false;
}

ProbeLinks& probeLinks() { return *gProbeLinks; }

void setProbeLinks(ProbeLinks* links) { gProbeLinks = links != nullptr ? links : &gDefaultProbeLinks; }
