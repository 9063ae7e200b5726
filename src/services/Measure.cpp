#include "services/Measure.h"

#include "module/NotConnected.h"

namespace {

Measure gDefaultMeasure;
Measure* gMeasure = &gDefaultMeasure;

}  // namespace

Measure& measure() { return *gMeasure; }

void setMeasure(Measure* measure) { gMeasure = measure != nullptr ? measure : &gDefaultMeasure; }
