#pragma once
// Least-squares cylinders: Gauss-Newton on five free parameters (two coordinates of the axis
// point, two minor components of the axis, the radius), started from the circles through the
// first and the last three start points set apart (AxialFitSource::startRings), which suits
// points probed in rings and dense scans alike; when that start fails or does not converge,
// from the principal directions of the points (AxialStart). The residual of a point is its
// distance from the axis minus the radius (positive outside).
//
// Start and end are the axis points where the points of smallest and largest axial coordinate
// project; the stored centre is their midpoint.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/AxialFitSource.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

class String;

struct CylinderFitInfo : FitInfo {
    double axisPoint[3] = {0.0, 0.0, 0.0};
    double axis[3] = {0.0, 0.0, 1.0};
    double radius = 0.0;
    double start[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
};

class FitCylinderBase3D : public AxialFitSource {
public:
    virtual bool nextFitPoint(double (&p)[3], const double (&axisPoint)[3], const double (&axis)[3]) = 0;
    virtual bool nextResidualPoint(const double (&axisPoint)[3], const double (&axis)[3], double (&p)[3],
                                   int32_t& index) = 0;
    virtual bool nextStartPoint(double (&p)[3]) = 0;

    virtual int32_t startEstimate(double (&axisPoint)[3], double (&axis)[3], double& radius);
    virtual bool iterate(double (&axisPoint)[3], double (&axis)[3], double& radius, double tolerance, int32_t maxSteps)
    {
        double ss;
        return iterate(axisPoint, axis, radius, tolerance, maxSteps, ss);
    }
    // The same, also giving the sum of squared residuals where it converged.
    bool iterate(double (&axisPoint)[3], double (&axis)[3], double& radius, double tolerance, int32_t maxSteps,
                 double& sumOfSquares);
    virtual void residualAndExtentPass(CylinderFitInfo& info) { residualPass(info); }
    virtual void residualPass(CylinderFitInfo& info);
    virtual void extentPass(CylinderFitInfo& info);
    virtual int32_t fit(CylinderFitInfo& info);

    // One pass of the iteration at the free parameters x (the model of the damped steps).
    using Frame = AxisFrame;
    bool normalPass(const Frame& f, const double (&x)[5], double (&m)[5][5], double (&g)[5], double& ss);

protected:
    // Told of every start before the iteration runs from it.
    virtual void startChosen(const double (&axisPoint)[3], const double (&axis)[3]);
    void chooseStart(const double (&axisPoint)[3], const double (&axis)[3], double radius)
    {
        (void)radius;
        startChosen(axisPoint, axis);
    }
    bool trialFrom(const AxialStart& start, AxialTrial& out) const;
    // A converged fit whose RMS residual is below a hundredth of its radius ends the search.
    bool closeEnough(double sumOfSquares, double radius) { return sumOfSquares < 1e-4 * radius * radius * count(); }
    // The first point in use; true when its probe travelled towards the axis line.
    bool firstPointTowardsAxis(const CylinderFitInfo& info, FitSample& first);

    // The shared fit runs the principal starts and switches the start rings.
    template <class Shape, class Info>
    friend int32_t fitAlongAxis(Shape& shape, Info& info, double (&point)[3], double& size, bool extentAlways);
};

class FitCylinder3D_ZRP : public FitCylinderBase3D {
protected:
    bool rawPositions() const override { return true; }

public:
    bool nextFitPoint(double (&p)[3], const double (&axisPoint)[3], const double (&axis)[3]) override;
    bool nextResidualPoint(const double (&axisPoint)[3], const double (&axis)[3], double (&p)[3],
                           int32_t& index) override;
    bool nextStartPoint(double (&p)[3]) override { return nextPositionStart(p); }
};

class FitCylinder3D_SRP : public FitCylinder3D_ZRP {
public:
    int32_t fit(CylinderFitInfo& info) override;
};

class FitCylinder3D_MRP : public FitCylinderBase3D {
public:
    bool nextFitPoint(double (&p)[3], const double (&axisPoint)[3], const double (&axis)[3]) override;
    bool nextResidualPoint(const double (&axisPoint)[3], const double (&axis)[3], double (&p)[3],
                           int32_t& index) override;
    bool nextStartPoint(double (&p)[3]) override { return nextDirectionalStart(p); }
    int32_t startEstimate(double (&axisPoint)[3], double (&axis)[3], double& radius) override;

protected:
    void startChosen(const double (&axisPoint)[3], const double (&axis)[3]) override;

private:
    void contact(const FitSample& s, const double (&axisPoint)[3], const double (&axis)[3], double (&p)[3]) const;
    int32_t side = 1;  // 1: the probe travelled towards the axis, 2: away from it
};

void GetFitCylinderInfo(ProbedPointList& points, FitInfo& info);
int32_t FitCylinder(const Projection& projection, MathCylinder& result, const CountPtr<ProbedPointList>& points);

struct CylinderReference {
    double point[3] = {0.0, 0.0, 0.0};
    double direction[3] = {0.0, 0.0, 0.0};
    double diameter = 0.0;
    char fileName[512] = {};
};
bool readCylinderReference(const String& dataSetName, CylinderReference& out);
void compareCylinderWithReference(const MathCylinder& result, const CylinderReference& reference);
