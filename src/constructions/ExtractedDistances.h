#pragma once
// Distances and lines taken over from the two ends of a single parent, the first of the list: the
// copy of a distance, a line's length, a distance reversed, the copy of a line, the axis of a slot
// or a rectangle, and a distance as a line. Within a projection plane both ends get the depth of
// their midpoint. Every algorithm follows the construction calling contract.

#include "geometry/core/ConstructionGeometry.h"

bool constructDupDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLineDist(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructRevDist(ParentResults& parents, CountPtr<MathFeat>& result);
// The line results fail where the two ends coincide: no later use could take their direction.
bool constructExtractLine(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructSlotAxis(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructRectangleAxis(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructDistLine(ParentResults& parents, CountPtr<MathFeat>& result);
