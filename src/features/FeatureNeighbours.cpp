#include "features/FeatureNeighbours.h"

namespace featureNeighbours {

int32_t gPointsEntered = 0;
int32_t gParentCount = 0;
bool gAngleSecondLeg = false;

int32_t mainViewMode() { return 0; }

bool isArchiveShowingImageFeature() { return false; }

int32_t archiveImageMode() { return 0; }

bool canGridCorrect() { return false; }

}  // namespace featureNeighbours
