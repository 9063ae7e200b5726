#include "geometry/windows/DatumStepLinks.h"

#include "module/NotConnected.h"

namespace {
DatumStepLinks gDefaultDatumStepLinks;
DatumStepLinks* gDatumStepLinks = &gDefaultDatumStepLinks;
}  // namespace

void DatumStepLinks::clearTitleMessages() { logNotConnected("DatumStepLinks::clearTitleMessages"); }
void DatumStepLinks::pushTitleMessage(const String&) { logNotConnected("DatumStepLinks::pushTitleMessage"); }
void DatumStepLinks::startPlaybackModePos(const PosVec&) { logNotConnected("DatumStepLinks::startPlaybackModePos"); }
void DatumStepLinks::vedClearPendingMarks() { logNotConnected("DatumStepLinks::vedClearPendingMarks"); }

DatumStepLinks& datumStepLinks() { return *gDatumStepLinks; }
void setDatumStepLinks(DatumStepLinks* links) { gDatumStepLinks = links != nullptr ? links : &gDefaultDatumStepLinks; }
