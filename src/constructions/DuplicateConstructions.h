#pragma once
// Constructions that copy the result of one parent into the result of a new feature: the duplicate
// of a feature is built through them, and the operator may construct one from a marked feature.
// Each copies only the members that define its kind of result (form, sigma, material, points and
// the rest keep what the result held) and answers false for a parent of another type or an empty
// result pointer. Circles, arcs, slots, rectangles and images keep the parent's projection;
// planes, spheres, cylinders and cones are always "3D".

#include "constructions/Construction.h"

// A circle from a circle, or the full circle of an arc.
bool constructDupCircle(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupArc(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupSlot(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupRectangle(ParentResults& parents, CountPtr<MathFeat>& result);
// The position only: the duplicate operation gives the copy its own picture.
bool constructDupImage(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupPlane(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupSphere(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupCylinder(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDupCone(ParentResults& parents, CountPtr<MathFeat>& result);
