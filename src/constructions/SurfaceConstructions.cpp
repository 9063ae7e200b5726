/*
 * Builds arcs, spheres and planes from a list of parents and writes them into a result object the
 * caller supplies. The least-squares constructions gather the parents' points, fit a local shape
 * and copy it over only when the fit reports success; the others derive the shape directly from
 * two parents' geometry. Each construction reaches its result through a checked cast and returns
 * false before writing anything if the class is wrong. The mid planes and the point-axis plane
 * share one writer, which needs just a center, a normal and a coordinate range to produce the
 * corners.
 */
#include "constructions/SurfaceConstructions.h"

#include "constructions/ConstructionPrompts.h"
#include "constructions/ConstructionRefusal.h"
#include "constructions/MultipointCloud.h"
#include "fitting/FitArc.h"
#include "fitting/FitPlane.h"
#include "fitting/FitSphere.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/MathSphere.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Affects only the corners of a point-axis plane; its center and normal do not depend on it.
constexpr double kPointPlaneHalfSide = 10.0;

// Gives null both for an empty pointer and for an object of another class, so one null test covers
// both. It also serves to check a parent's class, as in constructOffArc.
template <class T>
T* resultAs(const CountPtr<MathFeat>& result)
{
    return result.isValid() ? dynamic_cast<T*>(&*result) : nullptr;
}

// The getter is passed as a member pointer so that the test for absent settings stands in one
// place; without settings the fallback decides the minimum number of points.
int32_t fitSetting(int32_t (SetupSettings::*getter)() const, int32_t fallback)
{
    return gSetupSettings.isValid() ? ((*gSetupSettings).*getter)() : fallback;
}

// The point set of a fit and its common code; false, after the box, when it is too small.
bool cloudOf(ParentResults& parents, int32_t needed, bool logCloud, CountPtr<ProbedPointList>& points, int32_t& code)
{
    if (!gatherMultipointPoints(parents, points, code))
        return false;
    if (logCloud)
        gOtLog << "cloud created: projection = " << code << '\n';
    // The count is checked before the fit, so a fit never runs on fewer points than the setting
    // asks for.
    if (points->count() < needed) {
        showMissingPoints(needed, points->count());
        return false;
    }
    return true;
}

// Status 0 is the only success; any other value is logged here, and the caller then looks at the
// points to find a reason it can report.
bool fitted(int32_t status)
{
    if (status == 0)
        return true;
    gOtLog << " fit status: " << status << '\n';
    return false;
}

// The plane's corners for its normal: a square over [a0, a1] x [b0, b1] in the two coordinates
// other than the normal's largest one, k, each moved along axis k onto the plane through o.
void placeCorners(MathPlane& plane, const UnitVec& normal, const PosVec& o, double a0, double a1, double b0, double b1,
                  double kValue)
{
    // Solving along the largest component keeps the divisor away from zero: in a unit vector it is
    // at least about 0.577 in size.
    const int32_t k = normal.largestComponent();
    const int32_t a = (k + 1) % 3, b = (k + 2) % 3;
    PosVec* corners[4] = {&plane.m_ll, &plane.m_lr, &plane.m_ul, &plane.m_ur};
    const double as[4] = {a0, a1, a0, a1};
    const double bs[4] = {b0, b0, b1, b1};
    // Points x of the plane satisfy normal.dot(x) == level. With normal (0.6, 0, 0.8) and o (0, 0,
    // 5), level is 4, and a corner at x = 10 gets z = (4 - 6) / 0.8 = -2.5.
    const double level = normal.dot(o);
    for (int i = 0; i < 4; ++i) {
        PosVec corner;
        corner.setComponent(a, as[i]);
        corner.setComponent(b, bs[i]);
        corner.setComponent(k, kValue);
        corner.setComponent(k, (level - normal.getComponent(a) * as[i] - normal.getComponent(b) * bs[i]) /
                                   normal.getComponent(k));
        *corners[i] = corner;
    }
}

// The cast comes first, so a result of the wrong class stays untouched. The center need not lie in
// the middle of the corner range; it only has to lie on the plane.
bool writePlane(CountPtr<MathFeat>& result, const PosVec& center, const UnitVec& normal, double a0, double a1,
                double b0, double b1, double kValue)
{
    MathPlane* plane = resultAs<MathPlane>(result);
    if (plane == nullptr)
        return false;
    plane->setCenterPos(center);
    plane->setNormal(normal);
    placeCorners(*plane, normal, center, a0, a1, b0, b1, kValue);
    setResultProjection(*plane, Projection::k3D);
    plane->setForm(0.0);
    plane->traits().setMaterial(MathFeat::kMaterialUnknown);
    return true;
}

// What is read from one parent plane: center and normal fix the new plane, while the corners serve
// only to size it.
struct PlaneParent {
    PosVec center;
    UnitVec normal;
    PosVec corners[4];
};

bool buildMidPlane(ParentResults& parents, CountPtr<MathFeat>& result, bool square)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> first = takeNextParent(walk);
    CountPtr<MathFeat> second = takeNextParent(walk);
    PlaneParent p1, p2;
    if (!getPlaneGeometry(first, p1.center, p1.normal, p1.corners) ||
        !getPlaneGeometry(second, p2.center, p2.normal, p2.corners))
        return false;
    // Normals facing opposite ways would cancel: (0, 0, 1) and (0, 0, -1) add up to zero. After
    // the flip their angle is at most 90 degrees, so the sum of two unit normals is at least 1.41
    // long and halves that angle.
    if (p1.normal.dot(p2.normal) < 0.0)
        p2.normal = -p2.normal;
    Vec3 sum(p1.normal);
    sum += p2.normal;
    UnitVec normal;
    if (!unitOf(sum, normal))
        return false;
    UnitVec t;
    PosVec o;
    const bool meet = intersectPlanes(p1.normal, p1.center, p2.normal, p2.center, t, o);
    if (square) {
        // The plane through the common line, square to the mid plane.
        if (!meet)
            return false;
        // The cross product is perpendicular to both the mid normal and the common line, so the
        // new plane contains that line. For parents with normals along x and y, the mid normal (1,
        // 1, 0) and t = (0, 0, 1) give (1, -1, 0), before scaling to unit length.
        Vec3 across;
        across.cross(normal, t);
        if (!unitOf(across, normal))
            return false;
    } else if (!meet) {
        // Without a common line, the midpoint of the centers fixes the position: planes at z = 0
        // and z = 10 give z = 5, however far the centers are shifted sideways.
        o.midpoint(p1.center, p2.center);
    }
    // The axes must be chosen after the normal is final, since the square case replaces it and may
    // change the largest component.
    const int32_t k = normal.largestComponent();
    const int32_t a = (k + 1) % 3, b = (k + 2) % 3;
    // Starting from a real corner rather than from 0 keeps the origin out of the range when both
    // parents lie far from it.
    double a0 = p1.corners[0].getComponent(a), a1 = a0;
    double b0 = p1.corners[0].getComponent(b), b1 = b0;
    for (const PlaneParent* p : {&p1, &p2}) {
        for (const PosVec& c : p->corners) {
            a0 = std::min(a0, c.getComponent(a));
            a1 = std::max(a1, c.getComponent(a));
            b0 = std::min(b0, c.getComponent(b));
            b1 = std::max(b1, c.getComponent(b));
        }
    }
    return writePlane(result, o, normal, a0, a1, b0, b1, 0.0);
}

}  // namespace

bool constructLSBFArc(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<ProbedPointList> points;
    int32_t code = Projection::k3D;
    if (!cloudOf(parents, fitSetting(&SetupSettings::getFwdArc, 3), false, points, code))
        return false;
    const int32_t s = systemProjectionCode();
    if (s == Projection::k3D) {
        gOtLog << "3d Arc not implemented" << '\n';
        return refuse(Refusal::kUnsupported);
    }
    // With kNone the points' own projection is accepted; any other system plane must match it, or
    // the construction fails before fitting.
    if (s != Projection::kNone && s != code)
        return false;
    MathArc fittedArc;
    if (!fitted(FitArc(Projection(code), fittedArc, points)))
        return nearlyCollinear(points, code) ? refuse(Refusal::kCollinear) : false;
    MathArc* arc = resultAs<MathArc>(result);
    if (arc == nullptr)
        return false;
    arc->setCenterPos(fittedArc.getCenterPos());
    arc->setStartPos(fittedArc.getStartPos());
    arc->setEndPos(fittedArc.getEndPos());
    arc->setProjectionVec(fittedArc.getProjectionVec());
    arc->setForm(fittedArc.getForm());
    setResultProjection(*arc, code);
    return true;
}

bool constructOffArc(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> a = takeNextParent(walk);
    CountPtr<MathFeat> d = takeNextParent(walk);
    // The parents may come in either order; the positional one has to end up in a, where the arc
    // is expected.
    if (a.isValid() && !a->traits().isPositional())
        std::swap(a, d);
    const MathArc* source = resultAs<MathArc>(a);
    PosVec start, end;
    if (source == nullptr || !getLineEnds(d, start, end))
        return false;
    const int32_t code = commonProjection(a, d, false, false);
    // In a plane the arc moves only within it.
    Vec3 v = end - start;
    v.clearNormalComponent(code);
    MathArc* arc = resultAs<MathArc>(result);
    if (arc == nullptr)
        return false;
    // Center and both ends move by the same vector, so radius and sweep are kept. The values are
    // computed into locals before the first write, so they stay right even if result and source
    // are one object.
    const PosVec center = source->getCenterPos() + v;
    const PosVec from = source->getStartPos() + v;
    const PosVec to = source->getEndPos() + v;
    const UnitVec normal = source->getProjectionVec();
    arc->setCenterPos(center);
    arc->setStartPos(from);
    arc->setEndPos(to);
    arc->setProjectionVec(normal);
    setResultProjection(*arc, code);
    return true;
}

bool constructLSBFSphere(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<ProbedPointList> points;
    int32_t code = Projection::k3D;
    if (!cloudOf(parents, fitSetting(&SetupSettings::getFwdSphere, 4), true, points, code))
        return false;
    MathSphere fittedSphere;
    if (!fitted(FitSphere(Projection(code), fittedSphere, points))) {
        // Collinear points are also coplanar, so this test must come first for the more specific
        // refusal to be given.
        if (nearlyCollinear(points, Projection::k3D))
            return refuse(Refusal::kCollinear);
        return nearlyCoplanar(points) ? refuse(Refusal::kCoplanar) : false;
    }
    MathSphere* sphere = resultAs<MathSphere>(result);
    if (sphere == nullptr)
        return false;
    double radius = 0.0;
    fittedSphere.getRadius(radius);
    sphere->setCenterPos(fittedSphere.getCenterPos());
    sphere->setRadius(radius);
    sphere->setForm(fittedSphere.getForm());
    setResultProjection(*sphere, code);
    return true;
}

bool constructLSBFPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    CountPtr<ProbedPointList> points;
    int32_t code = Projection::k3D;
    if (!cloudOf(parents, fitSetting(&SetupSettings::getFwdPlane, 3), true, points, code))
        return false;
    MathPlane fittedPlane;
    if (!fitted(FitPlane(Projection(code), fittedPlane, points)))
        return nearlyCollinear(points, Projection::k3D) ? refuse(Refusal::kCollinear) : false;
    MathPlane* plane = resultAs<MathPlane>(result);
    if (plane == nullptr)
        return false;
    plane->setCenterPos(fittedPlane.getCenterPos());
    plane->setNormal(fittedPlane.getNormal());
    plane->setForm(fittedPlane.getForm());
    // The corners come from the fit itself, not from placeCorners as for the planes built from two
    // parents.
    plane->m_ll = fittedPlane.m_ll;
    plane->m_lr = fittedPlane.m_lr;
    plane->m_ul = fittedPlane.m_ul;
    plane->m_ur = fittedPlane.m_ur;
    setResultProjection(*plane, code);
    return true;
}

bool constructMidPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return buildMidPlane(parents, result, false);
}

bool constructPerpMidPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    return buildMidPlane(parents, result, true);
}

bool constructPointAxisPlane(ParentResults& parents, CountPtr<MathFeat>& result)
{
    ParentIterator walk(parents);
    walk.first();
    CountPtr<MathFeat> l = takeNextParent(walk);
    CountPtr<MathFeat> q = takeNextParent(walk);
    // Here the positional parent belongs in q, so the swap condition is the reverse of the one in
    // constructOffArc.
    if (l.isValid() && l->traits().isPositional())
        std::swap(l, q);
    PosVec s, e, p;
    UnitVec d;
    if (!getLineGeometry(l, s, e, d) || !q.isValid() || !q->getCenter(p))
        return false;
    // A 20 x 20 square about the point, as seen along the line's main axis.
    const double h = kPointPlaneHalfSide;
    const int32_t k = d.largestComponent();
    const int32_t a = (k + 1) % 3, b = (k + 2) % 3;
    // The line's direction becomes the normal. The range is square only in the a and b
    // coordinates: for d = (0.6, 0, 0.8), the 20 along x comes with a change of 15 in z, so that
    // side is 25 long.
    return writePlane(result, p, d, p.getComponent(a) - h, p.getComponent(a) + h, p.getComponent(b) - h,
                      p.getComponent(b) + h, p.getComponent(k) - h);
}
