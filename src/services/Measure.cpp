#include "services/Measure.h"

#include "module/NotConnected.h"

namespace {

Measure gDefaultMeasure;
Measure* gMeasure = &gDefaultMeasure;

}  // namespace

void Measure::startNewPointList() { logNotConnected("Measure::startNewPointList"); }

void Measure::recordMeasureStep(const CountPtr<Feature>&) { logNotConnected("Measure::recordMeasureStep"); }

Measure& measure() { return *gMeasure; }

void setMeasure(Measure* measure) { gMeasure = measure != nullptr ? measure : &gDefaultMeasure; }
