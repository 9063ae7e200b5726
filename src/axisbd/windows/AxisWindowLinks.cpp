#include "axisbd/windows/AxisWindowLinks.h"

#include "module/NotConnected.h"

namespace {
HomingLinks gDefaultHomingLinks;
HomingLinks* gHomingLinks = &gDefaultHomingLinks;
}  // namespace

bool HomingLinks::isAutoHomeEnabled()
{
    logNotConnected("HomingLinks::isAutoHomeEnabled");
    return false;
}

bool HomingLinks::getAutoHomeUseLimits(int32_t)
{
    logNotConnected("HomingLinks::getAutoHomeUseLimits");
    return false;
}

int32_t HomingLinks::getAutoHomeDir(int32_t)
{
    logNotConnected("HomingLinks::getAutoHomeDir");
    return 0;
}

int32_t HomingLinks::getAutoHomeVel(int32_t)
{
    logNotConnected("HomingLinks::getAutoHomeVel");
    return 0;
}

double HomingLinks::getVelocity(int32_t)
{
    logNotConnected("HomingLinks::getVelocity");
    return 0.0;
}

bool HomingLinks::isSafeMovesEnabled()
{
    logNotConnected("HomingLinks::isSafeMovesEnabled");
    return false;
}

void HomingLinks::startAutoHome(int32_t, int32_t, int32_t, double, double, bool, bool)
{
    logNotConnected("HomingLinks::startAutoHome");
}

void HomingLinks::handleInConZoneMessage(int32_t) { logNotConnected("HomingLinks::handleInConZoneMessage"); }

bool HomingLinks::isAutoHomeActive()
{
    logNotConnected("HomingLinks::isAutoHomeActive");
    return false;
}

bool HomingLinks::isSearchingRefMark()
{
    logNotConnected("HomingLinks::isSearchingRefMark");
    return false;
}

void HomingLinks::setAutoHomeState(int32_t) { logNotConnected("HomingLinks::setAutoHomeState"); }
void HomingLinks::setAutoHomeVelocity(double) { logNotConnected("HomingLinks::setAutoHomeVelocity"); }
void HomingLinks::sendSoftFences() { logNotConnected("HomingLinks::sendSoftFences"); }

HomingLinks& homingLinks() { return *gHomingLinks; }
void setHomingLinks(HomingLinks* links) { gHomingLinks = links != nullptr ? links : &gDefaultHomingLinks; }
