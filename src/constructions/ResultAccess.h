#pragma once
// What the point and distance algorithms share in reading their parents and reaching their result.
// A result of another class than the algorithm fills, like an empty pointer, gives null, so the
// algorithm fails instead of writing into the wrong shape.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/Forward.h"

class PosVec;

MathPoint* pointResult(CountPtr<MathFeat>& result);
MathDistance* distanceResult(CountPtr<MathFeat>& result);
MathLine* lineResult(CountPtr<MathFeat>& result);

// The front of the list; empty for an empty list.
CountPtr<MathFeat> firstParent(ParentResults& parents);
// The first two parents in list order; false unless both are there.
bool takeTwoParents(ParentResults& parents, CountPtr<MathFeat>& first, CountPtr<MathFeat>& second);
// The first two parents in list order, either empty where the list runs out.
struct TwoParents {
    CountPtr<MathFeat> first;
    CountPtr<MathFeat> second;
};
TwoParents takeTwo(ParentResults& parents);
void swapParents(CountPtr<MathFeat>& a, CountPtr<MathFeat>& b);

// The radius of a circle (type 1) or an arc (type 10); false for every other result.
bool circleOrArcRadius(const MathFeat& parent, double& radius);
bool sphereRadius(const MathFeat& parent, double& radius);
bool cylinderRadius(const MathFeat& parent, double& radius);
bool isType(const CountPtr<MathFeat>& parent, int32_t type);
