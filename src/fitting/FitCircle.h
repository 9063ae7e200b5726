#pragma once
// Least-squares circles. In a projection plane the centre and radius are refined by
// Gauss-Newton on the radial residuals (distance from the centre minus the radius, positive
// outside); in space a circle passes through three points, or, on the three-dimensional machine
// class, the first three points give the plane in which the others are fitted.
//
// Orientation and material codes: 1 inside (a boss, the material inside the circle), 2 outside
// (a bore); taken from the approach direction of the first point.

#include <cmath>
#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "fitting/FitMath.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

class String;

// One point's share of a Gauss-Newton step of the plane circle on its radial residuals: the upper
// triangle of n and g. False for a point on the centre.
inline bool addCircleStepPoint(double (&n)[3][3], double (&g)[3], double cx, double cy, double radius, double x,
                               double y)
{
    double dh = cx - x;
    double dv = cy - y;
    double d = std::sqrt(dh * dh + dv * dv);
    if (std::fabs(d) < 1e-12)
        return false;
    double e = radius - d;
    double c = dh / d;
    double s = dv / d;
    g[0] += e * c;
    g[1] += e * s;
    g[2] -= e;
    n[0][0] += c * c;
    n[0][1] += c * s;
    n[0][2] -= c;
    n[1][1] += s * s;
    n[1][2] -= s;
    return true;
}

// The other two points of a start circle, streamed after the first point p1: the point farthest
// from p1 (the first of equal distances) and, on a second pass, the one with the largest sum of
// distances from p1 and that point (the first of equal sums). next(x) gives the next point;
// restart(n) goes back to the first point and passes over n. False for fewer than three points.
template <class Next, class Restart>
bool pickStartPoints(const double (&p1)[2], Next&& next, Restart&& restart, double (&far)[2], double (&third)[2])
{
    auto gap = [](const double(&a)[2], const double(&b)[2]) {
        double dh = a[0] - b[0], dv = a[1] - b[1];
        return std::sqrt(dh * dh + dv * dv);
    };
    double x[2];
    if (!next(far))
        return false;
    int32_t farIndex = 1;
    double best = gap(p1, far);
    for (int32_t k = 2; next(x); ++k) {
        double dist = gap(p1, x);
        if (dist > best) {
            best = dist;
            far[0] = x[0];
            far[1] = x[1];
            farIndex = k;
        }
    }
    int32_t k = farIndex == 1 ? 2 : 1;
    restart(k);
    if (!next(third))
        return false;
    best = gap(p1, third) + gap(far, third);
    for (++k; next(x); ++k) {
        if (k == farIndex)
            continue;
        double sum = gap(p1, x) + gap(far, x);
        if (sum > best) {
            best = sum;
            third[0] = x[0];
            third[1] = x[1];
        }
    }
    return true;
}

// The end of the step (n[2][2] holds the point count): mirrors n, solves it and moves the centre
// and the radius. False for a singular matrix; converged when every correction is within the
// tolerance.
inline bool applyCircleStep(double (&n)[3][3], double (&g)[3], double& cx, double& cy, double& radius, double tolerance,
                            bool& converged)
{
    n[1][0] = n[0][1];
    n[2][0] = n[0][2];
    n[2][1] = n[1][2];
    if (!SolveLinear(n, g))
        return false;
    cx += g[0];
    cy += g[1];
    radius += g[2];
    converged = std::fabs(g[0]) <= tolerance && std::fabs(g[1]) <= tolerance && std::fabs(g[2]) <= tolerance;
    return true;
}

class FitCircleBase2D : public FitPointSource {
public:
    virtual int32_t fit(CircleFitInfo& info);
    void evaluate(CircleFitInfo& info);
    bool iterate(double (&center)[3], double& radius, double tolerance, int32_t maxSteps);
    bool startEstimate(CircleFitInfo& info);
    int32_t orientation() const { return mOrientation; }
    bool pointAt(int32_t index, double (&x)[2]);
    // The three-point circle of the plane; false for collinear points.
    static bool circleThrough(const double (&p1)[2], const double (&p2)[2], const double (&p3)[2], double (&center)[2],
                              double& radius);

protected:
    virtual bool nextEstimatePoint(double (&x)[2]) = 0;
    virtual bool nextEstimatePointWithDirection(double (&x)[2], double (&u)[2]) = 0;
    virtual bool nextIterationPoint(const double (&c)[3], double (&x)[2]) = 0;
    virtual bool nextDistance(const double (&c)[3], double& distance, int32_t& index) = 0;
    virtual bool nextDistance3(const double (&c)[3], double& distance, int32_t& index, double (&p)[3]) = 0;
    bool nextPoint3(double (&p)[3]);

    void residualPass(CircleFitInfo& info);
    void combinedPass(CircleFitInfo& info);
    void closingPass(CircleFitInfo& info);
    void moveEndsOntoCircle(CircleFitInfo& info);
    // True when every pass reads the positions as measured; they are then read once per fit.
    virtual bool rawPositions() const { return false; }
    const double* positions(int32_t& n)
    {
        if (!rawPositions() || !mPositions.gather(*this))
            return nullptr;
        n = mPositions.count();
        return mPositions.data();
    }

    int32_t mOrientation = 2;
    PositionBuffer mPositions;
};

class FitCircle2D_ZRP : public FitCircleBase2D {
public:
    int32_t fit(CircleFitInfo& info) override;

protected:
    bool nextEstimatePoint(double (&x)[2]) override;
    bool nextEstimatePointWithDirection(double (&x)[2], double (&u)[2]) override;
    bool nextIterationPoint(const double (&c)[3], double (&x)[2]) override;
    bool nextDistance(const double (&c)[3], double& distance, int32_t& index) override;
    bool nextDistance3(const double (&c)[3], double& distance, int32_t& index, double (&p)[3]) override;
    bool rawPositions() const override { return true; }
};

class FitCircle2D_SRP : public FitCircle2D_ZRP {
public:
    int32_t fit(CircleFitInfo& info) override;
};

class FitCircle2D_MRP : public FitCircleBase2D {
public:
    int32_t fit(CircleFitInfo& info) override;

protected:
    bool nextEstimatePoint(double (&x)[2]) override;
    bool nextEstimatePointWithDirection(double (&x)[2], double (&u)[2]) override;
    bool nextIterationPoint(const double (&c)[3], double (&x)[2]) override;
    bool nextDistance(const double (&c)[3], double& distance, int32_t& index) override;
    bool nextDistance3(const double (&c)[3], double& distance, int32_t& index, double (&p)[3]) override;

private:
    double distanceFrom(const FitSample& s, const double (&c)[3]) const;
};

// Circles through the first three points in space (x, y, z).
class FitCircle3D_ZRP : public FitPointSource {
public:
    int32_t fit(CircleFitInfo& info);
};

class FitCircle3D_SRP : public FitPointSource {
public:
    int32_t fit(CircleFitInfo& info);
};

// Projection coordinates (h, v, d) of center, startPos and endPos to world; sets the normal.
void CircleToWorld(CircleFitInfo& info, int32_t code);

int32_t FitCircle(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points);
void CheckCircleReference(const MathCircle& result, const String& dataSetName);
