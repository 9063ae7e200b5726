#pragma once
// Least-squares spheres: Gauss-Newton on the centre and the radius, started from the sphere
// through the first four points. A residual is the distance from the centre minus the radius.
//
// The start through four points fails when they lie in one plane (an equator ring probed first
// is a common habit); the start is then the algebraic least-squares sphere of all the points.
// Four points that are nearly but not quite in one plane (the rim of a shallow cap) give a start
// far off, so the algebraic sphere of all the points is always tried as well; the damped
// iteration runs from both, and the converged sphere of the smaller sum of squares is kept.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

class String;

struct SphereFitInfo : FitInfo {
    double center[3] = {0.0, 0.0, 0.0};
    double radius = 0.0;
};

class FitSphereBase3D : public FitPointSource {
public:
    virtual bool nextFitPoint(double (&p)[3], const double (&center)[3]) = 0;
    virtual bool nextStartPoint(double (&p)[3]) = 0;

    virtual int32_t startEstimate(double (&center)[3], double& radius);
    virtual bool iterate(double (&center)[3], double& radius, double tolerance, int32_t maxSteps);
    virtual bool nextResidual(const double (&center)[3], double radius, double& residual, int32_t& index);
    virtual int32_t fit(SphereFitInfo& info);

    void residualPass(SphereFitInfo& info);

    // One pass of the iteration: normal equations and sum of squares at (centre, radius).
    bool normalPass(const double (&x)[4], double (&m)[4][4], double (&g)[4], double& ss);

protected:
    // True when the iteration and the residuals read the positions as stored (no compensation).
    virtual bool rawPositions() const { return false; }
    // Told of every start before the iteration runs from it.
    virtual void startChosen(const double (&center)[3]) { (void)center; }
    bool nextPosition(double (&p)[3]);
    // Material from the first point in use: 2 when its probe moved away from the centre, else 1.
    int32_t materialFromFirstPoint(const double (&center)[3], double& tipRadius);

private:
    int32_t startFromAllPoints(double (&center)[3], double& radius);
    // The damped iteration from one start; false when it does not converge.
    bool solveFrom(double (&center)[3], double& radius, double& ss);

    PositionBuffer mPositions;
    bool mUsePositions = false;
    bool mSquaresOnly = false;
    double mLastSumOfSquares = 0.0;
};

class FitSphere3D_ZRP : public FitSphereBase3D {
public:
    bool nextFitPoint(double (&p)[3], const double (&center)[3]) override;
    bool nextStartPoint(double (&p)[3]) override;
    int32_t fit(SphereFitInfo& info) override;

protected:
    bool rawPositions() const override { return true; }
};

class FitSphere3D_SRP : public FitSphere3D_ZRP {
public:
    int32_t fit(SphereFitInfo& info) override;
};

class FitSphere3D_MRP : public FitSphereBase3D {
public:
    bool nextFitPoint(double (&p)[3], const double (&center)[3]) override;
    bool nextStartPoint(double (&p)[3]) override;
    // The material of the compensation is taken from the start centre.
    int32_t startEstimate(double (&center)[3], double& radius) override;
    bool nextResidual(const double (&center)[3], double radius, double& residual, int32_t& index) override;
    int32_t fit(SphereFitInfo& info) override;

protected:
    void startChosen(const double (&center)[3]) override;

private:
    int32_t mMaterial = 1;
};

void GetFitSphereInfo(ProbedPointList& points, FitInfo& info);
int32_t FitSphere(const Projection& projection, MathSphere& result, const CountPtr<ProbedPointList>& points);
void CheckSphereReference(const MathSphere& result, const String& dataSetName);
