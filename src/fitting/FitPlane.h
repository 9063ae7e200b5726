#pragma once
// Least-squares planes. The start is the principal plane of the points (mean and the eigenvector
// of the smallest eigenvalue of the scatter matrix); Gauss-Newton then refines the two minor
// components of the normal and the offset, the dominant component following from the unit length.
// The residual of a point is its signed distance along the normal.
//
// With a probe radius the tip centres are fitted and the plane moved by the radius towards the
// material; the normal points against the probing direction.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

struct PlaneFitInfo : FitInfo {
    double center[3] = {0.0, 0.0, 0.0};
    double normal[3] = {0.0, 0.0, 1.0};
    double corners[4][3] = {};  // lower left, lower right, upper left, upper right
};

class FitPlaneBase3D : public FitPointSource {
public:
    virtual bool nextStartPoint(double (&p)[3]) = 0;
    virtual bool nextFitPoint(double (&p)[3], const double (&normal)[3]) = 0;
    virtual bool nextResidualPoint(double (&p)[3], int32_t& index, const double (&normal)[3]) = 0;
    virtual bool nextExtentPoint(double (&p)[3], const double (&normal)[3]) = 0;
    virtual void orientNormal(PlaneFitInfo& info) = 0;

    virtual bool startEstimate(double (&center)[3], double (&normal)[3]);
    virtual bool iterate(double (&center)[3], double (&normal)[3], double tolerance, int32_t maxSteps);
    virtual int32_t fit(PlaneFitInfo& info);

    void residualPass(PlaneFitInfo& info);
    void extentCorners(PlaneFitInfo& info);
    // Both in one pass over the residual points.
    void residualAndExtentPass(PlaneFitInfo& info);

protected:
    void formAndSigma(PlaneFitInfo& info) { info.endPass(count()); }
    // True when every pass reads the positions as stored; they are then read once per fit.
    virtual bool rawPositions() const { return false; }
    const double* positions(int32_t& n)
    {
        if (!rawPositions() || !mPositions.gather(*this))
            return nullptr;
        n = mPositions.count();
        return mPositions.data();
    }
    PositionBuffer mPositions;
    // Lower-left to upper-right from the bounding values of the two minor axes.
    static void cornersFrom(PlaneFitInfo& info, const double (&low)[2], const double (&high)[2]);
};

class FitPlane3D_ZRP : public FitPlaneBase3D {
public:
    bool nextStartPoint(double (&p)[3]) override;
    bool nextFitPoint(double (&p)[3], const double (&normal)[3]) override;
    bool nextResidualPoint(double (&p)[3], int32_t& index, const double (&normal)[3]) override;
    bool nextExtentPoint(double (&p)[3], const double (&normal)[3]) override;
    void orientNormal(PlaneFitInfo& info) override;

protected:
    bool rawPositions() const override { return true; }
};

class FitPlane3D_SRP : public FitPlane3D_ZRP {
public:
    void orientNormal(PlaneFitInfo& info) override;
    int32_t fit(PlaneFitInfo& info) override;
    virtual void applyTipRadius(PlaneFitInfo& info);
};

class FitPlane3D_MRP : public FitPlaneBase3D {
public:
    bool nextStartPoint(double (&p)[3]) override;
    bool nextFitPoint(double (&p)[3], const double (&normal)[3]) override;
    bool nextResidualPoint(double (&p)[3], int32_t& index, const double (&normal)[3]) override;
    bool nextExtentPoint(double (&p)[3], const double (&normal)[3]) override;
    void orientNormal(PlaneFitInfo& info) override;

private:
    // The point moved by its radius along the normal, to the side its probe travelled to.
    static void contact(const FitSample& s, const double (&normal)[3], double (&p)[3]);
};

void GetFitPlaneInfo(ProbedPointList& points, FitInfo& info);
int32_t FitPlane(const Projection& projection, MathPlane& result, const CountPtr<ProbedPointList>& points);
