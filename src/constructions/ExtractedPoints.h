#pragma once
// Points taken out of a single parent, the first of the list: its position or centre, an end or
// the middle of a line or distance, an apex, a plane's centre, the probed point with the largest
// or smallest y, and the points of a line or plane nearest to the frame's origin. Every algorithm
// follows the construction calling contract.

#include "geometry/core/ConstructionGeometry.h"

bool constructDupPt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLineMid(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLineEnd1(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLineEnd2(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructLineAnchor(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructAngApex(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructConeApex(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPlanePos(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructPlnAnchor(ParentResults& parents, CountPtr<MathFeat>& result);
// Ties keep the earlier point; a parent without probed points fails.
bool constructMaxYPt(ParentResults& parents, CountPtr<MathFeat>& result);
bool constructMinYPt(ParentResults& parents, CountPtr<MathFeat>& result);
