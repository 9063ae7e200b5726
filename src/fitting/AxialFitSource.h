#pragma once
// What the least-squares fits of shapes about an axis (cylinders, cones) share: the two rings
// of start points, the starts from the principal directions, the extent of the points along the
// axis, and the fit itself with its filtration (fitAlongAxis). A shape's fit is described by a
// point of its axis, the unit axis and one size (the cylinder's radius, the cone's half angle).

#include <cmath>
#include <cstdint>

#include "containers/Array.h"
#include "fitting/AxialStart.h"
#include "fitting/DampedSolve.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "fitting/FitMath.h"
#include "fitting/Lanes.h"
#include "fitting/Vec3Math.h"

// The end of a normal pass that took two points a step: each lane's sums added into the
// pass's own (the upper triangle); false when a point lay on the axis.
template <int N>
bool addLaneSums(const Lanes2 (&am)[N][N], const Lanes2 (&ag)[N], Lanes2 as, Lanes2 least, double (&lm)[N][N],
                 double (&lg)[N], double& ls)
{
    if (least[0] < 1e-12 || least[1] < 1e-12)
        return false;
    ls = laneSum(as);
    for (int r = 0; r < N; ++r) {
        lg[r] = laneSum(ag[r]);
        for (int c = r; c < N; ++c)
            lm[r][c] = laneSum(am[r][c]);
    }
    return true;
}

struct AxialExtent;

class AxialFitSource : public FitPointSource {
public:
    // The positions as probed, for the extent of the shape.
    virtual bool nextExtentPoint(double (&p)[3]);
    virtual bool nextStartPoint(double (&p)[3]) = 0;

protected:
    struct RingCircle {
        double center[3];
        double normal[3];
        double radius;
    };
    // The circles through the first three start points and through the next (or, with
    // mUseLastTriple, the last) three, each point at least 1/128 of the points' extent from the
    // one before it in its triple: too few below six points, no estimate when either triple has
    // no circle.
    int32_t startRings(RingCircle& first, RingCircle& second);
    // The principal-direction candidates of all start points (at most three); how many were made.
    int32_t principalCandidates(AxialStart (&starts)[4]);
    bool nextPosition(double (&p)[3], int32_t& index);
    // The start points of the variants: the next position as probed, or the next tip centre
    // moved by the tip radius along the approach, where the surface was met.
    bool nextPositionStart(double (&p)[3])
    {
        int32_t index;
        return nextPosition(p, index);
    }
    bool nextDirectionalStart(double (&p)[3]);
    // The contact point of a tip of mixed radii: its centre moved by its radius along toAxis
    // (towards the axis, not unit) on side 1, away from it on side 2.
    static void contactPoint(const FitSample& s, double (&toAxis)[3], int32_t side, double (&p)[3]);

    // Positions for the passes of the variants that read them as stored (rawPositions); null
    // when the passes must read point by point.
    const double* positions(int32_t& n)
    {
        if (!rawPositions() || !mPositions.gather(*this))
            return nullptr;
        if (mOnSubset) {
            n = static_cast<int32_t>(mSubset.count() / 3);
            return mSubset.firstPos();
        }
        n = mPositions.count();
        return mPositions.data();
    }
    // Every k-th of the positions, about kSubsetPoints of them, for the passes while mOnSubset;
    // false when there are too few points for a subset to save passes.
    static constexpr int32_t kSubsetPoints = 256;
    bool takeSubset()
    {
        int32_t n;
        const double* xyz = positions(n);
        if (xyz == nullptr || n < 2 * kSubsetPoints)
            return false;
        int32_t stride = n / kSubsetPoints;
        mSubset.removeAll();
        mSubset.reserve(static_cast<uint32_t>(3 * (n / stride + 1)));
        for (int32_t k = 0; k < n; k += stride)
            if (mSubset.appendFrom(xyz + 3 * k, 3) != 3)
                return false;
        return true;
    }
    virtual bool rawPositions() const { return false; }
    // The sums of a normal pass on N parameters. Where the positions are stored, pairs(xyz, n,
    // am, ag, as, least) adds the points two a step into the lanes and returns how many it took,
    // the smallest distance from the axis in least, and point(p, lm, lg, ls) adds the odd one
    // left; else point adds each point next(p) reads. point and the lanes are false or hold a
    // distance under 1e-12 where a point lies on the axis, and the pass is then refused.
    template <int N, class Point, class Pairs, class Next>
    bool normalSums(Point&& point, Pairs&& pairs, Next&& next, double (&m)[N][N], double (&g)[N], double& ss)
    {
        // Sums in locals: the caller's arrays could alias and would be stored on every point.
        double lm[N][N] = {};
        double lg[N] = {};
        double ls = 0.0;
        int32_t n;
        if (const double* xyz = positions(n)) {
            Lanes2 am[N][N] = {}, ag[N] = {}, as{}, least = lanes(HUGE_VAL);
            int32_t k = pairs(xyz, n, am, ag, as, least);
            if (!addLaneSums(am, ag, as, least, lm, lg, ls))
                return false;
            if (k < n && !point(xyz + 3 * k, lm, lg, ls))
                return false;
            return copyOut(lm, lg, ls, m, g, ss);
        }
        double p[3];
        reset();
        while (next(p))
            if (!point(p, lm, lg, ls))
                return false;
        return copyOut(lm, lg, ls, m, g, ss);
    }
    // The extent along the axis of the positions as probed, all of them or the subset.
    void extentOfPositions(AxialExtent& extent, double (&start)[3], double (&end)[3]);
    // The candidates from the local planes of the points: the axis across their normals.
    bool normalCandidate(AxialStart& start);

    // Start from the circles of the first three and the last three points instead.
    bool mUseLastTriple = false;
    // The passes of the iteration give the sum of squares only (screening starts).
    bool mSquaresOnly = false;
    PositionBuffer mPositions;
    bool mOnSubset = false;
    Array<double> mSubset;
};

// Start and end: the feet on the axis of the points of smallest and largest axial coordinate.
struct AxialExtent {
    double f0[3];
    const double (&axis)[3];
    bool seeded = false;
    double low = 0.0, high = 0.0;

    AxialExtent(const double (&axisPoint)[3], const double (&axisIn)[3]);
    void foot(const double (&p)[3], double (&out)[3]) const;
    // The foot of p, and start or end moved onto it when p lies beyond them.
    void add(const double (&p)[3], double (&foot)[3], double (&start)[3], double (&end)[3]);
};

// The frame of an iteration about an axis: r indexes the axis's largest component, which is
// not free (the axis stays a unit vector, its sign that of the start), i and j the other two.
struct AxisFrame {
    int32_t r, i, j;
    double sign;

    explicit AxisFrame(const double (&u)[3])
        : r(LargestAbsComponentIndex(u)), i((r + 1) % 3), j((r + 2) % 3), sign(u[r] < 0.0 ? -1.0 : 1.0)
    {}
};

// The model of the damped steps (DampedSolve.h) of a shape about an axis on N free parameters:
// the shape's normal pass in the frame, its domain and its bound on the steps.
template <int N, class Shape>
struct AxialModel {
    Shape& shape;
    AxisFrame frame;
    bool (*inDomain)(const double (&x)[N]);
    double stepBound;

    bool pass(const double (&x)[N], double (&m)[N][N], double (&g)[N], double& ss)
    {
        return shape.normalPass(frame, x, m, g, ss);
    }
    bool apply(const double (&x)[N], const double (&step)[N], double (&out)[N])
    {
        for (int k = 0; k < N; ++k)
            out[k] = x[k] + step[k];
        return inDomain(out);
    }
    bool small(const double (&step)[N]) const
    {
        for (double d : step)
            if (!(std::fabs(d) < stepBound))
                return false;
        return true;
    }
};

// One start of a shape about an axis: its point, axis and size.
struct AxialTrial {
    double point[3];
    double axis[3];
    double size;
};

// The fit of a shape about an axis. Starts: the rings of the first six points, the first and
// the last three, and (with enough points) the principal directions and the normals of local
// planes, which do not depend on the order of probing. Each is iterated; the converged one of
// least sum of squares is kept, and a converged fit whose residuals are small against its size
// (Shape::closeEnough) ends the search early; a start that is not close enough is first iterated
// on a spread subset of the points, when they are many. Then the residuals, the filtration one worst point
// at a time with a new iteration after each, and the extent. After a combined residual and extent
// pass the extent is taken again only when points were removed, unless extentAlways. The shape's
// point and size are given as the fields of info they live in.
template <class Shape, class Info>
int32_t fitAlongAxis(Shape& shape, Info& info, double (&point)[3], double& size, bool extentAlways)
{
    if (info.pointCount <= 0)
        info.pointCount = shape.count();
    shape.mPositions.invalidate();
    bool solved = false;
    double best = 0.0;
    AxialTrial kept;
    // Starts are iterated in the order of their sums of squares, the best first, so that a
    // converged fit that explains the points ends the search before a poor start is crawled down.
    auto tryStarts = [&](AxialTrial* trials, int32_t made) {
        double initial[4];
        for (int32_t k = 0; k < made; ++k) {
            AxialTrial t = trials[k];
            shape.chooseStart(t.point, t.axis, t.size);
            shape.mSquaresOnly = true;
            shape.iterate(t.point, t.axis, t.size, 1e-6, 0, initial[k]);
            shape.mSquaresOnly = false;
        }
        for (int32_t round = 0; round < made; ++round) {
            int32_t next = -1;
            for (int32_t k = 0; k < made; ++k)
                if (initial[k] < HUGE_VAL && (next < 0 || initial[k] < initial[next]))
                    next = k;
            if (next < 0)
                return false;
            AxialTrial t = trials[next];
            shape.chooseStart(t.point, t.axis, t.size);
            // A start far from the points (the circles through close neighbours of a dense scan)
            // is brought near on a spread subset first: the steps it takes, each a pass over
            // the points, would otherwise grow with the density of the points.
            if (!shape.closeEnough(initial[next], t.size) && shape.takeSubset()) {
                AxialTrial near = t;
                double subsetSquares;
                shape.mOnSubset = true;
                bool approached = shape.iterate(near.point, near.axis, near.size, 1e-6, 50, subsetSquares);
                shape.mOnSubset = false;
                if (approached)
                    t = near;
            }
            initial[next] = HUGE_VAL;
            double ss;
            if (!shape.iterate(t.point, t.axis, t.size, 1e-6, 50, ss))
                continue;
            if (!solved || ss < best) {
                solved = true;
                best = ss;
                kept = t;
            }
            if (shape.closeEnough(best, kept.size))
                return true;
        }
        return false;
    };
    AxialTrial rings[2];
    int32_t made = 0;
    int32_t status = shape.startEstimate(rings[0].point, rings[0].axis, rings[0].size);
    if (status == kFitOk)
        ++made;
    // The first six points may all lie on one ring; the last three then belong to another.
    if (shape.count() > 6) {
        shape.mUseLastTriple = true;
        if (shape.startEstimate(rings[made].point, rings[made].axis, rings[made].size) == kFitOk)
            ++made;
        shape.mUseLastTriple = false;
    }
    bool done = tryStarts(rings, made);
    // Points scattered over the surface (or a cone so slender that the first circles cannot
    // tell its taper): the circles through the first points tell nothing.
    if (!done && shape.count() >= kAxialStartMinPoints) {
        AxialStart starts[4];
        AxialTrial trials[4];
        int32_t found = shape.principalCandidates(starts);
        if (shape.normalCandidate(starts[found]))
            ++found;
        made = 0;
        for (int32_t k = 0; k < found; ++k)
            if (shape.trialFrom(starts[k], trials[made]))
                ++made;
        tryStarts(trials, made);
    }
    if (!solved)
        return status != kFitOk ? status : kFitNoConvergence;
    v3::copy(point, kept.point);
    v3::copy(info.axis, kept.axis);
    size = kept.size;
    shape.chooseStart(point, info.axis, size);
    if (!info.allocateResiduals())
        return kFitNoConvergence;
    bool combined = info.singlePass;
    if (combined)
        shape.residualAndExtentPass(info);
    else
        shape.residualPass(info);
    info.keptCount = info.pointCount;
    bool removed = false;
    while (info.filterEnabled && info.shouldRemoveWorst()) {
        if (info.worstIndex < 0 || info.worstIndex >= shape.count())
            break;
        shape.removePoint(info.worstIndex);
        shape.mPositions.invalidate();
        --info.keptCount;
        removed = true;
        double ss;
        if (!shape.iterate(point, info.axis, size, 1e-6, 50, ss)) {
            info.releaseResiduals();
            return kFitNoConvergence;
        }
        shape.residualPass(info);
    }
    if (extentAlways || !combined || removed)
        shape.extentPass(info);
    info.singlePass = info.keptCount == info.pointCount;
    info.releaseResiduals();
    return kFitOk;
}
