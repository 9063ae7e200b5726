#pragma once
// Outlines of the features a feature was built from, drawn in its part view. Each routine takes
// the parent's result already converted into the drawing feature's display frame and queues its
// shape on the drawer's view; the caller names the routine of each type code (the feature types'
// registration holds it). A result whose class does not match its type code draws nothing.

#include "graphicsapi/partview/Draw.h"

#include "containers/CountPtr.h"

#include <cstdint>

class MathFeat;
class String;

void outlineAngle(const MathFeat& parent, Draw& drawer);
void outlineCircle(const MathFeat& parent, Draw& drawer);
void outlineCone(const MathFeat& parent, Draw& drawer);
void outlineCylinder(const MathFeat& parent, Draw& drawer);
void outlineDistance(const MathFeat& parent, Draw& drawer);
void outlineLine(const MathFeat& parent, Draw& drawer);
void outlinePlane(const MathFeat& parent, Draw& drawer);
void outlinePoint(const MathFeat& parent, Draw& drawer);
void outlineSlot(const MathFeat& parent, Draw& drawer);
void outlineSphere(const MathFeat& parent, Draw& drawer);
void outlineArc(const MathFeat& parent, Draw& drawer);
void outlineRectangle(const MathFeat& parent, Draw& drawer);

using ParentOutline = void (*)(const MathFeat& parent, Draw& drawer);
// The outline of a result's type code; null for a type drawn without one.
using ParentOutlineFinder = ParentOutline (*)(int32_t type);

// The result of the parent of that name, as the drawing's caller holds the features; false when
// there is none.
using ParentResultFinder = bool (*)(const String& name, CountPtr<MathFeat>& out);

// For each parent name of the feature's result: finds the parent's result, clones it into the
// feature's display frame and outlines the clone with its type's outline. Returns the outlines
// drawn.
int32_t drawParents(const MathFeat& feature, ParentResultFinder find, ParentOutlineFinder outlineOf, Draw& drawer);
