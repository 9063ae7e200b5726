#include "features/FeatureNeighbours.h"

#include "services/ErrorCorrection.h"

namespace featureNeighbours {

bool gAngleSecondLeg = false;

int32_t mainViewMode() { return 0; }

bool isArchiveShowingImageFeature() { return false; }

int32_t archiveImageMode() { return 0; }

// The error compensation answers through the conversion's links.
bool canGridCorrect() { return errorCorrection().canGridCorrect(); }

}  // namespace featureNeighbours
