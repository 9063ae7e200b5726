/*
 * Works out the two ends of a line from one or two planes and hands them to writeLineResult, whose
 * answer becomes the construction's own. The planes are read through readPlane, and the size found
 * there sets the length wherever the parents give none. The constructions that pair a plane with a
 * point or a line first put the plane in front, so those parents may come in either order.
 */
#include "constructions/PlaneLines.h"

#include "constructions/ConstructionRefusal.h"
#include "constructions/LineConstructions.h"
#include "constructions/ResultAccess.h"
#include "geometry/core/MathFeat.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"

#include <cmath>
#include <utility>

namespace {

// Compared with a squared distance, so a point counts as lying in the plane within 1e-6.
constexpr double kInPlane = 1e-12;

struct Plane {
    PosVec center;
    UnitVec normal;
    double size = 0.0;
};

bool readPlane(const CountPtr<MathFeat>& parent, Plane& out)
{
    PosVec corners[4];
    if (!getPlaneGeometry(parent, out.center, out.normal, corners))
        return false;
    out.size = projectedDistance(Projection::k3D, corners[0], corners[3]);
    return true;
}

// At least two components within 1e-8 of zero.
bool isAxisAligned(const Data3& v)
{
    int zeros = 0;
    for (int32_t i = 0; i < 3; ++i)
        zeros += std::fabs(v.getComponent(i)) < Data3::kTolerance ? 1 : 0;
    return zeros >= 2;
}

// The index of the component of smallest magnitude, the lower on ties.
int32_t smallestComponent(const Data3& v)
{
    int32_t smallest = 0;
    for (int32_t i = 1; i < 3; ++i)
        if (std::fabs(v.getComponent(i)) < std::fabs(v.getComponent(smallest)))
            smallest = i;
    return smallest;
}

}  // namespace

// Steps from each plane's centre by half its size both ways along the common direction, projects
// these ends onto the common line and keeps the lowest and highest foot. Two planes of size 10
// whose centres fall at 0 and 4 give -5 to 5 and -1 to 9, so the line runs from -5 to 9, always in
// the direction of t.
bool constructPlnPlnInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    if (!result.isValid())
        return false;
    TwoParents two = takeTwo(parents);
    Plane a, b;
    if (!readPlane(two.first, a) || !readPlane(two.second, b))
        return false;
    UnitVec t;
    PosVec q;
    if (!intersectPlanes(a.normal, a.center, b.normal, b.center, t, q))
        return refuse(Refusal::kNoIntersection);
    // The stretch of the line that the two planes' extents cover.
    const Plane* planes[2] = {&a, &b};
    PosVec lowest, highest;
    bool first = true;
    for (const Plane* p : planes) {
        for (double side : {1.0, -1.0}) {
            PosVec end, foot;
            pointAlong(p->center, t, side * p->size / 2.0, end);
            projectPointOnLine(t, q, end, foot);
            // The first foot seeds both bounds; otherwise the default positions would take part in
            // the comparisons.
            if (first) {
                lowest = highest = foot;
                first = false;
                continue;
            }
            if (t.dot(foot) > t.dot(highest))
                highest = foot;
            if (t.dot(foot) < t.dot(lowest))
                lowest = foot;
        }
    }
    int32_t code = Projection::k3D;
    const int32_t s = systemProjectionCode();
    // A projection set for the system wins. Otherwise the line stays three-dimensional unless one
    // of the planes is square to an axis and the line itself runs oblique to the axes.
    if (s != Projection::kNone) {
        code = s;
    } else if ((isAxisAligned(a.normal) || isAxisAligned(b.normal)) && !isAxisAligned(t)) {
        // The coordinate plane that holds the line best.
        static const int32_t kPlaneOfSmallest[3] = {Projection::kYZ, Projection::kZX, Projection::kXY};
        // A direction of about (0.1, 0.7, 0.7) is smallest in x and goes to the YZ plane, where it
        // is shortened least.
        code = kPlaneOfSmallest[smallestComponent(t)];
    }
    if (code != Projection::k3D)
        equalizeDepth(code, lowest, highest);
    return writeLineResult(result, lowest, highest, code);
}

bool constructPerpToPlnLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    if (two.first.isValid() && two.first->traits().isPositional())
        std::swap(two.first, two.second);
    Plane plane;
    PosVec p;
    if (!readPlane(two.first, plane) || !two.second.isValid() || !two.second->getCenter(p))
        return false;
    PosVec foot;
    projectPointOnPlane(plane.normal, plane.center, p, foot);
    PosVec start = foot, end = p;
    // A point in the plane gets a line along the normal, centred on it, half the plane's size long.
    if (projectedDistanceSquared(Projection::k3D, p, foot) < kInPlane) {
        // A plane of size 20 gives 5 to each side, a line of 10. Without this branch the ends
        // could coincide and writeLineResult would return false.
        const double a = plane.size / 4.0;
        pointAlong(p, plane.normal, -a, start);
        pointAlong(p, plane.normal, a, end);
    }
    return writeLineResult(result, start, end, Projection::k3D);
}

bool constructProjLineOnPln(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    if (two.first.isValid() && two.first->traits().isLinear())
        std::swap(two.first, two.second);
    Plane plane;
    PosVec s, e;
    if (!readPlane(two.first, plane) || !getLineEnds(two.second, s, e))
        return false;
    // The plane's offset along its normal. For the plane z = 5 with normal +z, an end at z = 8
    // moves by 5 - 8 = -3 along the normal and lands in the plane.
    const double k = plane.normal.dot(plane.center);
    PosVec start, end;
    pointAlong(s, plane.normal, k - plane.normal.dot(s), start);
    pointAlong(e, plane.normal, k - plane.normal.dot(e), end);
    // A line square to the plane projects onto one point: a line without a direction.
    if (start == end)
        return refuse(Refusal::kSquareToPlane);
    return writeLineResult(result, start, end, Projection::k3D);
}

// The line points the way the normal does and is as long as the plane's size, with the centre in
// its middle.
bool constructPlnAxis(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    Plane plane;
    if (!readPlane(takeNextParent(walk), plane))
        return false;
    PosVec start, end;
    pointAlong(plane.center, plane.normal, -plane.size / 2.0, start);
    pointAlong(plane.center, plane.normal, plane.size / 2.0, end);
    return writeLineResult(result, start, end, Projection::k3D);
}
