#include "features/core/FeatureNeighbours.h"

#include "geometry/core/ConversionSources.h"

namespace featureNeighbours {

bool gAngleSecondLeg = false;

int32_t mainViewMode() { return 0; }

bool isArchiveShowingImageFeature() { return false; }

int32_t archiveImageMode() { return 0; }

// The error compensation answers through the conversion's corrections.
bool canGridCorrect() { return stageCorrection().canGridCorrect(); }

}  // namespace featureNeighbours
