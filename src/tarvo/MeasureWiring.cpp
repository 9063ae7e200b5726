// What the geometry and the feature model ask of the measurement: the measurement's own answers.
#include "tarvo/Wiring.h"

#include "measure/MeasureService.h"
#include "services/Measure.h"

void installMeasureLinks() { setMeasure(&measureService()); }

void restoreMeasureLinks() { setMeasure(nullptr); }
