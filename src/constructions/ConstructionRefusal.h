#pragma once
// Why a construction refused its parents. The rules of the algorithms that no other parents of
// the same kind would pass (parallel lines have no crossing, a line square to a plane casts no
// line on it) name their reason here, so that the log and the operator's box say it; the same
// parents would be refused again. A refusal without a rule has no reason and keeps the general
// notice. Main thread only, like the constructions.

#include "containers/CountPtr.h"
#include "geometry/core/Forward.h"

enum class Refusal {
    kNone,
    kNoIntersection,  // "CFNoIntersect"
    kNoCommonPoint,   // "CFNoCommonPoint": three planes without one point in common
    kSquareToPlane,   // "CFSquareToPlane": a line square to the plane it is projected on
    kZeroLength,      // "CFZeroLength": coincident ends leave a line or distance no direction
    kCollinear,       // "CFColinear"
    kCoplanar,        // "CFCoplanar"
    kUnsupported,     // "CFUnsupported"
};

// Records the reason of the construction that runs now; always false, so that a rule reads
// `return refuse(Refusal::kNoIntersection);`.
bool refuse(Refusal reason);
// The reason the construction that ran last gave (kNone when it built its result or gave none).
Refusal lastRefusal();
// Forgets the reason; every construction's run starts with it.
void clearRefusal();
// The text key of a reason; null for kNone.
const char* refusalKey(Refusal reason);

// Whether the points lie nearly on one line, or (three or more not on one line) nearly in one
// plane, within a thousandth of their span: the shapes a fit cannot be had from. Within a plane
// projection (codes 1 to 3) only the plane's two coordinates count.
bool nearlyCollinear(const CountPtr<ProbedPointList>& points, int32_t code);
bool nearlyCoplanar(const CountPtr<ProbedPointList>& points);
