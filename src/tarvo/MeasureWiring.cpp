// What the main screens ask of the measurement: the measurement's own answers.
#include "tarvo/Wiring.h"

#include "measure/MeasureScreenLinks.h"
#include "screens/MainMeasureLinks.h"

void installMeasureLinks() { setMainMeasureLinks(&measureScreenLinks()); }

void restoreMeasureLinks() { setMainMeasureLinks(nullptr); }
