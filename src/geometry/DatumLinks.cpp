/*
 * Gives the datum operations bodies that change no coordinate system, and holds the pointer that
 * decides which object receives them. datumLinks() reads the pointer at each call, so a reference
 * kept from before setDatumLinks still leads to the former object.
 */
#include "geometry/DatumLinks.h"

#include "module/NotConnected.h"

namespace {
DatumLinks gDefaultDatumLinks;
DatumLinks* gDatumLinks = &gDefaultDatumLinks;
}  // namespace

void DatumLinks::zeroAxes(int32_t) { logNotConnected("DatumLinks::zeroAxes"); }
void DatumLinks::preset(int32_t, const double*) { logNotConnected("DatumLinks::preset"); }
void DatumLinks::presetQ(int32_t, const double*) { logNotConnected("DatumLinks::presetQ"); }

// The arguments are not looked at; false tells the caller that no zeroing took place.
bool DatumLinks::zeroOnFeature(int32_t, const CountPtr<MathFeat>&, int32_t)
{
    logNotConnected("DatumLinks::zeroOnFeature");
    return false;
}

bool DatumLinks::primaryOnFeat(int32_t, const CountPtr<MathFeat>&, int32_t)
{
    logNotConnected("DatumLinks::primaryOnFeat");
    return false;
}

bool DatumLinks::skew(int32_t, const CountPtr<MathFeat>&, int32_t, bool, int32_t)
{
    logNotConnected("DatumLinks::skew");
    return false;
}

void DatumLinks::showUcsMessage(const char*) { logNotConnected("DatumLinks::showUcsMessage"); }
void DatumLinks::recordSaveUcs(int32_t, int32_t) { logNotConnected("DatumLinks::recordSaveUcs"); }
void DatumLinks::recordSelectUcs(int32_t) { logNotConnected("DatumLinks::recordSelectUcs"); }

DatumLinks& datumLinks() { return *gDatumLinks; }
void setDatumLinks(DatumLinks* links) { gDatumLinks = links != nullptr ? links : &gDefaultDatumLinks; }
