/*
 * Places a chord of given width across the opening of two lines and writes it as a line result.
 * The lines are first oriented from their common vertex, then the opening is reduced to a
 * coordinate axis h and the chord direction j square to it. The width and the two slopes against h
 * give the distance from the vertex, and the chord's ends are its crossings with the lines.
 */
#include "constructions/GageLine.h"

#include "constructions/AngleConstructions.h"
#include "constructions/ConstructionPrompts.h"
#include "constructions/LineConstructions.h"
#include "geometry/core/MathFeat.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <cmath>

namespace {

constexpr double kGageQuarterTurn = 1.570796326794897;
constexpr double kSquareLimit = 1e-12;

double signOf(double x) { return x < 0.0 ? -1.0 : 1.0; }

// Where the line through p along j crosses the line through s along d.
bool crossing(int32_t code, const UnitVec& d, const PosVec& s, const UnitVec& j, const PosVec& p, PosVec& out)
{
    PosVec a, b;
    if (!closestPointsOfLines(code, d, s, j, p, a, b))
        return false;
    // The two closest points may differ in depth, so the crossing is put halfway between them.
    out.midpoint(a, b);
    return true;
}

// While replaying, the result still holds the recorded line and is read here, so it must not be
// overwritten before this call.
bool gageWidth(int32_t code, const CountPtr<MathFeat>& result, double& width)
{
    if (isReplaying()) {
        PosVec s, e;
        UnitVec d;
        if (!getLineGeometry(result, s, e, d))
            return false;
        width = projectedDistance(code, s, e);
        return true;
    }
    if (!askOperatorValue("EnterGageLine", width))
        return false;
    gOtLog << "gage line length " << width << '\n';
    return true;
}

}  // namespace

bool constructGageLine(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> a = takeNextParent(walk);
    CountPtr<MathFeat> b = takeNextParent(walk);
    PosVec s1, e1, s2, e2;
    UnitVec d1, d2;
    if (!getLineGeometry(a, s1, e1, d1) || !getLineGeometry(b, s2, e2, d2))
        return false;
    // Only a coordinate plane has the axes the opening is measured against.
    const int32_t code = commonProjection(a, b, false, false);
    if (code < Projection::kYZ || code > Projection::kXY)
        return false;
    PosVec vertex;
    bool parallel = false;
    if (!orientLines(code, s1, e1, d1, s2, e2, d2, vertex, parallel) || parallel)
        return false;
    // The lines must lie on either side of one coordinate axis through the vertex.
    double p1, q1, p2, q2;
    d1.getComponents(code, p1, q1);
    d2.getComponents(code, p2, q2);
    const bool sameP = signOf(p1) == signOf(p2);
    const bool sameQ = signOf(q1) == signOf(q2);
    // Exactly one component may agree in sign. Directions (0.8, 0.6) and (0.8, -0.6) open along
    // the first axis; (0.8, 0.6) and (0.6, 0.8) share a quadrant and fail.
    if (sameP == sameQ)
        return false;
    Vec3 sum(d1);
    sum += d2;
    UnitVec h;
    if (!unitOf(sum, h))
        return false;
    h.snapToAxis();
    UnitVec j(h);
    j.rotate(code, kGageQuarterTurn);
    if (!result.isValid())
        return false;
    double width = 1.0;
    // Asked only after the lines have qualified, so the operator is not prompted for an opening
    // that cannot be gaged.
    if (!gageWidth(code, result, width))
        return false;
    const int32_t k = h.largestComponent();
    // The angle between line and axis; fmin keeps a component rounded above 1 from turning acos
    // into NaN.
    const double a1 = std::acos(std::fmin(1.0, std::fabs(d1.getComponent(k))));
    const double a2 = std::acos(std::fmin(1.0, std::fabs(d2.getComponent(k))));
    // A line square to the axis has no finite tangent.
    if (std::fabs(a1 - kGageQuarterTurn) < kSquareLimit || std::fabs(a2 - kGageQuarterTurn) < kSquareLimit)
        return false;
    // At distance t the lines stand t * tan(a1) and t * tan(a2) off the axis, which must add up to
    // the width. With both tangents 0.75 and width 3, t is 2 and each side takes 1.5.
    const double t = width / (std::tan(a1) + std::tan(a2));
    if (!std::isfinite(t))
        return false;
    PosVec p;
    pointAlong(vertex, h, t, p);
    // A line within the parallel limit of the chord has no crossing to stand on.
    PosVec x, y;
    if (!crossing(code, d1, s1, j, p, x) || !crossing(code, d2, s2, j, p, y))
        return false;
    return writeLineResult(result, x, y, code);
}
