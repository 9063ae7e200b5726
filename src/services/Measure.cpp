/*
 * Holds the fallback Measure and the pointer behind measure(), so callers can use the reference
 * without a null test, whether or not another object is installed.
 */
#include "services/Measure.h"

#include "module/NotConnected.h"

namespace {

Measure gDefaultMeasure;
Measure* gMeasure = &gDefaultMeasure;

}  // namespace

void Measure::startNewPointList() { logNotConnected("Measure::startNewPointList"); }

void Measure::recordMeasureStep(const CountPtr<Feature>&) { logNotConnected("Measure::recordMeasureStep"); }

void Measure::endMeasuring() { logNotConnected("Measure::endMeasuring"); }

// Constant false, so a scan that polls this is not ended by the default.
bool Measure::isAbortRequested()
{
    logNotConnected("Measure::isAbortRequested");
    return false;
}

void Measure::clearAbortRequest() { logNotConnected("Measure::clearAbortRequest"); }
void Measure::createSkewAtAngle(double, int32_t) { logNotConnected("Measure::createSkewAtAngle"); }

Measure& measure() { return *gMeasure; }

void setMeasure(Measure* measure) { gMeasure = measure != nullptr ? measure : &gDefaultMeasure; }
