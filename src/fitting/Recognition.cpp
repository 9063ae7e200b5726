/*
 * Decides which feature a cloud of probed points forms and builds it as a candidate. Control runs
 * from recognizeMagicFeature, which wraps the point list in a MagicDataTix, to
 * recognizeFeatureType, which picks the 3D, fixed-projection or automatic-projection route. That
 * route measures extents and approach directions, sorts the cloud into rod, sheet or solid, and
 * calls create methods whose results replace one another in mCandidate. The last one created is
 * the answer, so the order of the trials matters. Position and direction walks share one cursor
 * and must start with resetPoints. A true result means that a candidate exists, even if its form
 * is poor.
 */
#include "fitting/Recognition.h"

#include <cmath>

#include "fitting/FitMath.h"
#include "fitting/FitPoint.h"
#include "fitting/Vec3Math.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"

namespace {

constexpr double kPi = 3.141592653589793;
// In radians. Added to kPi it gives the 195 degree bound beyond which an arc becomes a circle;
// alone it is the span an arc must exceed to be kept.
constexpr double kFifteenDegrees = 0.261799387799196;

int32_t firstAxis(int32_t code) { return Projection(code).firstAxisIndex(); }
int32_t secondAxis(int32_t code) { return Projection(code).secondAxisIndex(); }

// Expects extents, not signed coordinates: a negative value would count as vanished. A cloud that
// passes has no measurable size in the plane, so callers settle for a point.
bool inPlaneExtentsVanish(const double (&v)[3], const Projection& p)
{
    return v[p.firstAxisIndex()] < 1e-6 && v[p.secondAxisIndex()] < 1e-6;
}

bool allExtentsVanish(const double (&v)[3]) { return v[0] < 1e-6 && v[1] < 1e-6 && v[2] < 1e-6; }

// The absolute value accepts opposed vectors too: 0.866 allows about 30 degrees between the lines,
// and 0.707 below about 45.
bool isParallelCosine(double c) { return std::fabs(c) > 0.866; }
bool isAxisAligned(double c) { return std::fabs(c) > 0.707; }
// The band is 5 percent of r1 on either side, bounds excluded: r1 = 20 accepts r2 between 19 and
// 21. A zero r1 accepts nothing.
bool radiiAlike(double r1, double r2) { return r1 - r1 / 20 < r2 && r2 < r1 + r1 / 20; }
bool isTiny(double x) { return std::fabs(x) < 1e-6; }

// Vectors up to 1e-12 long stay as they are, which avoids dividing by a vanishing length; callers
// may therefore get back a vector that is not of unit length.
void normalizeIfLong(double (&v)[3])
{
    double len = v3::length(v);
    if (len > 1e-12)
        for (double& c : v)
            c /= len;
}

// The principal statistics every procedure judges the cloud by.
struct Shape {
    PrincipalExtents p;
    // Indices into p.extents: f the largest, m0 the smallest, m1 the one between them.
    int32_t f = 0, m0 = 0, m1 = 0;
    double limit = 0.0;
    bool is1d = false, is2d = false, is3d = false;

    // Needs p filled first. Extents 100, 8, 2 give a 1d cloud, since both others lie below 10;
    // 100, 30, 2 give 2d; 100, 30, 20 give 3d. All-zero extents count as 3d, because the
    // comparisons are strict, so callers sort out vanishing clouds themselves.
    void classify()
    {
        const double(&b)[3] = p.extents;
        f = LargestAbsComponentIndex(b);
        m0 = SmallestAbsComponentIndex(b);
        m1 = firstAxis(f + 1);
        if (m1 == m0)
            m1 = secondAxis(f + 1);
        // The form tolerance scales with the cloud: a largest extent of 100 allows a form of 2.
        limit = b[f] / 50;
        is1d = b[f] / 10 > b[m0] && b[f] / 10 > b[m1];
        is2d = b[f] / 10 > b[m0] && !(b[f] / 10 > b[m1]);
        is3d = !is1d && !is2d;
    }
    double b(int32_t i) const { return p.extents[i]; }
};

// The defaults describe two equal, parallel circles with no distance between them; they stand when
// fewer than six points are available.
struct TwoCircles {
    double r1 = 1.0, r2 = 1.0, cosine = 1.0, depth = 0.0, tipRadius = 0.0;
};

// The circles through the first and the next three positions. A collinear triple keeps the start
// radius and its first position as centre; its vanishing normal makes the cosine near 0.
void circleOfTriple(const double (&a)[3], const double (&b)[3], const double (&c)[3], double& radius,
                    double (&center)[3], double (&normal)[3])
{
    if (!v3::circleThroughThreePoints(a, b, c, center, radius, normal)) {
        double u[3], w[3];
        v3::sub(u, a, c);
        v3::sub(w, b, c);
        v3::cross(normal, u, w);
        v3::copy(center, a);
    }
    // Unit normals let twoCircles read their dot product directly as a cosine.
    normalizeIfLong(normal);
}

// Uses the first six points in list order, so the result depends on the probing sequence. Running
// out of points returns early with the default radii, cosine and depth. tipRadius stays 0 unless
// withRadius is set.
TwoCircles twoCircles(MagicData& data, bool withRadius)
{
    TwoCircles t;
    double q[6][3];
    data.resetPoints();
    if (withRadius) {
        if (!data.nextPositionWithRadius(q[0], t.tipRadius))
            return t;
    } else if (!data.nextPosition(q[0])) {
        return t;
    }
    for (int i = 1; i < 6; ++i)
        if (!data.nextPosition(q[i]))
            return t;
    double c1[3], c2[3], n1[3], n2[3];
    circleOfTriple(q[0], q[1], q[2], t.r1, c1, n1);
    circleOfTriple(q[3], q[4], q[5], t.r2, c2, n2);
    t.cosine = v3::dot(n1, n2);
    double d[3];
    // The depth is the distance between the two circle centres, whatever its direction relative to
    // the normals.
    v3::sub(d, c1, c2);
    t.depth = v3::length(d);
    data.log << "cosine of angle between two circles: " << t.cosine << "\n";
    data.log << "depth of proposed cyl/cone " << t.depth << "\n";
    data.log << "radius 1: " << t.r1 << " radius 2: " << t.r2 << "\n";
    return t;
}

bool pointStep(MagicData& data, const Projection& p) { return data.createPoint(p); }

using CreateStep = bool (MagicData::*)(const Projection& projection, double& form);

// One fit of the shape, else a point; a form beyond the limit is logged as a poor fit.
bool fitStep(MagicData& data, const Projection& p, double limit, CreateStep create, const char* failed,
             const char* poor)
{
    double form = 0.0;
    // The member pointer still dispatches virtually, so the trial reaches the concrete point
    // source.
    if (!(data.*create)(p, form)) {
        data.log << failed;
        return pointStep(data, p);
    }
    // A poor fit is still accepted; only a failed one falls back to a point.
    if (form > limit)
        data.log << poor;
    return true;
}

bool lineStep(MagicData& data, const Projection& p, double limit)
{
    return fitStep(data, p, limit, &MagicData::createLine, "Line failed\n", "Poor fit line\n");
}

bool planeStep(MagicData& data, const Projection& p, double limit)
{
    return fitStep(data, p, limit, &MagicData::createPlane, "Plane failed\n", "Poor fit plane\n");
}

bool sphereStep(MagicData& data, const Projection& p, double limit)
{
    return fitStep(data, p, limit, &MagicData::createSphere, "Sphere failed\n", "Poor fit sphere\n");
}

// A cylinder, else a cone, else the one of the smaller form.
bool cylinderOrCone(MagicData& data, const Projection& p, double limit)
{
    double f1 = 0.0, f2 = 0.0;
    if (!data.createCylinder(p, f1)) {
        data.log << "Cylinder failed\n";
        return pointStep(data, p);
    }
    if (f1 < limit)
        return true;
    if (!data.createCone(p, f2)) {
        data.log << "Cone failed\n";
        return pointStep(data, p);
    }
    if (f2 < limit)
        return true;
    if (f2 > f1) {
        // createCone has replaced the cylinder candidate, so the better cylinder must be built
        // again. With limit 0.02, f1 = 0.05 and f2 = 0.08 the cylinder returns; on a tie the cone
        // stays.
        data.createCylinder(p, f1);
        data.log << "Poor fit cylinder\n";
    } else {
        data.log << "Poor fit cone\n";
    }
    return true;
}

// The results of the reads are not checked, so callers zero both vectors first and pass at least
// two points.
void twoDirections(MagicData& data, double (&d1)[3], double (&d2)[3])
{
    data.resetPoints();
    data.nextDirection(d1);
    data.nextDirection(d2);
}

}  // namespace

// ---- statistics --------------------------------------------------------------------------

void axisExtents(MagicData& data, double (&extents)[3])
{
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0}, p[3];
    data.resetPoints();
    // The first point sets both bounds, so the extents do not depend on the origin; without points
    // they stay zero.
    for (bool first = true; data.nextPosition(p); first = false)
        for (int k = 0; k < 3; ++k) {
            if (first)
                low[k] = high[k] = p[k];
            else if (p[k] < low[k])
                low[k] = p[k];
            else if (p[k] > high[k])
                high[k] = p[k];
        }
    for (int k = 0; k < 3; ++k)
        extents[k] = high[k] - low[k];
}

// Sums absolute components, so that touches from opposite sides add up instead of cancelling. The
// largest sum marks the axis along which the probe mostly approached.
void directionSums(MagicData& data, double (&sums)[3])
{
    double d[3];
    sums[0] = sums[1] = sums[2] = 0.0;
    data.resetPoints();
    while (data.nextDirection(d))
        for (int k = 0; k < 3; ++k)
            sums[k] += std::fabs(d[k]);
}

// Swaps the largest component with a neighbour and negates one of them, which makes the dot
// product zero and keeps the result from vanishing for a nonzero e. For example (0, 0, 1) yields
// (1, 0, 0).
static void perpendicularOf(const double (&e)[3], double (&out)[3])
{
    int32_t k = LargestAbsComponentIndex(e);
    if (k == 0) {
        out[0] = -e[1], out[1] = e[0], out[2] = 0.0;
    } else if (k == 1) {
        out[0] = 0.0, out[1] = -e[2], out[2] = e[1];
    } else {
        out[0] = e[2], out[1] = 0.0, out[2] = -e[0];
    }
    normalizeIfLong(out);
}

// Fills the rows of e with directions. principalExtents takes row 2 as the axis of least spread,
// so the order of the rows matters.
static void principalAxes(MagicData& data, double (&e)[3][3])
{
    uint32_t n = data.pointCount();
    // Two points define just one direction; the other two are free, so a perpendicular and a cross
    // product complete the frame without a decomposition.
    if (n == 2) {
        double a[3], b[3];
        data.resetPoints();
        data.nextPosition(a);
        data.nextPosition(b);
        v3::sub(e[0], b, a);
        normalizeIfLong(e[0]);
        perpendicularOf(e[0], e[1]);
        v3::cross(e[2], e[0], e[1]);
        return;
    }
    double c[3] = {0, 0, 0}, p[3];
    uint32_t k = 0;
    data.resetPoints();
    for (; data.nextPosition(p); ++k)
        for (int i = 0; i < 3; ++i)
            c[i] += p[i];
    // Divides by the number of positions actually read, and by 1 if there were none.
    for (double& x : c)
        x /= k > 0 ? k : 1;
    // Scatter about the centroid. It is not divided by the count, since scaling changes no
    // eigenvector.
    double s[3][3] = {};
    data.resetPoints();
    while (data.nextPosition(p))
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s[i][j] += (p[i] - c[i]) * (p[j] - c[j]);
    double d[3], v[3][3];
    // An unconverged decomposition still gives usable directions.
    SolveEigen(s, d, v);
    // Eigenvectors stand in the columns of v; e keeps them as rows so that each can be passed on
    // as a vector.
    for (int col = 0; col < 3; ++col)
        for (int i = 0; i < 3; ++i)
            e[col][i] = v[i][col];
}

// Measures the cloud along its principal directions. The extents argument serves only to detect a
// cloud without size, which returns early with zero extents and the default least axis.
PrincipalExtents principalExtents(MagicData& data, const double (&extents)[3])
{
    PrincipalExtents out;
    out.pointCount = static_cast<int32_t>(data.pointCount());
    if (allExtentsVanish(extents))
        return out;
    double e[3][3];
    principalAxes(data, e);
    // Must be copied before the swap below, which can move the least axis out of row 2.
    v3::copy(out.leastAxis, e[2]);
    if (LargestAbsComponentIndex(e[1]) == secondAxis(LargestAbsComponentIndex(e[0]) + 1))
        for (int i = 0; i < 3; ++i) {
            double t = e[1][i];
            e[1][i] = e[2][i];
            e[2][i] = t;
        }
    // Orders the directions so that the one leaning most towards the third machine axis fills slot
    // 2. This lets callers compare indices of principal extents with indices of machine axes.
    int order[3] = {0, 1, 2};
    if (LargestAbsComponentIndex(e[0]) == 2) {
        order[0] = 1, order[1] = 2, order[2] = 0;
    } else if (LargestAbsComponentIndex(e[1]) == 2) {
        order[0] = 2, order[1] = 0, order[2] = 1;
    }
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0}, p[3];
    data.resetPoints();
    for (bool first = true; data.nextPosition(p); first = false)
        for (int k = 0; k < 3; ++k) {
            // No centring is needed, because a common offset cancels in high minus low; the sign
            // of a direction does not matter either.
            double t = v3::dot(e[order[k]], p);
            if (first)
                low[k] = high[k] = t;
            else if (t < low[k])
                low[k] = t;
            else if (t > high[k])
                high[k] = t;
        }
    for (int k = 0; k < 3; ++k)
        out.extents[k] = high[k] - low[k];
    return out;
}

// ---- procedures --------------------------------------------------------------------------

bool trySolidFits(MagicData& data, Projection& projection, uint32_t n, double limit, double cosine, double r1,
                  double r2)
{
    // Circles that are not roughly parallel rule out a common axis, and with fewer than six points
    // there are no two circles to compare.
    if (n < 6 || !isParallelCosine(cosine))
        return sphereStep(data, projection, limit);
    double f1 = 0.0, f2 = 0.0;
    if (radiiAlike(r1, r2)) {
        if (!data.createCylinder(projection, f1)) {
            data.log << "Cylinder failed\n";
            double form = 0.0;
            if (!data.createSphere(projection, form)) {
                data.log << "Sphere failed\n";
                return pointStep(data, projection);
            }
            if (form < limit)
                return true;
            data.log << "Poor fit sphere\n";
            // After a failed cylinder a poor sphere is given up for a point, whereas sphereStep,
            // used after a failed cone, keeps it.
            return pointStep(data, projection);
        }
        if (f1 < limit)
            return true;
    } else {
        if (!data.createCone(projection, f2)) {
            data.log << "Cone failed\n";
            return sphereStep(data, projection, limit);
        }
        if (f2 < limit)
            return true;
    }
    // Just one of f1 and f2 was measured and the other is still 0, so the comparison tells which
    // fit was tried.
    data.log << (f1 > f2 ? "Poor fit cylinder\n" : "Poor fit cone\n");
    return true;
}

bool recognizeIn3D(MagicData& data, Projection& projection)
{
    uint32_t n = data.pointCount();
    double s[3], e[3];
    directionSums(data, s);
    axisExtents(data, e);
    // The early exit also keeps vanishing in-plane extents away from the ratio tests.
    if (n == 1 || inPlaneExtentsVanish(e, Projection(Projection::k3D)))
        return pointStep(data, projection);
    Shape shape;
    shape.p = principalExtents(data, e);
    shape.classify();
    // Two points end as a point here in either case; the alignment test affects the trace alone.
    if (n == 2) {
        if (!allExtentsVanish(e)) {
            normalizeIfLong(e);
            normalizeIfLong(s);
            if (!isAxisAligned(v3::dot(e, s)))
                data.log << "2 point constructed line only\n";
        }
        return pointStep(data, projection);
    }
    const double bf = shape.b(shape.f), bm0 = shape.b(shape.m0), bm1 = shape.b(shape.m1);
    if (shape.is1d) {
        // With extents 100, 4, 3 both cross extents are below 5 but not below 2, so the approach
        // directions decide whether a cylinder is tried. With 100, 8, 3 six points are enough to
        // try it.
        if (n < 6 || (bf / 50 > bm0 && bf / 50 > bm1) ||
            (bf / 20 > bm0 && bf / 20 > bm1 &&
             LargestAbsComponentIndex(s) != LargestAbsComponentIndex(shape.p.leastAxis))) {
            data.log << "2 point constructed line only\n";
            return pointStep(data, projection);
        }
        return cylinderOrCone(data, projection, shape.limit);
    }
    if (shape.is2d)
        return planeStep(data, projection, shape.limit);
    TwoCircles t;
    if (n >= 6)
        t = twoCircles(data, false);
    return trySolidFits(data, projection, n, shape.limit, t.cosine, t.r1, t.r2);
}

// The arc trial of a flat cloud: a circle beyond 195 degrees, an arc from 15 degrees.
// span receives the arc's span; false when the arc cannot be fitted.
static bool arcTrial(MagicData& data, const Projection& projection, double& form, double& span)
{
    span = 0.0;
    if (!data.createArc(projection, form, span)) {
        data.log << "Arc failed\n";
        return false;
    }
    // The circle replaces the arc candidate, while form and span keep the arc's values for the
    // caller's decisions.
    if (span > kPi + kFifteenDegrees)
        data.arcToCircle();
    return true;
}

static void traceArcForm(MagicData& data, double form, double span, double limit)
{
    if (form > limit)
        data.log << (span > kPi + kFifteenDegrees ? "Poor fit circle\n" : "Poor fit Arc\n");
}

bool recognizeInProjection(MagicData& data, Projection& projection)
{
    uint32_t n = data.pointCount();
    double s[3], e[3];
    directionSums(data, s);
    axisExtents(data, e);
    Shape shape;
    shape.p = principalExtents(data, e);
    if (n == 1 || inPlaneExtentsVanish(e, projection))
        return pointStep(data, projection);
    shape.classify();
    const double bf = shape.b(shape.f), bm0 = shape.b(shape.m0), bm1 = shape.b(shape.m1);
    // A cloud thick in all directions does not lie in a plane: extents 100, 50, 12 fail because 12
    // exceeds 10.
    if (bf / 10 < bm0) {
        data.log << "No fit to current projection\n";
        return pointStep(data, projection);
    }
    double form = 0.0;
    if (n == 2) {
        // Points spread along an axis other than the main approach axis were touched from the
        // side, as on an edge, so they form a line.
        if (LargestAbsComponentIndex(s) != LargestAbsComponentIndex(e))
            return data.createLine(projection, form);
        double d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0};
        twoDirections(data, d1, d2);
        // Dropping the normal component leaves the in-plane approach. Opposed approaches then give
        // a negative product and a point, others a line.
        d1[projection.normalAxisIndex()] = d2[projection.normalAxisIndex()] = 0.0;
        if (v3::dot(d1, d2) < 0.0)
            return pointStep(data, projection);
        return data.createLine(projection, form);
    }
    if (bf / 10 > bm1)
        return lineStep(data, projection, shape.limit);
    // Catches a thin sheet probed along its own normal, for example 100, 60, 2 with approaches
    // along the least axis; its points do not trace a contour in the plane.
    if (bf / 20 > bm0 && bm1 / 20 > bm0 && LargestAbsComponentIndex(s) == LargestAbsComponentIndex(shape.p.leastAxis)) {
        data.log << "No fit to current projection\n";
        return pointStep(data, projection);
    }
    // This test uses machine-axis extents, not principal ones: the smallest must be under a fifth
    // of the largest before an arc is tried.
    if (e[LargestAbsComponentIndex(e)] / 5 > e[SmallestAbsComponentIndex(e)]) {
        double span;
        if (!arcTrial(data, projection, form, span))
            return pointStep(data, projection);
        if (span > kFifteenDegrees) {
            traceArcForm(data, form, span, shape.limit);
            return true;
        }
        return lineStep(data, projection, shape.limit);
    }
    data.log << "No fit to current projection\n";
    return pointStep(data, projection);
}

// Picks the route by projection code. A 3D code on a machine without full 3D does not enter
// recognizeIn3D. The code after these exits handles kNone, where the projection is chosen here and
// handed back through the reference.
bool recognizeFeatureType(MagicData& data, Projection& projection)
{
    uint32_t n = data.pointCount();
    if (n == 0)
        return false;
    bool machine3D = data.is3DMachine();
    if (machine3D && projection.getCode() == Projection::k3D)
        return recognizeIn3D(data, projection);
    if (projection.getCode() != Projection::kNone)
        return recognizeInProjection(data, projection);
    double s[3], e[3];
    // Must come first on this route: it sets the projection and fills both s and e for the tests
    // below.
    data.autoProject(projection, s, e);
    if (n == 1 || inPlaneExtentsVanish(e, projection))
        return pointStep(data, projection);
    Shape shape;
    shape.p = principalExtents(data, e);
    shape.classify();
    data.log << "magic: 1d: " << shape.is1d << " 2d: " << shape.is2d << " 3d: " << shape.is3d << "\n";
    data.log << "number of points: " << n << "\n";
    double form = 0.0;
    if (n == 2) {
        if (LargestAbsComponentIndex(s) != LargestAbsComponentIndex(e))
            return data.createLine(projection, form);
        double d1[3] = {0, 0, 0}, d2[3] = {0, 0, 0};
        twoDirections(data, d1, d2);
        int32_t a = projection.firstAxisIndex(), b = projection.secondAxisIndex();
        if (d1[a] * d2[a] + d1[b] * d2[b] < 0.0)
            return pointStep(data, projection);
        return data.createLine(projection, form);
    }
    const double bf = shape.b(shape.f), bm0 = shape.b(shape.m0), bm1 = shape.b(shape.m1);
    const double* a = shape.p.leastAxis;
    const double leastAxis[3] = {a[0], a[1], a[2]};
    if (shape.is1d) {
        // Short, very thin or flat rods become lines. What passes needs a cylinder or cone, which
        // is tried on a 3D machine only.
        if (n < 6 || (bf / 50 > bm0 && bf / 50 > bm1) || isTiny(bm0) ||
            (bf / 20 > bm0 && bf / 20 > bm1 && LargestAbsComponentIndex(s) != SmallestAbsComponentIndex(leastAxis)))
            return lineStep(data, projection, shape.limit);
        if (!machine3D)
            return false;
        return cylinderOrCone(data, projection, shape.limit);
    }
    // Both larger extents must exceed twenty times the smallest: 100, 40, 1 passes, while 100, 40,
    // 3 does not because 40 / 20 is 2.
    if (shape.is2d && machine3D && bf / 20 > bm0 && bm1 / 20 > bm0 &&
        LargestAbsComponentIndex(s) == LargestAbsComponentIndex(leastAxis))
        return planeStep(data, projection, shape.limit);
    TwoCircles t;
    if (n >= 6)
        t = twoCircles(data, true);
    bool solid = shape.is3d;
    if (e[LargestAbsComponentIndex(e)] / 5 > e[SmallestAbsComponentIndex(e)]) {
        double span;
        if (!arcTrial(data, projection, form, span))
            return pointStep(data, projection);
        if (span > kFifteenDegrees) {
            // Separated parallel circles suggest a cylinder or cone seen end-on, so the arc just
            // fitted is passed over. With r1 = 10 the centres must lie more than 2 apart.
            if (n >= 6 && isParallelCosine(t.cosine) && t.r1 / 5 < t.depth && t.tipRadius != 0.0) {
                solid = true;
            } else {
                traceArcForm(data, form, span, shape.limit);
                return true;
            }
        } else if (span < kFifteenDegrees) {
            // A nearly straight arc means a flat face if the middle extent is over a tenth of the
            // largest, otherwise a line.
            if (machine3D && bf / 10 < bm1)
                return planeStep(data, projection, shape.limit);
            return lineStep(data, projection, shape.limit);
        }
    }
    if (machine3D && solid)
        return trySolidFits(data, projection, n, shape.limit, t.cosine, t.r1, t.r2);
    data.log << "No fit found\n";
    return pointStep(data, projection);
}

// On false, feature keeps its previous value. The candidate is handed over before data is
// destroyed and drops its own reference.
bool recognizeMagicFeature(Projection& projection, const CountPtr<ProbedPointList>& points,
                           CountPtr<CandidateFeature>& feature)
{
    MagicDataTix data(points);
    if (!recognizeFeatureType(data, projection))
        return false;
    feature = data.candidate();
    return true;
}

// ---- the point source over a probed-point list -------------------------------------------

MagicDataTix::MagicDataTix(const CountPtr<ProbedPointList>& points)
    : mPoints(points), mCount(static_cast<uint32_t>(points->count()))
{
    mPoints->bindIterator(mCursor);
}

MagicDataTix::~MagicDataTix() { mCandidate = CountPtr<CandidateFeature>(); }

bool MagicDataTix::is3DMachine() { return gSystemConfig.isFull3D(); }

void MagicDataTix::autoProject(Projection& projection, double (&sums)[3], double (&extents)[3])
{
    Vec3 s;
    AutoProject(projection, mPoints, s, extents);
    s.get(sums[0], sums[1], sums[2]);
}

void MagicDataTix::resetPoints() { mCursor.first(); }

// Leaves the point in mCurrent, from which nextPositionWithRadius then reads the radius. Mixing
// position and direction reads in one walk would skip points for both.
bool MagicDataTix::nextPosition(double (&p)[3])
{
    if (!mCursor.get(mCurrent))
        return false;
    mCursor.next();
    mCurrent.getPosition().get(p[0], p[1], p[2]);
    return true;
}

bool MagicDataTix::nextDirection(double (&d)[3])
{
    if (!mCursor.get(mCurrent))
        return false;
    mCursor.next();
    mCurrent.getDirection().get(d[0], d[1], d[2]);
    return true;
}

bool MagicDataTix::nextPositionWithRadius(double (&p)[3], double& radius)
{
    if (!nextPosition(p))
        return false;
    radius = mCurrent.getRadius();
    return true;
}

bool MagicDataTix::finishCandidate()
{
    mCandidate->setPointCount(mCount);
    mCandidate->setProbedPointList(mPoints);
    // The returned handle replaces the candidate and may be invalid, so it is checked before
    // further use.
    mCandidate = CandidateFeature::finishMeasurement(mCandidate);
    if (!mCandidate.isValid()) {
        logLine("MagicDataTix Error: CreatePoint");
        return false;
    }
    if (mCount > 1)
        mCandidate->setMagic(true);
    return true;
}

// form is written on success only. A candidate without a math feature reports 0.0, which the
// callers' limits treat as a perfect form.
bool MagicDataTix::finishCandidateWithForm(double& form)
{
    mCandidate->setPointCount(mCount);
    mCandidate->setProbedPointList(mPoints);
    mCandidate = CandidateFeature::finishMeasurement(mCandidate);
    if (!mCandidate.isValid())
        return false;
    if (mCount > 1)
        mCandidate->setMagic(true);
    CountPtr<MathFeat> result;
    mCandidate->getMathFeat(result);
    form = result.isValid() ? result->getForm() : 0.0;
    return true;
}

// Replaces the previous candidate even if the new fit fails. A null failure text keeps a failed
// trial out of the log, as createSphere does.
bool MagicDataTix::create(CandidateFeature::Shape shape, const Projection& projection, double& form,
                          const char* failure)
{
    mCandidate = new CandidateFeature(shape, projection);
    if (finishCandidateWithForm(form))
        return true;
    if (failure != nullptr)
        logLine(failure);
    return false;
}

bool MagicDataTix::createPoint(const Projection& projection)
{
    mCandidate = new CandidateFeature(CandidateFeature::kPoint, projection);
    if (finishCandidate())
        return true;
    logLine("MagicDataTix Error: CreatePoint");
    return false;
}

bool MagicDataTix::createLine(const Projection& projection, double& form)
{
    return create(CandidateFeature::kLine, projection, form, "MagicDataTix Error: CreateLine");
}

bool MagicDataTix::createCylinder(const Projection& projection, double& form)
{
    return create(CandidateFeature::kCylinder, projection, form, "MagicDataTix Error: CreateCylinder");
}

bool MagicDataTix::createCone(const Projection& projection, double& form)
{
    return create(CandidateFeature::kCone, projection, form, "MagicDataTix Error: CreateCone");
}

bool MagicDataTix::createPlane(const Projection& projection, double& form)
{
    return create(CandidateFeature::kPlane, projection, form, "MagicDataTix Error: CreatePlane");
}

bool MagicDataTix::createArc(const Projection& projection, double& form, double& span)
{
    if (!create(CandidateFeature::kArc, projection, form, "MagicDataTix Error: CreateArc"))
        return false;
    // arcTrial compares this value with kPi, so it is used as an angle in radians, not as a
    // distance.
    span = mCandidate->getArcLength();
    return true;
}

bool MagicDataTix::createSphere(const Projection& projection, double& form)
{
    return create(CandidateFeature::kSphere, projection, form, nullptr);
}

// Builds the circle directly from the arc's geometry instead of fitting again, so count, point
// list and magic flag must be set by hand.
void MagicDataTix::arcToCircle()
{
    if (!mCandidate.isValid())
        return;
    CountPtr<MathFeat> m;
    mCandidate->getMathFeat(m);
    MathCircle* circle = new MathCircle;
    CountPtr<MathFeat> c(circle);
    if (m.isValid()) {
        // The cast is unchecked and relies on the current candidate being an arc, so call this
        // only straight after a successful createArc.
        const MathArc& arc = static_cast<const MathArc&>(*m);
        circle->MathFeat::operator=(arc);
        circle->setCenterPos(arc.getCenterPos());
        circle->setProjectionVec(arc.getProjectionVec());
        circle->setRadius(arc.GetDisplayedRadius());
    }
    mCandidate = new CandidateFeature(CandidateFeature::kCircle, Projection(circle->getProjectionCode()));
    mCandidate->setMathFeat(c);
    mCandidate->setPointCount(mCount);
    mCandidate->setProbedPointList(mPoints);
    if (mCount > 1)
        mCandidate->setMagic(true);
    if (c.isValid())
        c->setType(1);
}
