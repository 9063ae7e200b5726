/*
 * Keeps a replaceable links object behind an accessor that never yields null. Until another is
 * set, or after null is set, the defaults only report their own names as not connected.
 */
#include "geometry/windows/DatumStepLinks.h"

#include "module/NotConnected.h"

namespace {
DatumStepLinks gDefaultDatumStepLinks;
DatumStepLinks* gDatumStepLinks = &gDefaultDatumStepLinks;
}  // namespace

void DatumStepLinks::startPlaybackModePos(const PosVec&) { logNotConnected("DatumStepLinks::startPlaybackModePos"); }
void DatumStepLinks::vedClearPendingMarks() { logNotConnected("DatumStepLinks::vedClearPendingMarks"); }

DatumStepLinks& datumStepLinks() { return *gDatumStepLinks; }
void setDatumStepLinks(DatumStepLinks* links) { gDatumStepLinks = links != nullptr ? links : &gDefaultDatumStepLinks; }
