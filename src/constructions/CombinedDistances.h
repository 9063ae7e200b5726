#pragma once
// Distances made of other distances: the sum of two (the second's vector appended to the first),
// the average of several, and the longest and the shortest of several. Every algorithm follows
// the construction calling contract.

#include "geometry/core/ConstructionGeometry.h"

bool constructSumDist(ParentResults& parents, CountPtr<MathFeat>& result);
// The mean length along the summed vectors, placed at the in-plane origin at the parents' mean
// depth: only its vector means anything. Fails when the vectors cancel.
bool constructAveDistOf(ParentResults& parents, CountPtr<MathFeat>& result);
// A copy of the longest or the shortest parent in their common projection; ties keep the earlier.
bool constructMaxDistOf(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructMinDistOf(ParentResults& parents, CountPtr<MathFeat>& result);
