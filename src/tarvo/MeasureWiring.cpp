// What the main screens ask of the measurement: the measurement's own answers; the create windows
// that the measurement opens in create mode.
#include "tarvo/Wiring.h"

#include "measure/CreateFeatureWindow.h"
#include "measure/MeasureLinks.h"
#include "measure/MeasureScreenLinks.h"
#include "screens/MainMeasureLinks.h"

void installMeasureLinks()
{
    setMainMeasureLinks(&measureScreenLinks());
    setMeasureCreateLinks(&createWindowLinks());
}

void restoreMeasureLinks()
{
    setMeasureCreateLinks(nullptr);
    setMainMeasureLinks(nullptr);
}
