// What the coordinate system asks of the feature list: the feature model's own answers.
#include "tarvo/Wiring.h"

#include "features/FeatureDatumLinks.h"
#include "geometry/DatumFeatureLinks.h"

void installFeatureLinks() { setDatumFeatureLinks(&featureDatumLinks()); }

void restoreFeatureLinks() { setDatumFeatureLinks(nullptr); }
