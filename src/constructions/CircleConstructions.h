#pragma once
// Circles built from their parents: fitted through the positions of several parents (least
// squares, minimum circumscribed, maximum inscribed, least radial distance), the mean of two
// circles, a circle moved by a distance, gage circles (a ball of given diameter in the corner of
// two lines, or where that diameter fits into a cone), the circles where a plane, a cylinder and
// a cone meet, and the circle touching three lines. Each writes the centre, radius, normal and
// projection it names; whatever it does not write keeps its value.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class MathFeat;
class UnitVec;

bool constructLSBFCircle(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructMinSuperscribed(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructMaxInscribed(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLeastRadialDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructAveCircle(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructOffCircle(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructGageCircle(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructConeGageCircle(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPlnCylInt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPlnConeInt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCylConeInt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCutterDatumCircle(ParentResults& parents, CountPtr<MathFeat>& result);

// The normal of a coordinate plane: (1, 0, 0) for YZ, (0, 1, 0) for ZX, (0, 0, 1) otherwise.
UnitVec planeAxis(int32_t code);
