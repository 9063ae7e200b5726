#pragma once
// Least-squares cones: Gauss-Newton on six free parameters (the apex, two minor components of
// the axis, the half angle), started from the circles through the first and the last three
// start points set apart (AxialFitSource::startRings), as for the cylinder; when that start
// fails or does not converge, from the principal directions of the points (AxialStart). The axis
// points from the apex into the cone, so the radius grows along it. A point's distance from the surface is rho cos(theta) - a sin(theta),
// positive outside.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/AxialFitSource.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

class String;

struct ConeFitInfo : FitInfo {
    double apex[3] = {0.0, 0.0, 0.0};
    double axis[3] = {0.0, 0.0, 1.0};
    double halfAngle = 0.0;  // radians
    double start[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
};

class FitConeBase3D : public AxialFitSource {
public:
    virtual bool nextFitPoint(double (&p)[3], const double (&apex)[3], const double (&axis)[3], double tanTheta) = 0;
    virtual bool nextResidualPoint(double (&p)[3], int32_t& index, const double (&apex)[3], const double (&axis)[3],
                                   double tanTheta) = 0;
    virtual bool nextStartPoint(double (&p)[3]) = 0;

    virtual int32_t startEstimate(double (&apex)[3], double (&axis)[3], double& halfAngle);
    virtual bool iterate(double (&apex)[3], double (&axis)[3], double& halfAngle, double tolerance, int32_t maxSteps)
    {
        double ss;
        return iterate(apex, axis, halfAngle, tolerance, maxSteps, ss);
    }
    // The same, also giving the sum of squared residuals where it converged.
    bool iterate(double (&apex)[3], double (&axis)[3], double& halfAngle, double tolerance, int32_t maxSteps,
                 double& sumOfSquares);
    virtual void residualAndExtentPass(ConeFitInfo& info);
    virtual void residualPass(ConeFitInfo& info);
    virtual void extentPass(ConeFitInfo& info);
    virtual int32_t fit(ConeFitInfo& info);

    // One pass of the iteration at the free parameters x (the model of the damped steps).
    using Frame = AxisFrame;
    bool normalPass(const Frame& f, const double (&x)[6], double (&m)[6][6], double (&g)[6], double& ss);

protected:
    // Told of every start before the iteration runs from it.
    virtual void startChosen(const double (&apex)[3], const double (&axis)[3], double halfAngle);
    void chooseStart(const double (&apex)[3], const double (&axis)[3], double halfAngle)
    {
        startChosen(apex, axis, halfAngle);
    }
    bool trialFrom(const AxialStart& start, AxialTrial& out) const;
    // The residuals are measured across the surface: a converged cone whose RMS residual is
    // under 10 micrometres explains the points and ends the search.
    bool closeEnough(double sumOfSquares, double halfAngle)
    {
        (void)halfAngle;
        return sumOfSquares < 1e-4 * count();
    }

    // The shared fit runs the principal starts and switches the start rings.
    template <class Shape, class Info>
    friend int32_t fitAlongAxis(Shape& shape, Info& info, double (&point)[3], double& size, bool extentAlways);
};

class FitCone3D_ZRP : public FitConeBase3D {
protected:
    bool rawPositions() const override { return true; }

public:
    bool nextFitPoint(double (&p)[3], const double (&apex)[3], const double (&axis)[3], double tanTheta) override;
    bool nextResidualPoint(double (&p)[3], int32_t& index, const double (&apex)[3], const double (&axis)[3],
                           double tanTheta) override;
    bool nextStartPoint(double (&p)[3]) override { return nextPositionStart(p); }
};

class FitCone3D_SRP : public FitCone3D_ZRP {
public:
    int32_t fit(ConeFitInfo& info) override;
};

class FitCone3D_MRP : public FitConeBase3D {
public:
    bool nextFitPoint(double (&p)[3], const double (&apex)[3], const double (&axis)[3], double tanTheta) override;
    bool nextResidualPoint(double (&p)[3], int32_t& index, const double (&apex)[3], const double (&axis)[3],
                           double tanTheta) override;
    bool nextStartPoint(double (&p)[3]) override { return nextDirectionalStart(p); }
    int32_t startEstimate(double (&apex)[3], double (&axis)[3], double& halfAngle) override;

protected:
    void startChosen(const double (&apex)[3], const double (&axis)[3], double halfAngle) override;

private:
    void contact(const FitSample& s, const double (&apex)[3], const double (&axis)[3], double tanTheta,
                 double (&p)[3]) const;
    int32_t side = 1;  // 1: an outer cone probed from outside, 2: an inner cone
};

void GetFitConeInfo(ProbedPointList& points, FitInfo& info);
int32_t FitCone(const Projection& projection, MathCone& result, const CountPtr<ProbedPointList>& points);

struct ConeReference {
    double point[3] = {0.0, 0.0, 0.0};
    double direction[3] = {0.0, 0.0, 0.0};
    double distance = 0.0;       // from the reference point to the apex along the axis
    double includedAngle = 0.0;  // degrees
    char fileName[512] = {};
};
bool readConeReference(const String& dataSetName, ConeReference& out);
void compareConeWithReference(const MathCone& result, const ConeReference& reference);
