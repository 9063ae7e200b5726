#pragma once
// Points derived from the positions of other features: the midpoint of two, the average of many,
// the foot on a line or a plane, the closest approach of two lines in space, and a position moved
// by the vector of a distance. Every algorithm follows the construction calling contract.

#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"

// The most positions one average takes.
constexpr int32_t kMaxAveragedParents = 99;

bool constructMidPt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructAvePt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPerpPt(ParentResults& parents, CountPtr<MathFeat>& result);
// Leaves the result's projection as the result was made.
bool constructPerpPtPln(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCPtA(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructOffPt(ParentResults& parents, CountPtr<MathFeat>& result);
