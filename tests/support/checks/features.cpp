// The feature list and what the measurement marks in it.
#include "features/FeatureList.h"
#include "features/ToleranceBinding.h"
#include "support/GlobalCheck.h"

#include <string>

// Fixtures put in a list of their own and drop it after; only features left behind count.
TARVO_GLOBAL_CHECK(gFeatureList,
                   [] { return std::to_string(gFeatureList.isValid() ? gFeatureList->getCount() : 0) + " features"; });
TARVO_GLOBAL_CHECK(gLastFeature, [] { return std::string(gLastFeature.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gMeasuredFeature, [] { return std::string(gMeasuredFeature.isValid() ? "set" : "null"); });
TARVO_GLOBAL_CHECK(gMarkedFeatureIds, [] { return std::to_string(gMarkedFeatureIds.count()) + " ids"; });
TARVO_GLOBAL_CHECK(gLastPositionTolKind, [] { return std::to_string(gLastPositionTolKind); });
