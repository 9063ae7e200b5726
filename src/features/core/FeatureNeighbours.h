#pragma once
// What the feature model asks of modules that are not built yet, answered as those modules'
// resting state: the main window in its ordinary view and the video archive showing no image
// feature; the grid correction is the error compensation's. Each answer moves to its owner when
// it is built.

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

// The replay takes the points of an angle's second leg; kept here until the replay owns it.
extern bool gAngleSecondLeg;
}  // namespace featureNeighbours
