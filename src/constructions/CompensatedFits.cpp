/*
 * Turns two probed points into a line or three into a plane by repeatedly moving the points by
 * their radii and taking a new normal from the moved points. readHits copies the points into a
 * Hits first, and every pass starts again from those raw positions, so the shifts do not add up.
 * The mean probe direction stays fixed as the reference that settles the sign of the normal. Both
 * fits write to the result only after the last step that can fail.
 */
#include "constructions/CompensatedFits.h"

#include <cmath>
#include <cstdint>

#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPlane.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/Projection.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"

namespace {

constexpr int32_t kPasses = 20;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int32_t kMostPoints = 3;

struct Hits {
    int32_t count = 0;
    PosVec position[kMostPoints];
    double radius[kMostPoints] = {0.0, 0.0, 0.0};
    // The unit mean of the probe directions.
    Vec3 mean;
};

bool isFinite(const Data3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

void logVector(const char* label, const Data3& v) { gOtLog << label << v.x() << ' ' << v.y() << ' ' << v.z() << '\n'; }

// Reads exactly n points; false, without a log line, for another count.
bool readHits(const CountPtr<ProbedPointList>& points, int32_t n, Hits& hits)
{
    if (!points.isValid() || points->count() != n)
        return false;
    gOtLog << "number of points: " << static_cast<int>(n) << '\n';
    UnitVec direction[kMostPoints];
    for (int32_t k = 0; k < n; ++k) {
        ProbedPt point;
        if (!points->getAt(k, point))
            return false;
        hits.position[k] = point.getPosition();
        direction[k] = point.getDirection();
        hits.radius[k] = point.getRadius();
        gOtLog << "major radius: " << hits.radius[k] << '\n';
        // A damaged point list must not turn into a result of NaNs.
        if (!isFinite(hits.position[k]) || !isFinite(direction[k]) || !std::isfinite(hits.radius[k]))
            return false;
    }
    Vec3 sum;
    for (int32_t k = 0; k < n; ++k) {
        logVector("dir: ", direction[k]);
        sum += direction[k];
    }
    // Probe directions that cancel, such as (1, 0, 0) and (-1, 0, 0), leave no side to compensate
    // toward.
    if (sum.isZero())
        return false;
    sum.normalize();
    hits.count = n;
    hits.mean = sum;
    return true;
}

// The points moved by their radii along the unit u.
void compensate(const Hits& hits, const Data3& u, PosVec out[kMostPoints])
{
    for (int32_t k = 0; k < hits.count; ++k) {
        Vec3 step(u);
        step *= hits.radius[k];
        out[k] = hits.position[k] + step;
    }
}

// The plane of a two-point line from the dominant axes of the probe direction (a) and of the run
// of the points (b).
int32_t workingPlane(int32_t a, int32_t b)
{
    // A direction along z (2) and a run along x (0) give ZX. Two equal axes match neither test and
    // fall to XY.
    if ((a == 0 && b == 2) || (a == 2 && b == 0))
        return Projection::kZX;
    if ((a == 1 && b == 2) || (a == 2 && b == 1))
        return Projection::kYZ;
    return Projection::kXY;
}

// The unit of v in place; false for the zero vector.
bool makeUnit(Data3& v)
{
    if (v.isZero())
        return false;
    v.normalize();
    return true;
}

// The corner of the plane n . x = d with the components p0 and p1 on the axes i0 and i1.
PosVec cornerInPlane(const Data3& n, double d, int32_t i0, double p0, int32_t i1, double p1, int32_t i2)
{
    PosVec corner;
    corner.setComponent(i0, p0);
    corner.setComponent(i1, p1);
    // Solves the plane equation for the third axis, where n must not be zero: n = (0.6, 0, 0.8), d
    // = 4, p0 = 2 on x and p1 = 0 on y give (4 - 1.2) / 0.8 = 3.5 on z.
    corner.setComponent(i2, (d - n.getComponent(i0) * p0 - n.getComponent(i1) * p1) / n.getComponent(i2));
    return corner;
}

}  // namespace

bool fitLineTwoPoints(const CountPtr<ProbedPointList>& points, MathLine& line)
{
    Hits hits;
    if (!readHits(points, 2, hits))
        return false;
    const Vec3 reference = hits.mean;
    PosVec c[kMostPoints];
    compensate(hits, reference, c);
    // The plane is chosen once, from the first compensation, and kept, so later passes cannot
    // switch axes.
    const int32_t code = workingPlane(reference.largestComponent(), (c[1] - c[0]).largestComponent());

    Vec3 a = reference;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
        if (!makeUnit(a))
            return false;
        compensate(hits, a, c);
        Vec3 run = c[0] - c[1];
        // Only the run within the working plane counts; points that differ in depth alone leave a
        // zero vector and fail below.
        run.clearNormalComponent(code);
        logVector("v1: ", run);
        if (!makeUnit(run))
            return false;
        run.rotate(code, kQuarterTurn);
        a = run;
        if (a.isZero())
            return false;
        // The quarter turn gives one of two opposite normals, depending on the order of the
        // points; taking the one on the reference's side keeps the radii moving the points into
        // the material.
        if (reference.dot(a) < 0.0)
            a.negate();
    }
    a.negate();
    equalizeDepth(code, c[0], c[1]);

    line.setSurfaceVec(UnitVec(a));
    line.setStartPos(c[0]);
    line.setEndPos(c[1]);
    line.setProjection(code);
    line.setProbedPoints(points);
    line.traits().setExtremePoints(1, 1);
    line.setForm(0.0);
    return true;
}

bool fitPlaneThreePoints(const CountPtr<ProbedPointList>& points, MathPlane& plane)
{
    Hits hits;
    if (!readHits(points, 3, hits))
        return false;
    const Vec3 reference = hits.mean;
    PosVec c[kMostPoints];
    Vec3 a = reference;
    for (int32_t pass = 0; pass < kPasses; ++pass) {
        if (!makeUnit(a))
            return false;
        compensate(hits, a, c);
        Vec3 w1 = c[0] - c[1];
        logVector("v1: ", w1);
        if (!makeUnit(w1))
            return false;
        Vec3 w2 = c[0] - c[2];
        logVector("v2: ", w2);
        if (!makeUnit(w2))
            return false;
        // The cross product of unit vectors is as long as the sine of their angle, so collinear
        // points give zero here, and the next pass must normalize a before using it as a
        // direction.
        a.cross(w1, w2);
        if (a.isZero())
            return false;
        if (reference.dot(a) < 0.0)
            a.negate();
    }
    Vec3 n = -a;
    if (!makeUnit(n))
        return false;
    PosVec g;
    // Walks the whole array, which is right only because this fit fills all three entries.
    for (const PosVec& p : c)
        g += p;
    g *= 1.0 / 3.0;
    logVector("position ", g);
    logVector("direction ", n);

    const double d = g.dot(n);
    const int32_t i2 = n.largestComponent();
    // The two remaining axes in cyclic order: a normal mostly along y (1) gives i0 = 2 and i1 = 0.
    const int32_t i0 = (i2 + 1) % 3, i1 = (i2 + 2) % 3;
    double lo0 = c[0].getComponent(i0), hi0 = lo0, lo1 = c[0].getComponent(i1), hi1 = lo1;
    for (const PosVec& p : c) {
        lo0 = std::fmin(lo0, p.getComponent(i0));
        hi0 = std::fmax(hi0, p.getComponent(i0));
        lo1 = std::fmin(lo1, p.getComponent(i1));
        hi1 = std::fmax(hi1, p.getComponent(i1));
    }

    plane.setCenterPos(g);
    plane.setNormal(UnitVec(n));
    plane.m_ll = cornerInPlane(n, d, i0, lo0, i1, lo1, i2);
    plane.m_lr = cornerInPlane(n, d, i0, hi0, i1, lo1, i2);
    plane.m_ul = cornerInPlane(n, d, i0, lo0, i1, hi1, i2);
    plane.m_ur = cornerInPlane(n, d, i0, hi0, i1, hi1, i2);
    plane.setProjection(Projection::k3D);
    plane.setProbedPoints(points);
    plane.traits().setExtremePoints(1, 1);
    plane.setForm(0.0);
    return true;
}
