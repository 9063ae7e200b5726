// What the tolerance evaluations ask of the feature list: the feature model's own answers.
#include "tarvo/Wiring.h"

#include "features/FeatureToleranceLinks.h"
#include "tolerances/ToleranceLinks.h"

void installToleranceLinks() { setToleranceLinks(&featureToleranceLinks()); }

void restoreToleranceLinks() { setToleranceLinks(nullptr); }
