#include "geometry/DatumLinks.h"

#include "module/NotConnected.h"

namespace {
DatumLinks gDefaultDatumLinks;
DatumLinks* gDatumLinks = &gDefaultDatumLinks;
}  // namespace

void DatumLinks::zeroAxes(int32_t) { logNotConnected("DatumLinks::zeroAxes"); }
void DatumLinks::preset(int32_t, const double*) { logNotConnected("DatumLinks::preset"); }
void DatumLinks::presetQ(int32_t, const double*) { logNotConnected("DatumLinks::presetQ"); }

DatumLinks& datumLinks() { return *gDatumLinks; }
void setDatumLinks(DatumLinks* links) { gDatumLinks = links != nullptr ? links : &gDefaultDatumLinks; }
