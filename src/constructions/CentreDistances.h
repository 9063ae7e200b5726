#pragma once
// Distances from the centres of features and from the circles, arcs and spheres about them: centre
// to centre, nearest and farthest between two round features, from a line and from a plane. The
// nearest and farthest variants find the direction from one centre towards the other element and
// move each centre by its radius along it or against it. Every algorithm follows the construction
// calling contract.

#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"
#include "posvec/Forward.h"

bool constructRadDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructRadNearDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructRadFarDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructToLineDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructNearToLineDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructFarToLineDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructCenterToPlane(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructNearToPlane(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructFarToPlane(ParentResults& parents, CountPtr<MathFeat>& result);

// How much of the parents a routine could read. A circle or an arc has a radius only within a
// projection plane; a feature other than a point, circle, arc or sphere has none.
enum class CentresRead { kFailed, kWithoutRadius, kComplete };

// The centres of the first two parents (at their mean depth, unless a two-dimensional machine with
// a Z axis measured them), their radii and their common projection, the planar system projection
// standing in for parents without one.
CentresRead getCentresAndRadii(ParentResults& parents, PosVec& cA, double& rA, PosVec& cB, double& rB, int32_t& code);
// False when the first or the second parent is a slot or a rectangle.
bool noSlotOrRectangle(ParentResults& parents);
// The line parent (first, whichever the order) as a start and a unit direction, the other
// parent's centre and radius, and their common projection.
CentresRead getLineAndPosition(ParentResults& parents, PosVec& start, UnitVec& direction, PosVec& centre,
                               double& radius, int32_t& code);
// The other parent's centre p, its foot f on the plane, and its radius (a sphere's, else 0).
bool getPlaneAndPosition(ParentResults& parents, PosVec& p, PosVec& f, double& radius);
// The unit direction from a to b within the plane of the code; a fixed axis of the plane when the
// two coincide there.
void inPlaneDirection(int32_t code, const Data3& a, const Data3& b, UnitVec& out);
