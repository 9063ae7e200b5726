/*
 * Routes an entered height point to the installed links, or to a default that refuses it with
 * false. Passing null restores that default, keeping the pointer usable.
 */
#include "screens/HeightPointLinks.h"

#include "module/NotConnected.h"

namespace {

HeightPointLinks gDefaultHeightPoint;
HeightPointLinks* gHeightPoint = &gDefaultHeightPoint;

}  // namespace

bool HeightPointLinks::enterDevicePoint(const double*, const double*, int32_t, bool)
{
    logNotConnected("HeightPointLinks::enterDevicePoint");
    return false;
}

HeightPointLinks& heightPointLinks() { return *gHeightPoint; }

void setHeightPointLinks(HeightPointLinks* links) { gHeightPoint = links != nullptr ? links : &gDefaultHeightPoint; }
