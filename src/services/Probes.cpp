#include "services/Probes.h"

#include "module/NotConnected.h"

namespace {

Probes gDefaultProbes;
Probes* gProbes = &gDefaultProbes;

}  // namespace

bool Probes::hasProbeManager()
{
    logNotConnected("Probes::hasProbeManager");
    return false;
}

bool Probes::isCalibrating()
{
    logNotConnected("Probes::isCalibrating");
    return false;
}

bool Probes::isLocatingSphere()
{
    logNotConnected("Probes::isLocatingSphere");
    return false;
}

void Probes::setLocatingSphere(bool) { logNotConnected("Probes::setLocatingSphere"); }

bool Probes::isTeachAfterLocate()
{
    logNotConnected("Probes::isTeachAfterLocate");
    return false;
}

bool Probes::isProbeWindowOpen()
{
    logNotConnected("Probes::isProbeWindowOpen");
    return false;
}

Probes& probes() { return *gProbes; }

void setProbes(Probes* probes) { gProbes = probes != nullptr ? probes : &gDefaultProbes; }
