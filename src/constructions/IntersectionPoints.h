#pragma once
// The points where two or three features meet. A pair of crossings shares one computation that
// answers both points; the construction ending in 1 takes point 1, the one ending in 2 point 2
// (the geometry functions say which is which). Every algorithm follows the construction calling
// contract and writes only the point's position and projection.

#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"

class PosVec;

bool constructLLInt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCylAxInt1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCylAxInt2(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPlnLinInt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCCInt1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCCInt2(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLCInt1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLCInt2(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLSInt1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLSInt2(ParentResults& parents, CountPtr<MathFeat>& result);
bool construct3PlnInt(ParentResults& parents, CountPtr<MathFeat>& result);

// Where the thinner cylinder's axis pierces the thicker cylinder: point 1 against the thin axis's
// direction, point 2 along it.
bool cylinderAxisCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code);
// Two circles or arcs, in either order of size.
bool circleCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code);
// A line and a circle or arc, in either order.
bool lineCircleCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code);
// A line and a sphere, in either order.
bool lineSphereCrossings(ParentResults& parents, PosVec& point1, PosVec& point2, int32_t& code);
