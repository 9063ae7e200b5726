#pragma once
// Lines built from two parents: through two centres, perpendicular and parallel to a line
// through a point, a line turned about its middle by an angle or moved by a distance, the two
// outer tangents of two circles, the two bisectors of two lines, and the common perpendicular
// of two axes in space. Each writes the directed segment from its start to its end and the
// projection; where the parents may come in either order it tells them apart by their flags.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class MathFeat;
class PosVec;

bool constructTwoPtLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPerpLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructParaLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructRotatedLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructOffLine(ParentResults& parents, CountPtr<MathFeat>& result);
// The tangent on the left (1) and on the right (2) of the direction from the larger circle's
// centre to the smaller one's; a point counts as a circle of radius 0.
bool constructTanLine1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructTanLine2(ParentResults& parents, CountPtr<MathFeat>& result);
// The bisector of the opening between the measured parts (1), and the one square to it (2).
bool constructMidLine1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructMidLine2(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructShortestLine(ParentResults& parents, CountPtr<MathFeat>& result);

// The parents' centres and radii (a circle's or an arc's, 0 for anything else), the larger
// radius first; equal radii keep the list order. False when a centre cannot be read.
bool getCirclesLargerFirst(ParentResults& parents, PosVec& c1, double& r1, PosVec& c2, double& r2);

// Writes the segment and the projection into a line result. False for a result that is not a
// line and for ends that coincide within 1e-8, which leave no direction.
bool writeLineResult(CountPtr<MathFeat>& result, const PosVec& start, const PosVec& end, int32_t code);
