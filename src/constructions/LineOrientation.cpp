/*
 * Turns two lines into a pair that leaves their closest points, and orders the pair by the sign of
 * the cross product of its directions. The work runs on local copies that are written back
 * together at the end, so a refused pair leaves every argument as it came.
 */
#include "constructions/LineOrientation.h"

#include "geometry/ConstructionGeometry.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <utility>

namespace lineorient {

namespace {

constexpr double kNoLength = 1e-12;

struct Segment {
    PosVec s;
    PosVec e;
    UnitVec d;
};

void reverse(Segment& line)
{
    std::swap(line.s, line.e);
    line.d = -line.d;
}

}  // namespace

bool orientLines(int32_t code, PosVec& s1, PosVec& e1, UnitVec& d1, PosVec& s2, PosVec& e2, UnitVec& d2, PosVec& vertex,
                 bool& parallel)
{
    if (projectedDistance(code, s1, e1) < kNoLength || projectedDistance(code, s2, e2) < kNoLength)
        return false;
    Segment a{s1, e1, d1}, b{s2, e2, d2};
    if (!unitOf(a.e - a.s, a.d) || !unitOf(b.e - b.s, b.d))
        return false;
    parallel = false;
    PosVec p, q;
    if (!closestPointsOfLines(code, a.d, a.s, b.d, b.s, p, q)) {
        // With no crossing point to start from, only the first line may turn; the second one's
        // direction decides.
        if (a.d.dot(b.d) < 0.0)
            reverse(a);
        parallel = true;
    } else {
        vertex.midpoint(p, q);
        if (projectedDistanceSquared(code, p, a.e) < projectedDistanceSquared(code, p, a.s))
            reverse(a);
        if (projectedDistanceSquared(code, q, b.e) < projectedDistanceSquared(code, q, b.s))
            reverse(b);
        // Directions +y and +x give a cross product of -z, so the pair is exchanged and the turn
        // runs from +x to +y.
        Vec3 cross;
        cross.cross(a.d, b.d);
        UnitVec n;
        if (unitOf(cross, n) && n.getComponent(n.largestComponent()) < 0.0)
            std::swap(a, b);
    }
    s1 = a.s;
    e1 = a.e;
    d1 = a.d;
    s2 = b.s;
    e2 = b.e;
    d2 = b.d;
    return true;
}

}  // namespace lineorient
