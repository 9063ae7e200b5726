/*
 * Builds lines from two parents: through points, square or parallel to a line, rotated, offset,
 * tangent to circles, midway between lines, or the shortest link between them. Each construction
 * puts the parents into the order it needs, reads their geometry, takes the common projection and
 * computes two ends. Those ends go through writeLineResult, the one place that checks the result's
 * type, refuses zero length and writes. tangentLine and middleLine each serve two constructions
 * that differ by one argument.
 */
#include "constructions/LineConstructions.h"

#include "constructions/AngleConstructions.h"
#include "constructions/ConstructionRefusal.h"
#include "constructions/ResultAccess.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kLinePi = 3.14159265358979323846;
// Compared with a squared distance, so it stands for a distance of 1e-6.
constexpr double kOnLine = 1e-12;
constexpr double kInsideMargin = 1e-6;

bool isLinePlane(int32_t code) { return code >= Projection::kYZ && code <= Projection::kXY; }

bool readCenter(const CountPtr<MathFeat>& parent, PosVec& out) { return parent.isValid() && parent->getCenter(out); }

// A parent that is neither circle nor arc counts as radius 0, which lets a point serve as a circle
// of no size. The pointer must be valid; getCirclesLargerFirst makes sure of it by reading the
// centre first.
double radiusOf(const CountPtr<MathFeat>& parent)
{
    double r = 0.0;
    if (const MathCircle* circle = dynamic_cast<const MathCircle*>(&*parent))
        circle->getRadius(r);
    else if (const MathArc* arc = dynamic_cast<const MathArc*>(&*parent))
        arc->getRadius(r);
    return r;
}

// Data3::rotate works in the plane of codes 0 to 3; anything else turns in XY as code 0 does.
void turnBy(int32_t code, Data3& v, double angle) { v.rotate(code >= 0 && code <= 3 ? code : Projection::k3D, angle); }

bool tangentLine(ParentResults& parents, CountPtr<MathFeat>& result, double side)
{
    PosVec c1, c2;
    double r1 = 0.0, r2 = 0.0;
    if (!getCirclesLargerFirst(parents, c1, r1, c2, r2))
        return false;
    TwoParents two = takeTwo(parents);
    const int32_t code = commonProjection(two.first, two.second, false, false);
    // Without a plane there is no side to put the tangent on.
    if (!isLinePlane(code))
        return false;
    // Levelled before the distance and direction are taken, so both lie within the plane.
    equalizeDepth(code, c1, c2);
    const double distance = projectedDistance(code, c1, c2);
    // A smaller circle inside the larger, or touching it from inside, has no usable tangent.
    // Passing this test also means distance exceeds r1 - r2, so the division is by a positive
    // number and k stays below 1.
    if (r1 + kInsideMargin >= distance + r2)
        return false;
    // k and q are the cosine and sine of the angle between the centre line and the radius to the
    // touching point. Both circles use the same offset, which makes this an outer tangent. For
    // radii 5 and 2 at (0, 0) and (5, 0), k is 0.6 and q 0.8; with n along +y the line runs from
    // (3, 4) to (6.2, 1.6).
    const double k = (r1 - r2) / distance;
    const double q = std::sqrt(1.0 - k * k);
    UnitVec g, n;
    if (!unitOf(c2 - c1, g))
        return false;
    n = g;
    turnInPlane(code, n);
    Vec3 offset(g);
    offset *= k;
    Vec3 across(n);
    across *= side * q;
    offset += across;
    PosVec start, end;
    pointAlong(c1, offset, r1, start);
    pointAlong(c2, offset, r2, end);
    return writeLineResult(result, start, end, code);
}

bool middleLine(ParentResults& parents, CountPtr<MathFeat>& result, bool square)
{
    TwoParents two = takeTwo(parents);
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLineGeometry(two.first, s1, e1, d1) || !getLineGeometry(two.second, s2, e2, d2))
        return false;
    const int32_t code = commonProjection(two.first, two.second, false, false);
    PosVec vertex;
    bool parallel = false;
    if (!orientLines(code, s1, e1, d1, s2, e2, d2, vertex, parallel))
        return false;
    // Parallel lines have no vertex. The midway line can pass through the mean of their midpoints
    // instead, but the square one has no place to stand.
    if (parallel) {
        if (square)
            return false;
        PosVec m1, m2;
        m1.midpoint(s1, e1);
        m2.midpoint(s2, e2);
        vertex.midpoint(m1, m2);
    }
    // Two unit vectors add up to the direction that halves the angle between them, which is why
    // the lines are oriented first.
    Vec3 sum(d1);
    sum += d2;
    UnitVec o;
    if (!unitOf(sum, o))
        return false;
    if (square)
        turnBy(code, o, kLinePi / 2.0);
    // The result spans all four parent ends, dropped onto the new line. Feet at 2, 7, -1 and 4
    // along o give a line from -1 to 7, always running in the direction of o.
    const PosVec* ends[4] = {&s1, &s2, &e1, &e2};
    PosVec lowest, highest;
    projectPointOnLine(o, vertex, *ends[0], lowest);
    highest = lowest;
    for (int i = 1; i < 4; ++i) {
        PosVec foot;
        projectPointOnLine(o, vertex, *ends[i], foot);
        if (o.dot(foot) < o.dot(lowest))
            lowest = foot;
        if (o.dot(foot) > o.dot(highest))
            highest = foot;
    }
    return writeLineResult(result, lowest, highest, code);
}

}  // namespace

// Nothing is written until the type and length checks have passed. Only ends and projection
// change; other members of the line stay as they are.
bool writeLineResult(CountPtr<MathFeat>& result, const PosVec& start, const PosVec& end, int32_t code)
{
    MathLine* line = result.isValid() ? dynamic_cast<MathLine*>(&*result) : nullptr;
    if (line == nullptr)
        return false;
    if (start == end)
        return refuse(Refusal::kZeroLength);
    line->setStartPos(start);
    line->setEndPos(end);
    setResultProjection(*line, code);
    return true;
}

bool constructTwoPtLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    PosVec a, b;
    if (!readCenter(two.first, a) || !readCenter(two.second, b))
        return false;
    const int32_t code = commonProjection(two.first, two.second, false, false);
    if (code != Projection::k3D)
        equalizeDepth(code, a, b);
    if (a == b)
        return refuse(Refusal::kZeroLength);
    int32_t projection = code;
    // A system projection that is set always wins.
    const int32_t s = systemProjectionCode();
    // Levelling for the system plane can bring distinct points together: (1, 2, 0) and (1, 2, 10)
    // both become (1, 2, 5) in XY. writeLineResult tests for that again.
    if (s != Projection::kNone && s != code) {
        projection = s;
        equalizeDepth(s, a, b);
    }
    return writeLineResult(result, a, b, projection);
}

bool constructPerpLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    // Line and point may come in either order; after the swap the line is first.
    TwoParents two = takeTwo(parents);
    if (two.first.isValid() && two.first->traits().isPositional())
        std::swap(two.first, two.second);
    PosVec s, e, c;
    UnitVec d;
    if (!getLineGeometry(two.first, s, e, d) || !readCenter(two.second, c))
        return false;
    const int32_t code = commonProjection(two.first, two.second, false, false);
    PosVec foot;
    projectPointOnLine(d, s, c, foot);
    if (code != Projection::k3D) {
        // Foot and point share the mean of the line's start depth and the point's depth, so the
        // result stays within the plane and the test below sees only the in-plane distance.
        const double depth = (depthOf(s, code) + depthOf(c, code)) / 2.0;
        setDepth(foot, depth, code);
        setDepth(c, depth, code);
    }
    // A point on the line gives a line of the parent's length, centred on the point.
    if (projectedDistanceSquared(Projection::k3D, c, foot) < kOnLine) {
        const double half = projectedDistance(code, s, e) / 2.0;
        UnitVec turned(d);
        turnInPlane(code, turned);
        // A copy is needed because c is overwritten as the second end while the centre is still in
        // use.
        PosVec centre(c);
        pointAlong(centre, turned, half, foot);
        pointAlong(centre, turned, -half, c);
    }
    return writeLineResult(result, foot, c, code);
}

bool constructParaLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    if (two.first.isValid() && two.first->traits().isPositional())
        std::swap(two.first, two.second);
    PosVec s, e, c;
    if (!getLineEnds(two.first, s, e) || !readCenter(two.second, c))
        return false;
    const int32_t code = commonProjection(two.first, two.second, false, false);
    // As long as the parent, centred on the point, in the opposite sense.
    const Vec3 half = e - s;
    // Despite its name, half holds the full vector from s to e, hence the factors of 0.5. A parent
    // from (0, 0) to (10, 0) and the point (3, 4) give a line from (8, 4) to (-2, 4).
    PosVec start, end;
    pointAlong(c, half, 0.5, start);
    pointAlong(c, half, -0.5, end);
    return writeLineResult(result, start, end, code);
}

bool constructRotatedLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    if (two.first.isValid() && !two.first->traits().isLinear())
        std::swap(two.first, two.second);
    const MathAngle* angle = two.second.isValid() ? dynamic_cast<const MathAngle*>(&*two.second) : nullptr;
    PosVec s, e;
    if (angle == nullptr || !getLineEnds(two.first, s, e))
        return false;
    const int32_t code = commonProjection(two.first, two.second, false, false);
    PosVec middle;
    middle.midpoint(s, e);
    // The ends are turned as offsets from the middle, so the line keeps its midpoint and length.
    Vec3 f = s - middle, g = e - middle;
    double turn = 0.0;
    if (angle->isParallel()) {
        turn = angle->GetDisplayedAngle();
    } else {
        // The counter-clockwise turn from the first leg to the second, in x and y whatever the plane.
        const PosVec& o = angle->getCenterPos();
        PosVec t, w;
        angle->getStart(t);
        angle->getEnd(w);
        const double b1 = std::atan2(t.y() - o.y(), t.x() - o.x());
        double b2 = std::atan2(w.y() - o.y(), w.x() - o.x());
        // Keeps the turn from 0 up to, but not including, a full circle. Legs at 170 and -170
        // degrees give 190 - 170 = 20; legs at 30 and 10 give 340.
        if (b1 > b2)
            b2 += 2.0 * kLinePi;
        turn = b2 - b1;
    }
    if (!std::isfinite(turn))
        return false;
    turnBy(code, f, turn);
    turnBy(code, g, turn);
    return writeLineResult(result, middle + f, middle + g, code);
}

bool constructOffLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    if (two.first.isValid() && !two.first->traits().isLinear())
        std::swap(two.first, two.second);
    // The second parent counts only as a vector from its start to its end, so reversing it moves
    // the line the other way.
    PosVec s, e, ds, de;
    if (!getLineEnds(two.first, s, e) || !getLineEnds(two.second, ds, de))
        return false;
    const int32_t code = commonProjection(two.first, two.second, false, false);
    // Within a plane the line moves only in the plane.
    Vec3 v = de - ds;
    v.clearNormalComponent(code);
    if (!writeLineResult(result, s + v, e + v, code))
        return false;
    gOtLog << "compare fp.getProjection() with pp?" << '\n';
    return true;
}

// The order fixes the sides of the tangents, as the centre line runs from c1 to c2. Equal radii
// keep the parents' order, so there the order of the list decides. The outputs are set only once
// both centres are known.
bool getCirclesLargerFirst(ParentResults& parents, PosVec& c1, double& r1, PosVec& c2, double& r2)
{
    TwoParents two = takeTwo(parents);
    PosVec a, b;
    if (!readCenter(two.first, a) || !readCenter(two.second, b))
        return false;
    c1 = a;
    c2 = b;
    r1 = radiusOf(two.first);
    r2 = radiusOf(two.second);
    if (r2 > r1) {
        std::swap(c1, c2);
        std::swap(r1, r2);
    }
    return true;
}

bool constructTanLine1(ParentResults& parents, CountPtr<MathFeat>& result) { return tangentLine(parents, result, 1.0); }

bool constructTanLine2(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return tangentLine(parents, result, -1.0);
}

bool constructMidLine1(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return middleLine(parents, result, false);
}

bool constructMidLine2(ParentResults& parents, CountPtr<MathFeat>& result) { return middleLine(parents, result, true); }

bool constructShortestLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    TwoParents two = takeTwo(parents);
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLineGeometry(two.first, s1, e1, d1) || !getLineGeometry(two.second, s2, e2, d2))
        return false;
    // Restricted to space: within a plane, lines that are not parallel meet and leave no gap to
    // span.
    if (commonProjection(two.first, two.second, false, false) != Projection::k3D)
        return false;
    PosVec p1, p2;
    // p1 lies on the first parent and p2 on the second, which gives the result its direction.
    if (!closestPointsOfLines(Projection::k3D, d1, s1, d2, s2, p1, p2))
        return false;
    // Axes that meet have no common perpendicular.
    return writeLineResult(result, p1, p2, Projection::k3D);
}
