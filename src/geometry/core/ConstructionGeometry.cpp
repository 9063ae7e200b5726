/*
 * Supplies the numeric helpers for constructing features: polar and spherical conversion, depth
 * handling, choice of a result's projection, and distances and intersections of lines, circles,
 * spheres and planes. Lines are a point with a unit direction and planes a point with a unit
 * normal; the projection formulas rely on that unit length. Intersections return false when no
 * usable result exists, and their outputs count only after true. Plane intersections build three
 * equations and pass them to LinearSystem, which factorizes the matrix and then substitutes,
 * keeping its working arrays between the two steps.
 */
#include "geometry/core/ConstructionGeometry.h"

#include <cmath>

#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTightZero = 1e-12;
// As a cosine this is an angle of about 0.0045 radians, or a quarter of a degree.
constexpr double kParallelLimit = 0.99999;
// Replaces a pivot of exactly zero so that the divisions by it stay finite.
constexpr double kSingularPivot = 1e-20;
// The sine of the angle at which two directions count as parallel.
const double kParallelSine = std::sqrt(1.0 - kParallelLimit * kParallelLimit);

// Relies on the three plane codes being consecutive, from kYZ to kXY.
bool isPlaneCode(int32_t code) { return code >= Projection::kYZ && code <= Projection::kXY; }

// Holds only for unit vectors, where the dot product is the cosine; the absolute value makes
// opposite directions parallel too.
bool areParallel(const Data3& a, const Data3& b) { return std::fabs(a.dot(b)) >= kParallelLimit; }

// The constant of a plane through p with the unit normal n, formed as the solver's rows expect.
double planeConstant(const UnitVec& n, const PosVec& p)
{
    // For a unit normal this equals p.dot(n): with n = (0, 0, 1) and p = (3, 4, 5) the constant is
    // 5.
    PosVec along;
    componentAlong(p, n, along);
    return n.dot(along);
}

bool solveThree(const Data3 rows[3], const double constants[3], PosVec& out)
{
    // One equation per row, stored row after row as LinearSystem::solve reads them.
    double a[9];
    for (int32_t i = 0; i < 3; ++i) {
        a[3 * i] = rows[i].x();
        a[3 * i + 1] = rows[i].y();
        a[3 * i + 2] = rows[i].z();
    }
    double x[3];
    LinearSystem system;
    if (!system.solve(3, a, constants, x))
        return false;
    out.set(x[0], x[1], x[2]);
    return true;
}

}  // namespace

bool isNearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-6; }

void cartesianToPolar(double x, double y, double& r, double& angle)
{
    r = std::sqrt(x * x + y * y);
    angle = std::atan2(y, x);
    // atan2 gives -pi to pi; negative angles are lifted by a full turn, so (0, -1) becomes 3 pi/2
    // instead of -pi/2.
    if (angle < 0.0)
        angle += kTwoPi;
}

void vectorAngle(double h, double v, double& angle)
{
    bool hZero = std::fabs(h) < kTightZero;
    if (hZero && std::fabs(v) < kTightZero) {
        angle = 0.0;
        return;
    }
    // A vertical direction is answered here because the quotient below would divide by zero.
    if (hZero) {
        angle = v < 0.0 ? 4.71238898038469 : 1.570796326794897;
        return;
    }
    // The arctangent of a quotient covers only the right half-plane, so the quadrant is restored
    // afterwards: (-1, 1) gives -pi/4 + pi = 3 pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
    angle = std::atan(v / h);
    if (h < 0.0)
        angle += kPi;
    else if (v < 0.0)
        angle += kTwoPi;
}

void cartesianToSpherical(double x, double y, double z, double& r, double& polar, double& azimuth)
{
    r = std::sqrt(x * x + y * y + z * z);
    if (std::fabs(r) < kTightZero) {
        polar = 0.0;
        azimuth = 0.0;
        return;
    }
    double c = z / r;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN, so it is
    // clamped.
    polar = std::acos(c > 1.0 ? 1.0 : c < -1.0 ? -1.0 : c);
    // On the Z axis x and y are both zero, and vectorAngle then sets the azimuth to 0.
    vectorAngle(x, y, azimuth);
}

void sphericalToCartesian(double r, double polar, double azimuth, double& x, double& y, double& z)
{
    if (std::fabs(r) < kTightZero) {
        x = y = z = 0.0;
        return;
    }
    x = r * std::sin(polar) * std::cos(azimuth);
    y = r * std::sin(polar) * std::sin(azimuth);
    z = r * std::cos(polar);
}

double depthOf(const Data3& position, int32_t code)
{
    switch (code) {
    case Projection::kYZ:
        return position.x();
    case Projection::kZX:
        return position.y();
    case Projection::kXY:
        return position.z();
    default:
        // Codes without a depth axis get this fixed number, so test the code before using the
        // result, as equalizeDepth and closestPointsOfLines do.
        return 999999.0;
    }
}

void setDepth(Data3& position, double value, int32_t code)
{
    switch (code) {
    case Projection::kYZ:
        position.setComponent(0, value);
        break;
    case Projection::kZX:
        position.setComponent(1, value);
        break;
    case Projection::kXY:
        position.setComponent(2, value);
        break;
    default:
        break;
    }
}

void equalizeDepth(int32_t code, Data3& a, Data3& b)
{
    if (!isPlaneCode(code))
        return;
    Data3 middle;
    middle.midpoint(a, b);
    // Both points move to the mean depth and keep their in-plane coordinates: depths 2 and 6 both
    // become 4.
    double depth = depthOf(middle, code);
    setDepth(a, depth, code);
    setDepth(b, depth, code);
}

void turnInPlane(int32_t code, UnitVec& direction)
{
    if (!isPlaneCode(code))
        return;
    double u, v, w;
    direction.getComponents(code, u, v, w);
    // A quarter turn from the first in-plane axis towards the second: (1, 0) becomes (0, 1) and
    // (0, 1) becomes (-1, 0). The depth component stays.
    direction.setComponents(-v, u, w, code);
}

int32_t systemProjectionCode() { return gSystemProjection.getCode(); }

void setResultProjection(MathFeat& result, int32_t code) { result.setProjection(code); }

namespace {

int32_t applySystemPlane(int32_t value, bool follow3d, bool useSystemPlane)
{
    const int32_t s = systemProjectionCode();
    if (!gSystemConfig.isFull3D() || s == Projection::kNone)
        return value;
    // The two switches never act together, since one needs a system plane and the other a system
    // projection of "3D". The first replaces only a "3D" value; a value that already names a plane
    // is kept.
    if (useSystemPlane && s != Projection::k3D && value == Projection::k3D)
        value = s;
    if (follow3d && s == Projection::k3D)
        value = Projection::k3D;
    return value;
}

}  // namespace

int32_t commonProjection(const CountPtr<MathFeat>& first, const CountPtr<MathFeat>& second, bool follow3d,
                         bool useSystemPlane)
{
    if (!first.isValid() || !second.isValid())
        return Projection::k3D;
    // Starts at "3D", which remains the answer when the parents' projections differ.
    int32_t value = Projection::k3D;
    if (first->getProjection() == second->getProjection())
        value = first->getProjectionCode();
    // Two parents without a display frame still match; a frame on only one side does not.
    CountPtr<RefFrame> a = first->getDisplayFrame();
    CountPtr<RefFrame> b = second->getDisplayFrame();
    // Results shown in frames of different primary axes share no plane.
    if (a.isValid() != b.isValid() || (a.isValid() && !a->samePrimary(*b)))
        value = Projection::k3D;
    // The system setting is applied last, so a value reset to "3D" above can still become the
    // system plane when useSystemPlane is set.
    return applySystemPlane(value, follow3d, useSystemPlane);
}

int32_t featureProjection(const CountPtr<MathFeat>& parent, bool follow3d, bool useSystemPlane)
{
    if (!parent.isValid())
        return Projection::k3D;
    return applySystemPlane(parent->getProjectionCode(), follow3d, useSystemPlane);
}

double projectedDistanceSquared(int32_t code, const Data3& a, const Data3& b)
{
    Data3 e(b);
    e -= a;
    // Dropping the depth part leaves the in-plane distance: from (0, 0, 0) to (3, 4, 12) the XY
    // result is 25, a distance of 5.
    e.clearNormalComponent(code);
    return e.dot(e);
}

double projectedDistance(int32_t code, const Data3& a, const Data3& b)
{
    return std::sqrt(projectedDistanceSquared(code, a, b));
}

void pointAlong(const Data3& p, const Data3& d, double t, Data3& out)
{
    // The step is built before out is written, so out may be the same object as p or d.
    Data3 step(d);
    step *= t;
    out = p;
    out += step;
}

void lineAnchor(const Data3& p, const Data3& d, Data3& out)
{
    // Removing the part of p along d leaves the point of the line nearest the origin, which does
    // not depend on where p lies on the line. With d = (0, 0, 1), p = (3, 4, 5) gives (3, 4, 0).
    Data3 along;
    componentAlong(p, d, along);
    out = p;
    out -= along;
}

void componentAlong(const Data3& p, const Data3& d, Data3& out)
{
    // The factor is taken before out changes, so out may be p itself.
    const double k = p.dot(d);
    out = d;
    out *= k;
}

void projectPointOnLine(const Data3& d, const Data3& p, const Data3& x, Data3& out)
{
    Data3 e(x);
    e -= p;
    // e.dot(d) is the distance from p to the foot along the line, which is true only for a unit d.
    pointAlong(p, d, e.dot(d), out);
}

void projectPointOnPlane(const Data3& n, const Data3& p, const Data3& x, Data3& out)
{
    Data3 e(x);
    e -= p;
    // The signed height above the plane is taken back along the normal: for the plane z = 2, the
    // point (1, 1, 5) has height 3 and lands on (1, 1, 2).
    pointAlong(x, n, -e.dot(n), out);
}

double pointLineDistance(int32_t code, const Data3& d, const Data3& p, const Data3& x)
{
    Data3 foot;
    // The foot is found in space and only the distance is projected, so for a line inclined to the
    // plane this can differ from the distance to the line's projection.
    projectPointOnLine(d, p, x, foot);
    return projectedDistance(code, x, foot);
}

bool unitOf(const Data3& v, UnitVec& out)
{
    // Too short a vector has no dependable direction; out is then left unchanged.
    if (v.length() < Data3::kTolerance)
        return false;
    out.assignNormalized(v);
    return true;
}

bool getLineEnds(const CountPtr<MathFeat>& result, PosVec& start, PosVec& end)
{
    // Locals take the values first, so start and end stay unchanged if either end is unavailable.
    PosVec s, e;
    if (!result.isValid() || !result->getStart(s) || !result->getEnd(e))
        return false;
    start = s;
    end = e;
    return true;
}

bool getLineGeometry(const CountPtr<MathFeat>& line, PosVec& start, PosVec& end, UnitVec& direction)
{
    PosVec s, e;
    UnitVec d;
    // The direction runs from start to end, and a line shorter than the tolerance is refused.
    if (!getLineEnds(line, s, e) || !unitOf(e - s, d))
        return false;
    start = s;
    end = e;
    direction = d;
    return true;
}

bool getPlaneCenterNormal(const CountPtr<MathFeat>& plane, PosVec& center, UnitVec& normal)
{
    // The cast tests the real type, so a feature of another kind is refused like an empty pointer.
    const MathPlane* p = plane.isValid() ? dynamic_cast<const MathPlane*>(&*plane) : nullptr;
    if (p == nullptr)
        return false;
    center = p->getCenterPos();
    normal = p->getNormal();
    return true;
}

bool getPlaneGeometry(const CountPtr<MathFeat>& plane, PosVec& center, UnitVec& normal, PosVec corners[4])
{
    const MathPlane* p = plane.isValid() ? dynamic_cast<const MathPlane*>(&*plane) : nullptr;
    if (p == nullptr)
        return false;
    center = p->getCenterPos();
    normal = p->getNormal();
    // The corners go row by row, ll, lr, ul, ur, not around the outline; joining them in index
    // order would cross the plane.
    corners[0] = p->m_ll;
    corners[1] = p->m_lr;
    corners[2] = p->m_ul;
    corners[3] = p->m_ur;
    return true;
}

CountPtr<MathFeat> takeNextParent(ParentIterator& parents)
{
    CountPtr<MathFeat> parent;
    // The iterator moves on only after a successful get.
    if (parents.get(parent))
        parents.next();
    return parent;
}

bool intersectLinePlane(const UnitVec& n, const PosVec& p, const UnitVec& d, const PosVec& q, PosVec& out)
{
    UnitVec e(d);
    const double a = n.dot(e);
    // A line parallel to the plane is refused, even one lying in it, since no single point could
    // be given.
    if (std::fabs(a) < kTightZero)
        return false;
    // Reversing the direction describes the same line and keeps the divisor below positive.
    if (a < 0.0)
        e = -e;
    PosVec q0;
    lineAnchor(q, e, q0);
    // For the plane z = 2 and a line along Z through (1, 1, 5), the anchor is (1, 1, 0), t is -2
    // and the point is (1, 1, 2).
    const double t = (q0.dot(n) - p.dot(n)) / n.dot(e);
    pointAlong(q0, e, -t, out);
    return true;
}

bool closestPointsOfLines(int32_t code, const UnitVec& d1, const PosVec& s1, const UnitVec& d2, const PosVec& s2,
                          PosVec& point1, PosVec& point2)
{
    if (areParallel(d1, d2))
        return false;
    PosVec a1, a2;
    lineAnchor(s1, d1, a1);
    lineAnchor(s2, d2, a2);
    Vec3 cross;
    cross.cross(d1, d2);
    UnitVec n, across1, across2;
    if (!unitOf(cross, n))
        return false;
    cross.cross(d1, n);
    if (!unitOf(cross, across1))
        return false;
    cross.cross(d2, n);
    if (!unitOf(cross, across2))
        return false;
    if (!intersectLinePlane(across1, a1, d2, a2, point2))
        return false;
    if (!intersectLinePlane(across2, a2, d1, a1, point1))
        return false;
    if (isPlaneCode(code)) {
        PosVec middle;
        middle.midpoint(s1, s2);
        setDepth(point2, depthOf(middle, code), code);
        point1 = point2;
    }
    return true;
}

namespace {

// The crossing of a line with a circle (a plane code) or a sphere (code 0).
bool intersectLineRound(int32_t code, const UnitVec& d, const PosVec& q, const PosVec& c, double r, PosVec& point1,
                        PosVec& point2)
{
    PosVec foot;
    projectPointOnLine(d, q, c, foot);
    const double g = projectedDistance(code, c, foot);
    // Contact is tested before the miss below, so a line that passes outside by less than the
    // tolerance still touches; both points are then the foot.
    if (isNearlyEqual(g, r)) {
        point1 = foot;
        point2 = foot;
        return true;
    }
    if (r < g)
        return false;
    // Half the chord by Pythagoras: radius 5 and distance 3 give 4. point1 lies ahead of the foot
    // along d and point2 behind it.
    const double h = std::sqrt(r * r - g * g);
    pointAlong(foot, d, h, point1);
    pointAlong(foot, d, -h, point2);
    return true;
}

}  // namespace

bool intersectLineCircle(int32_t code, const UnitVec& d, const PosVec& q, const PosVec& c, double r, PosVec& point1,
                         PosVec& point2)
{
    // A circle lives in a plane; "3D" and "no projection" give none.
    if (!isPlaneCode(code))
        return false;
    return intersectLineRound(code, d, q, c, r, point1, point2);
}

bool intersectLineSphere(const UnitVec& d, const PosVec& q, const PosVec& c, double r, PosVec& point1, PosVec& point2)
{
    return intersectLineRound(Projection::k3D, d, q, c, r, point1, point2);
}

bool intersectCircles(int32_t code, const PosVec& c1, double r1, const PosVec& c2, double r2, PosVec& point1,
                      PosVec& point2)
{
    if (!isPlaneCode(code))
        return false;
    const double g = projectedDistance(code, c1, c2);
    // Circles with a common centre have no direction between centres and either no crossing or
    // infinitely many.
    if (std::fabs(g) < 1e-6)
        return false;
    // Directions between the centres lie in the plane: circles of one projection may have been
    // measured at different depths.
    auto inPlane = [code](const PosVec& from, const PosVec& to, UnitVec& out) {
        Vec3 v = to - from;
        v.clearNormalComponent(code);
        return unitOf(v, out);
    };
    UnitVec towards;
    // A single contact point: from outside, or one circle touching the other from inside.
    auto touch = [&](const PosVec& centre, double radius, const PosVec& from, const PosVec& to) {
        if (!inPlane(from, to, towards))
            return false;
        pointAlong(centre, towards, radius, point1);
        point2 = point1;
        return true;
    };
    // Each contact test comes before the rejection it borders on, so rounding cannot turn a touch
    // into a miss. Radii 2 and 3 at distance 5 touch 2 away from c1.
    if (isNearlyEqual(g, r1 + r2))
        return touch(c1, r1, c1, c2);
    if (r1 + r2 < g)
        return false;
    // Circle 2 touches from inside: with r1 = 5, r2 = 2 and distance 3, going on from c2 by 2
    // reaches the contact 5 away from c1.
    if (isNearlyEqual(r1, g + r2))
        return touch(c2, r2, c1, c2);
    if (g + r2 < r1)
        return false;
    if (isNearlyEqual(r2, g + r1))
        return touch(c1, r1, c2, c1);
    if (g + r1 < r2)
        return false;

    // Taking the larger circle as base keeps the distance a positive. The direction u turns round
    // when the base changes, so which crossing becomes point1 depends on the radii.
    const bool firstIsBase = r2 <= r1;
    const PosVec& C = firstIsBase ? c1 : c2;
    const PosVec& c = firstIsBase ? c2 : c1;
    const double R = firstIsBase ? r1 : r2;
    const double r = firstIsBase ? r2 : r1;
    UnitVec u;
    if (!inPlane(C, c, u))
        return false;
    // Distance from the base centre to the common chord: R = 4, r = 3 and g = 5 give 32 / 10 =
    // 3.2, and the crossings then lie 2.4 to either side.
    const double a = (R * R - r * r + g * g) / (2.0 * g);
    PosVec chordFoot;
    pointAlong(C, u, a, chordFoot);
    UnitVec w(u);
    // The chord is perpendicular to the line of centres, so the problem is reduced to a line
    // crossing the base circle, and the points take the base circle's depth.
    w.rotate(code, kPi / 2.0);
    return intersectLineCircle(code, w, chordFoot, C, R, point1, point2);
}

bool intersectPlanes(const UnitVec& n1, const PosVec& p1, const UnitVec& n2, const PosVec& p2, UnitVec& direction,
                     PosVec& point)
{
    if (n1.equals(n2) || areParallel(n1, n2))
        return false;
    Vec3 cross;
    cross.cross(n1, n2);
    UnitVec e;
    if (!unitOf(cross, e))
        return false;
    direction = e;
    // Two planes fix only a line, so a third plane through the origin, perpendicular to it,
    // selects the point nearest the origin. For z = 2 and x = 3 this gives (3, 0, 2).
    const Data3 rows[3] = {n1, n2, e};
    const double constants[3] = {planeConstant(n1, p1), planeConstant(n2, p2), 0.0};
    return solveThree(rows, constants, point);
}

bool intersectThreePlanes(const UnitVec& n1, const PosVec& p1, const UnitVec& n2, const PosVec& p2, const UnitVec& n3,
                          const PosVec& p3, PosVec& out)
{
    // Normals in one plane leave the planes no common point, or a whole line of them; the solver
    // would answer with a point far off. Their volume against the product of their lengths is the
    // sine of the third normal's tilt out of the other two's plane times the sine between those
    // two, so it also catches any parallel pair, at the sine two directions count parallel.
    Vec3 across;
    across.cross(n2, n3);
    const double lengths = n1.length() * n2.length() * n3.length();
    // Written as a negated "greater than" so that a NaN, or a normal of zero length, is refused as
    // well.
    if (!(std::fabs(n1.dot(across)) > kParallelSine * lengths))
        return false;
    const Data3 rows[3] = {n1, n2, n3};
    const double constants[3] = {planeConstant(n1, p1), planeConstant(n2, p2), planeConstant(n3, p3)};
    return solveThree(rows, constants, out);
}

bool LinearSystem::solve(int32_t n, const double* a, const double* b, double* x)
{
    // The working arrays are indexed from 1, while a and b count from 0. Both are copied, so the
    // caller's data survives the factorization.
    if (n < 2 || n > kMaxSize)
        return false;
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = 1; j <= n; ++j)
            mA[i][j] = a[(i - 1) * n + (j - 1)];
        mB[i] = b[i - 1];
    }
    // The factorization must come first: it leaves the factors in mA and the row swaps in mIndex,
    // which lubksb needs to reorder mB.
    if (!ludcmp(n))
        return false;
    lubksb(n);
    for (int32_t i = 1; i <= n; ++i)
        x[i - 1] = mB[i];
    return true;
}

bool LinearSystem::ludcmp(int32_t n)
{
    mParity = 1.0;
    for (int32_t i = 1; i <= n; ++i) {
        // The largest entry of each row sets its scale, so that an equation written in large
        // numbers is not preferred as pivot for that alone. A row of zeros has no scale and ends
        // the solve.
        double big = 0.0;
        for (int32_t j = 1; j <= n; ++j) {
            const double v = std::fabs(mA[i][j]);
            if (v > big)
                big = v;
        }
        if (big == 0.0) {
            logLine("Singular Matrix in ludcmp");
            return false;
        }
        mScale[i] = 1.0 / big;
    }
    // Works column by column in place: entries above the diagonal are finished first, then those
    // on and below it, among which the pivot is sought. The diagonal of the lower factor is 1 and
    // is not stored.
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i < j; ++i) {
            double sum = mA[i][j];
            for (int32_t k = 1; k < i; ++k)
                sum -= mA[i][k] * mA[k][j];
            mA[i][j] = sum;
        }
        double big = 0.0;
        int32_t pivot = j;
        for (int32_t i = j; i <= n; ++i) {
            double sum = mA[i][j];
            for (int32_t k = 1; k < j; ++k)
                sum -= mA[i][k] * mA[k][j];
            mA[i][j] = sum;
            const double scaled = mScale[i] * std::fabs(sum);
            // Equal candidates go to the later row.
            if (scaled >= big) {
                big = scaled;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int32_t k = 1; k <= n; ++k) {
                const double t = mA[pivot][k];
                mA[pivot][k] = mA[j][k];
                mA[j][k] = t;
            }
            mParity = -mParity;
            // Only the displaced row's scale is kept, because row j is finished and its own scale
            // is not read again.
            mScale[pivot] = mScale[j];
        }
        mIndex[j] = pivot;
        // A dependent matrix therefore passes with very large results instead of failing, which is
        // why the plane intersections test their normals beforehand.
        if (mA[j][j] == 0.0)
            mA[j][j] = kSingularPivot;
        if (j != n) {
            const double inverse = 1.0 / mA[j][j];
            for (int32_t i = j + 1; i <= n; ++i)
                mA[i][j] *= inverse;
        }
    }
    return true;
}

void LinearSystem::lubksb(int32_t n)
{
    // Zero means that no nonzero value has been met yet, so leading zeros on the right side need
    // no subtraction.
    int32_t first = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t ip = mIndex[i];
        // Undoes the row swaps while substituting forwards, in the order in which ludcmp made
        // them.
        double sum = mB[ip];
        mB[ip] = mB[i];
        if (first != 0) {
            for (int32_t j = first; j < i; ++j)
                sum -= mA[i][j] * mB[j];
        } else if (sum != 0.0) {
            first = i;
        }
        mB[i] = sum;
    }
    // Solves from the last unknown back, since each row needs the ones after it. For 2x + y = 3
    // and x + 3y = 5, the forward pass leaves 3 and 3.5, then y = 3.5 / 2.5 = 1.4 and x = (3 -
    // 1.4) / 2 = 0.8.
    for (int32_t i = n; i >= 1; --i) {
        double sum = mB[i];
        for (int32_t j = i + 1; j <= n; ++j)
            sum -= mA[i][j] * mB[j];
        mB[i] = sum / mA[i][i];
    }
}
