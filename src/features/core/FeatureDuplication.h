#pragma once
// Duplicating a feature to the end of the list, and zeroing through a duplicate when features of
// another coordinate system follow the one zeroed on.

#include <cstdint>

#include "containers/CountPtr.h"

class Feature;
class MathFeat;

namespace featureDuplication {

// Builds the empty target of the feature's class from a copy of its result (expressed in the
// current frame, or as stored) by the duplicate construction; when that succeeds the target is
// added to the list, becomes the measured and selected feature and is recorded.
void duplicateInto(Feature& feature, const CountPtr<Feature>& target, bool inCurrentFrame);
// With an undo group open: duplicates the feature to the end of the list, zeroes or aligns on the
// row of the copy and closes the group; false when the copy was not made or not zeroed.
bool zeroOnDuplicate(Feature& feature, int32_t axis);
// The machine axis (0 X, 1 Y, 2 Z) a position row of the result stands for; 7 for none.
int32_t machineAxisForDisplayAxis(const CountPtr<MathFeat>& result, int32_t axis);

}  // namespace featureDuplication
