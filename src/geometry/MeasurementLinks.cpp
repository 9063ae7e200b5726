/*
 * Passes requests to one replaceable links object. The built-in default, which only logs, answers
 * until another is installed and again after null is set.
 */
#include "geometry/MeasurementLinks.h"

#include "module/NotConnected.h"

namespace {

MeasurementLinks gDefaults;
MeasurementLinks* gLinks = &gDefaults;

}  // namespace

void MeasurementLinks::startNewPointList() { logNotConnected("MeasurementLinks::startNewPointList"); }

void MeasurementLinks::markSidePaneDirty() { logNotConnected("MeasurementLinks::markSidePaneDirty"); }

MeasurementLinks& measurementLinks() { return *gLinks; }

void setMeasurementLinks(MeasurementLinks* links) { gLinks = links != nullptr ? links : &gDefaults; }
