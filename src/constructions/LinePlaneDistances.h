#pragma once
// Distances between two planes, two lines and two cylinders. A distance is the directed segment
// from its start to its end, and the start fixes the sign of every axis component, so each
// algorithm says which end is which. Every algorithm follows the construction calling contract.

#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"

class PosVec;

// From the foot on the larger plane (the diagonal of its corners) to the smaller plane's centre.
bool constructPlnPlnDist(ParentResults& parents, CountPtr<MathFeat>& result);
// From the longer line to the middle, the nearest or the farthest end of the shorter one.
bool constructLinesDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLinesNearDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLinesFarDist(ParentResults& parents, CountPtr<MathFeat>& result);
// Two lines without a common plane, taken as unbounded; the result keeps its projection.
bool constructUnboundDist(ParentResults& parents, CountPtr<MathFeat>& result);
// Between the facing or the averted surface lines of two cylinders.
bool constructNearBtCyls(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructFarBtCyls(ParentResults& parents, CountPtr<MathFeat>& result);

// The parents' common projection (always written) and their lines, the longer one in that
// projection first; equal lengths keep the list order.
bool getLongerLineFirst(ParentResults& parents, int32_t& code, PosVec& s1, PosVec& e1, PosVec& s2, PosVec& e2);
// A point on each cylinder's axis, the two joined by the common perpendicular, or for axes within
// two degrees of parallel by the middle of the shorter axis and its foot on the other; and the radii.
bool getCylinderAxisPoints(ParentResults& parents, PosVec& pA, PosVec& pB, double& rA, double& rB);
