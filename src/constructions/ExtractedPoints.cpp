/*
 * Takes one point from a single parent and writes it as the position and projection of a point
 * result. Each public construction hands extract a reader function and a pair of projection flags;
 * extract makes the shared checks, lets the reader fill a local point and writes only after it
 * succeeds. A further kind of point therefore needs one reader and one thin wrapper. Readers
 * dereference the parent, so they depend on extract having tested the pointer first.
 */
#include "constructions/ExtractedPoints.h"

#include "constructions/ResultAccess.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

namespace {

// Reads the point out of the parent; false when the parent cannot give it.
using PointReader = bool (*)(const CountPtr<MathFeat>& parent, PosVec& out);

// Passed on unchanged to featureProjection; they influence the projection of the result, not the
// coordinates that the reader finds.
struct Flags {
    bool follow3d;
    bool useSystemPlane;
};

constexpr Flags kFollowing{true, true};
// Used for the cone's apex and both plane points; the other constructions pass kFollowing.
constexpr Flags kSystemPlaneOnly{false, true};

bool extract(ParentResults& parents, CountPtr<MathFeat>& result, PointReader read, Flags flags)
{
    MathPoint* point = pointResult(result);
    CountPtr<MathFeat> parent = firstParent(parents);
    PosVec p;
    // The order matters: read is called last, once the parent is known to be valid. It fills p
    // rather than the result, so a reader that fails halfway changes nothing.
    if (point == nullptr || !parent.isValid() || !read(parent, p))
        return false;
    point->setPos(p);
    setResultProjection(*point, featureProjection(parent, flags.follow3d, flags.useSystemPlane));
    return true;
}

bool readCentre(const CountPtr<MathFeat>& parent, PosVec& out) { return parent->getCenter(out); }

bool readMiddle(const CountPtr<MathFeat>& parent, PosVec& out)
{
    PosVec s, e;
    if (!getLineEnds(parent, s, e))
        return false;
    out.midpoint(s, e);
    return true;
}

bool readStart(const CountPtr<MathFeat>& parent, PosVec& out) { return parent->getStart(out); }

bool readEnd(const CountPtr<MathFeat>& parent, PosVec& out) { return parent->getEnd(out); }

// The anchor depends on the line's position and direction, not on where its ends lie: a line
// through (3, 4, 0) along x gives (0, 4, 0).
bool readLineAnchor(const CountPtr<MathFeat>& parent, PosVec& out)
{
    PosVec s, e;
    UnitVec d;
    if (!getLineGeometry(parent, s, e, d))
        return false;
    lineAnchor(s, d, out);
    return true;
}

// The cast turns away a parent that is not an angle, even if it could answer a centre of its own.
bool readAngleApex(const CountPtr<MathFeat>& parent, PosVec& out)
{
    const MathAngle* angle = dynamic_cast<const MathAngle*>(&*parent);
    if (angle == nullptr)
        return false;
    out = angle->getCenterPos();
    return true;
}

bool readConeApex(const CountPtr<MathFeat>& parent, PosVec& out)
{
    const MathCone* cone = dynamic_cast<const MathCone*>(&*parent);
    if (cone == nullptr)
        return false;
    out = cone->getApex();
    return true;
}

// The normal is read only because the call answers both; the centre goes straight to out.
bool readPlaneCentre(const CountPtr<MathFeat>& parent, PosVec& out)
{
    UnitVec n;
    return getPlaneCenterNormal(parent, out, n);
}

// The part of the centre along the normal is the foot of the perpendicular from the origin: centre
// (3, 4, 5) with normal (0, 0, 1) gives (0, 0, 5).
bool readPlaneAnchor(const CountPtr<MathFeat>& parent, PosVec& out)
{
    PosVec c;
    UnitVec n;
    if (!getPlaneCenterNormal(parent, c, n))
        return false;
    componentAlong(c, n, out);
    return true;
}

// The probed point in use with the largest (or smallest) y, the earlier of equals.
bool readExtremeY(const CountPtr<MathFeat>& parent, PosVec& out, bool largest)
{
    CountPtr<ProbedPointList> points = parent->getProbedPoints();
    if (!points.isValid())
        return false;
    bool found = false;
    PosVec best;
    ProbedPt probed;
    // The walk ends at the first index that getAt refuses, so no separate count is needed.
    for (int32_t i = 0; points->getAt(i, probed); ++i) {
        const PosVec p = probed.getPosition();
        // The first point is taken unconditionally because best holds nothing meaningful yet. The
        // comparisons are strict, which keeps the earlier of equals: for y values 3, 7, 7, 1 the
        // largest is the second point and the smallest the fourth. The y is the point's own
        // coordinate, whatever the projection.
        if (!found || (largest ? p.y() > best.y() : p.y() < best.y()))
            best = p;
        found = true;
    }
    // An empty list has no point to take.
    if (!found)
        return false;
    out = best;
    return true;
}

bool readLargestY(const CountPtr<MathFeat>& parent, PosVec& out) { return readExtremeY(parent, out, true); }

bool readSmallestY(const CountPtr<MathFeat>& parent, PosVec& out) { return readExtremeY(parent, out, false); }

}  // namespace

bool constructDupPt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readCentre, kFollowing);
}

bool constructLineMid(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readMiddle, kFollowing);
}

bool constructLineEnd1(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readStart, kFollowing);
}

bool constructLineEnd2(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readEnd, kFollowing);
}

bool constructLineAnchor(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readLineAnchor, kFollowing);
}

bool constructAngApex(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readAngleApex, kFollowing);
}

bool constructConeApex(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readConeApex, kSystemPlaneOnly);
}

bool constructPlanePos(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readPlaneCentre, kSystemPlaneOnly);
}

bool constructPlnAnchor(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readPlaneAnchor, kSystemPlaneOnly);
}

bool constructMaxYPt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readLargestY, kFollowing);
}

bool constructMinYPt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return extract(parents, result, readSmallestY, kFollowing);
}
