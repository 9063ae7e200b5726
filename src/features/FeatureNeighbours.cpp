#include "features/FeatureNeighbours.h"

namespace featureNeighbours {

int32_t mainViewMode() { return 0; }

bool isArchiveShowingImageFeature() { return false; }

int32_t archiveImageMode() { return 0; }

bool canGridCorrect() { return false; }

}  // namespace featureNeighbours
