#pragma once
// Arcs, spheres and planes built from their parents: the least-squares arc, sphere and plane
// through the positions of several parents, an arc moved by a distance, the plane midway between
// two planes and the plane square to it through their common line, and the plane through a
// point square to a line.

#include "containers/CountPtr.h"
#include "geometry/core/ConstructionGeometry.h"

class MathFeat;

bool constructLSBFArc(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructOffArc(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLSBFSphere(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLSBFPlane(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructMidPlane(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPerpMidPlane(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPointAxisPlane(ParentResults& parents, CountPtr<MathFeat>& result);
