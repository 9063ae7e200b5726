#pragma once
// Lines built from planes, for the three-dimensional machine class: the line in which two planes
// meet, the perpendicular from a point to a plane, a line projected onto a plane, and the axis
// of a plane. A plane's size, the distance between its lower-left and upper-right corners, gives
// these lines their length.

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class MathFeat;

bool constructPlnPlnInt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPerpToPlnLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructProjLineOnPln(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPlnAxis(ParentResults& parents, CountPtr<MathFeat>& result);
