/*
 * Computes a centre, a radius, a normal and a projection code from the parents and writes them
 * into a circle result. The fits share one path: gather the points, check their count and
 * projection, fit into a local circle, then copy. The other constructions read circles, lines,
 * axes or planes, return false for geometry that gives no usable circle, and write only at the
 * end, so a refusal leaves the result as it was. The two gage constructions also read the result
 * first, because it holds the recorded diameter while replaying.
 */
#include "constructions/CircleConstructions.h"

#include "constructions/AngleConstructions.h"
#include "constructions/ConstructionPrompts.h"
#include "constructions/ConstructionRefusal.h"
#include "constructions/MultipointCloud.h"
#include "fitting/FitCircle.h"
#include "fitting/FitExtremeCircle.h"
#include "geometry/core/FeatureTypes.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathCone.h"
#include "geometry/core/MathCylinder.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <cmath>
#include <utility>

namespace {

// Smallest usable sine of half a corner, and the bound on the difference between the bisector's
// two cosines.
constexpr double kTightZero = 1e-12;
// Smallest tangent of a taper by which a radius may be divided.
constexpr double kFlatTaper = 1e-6;
// Greatest distance allowed from the corner of two lines to the centre of the gage circle.
constexpr double kFarthestCentre = 9999.9;
// About 5.7 degrees between the axis and the plane's normal, or between the two axes.
constexpr double kAlignedAxes = 0.995;
// About 5 degrees between two lines of the cutter circle.
constexpr double kNearlyParallel = 0.9962;

using CircleFit = int32_t (*)(const Projection&, MathCircle&, const CountPtr<ProbedPointList>&);

// Relies on the plane codes being consecutive from kYZ to kXY.
bool isPlane(int32_t code) { return code >= Projection::kYZ && code <= Projection::kXY; }

// Gives null both for an empty handle and for a feature of another class, so callers need a single
// test.
MathCircle* circleOf(const CountPtr<MathFeat>& result)
{
    return result.isValid() ? dynamic_cast<MathCircle*>(&*result) : nullptr;
}

// Rounding can push the dot product of two unit vectors slightly past 1, where acos would return
// NaN.
double clampedAcos(double c) { return std::acos(std::fmax(-1.0, std::fmin(1.0, c))); }

// Without settings the limit is 3, the fewest points that fix a circle.
int32_t minimumCirclePoints() { return gSetupSettings.isValid() ? gSetupSettings->getFwdCircle() : 3; }

// Tests the class before the first write. The form of the result is not touched here, unlike in
// the fits.
bool writeCircle(CountPtr<MathFeat>& result, const PosVec& center, double radius, const UnitVec& normal, int32_t code)
{
    MathCircle* circle = circleOf(result);
    if (circle == nullptr)
        return false;
    circle->setCenterPos(center);
    circle->setRadius(radius);
    circle->setProjectionVec(normal);
    setResultProjection(*circle, code);
    return true;
}

// The four fitted constructions differ only in the fit they pass and in writeNormal, which also
// selects the log line when a fit in space is refused.
bool fittedCircle(ParentResults& parents, CountPtr<MathFeat>& result, CircleFit fit, bool writeNormal)
{
    CountPtr<ProbedPointList> points;
    int32_t code = Projection::k3D;
    if (!gatherMultipointPoints(parents, points, code))
        return false;
    const int32_t n = points->count();
    const int32_t needed = minimumCirclePoints();
    // The count is tested before the projection, so too few points are reported as such even when
    // the system projection is 3D.
    if (n < needed) {
        showMissingPoints(needed, n);
        return false;
    }
    const int32_t s = systemProjectionCode();
    if (s == Projection::k3D) {
        if (!writeNormal)
            gOtLog << "No 3d mp max circle fit" << '\n';
        else if (n >= 4)
            gOtLog << "No LSBF for circle in space." << '\n';
        else
            gOtLog << "3d Circle not implemented" << '\n';
        return refuse(Refusal::kUnsupported);
    }
    // kNone leaves the plane to the points; any other system projection has to match theirs.
    if (s != Projection::kNone && s != code)
        return false;
    // Fitting into a local circle keeps a failed fit from changing the result.
    MathCircle fitted;
    const int32_t status = fit(Projection(code), fitted, points);
    if (status != 0) {
        gOtLog << " fit status: " << status << '\n';
        // Collinearity is looked for only after a fit has failed, to give that failure its own
        // refusal.
        return nearlyCollinear(points, code) ? refuse(Refusal::kCollinear) : false;
    }
    MathCircle* circle = circleOf(result);
    if (circle == nullptr)
        return false;
    double radius = 0.0;
    fitted.getRadius(radius);
    circle->setCenterPos(fitted.getCenterPos());
    circle->setRadius(radius);
    // The form-based fits leave the normal the result had.
    if (writeNormal)
        circle->setProjectionVec(fitted.getProjectionVec());
    circle->setForm(fitted.getForm());
    setResultProjection(*circle, code);
    return true;
}

struct Axis {
    PosVec start;
    PosVec end;
    UnitVec direction;
};

// The diameter of a gage circle: the recorded one while a program runs, else the operator's.
bool gageDiameter(const CountPtr<MathFeat>& result, double& diameter)
{
    // The result still holds the recorded radius at this point, so this has to run before
    // writeCircle. A stored radius of 2.5 gives a diameter of 5, which the callers halve again.
    if (isReplaying()) {
        const MathCircle* circle = circleOf(result);
        if (circle == nullptr)
            return false;
        double radius = 0.0;
        circle->getRadius(radius);
        diameter = 2.0 * radius;
        return true;
    }
    return askOperatorValue("EnterTanCircle", diameter);
}

// The two parents, the one of the type named first in front.
bool orderedPair(ParentResults& parents, int32_t firstType, CountPtr<MathFeat>& first, CountPtr<MathFeat>& second)
{
    ParentIterator walk(parents);
    walk.first();
    first = takeNextParent(walk);
    second = takeNextParent(walk);
    if (!first.isValid() || !second.isValid())
        return false;
    // When neither parent has the wanted type the swap does not help, so callers still have to
    // check what they receive.
    if (first->getType() != firstType)
        std::swap(first, second);
    return true;
}

// A line as its two ends and its unit direction, kept together because orient changes all three.
struct OrientedLine {
    PosVec s;
    PosVec e;
    UnitVec d;
};

// May reverse either line and may exchange a with b, so afterwards a need not hold the parent it
// was read from. The vertex stays unwritten when the lines are parallel.
bool orient(int32_t code, OrientedLine& a, OrientedLine& b, PosVec& vertex, bool& parallel)
{
    return orientLines(code, a.s, a.e, a.d, b.s, b.e, b.d, vertex, parallel);
}

// The sum of two unit vectors halves the angle between them: (1, 0, 0) and (0, 1, 0) give a
// direction 45 degrees from both. The lines have to be oriented first, or the sum may halve the
// neighbouring angle instead.
bool bisector(const OrientedLine& a, const OrientedLine& b, UnitVec& out)
{
    Vec3 sum(a.d);
    sum += b.d;
    return unitOf(sum, out);
}

}  // namespace

UnitVec planeAxis(int32_t code)
{
    switch (code) {
    case Projection::kYZ:
        return UnitVec(1.0, 0.0, 0.0);
    case Projection::kZX:
        return UnitVec(0.0, 1.0, 0.0);
    default:
        return UnitVec(0.0, 0.0, 1.0);
    }
}

bool constructLSBFCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fittedCircle(parents, result, FitCircle, true);
}

bool constructMinSuperscribed(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fittedCircle(parents, result, FitMinSuperscribedCircle, false);
}

bool constructMaxInscribed(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fittedCircle(parents, result, FitMaxInscribedCircle, false);
}

bool constructLeastRadialDist(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return fittedCircle(parents, result, FitLeastRadialCircle, false);
}

// Averages over however many parents there are: circles of radius 2 at (0, 0, 0) and 4 at (10, 0,
// 0) with equal normals give radius 3 at (5, 0, 0). One parent that is not a circle refuses the
// whole set.
bool constructAveCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    CountPtr<MathFeat> parent;
    Vec3 centers, normals;
    double radii = 0.0;
    int32_t count = 0;
    int32_t code = Projection::k3D;
    for (walk.first(); walk.get(parent); walk.next()) {
        const MathCircle* circle = circleOf(parent);
        PosVec center;
        if (circle == nullptr || parent->getType() != featureType::kCircle || !parent->getCenter(center))
            return false;
        double radius = 0.0;
        circle->getRadius(radius);
        centers += center;
        normals += circle->getProjectionVec();
        radii += radius;
        // The first parent sets the code; a single parent that differs makes the result 3D, and no
        // later one changes it back.
        if (count == 0)
            code = parent->getProjectionCode();
        else if (parent->getProjectionCode() != code)
            code = Projection::k3D;
        ++count;
    }
    // Without parents the means below would divide by zero.
    if (count == 0)
        return false;
    centers *= 1.0 / count;
    normals *= 1.0 / count;
    UnitVec normal;
    // Normals that point opposite ways cancel.
    if (normals.isZero() || !unitOf(normals, normal))
        return false;
    return writeCircle(result, PosVec(centers), radii / count, normal, code);
}

bool constructOffCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> c = takeNextParent(walk);
    CountPtr<MathFeat> d = takeNextParent(walk);
    // The circle is wanted in front, so a first parent that is not positional is taken for the
    // distance.
    if (c.isValid() && !c->traits().isPositional())
        std::swap(c, d);
    const MathCircle* circle = circleOf(c);
    PosVec start, end;
    if (circle == nullptr || !getLineEnds(d, start, end))
        return false;
    const int32_t code = commonProjection(c, d, false, false);
    const PosVec& center = circle->getCenterPos();
    // The move runs from the start of the distance to its end, so exchanging the ends moves the
    // circle the other way. In XY, a centre (1, 2, 3) and a distance from (0, 0, 0) to (4, 0, 5)
    // give (5, 2, 8), which is then put back to (5, 2, 3).
    PosVec moved = center + (end - start);
    // In a plane the circle moves only within it.
    if (code != Projection::k3D)
        setDepth(moved, depthOf(center, code), code);
    double radius = 0.0;
    circle->getRadius(radius);
    const UnitVec normal = circle->getProjectionVec();
    return writeCircle(result, moved, radius, normal, code);
}

// Seats a circle of the given diameter in the corner of two lines. Its centre lies on the
// bisector, at radius / sin(half the corner) from the vertex: a corner of 90 degrees and a
// diameter of 2 give 1 / 0.7071 = 1.414.
bool constructGageCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> first = takeNextParent(walk);
    CountPtr<MathFeat> second = takeNextParent(walk);
    OrientedLine a, b;
    if (!getLineGeometry(first, a.s, a.e, a.d) || !getLineGeometry(second, b.s, b.e, b.d))
        return false;
    // The circle lies in a coordinate plane, whose axis is its normal.
    const int32_t code = commonProjection(first, second, false, false);
    if (!isPlane(code))
        return false;
    PosVec vertex;
    bool parallel = false;
    if (!orient(code, a, b, vertex, parallel) || parallel)
        return false;
    UnitVec m;
    if (!bisector(a, b, m))
        return false;
    // An empty result is refused before the operator is asked for a diameter.
    if (!result.isValid())
        return false;
    double diameter = 1.0;
    if (!gageDiameter(result, diameter))
        return false;
    const double radius = diameter / 2.0;
    // The sine below uses the angle to the first line alone, so the bisector has to make the same
    // angle with both.
    if (std::fabs(m.dot(a.d) - m.dot(b.d)) >= kTightZero)
        return false;
    const double h = std::sin(clampedAcos(m.dot(a.d)));
    if (std::fabs(h) < kTightZero)
        return false;
    // Too flat a corner puts the centre out of reach.
    const double t = radius / h;
    // The negated comparison refuses a NaN as well.
    if (!(t <= kFarthestCentre))
        return false;
    PosVec center;
    pointAlong(vertex, m, t, center);
    return writeCircle(result, center, radius, planeAxis(code), code);
}

// The cone's radius grows by tan(taper) for each unit along the axis from the apex, so it reaches
// the wanted radius at radius / tan(taper). A tangent of 0.5 and a diameter of 10 put the centre 5
// / 0.5 = 10 from the apex.
bool constructConeGageCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> parent = takeNextParent(walk);
    const MathCone* cone = parent.isValid() ? dynamic_cast<const MathCone*>(&*parent) : nullptr;
    Axis axis;
    if (cone == nullptr || !getLineGeometry(parent, axis.start, axis.end, axis.direction))
        return false;
    double taper = 0.0;
    cone->getTaper(taper);
    if (!result.isValid())
        return false;
    double diameter = 1.0;
    if (!gageDiameter(result, diameter))
        return false;
    const double radius = diameter / 2.0;
    const double k = std::tan(taper);
    // A tangent near zero would send the centre towards infinity.
    if (!(std::fabs(k) >= kFlatTaper))
        return false;
    PosVec center;
    pointAlong(cone->getApex(), axis.direction, radius / k, center);
    return writeCircle(result, center, radius, axis.direction, Projection::k3D);
}

namespace {

// Where the axis of the solid, the parent after the plane, crosses the plane nearly square to it.
bool axisThroughPlane(ParentResults& parents, CountPtr<MathFeat>& solid, UnitVec& n, PosVec& center)
{
    CountPtr<MathFeat> plane;
    // The class of the solid is not checked here; each caller casts it afterwards.
    if (!orderedPair(parents, featureType::kPlane, plane, solid))
        return false;
    PosVec c;
    Axis axis;
    if (!getPlaneCenterNormal(plane, c, n) || !getLineGeometry(solid, axis.start, axis.end, axis.direction))
        return false;
    // The absolute value accepts an axis that runs against the normal as well as one that runs
    // along it.
    if (std::fabs(n.dot(axis.direction)) < kAlignedAxes)
        return false;
    return intersectLinePlane(n, c, axis.direction, axis.start, center);
}

}  // namespace

// Takes the cylinder's own radius for the section. The alignment limit keeps that close: a tilted
// cut is an ellipse, and at 0.995 its long half-axis is 1 / 0.995 = 1.005 times the radius.
bool constructPlnCylInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> cylinder;
    UnitVec n;
    PosVec center;
    if (!axisThroughPlane(parents, cylinder, n, center))
        return false;
    const MathCylinder* cyl = dynamic_cast<const MathCylinder*>(&*cylinder);
    if (cyl == nullptr)
        return false;
    double radius = 0.0;
    cyl->getRadius(radius);
    return writeCircle(result, center, radius, n, Projection::k3D);
}

// The radius follows from how far the crossing point lies from the apex: a tangent of 0.5 and a
// distance of 8 give 4. Nothing is divided by the tangent, so no flat-taper test is needed.
bool constructPlnConeInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> cone;
    UnitVec n;
    PosVec center;
    if (!axisThroughPlane(parents, cone, n, center))
        return false;
    const MathCone* con = dynamic_cast<const MathCone*>(&*cone);
    if (con == nullptr)
        return false;
    double taper = 0.0;
    con->getTaper(taper);
    const double radius = std::tan(taper) * projectedDistance(Projection::k3D, con->getApex(), center);
    return writeCircle(result, center, radius, n, Projection::k3D);
}

// Finds where the cone is as wide as the cylinder: a tangent of 0.5 and a cylinder radius of 3 put
// the centre 6 from the apex. The centre lies on the cone's axis while the normal is the
// cylinder's direction.
bool constructCylConeInt(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<MathFeat> cylinder, cone;
    if (!orderedPair(parents, featureType::kCylinder, cylinder, cone))
        return false;
    const MathCylinder* cyl = dynamic_cast<const MathCylinder*>(&*cylinder);
    const MathCone* con = dynamic_cast<const MathCone*>(&*cone);
    Axis a, b;
    if (cyl == nullptr || con == nullptr || !getLineGeometry(cylinder, a.start, a.end, a.direction) ||
        !getLineGeometry(cone, b.start, b.end, b.direction))
        return false;
    if (std::fabs(a.direction.dot(b.direction)) < kAlignedAxes)
        return false;
    double taper = 0.0, radius = 0.0;
    con->getTaper(taper);
    cyl->getRadius(radius);
    const double k = std::tan(taper);
    if (!(std::fabs(k) >= kFlatTaper))
        return false;
    PosVec center;
    pointAlong(con->getApex(), b.direction, radius / k, center);
    return writeCircle(result, center, radius, a.direction, Projection::k3D);
}

// Finds the circle touching three lines from the crossing of two corner bisectors. A point on a
// bisector is equally far from both lines of its corner, and the two corners share a line, so the
// crossing is equally far from all three. The lines have to share one coordinate plane.
bool constructCutterDatumCircle(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> l1 = takeNextParent(walk);
    CountPtr<MathFeat> l2 = takeNextParent(walk);
    CountPtr<MathFeat> l3 = takeNextParent(walk);
    OrientedLine a, b, c;
    if (!getLineGeometry(l1, a.s, a.e, a.d) || !getLineGeometry(l2, b.s, b.e, b.d) ||
        !getLineGeometry(l3, c.s, c.e, c.d))
        return false;
    const int32_t code = commonProjection(l1, l2, false, false);
    if (!isPlane(code) || commonProjection(l2, l3, false, false) != code)
        return false;
    // Each corner needs two lines that are not nearly parallel; the pairs are swapped to get them.
    PosVec w, x;
    bool parallel = false;
    if (!orient(code, a, b, w, parallel))
        return false;
    if (std::fabs(a.d.dot(b.d)) > kNearlyParallel) {
        std::swap(b, c);
        if (!orient(code, a, b, w, parallel) || std::fabs(a.d.dot(b.d)) > kNearlyParallel)
            return false;
    }
    // This bisector has to be taken now, because the next orient call may reverse b or exchange it
    // with c.
    UnitVec b1;
    if (!bisector(a, b, b1))
        return false;
    if (!orient(code, b, c, x, parallel))
        return false;
    // The line set aside in a takes the place of b. It made a usable corner with one of the two
    // nearly parallel lines, but its angle to the other can still be too small, hence the second
    // test.
    if (std::fabs(b.d.dot(c.d)) > kNearlyParallel) {
        std::swap(a, b);
        if (!orient(code, b, c, x, parallel) || std::fabs(b.d.dot(c.d)) > kNearlyParallel)
            return false;
    }
    UnitVec b2;
    if (!bisector(b, c, b2))
        return false;
    PosVec f, other;
    if (!closestPointsOfLines(code, b1, w, b2, x, f, other))
        return false;
    // The centre is equally far from the three lines, so it does not matter which one the swaps
    // have left in a.
    const double radius = pointLineDistance(code, a.d, a.s, f);
    return writeCircle(result, f, radius, planeAxis(code), code);
}
