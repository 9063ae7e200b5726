#pragma once
// What the feature model asks of modules that are not built yet, answered as those modules'
// resting state: the main window in its ordinary view, the video archive showing no image
// feature, and no grid correction loaded. Each answer moves to its owner when it is built.

#include <cstdint>

namespace featureNeighbours {
// The main window's view mode; 0 is the ordinary view.
int32_t mainViewMode();
// The feature list is in display mode and the archive shows a video image feature.
bool isArchiveShowingImageFeature();
// The archive screen's image-view mode (6 the feature data).
int32_t archiveImageMode();
// The non-linear grid correction is loaded, enabled and applies to X and Y.
bool canGridCorrect();

// The measurement's state, kept here until the measurement owns it: the points already taken in
// the measurement under way, the features marked as parents of the next construction, and the
// replay taking the points of an angle's second leg.
extern int32_t gPointsEntered;
extern int32_t gParentCount;
extern bool gAngleSecondLeg;
}  // namespace featureNeighbours
