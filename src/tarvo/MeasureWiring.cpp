// What the geometry and the feature model ask of the measurement: the measurement's own answers;
// and the optical edge's automatic circle, whose edges the measurement takes.
#include "tarvo/Wiring.h"

#include "measure/MeasureService.h"
#include "probes/core/OpticalEdgeSources.h"
#include "services/Measure.h"

void installMeasureLinks()
{
    setMeasure(&measureService());
    setOeMeasurement(&measurementOeAnswer());
}

void restoreMeasureLinks()
{
    setOeMeasurement(nullptr);
    setMeasure(nullptr);
}
