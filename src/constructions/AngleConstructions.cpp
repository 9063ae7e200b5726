/*
 * Builds angle features from two lines, two planes or a plane and a line, and copies existing
 * angles. Each intersection builder reduces its parents to two lines, has orientLines point them
 * away from their vertex, and writes the legs that placeAngleLegs chooses. The complementary,
 * 180-plus and 360-minus kinds go through fold, which runs the matching intersection builder on a
 * temporary and mirrors or swaps its legs. The result handle must already hold a MathAngle;
 * builders return false when it does not or when the geometry gives no angle.
 */
#include "constructions/AngleConstructions.h"

#include <cmath>
#include <utility>

#include "constructions/Construction.h"
#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionManager.h"
#include "constructions/ConstructionRefusal.h"
#include "constructions/ResultAccess.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathAngle.h"
#include "geometry/core/MathPoint.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "string/String.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Planes, or a plane and a line, that differ by less than this are treated as parallel.
constexpr double kOneDegree = 0.0174532925199433;
// Lengths below this count as zero.
constexpr double kNoLength = 1e-12;

// These values are stored as the angle type. fold handles the last three, with kMinus360 as its
// default case.
enum Fold : int32_t { kIntersection = 0, kComplementary = 1, kPlus180 = 2, kMinus360 = 3 };

// Gives null for an empty handle as well as for a feature that is not an angle, so callers need
// one test.
MathAngle* angleOf(CountPtr<MathFeat>& result)
{
    return result.isValid() ? dynamic_cast<MathAngle*>(&*result) : nullptr;
}

// The rule to keep is that d points from s to e.
struct Line {
    PosVec s, e;
    UnitVec d;
};

bool lineOf(const CountPtr<MathFeat>& parent, Line& line) { return getLineGeometry(parent, line.s, line.e, line.d); }

// Ends and direction turn together, otherwise d would no longer point from s to e.
void swapEnds(Line& line)
{
    std::swap(line.s, line.e);
    line.d = -line.d;
}

PosVec along(const PosVec& p, const Data3& d, double t)
{
    PosVec out;
    pointAlong(p, d, t, out);
    return out;
}

// Reflects x through the vertex as 2 * vertex - x: a coordinate of 3 about a vertex at 1 becomes
// -1.
PosVec mirrored(const PosVec& x, const PosVec& vertex)
{
    PosVec out(vertex);
    out *= 2.0;
    out -= x;
    return out;
}

// Writes the oriented lines and their drawn legs; the vertex takes the plane's depth.
void writeLegs(MathAngle& angle, int32_t code, bool parallel, const PosVec& vertex, const Line& a, const Line& b)
{
    angle.setLineSegments(a.s, a.e, b.s, b.e);
    PosVec first, second;
    placeAngleLegs(code, parallel, vertex, a.s, a.e, b.s, b.e, first, second);
    // In a flat projection both legs take the vertex's depth, so the three drawn points lie at one
    // level. In 3D the legs keep their own coordinates.
    if (code != Projection::k3D) {
        const double depth = depthOf(vertex, code);
        setDepth(first, depth, code);
        setDepth(second, depth, code);
    }
    angle.setCenterPos(vertex);
    angle.setStartPos(first);
    angle.setEndPos(second);
}

// The three folded kinds from the intersection angle of the same parents.
bool fold(ParentResults& parents, CountPtr<MathFeat>& result, bool (*intersection)(ParentResults&, CountPtr<MathFeat>&),
          Fold kind, bool alwaysSpatial)
{
    MathAngle* target = angleOf(result);
    if (target == nullptr)
        return false;
    // The intersection is built on a copy, so a failure leaves the caller's result as it was.
    CountPtr<MathFeat> temporary(new MathAngle(*target));
    if (!intersection(parents, temporary))
        return false;
    const MathAngle& computed = static_cast<const MathAngle&>(*temporary);
    // Parallel lines have no vertex to mirror a leg through.
    if (computed.isParallel())
        return false;
    PosVec s, e;
    computed.getStart(s);
    computed.getEnd(e);
    const PosVec v = computed.getCenterPos();
    // The temporary is passed as both parents, so the code follows the projection the intersection
    // builder gave it.
    const int32_t code =
        alwaysSpatial ? int32_t(Projection::k3D) : commonProjection(temporary, temporary, false, false);
    PosVec start, end;
    // Take legs at 0 and 30 degrees, swept counterclockwise from start to end. Complementary runs
    // from 30 to the mirrored first leg at 180, which is 150; plus 180 runs from 0 to the mirrored
    // second leg at 210; minus 360 swaps the legs and runs from 30 round to 0, which is 330.
    switch (kind) {
    case kComplementary:
        start = e;
        end = mirrored(s, v);
        break;
    case kPlus180:
        start = s;
        end = mirrored(e, v);
        break;
    default:
        start = e;
        end = s;
        break;
    }
    // The copy comes first, so that the folded points, kind and projection set below are not
    // overwritten by it.
    target->copyFrom(computed);
    target->setCenterPos(v);
    target->setStartPos(start);
    target->setEndPos(end);
    target->setParallel(false);
    target->setAngleType(kind);
    setResultProjection(*target, code);
    return true;
}

// The parallel answer of planes and of a plane and a line: no vertex, the small angle kept.
void writeParallel(MathAngle& angle, const PosVec& from, const PosVec& to, double small)
{
    // With no vertex to use, the point midway between the two parents' points serves as the
    // centre.
    PosVec middle;
    middle.midpoint(from, to);
    angle.setParallel(true);
    angle.setCenterPos(middle);
    angle.setStartPos(from);
    angle.setEndPos(to);
    angle.setAngle(small);
}

// Callers run this before their last geometric checks, so a builder that returns false may already
// have changed its angle.
void startSpatial(MathAngle& angle)
{
    setResultProjection(angle, Projection::k3D);
    angle.setAngleType(kIntersection);
    angle.setParallel(false);
}

}  // namespace

// Turns both lines to point away from their vertex and puts them in a fixed order. The incoming
// directions are replaced by ones computed from the ends. The lines may come back exchanged, so
// callers cannot tell afterwards which parent each came from.
bool orientLines(int32_t code, PosVec& s1, PosVec& e1, UnitVec& d1, PosVec& s2, PosVec& e2, UnitVec& d2, PosVec& vertex,
                 bool& parallel)
{
    // A line seen end on has no length in the projection and so no direction there.
    if (projectedDistance(code, s1, e1) < kNoLength || projectedDistance(code, s2, e2) < kNoLength)
        return false;
    // The work is done on copies; a refusal leaves the caller's lines unchanged.
    Line a{s1, e1, d1}, b{s2, e2, d2};
    if (!unitOf(a.e - a.s, a.d) || !unitOf(b.e - b.s, b.d))
        return false;
    parallel = false;
    PosVec p, q;
    if (!closestPointsOfLines(code, a.d, a.s, b.d, b.s, p, q)) {
        // Parallel lines are made to point the same way. The vertex is not written in this branch.
        if (a.d.dot(b.d) < 0.0)
            swapEnds(a);
        parallel = true;
    } else {
        // Lines that miss each other in space get a vertex halfway between their closest points.
        vertex.midpoint(p, q);
        // The end farther from the vertex becomes e. With p at 0, s at 5 and e at 1, the squares 1
        // < 25 swap the ends.
        if (projectedDistanceSquared(code, p, a.e) < projectedDistanceSquared(code, p, a.s))
            swapEnds(a);
        if (projectedDistanceSquared(code, q, b.e) < projectedDistanceSquared(code, q, b.s))
            swapEnds(b);
        // The sign of the cross product's dominant component fixes the order. With a along +y and
        // b along +x the cross product points along -z, so the two are exchanged and the sweep
        // from a to b is counterclockwise seen from +z.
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

// Chooses a point on each line for the drawn legs, starting from the midpoints. Unless the lines
// are parallel, the directions must already point away from the vertex, as orientLines leaves
// them, or a leg would land on the wrong side.
void placeAngleLegs(int32_t code, bool parallel, const PosVec& vertex, const PosVec& s1, const PosVec& e1,
                    const PosVec& s2, const PosVec& e2, PosVec& first, PosVec& second)
{
    PosVec m1, m2;
    m1.midpoint(s1, e1);
    m2.midpoint(s2, e2);
    UnitVec d1, d2;
    const bool directed = unitOf(e1 - s1, d1) && unitOf(e2 - s2, d2);
    if (parallel || !directed) {
        if (directed) {
            // The midpoint of the shorter line is kept and dropped square onto the longer one, so
            // the two points face each other. If a line has no direction, both plain midpoints are
            // returned.
            if (projectedDistance(code, s2, e2) > projectedDistance(code, s1, e1))
                projectPointOnLine(d2, s2, PosVec(m1), m2);
            else
                projectPointOnLine(d1, s1, PosVec(m2), m1);
        }
    } else {
        const double c1 = projectedDistance(code, vertex, m1);
        const double c2 = projectedDistance(code, vertex, m2);
        const bool zero1 = c1 < kNoLength;
        const bool zero2 = c2 < kNoLength;
        // A midpoint on the vertex gives no leg. If both fall there, each leg gets length 1; if
        // only one does, it takes the other's length.
        if (zero1 && zero2) {
            m1 = along(vertex, d1, 1.0);
            m2 = along(vertex, d2, 1.0);
        } else if (zero1 || zero2) {
            if (c2 > c1)
                m1 = along(vertex, d1, c2);
            else
                m2 = along(vertex, d2, c1);
        } else if (c2 > c1) {
            // The longer leg is cut to the shorter: with c1 = 3 and c2 = 5, the second point moves
            // to 3 from the vertex and the first stays at its midpoint.
            m2 = along(vertex, d2, c1);
        } else {
            m1 = along(vertex, d1, c2);
        }
    }
    first = m1;
    second = m2;
}

bool constructIntAng(ParentResults& parents, CountPtr<MathFeat>& result)
{
    MathAngle* angle = angleOf(result);
    if (angle == nullptr)
        return false;
    CountPtr<MathFeat> first, second;
    takeTwoParents(parents, first, second);
    Line a, b;
    if (!lineOf(first, a) || !lineOf(second, b))
        return false;
    // Used only for a parallel result. The absolute value makes opposed directions read as 0
    // instead of 180 degrees.
    const double small = safeAcos(std::fabs(a.d.dot(b.d)));
    const int32_t code = commonProjection(first, second, false, false);
    // Stays at the origin when the lines are parallel, since orientLines then leaves it alone.
    PosVec vertex(0.0, 0.0, 0.0);
    bool parallel = false;
    if (!orientLines(code, a.s, a.e, a.d, b.s, b.e, b.d, vertex, parallel))
        return false;
    writeLegs(*angle, code, parallel, vertex, a, b);
    angle->setParallel(parallel);
    if (parallel)
        angle->setAngle(small);
    angle->setAngleType(kIntersection);
    setResultProjection(*angle, code);
    return true;
}

bool constructCompAng(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAng, kComplementary, false);
}

bool construct180plusAng(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAng, kPlus180, false);
}

bool construct360MinusAng(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAng, kMinus360, false);
}

bool constructIntAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result)
{
    MathAngle* angle = angleOf(result);
    if (angle == nullptr)
        return false;
    CountPtr<MathFeat> first, second;
    takeTwoParents(parents, first, second);
    PosVec c1, c2, corners[4];
    UnitVec n1, n2;
    if (!getPlaneGeometry(first, c1, n1, corners) || !getPlaneCenterNormal(second, c2, n2))
        return false;
    // Serves as the length of the helper line drawn in each plane; only the first plane's corners
    // are used.
    const double diagonal = projectedDistance(Projection::k3D, corners[0], corners[3]);
    // A normal may point to either side of its plane, so the angle is folded to at most 90
    // degrees: 150 becomes 30.
    double alpha = safeAcos(n1.dot(n2));
    if (alpha > kHalfPi)
        alpha = kPi - alpha;
    startSpatial(*angle);
    // Has to come before the cross products, which shrink towards zero as the normals line up.
    if (alpha < kOneDegree) {
        writeParallel(*angle, c1, c2, alpha);
        return true;
    }
    // t runs along the line where the planes meet. u and v are square to t, each within its own
    // plane, so they open by the angle between the planes.
    Vec3 cross;
    UnitVec t, u, v;
    cross.cross(n1, n2);
    if (!unitOf(cross, t))
        return false;
    cross.cross(n1, t);
    if (!unitOf(cross, u))
        return false;
    cross.cross(n2, t);
    if (!unitOf(cross, v))
        return false;
    // Turns v so that it makes at most a right angle with u.
    if (u.dot(v) < 0.0)
        v = -v;
    // The helper lines start at the plane centres and may pass each other at different places
    // along t; orientLines then sets the vertex midway.
    Line a{c1, along(c1, u, diagonal), u}, b{c2, along(c2, v, diagonal), v};
    PosVec vertex(0.0, 0.0, 0.0);
    bool parallel = false;
    if (!orientLines(Projection::k3D, a.s, a.e, a.d, b.s, b.e, b.d, vertex, parallel))
        return false;
    writeLegs(*angle, Projection::k3D, parallel, vertex, a, b);
    angle->setAngle(alpha);
    return true;
}

// Passing true fixes the result to 3D, matching what startSpatial sets for the plane builders.
bool constructCompAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAngPlanes, kComplementary, true);
}

bool construct180plusAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAngPlanes, kPlus180, true);
}

bool construct360MinusAngPlanes(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAngPlanes, kMinus360, true);
}

bool constructIntAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    MathAngle* angle = angleOf(result);
    if (angle == nullptr)
        return false;
    CountPtr<MathFeat> plane, linear;
    takeTwoParents(parents, plane, linear);
    // The parents may come in either order; after this the plane is first if there is one.
    if (!plane.isValid() || plane->getType() != featureType::kPlane)
        std::swap(plane, linear);
    PosVec c;
    UnitVec n;
    Line line;
    if (!getPlaneCenterNormal(plane, c, n) || !lineOf(linear, line))
        return false;
    // beta is the line's angle to the normal, folded to at most 90 degrees, and gamma its angle to
    // the plane. A dot product of 0.5 gives beta 60 and gamma 30.
    double beta = safeAcos(n.dot(line.d));
    if (beta > kHalfPi)
        beta = kPi - beta;
    const double gamma = std::fabs(beta - kHalfPi);
    startSpatial(*angle);
    if (gamma < kOneDegree) {
        writeParallel(*angle, c, line.s, gamma);
        return true;
    }
    PosVec vertex;
    if (!intersectLinePlane(n, c, line.d, line.s, vertex))
        return false;
    // The line's projection onto the plane acts as the second line of the angle.
    Line shadow;
    projectPointOnPlane(n, c, line.s, shadow.s);
    projectPointOnPlane(n, c, line.e, shadow.e);
    // A line square to the plane casts no line on it: no angle is built.
    if (!unitOf(shadow.e - shadow.s, shadow.d))
        return refuse(Refusal::kSquareToPlane);
    bool parallel = false;
    // Computes the vertex afresh from the two lines, and may exchange the contents of shadow and
    // line.
    if (!orientLines(Projection::k3D, shadow.s, shadow.e, shadow.d, line.s, line.e, line.d, vertex, parallel))
        return false;
    writeLegs(*angle, Projection::k3D, parallel, vertex, shadow, line);
    angle->setAngle(gamma);
    return true;
}

bool constructCompAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAngPlaneLine, kComplementary, true);
}

bool construct180plusAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAngPlaneLine, kPlus180, true);
}

bool construct360MinusAngPlaneLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fold(parents, result, constructIntAngPlaneLine, kMinus360, true);
}

// Copies an angle, and flattens it when a 3D source is wanted in one of the three flat
// projections.
bool constructDupAngle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    const CountPtr<MathFeat> parent = takeNextParent(walk);
    const MathAngle* source = parent.isValid() ? dynamic_cast<const MathAngle*>(&*parent) : nullptr;
    if (source == nullptr || parent->getType() != featureType::kAngle)
        return false;
    PosVec s, e, fs, fe, ls, le;
    source->getStart(s);
    source->getEnd(e);
    const PosVec v = source->getCenterPos();
    source->getLineSegments(fs, fe, ls, le);
    const int32_t p = source->getProjectionCode();
    const int32_t code = featureProjection(parent, true, true);
    MathAngle* angle = angleOf(result);
    if (angle == nullptr)
        return false;
    angle->copyFrom(*source);
    if (p == Projection::k3D && code >= Projection::kYZ && code <= Projection::kXY) {
        // The normal axis of YZ is x, of ZX y, of XY z.
        const int32_t k = code - 1;
        // The vertex stays put and the other points move to its level: for XY with the vertex at z
        // = 5, every leg and line point gets z = 5.
        const double level = v.getComponent(k);
        for (PosVec* point : {&s, &e, &fs, &fe, &ls, &le})
            point->setComponent(k, level);
        // A leg that ran along the flattened axis now falls on the vertex and has no direction, so
        // no angle is built.
        UnitVec a, b;
        if (!unitOf(s - v, a) || !unitOf(e - v, b))
            return false;
        // Flattening changes the opening, so it is measured again from the legs and lies between 0
        // and 180 degrees. A cosine beyond 0.9999 either way, within about 0.8 degrees of
        // straight, marks the angle parallel.
        const double c = a.dot(b);
        angle->setCenterPos(v);
        angle->setStartPos(s);
        angle->setEndPos(e);
        angle->setParallel(source->isParallel() || std::fabs(c) > 0.9999);
        angle->setAngle(safeAcos(c));
        angle->setAngleType(kIntersection);
        angle->setLineSegments(fs, fe, ls, le);
    }
    // Applies to the plain copy too, whose projection may differ from the source's.
    setResultProjection(*angle, code);
    return true;
}
