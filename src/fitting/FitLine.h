#pragma once
// Least-squares lines. In a projection plane the line is held as n . x + c = 0 with a unit
// normal n on the left of its direction; the direction is oriented so that the normal points
// against the probe's approach, which makes residuals positive on the material-free side. In
// space the line is the principal axis of the points, without probe compensation.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/Forward.h"
#include "posvec/Projection.h"

class String;

class FitLineBase2D : public FitPointSource {
public:
    // The fit driver; iterate is clear for the single-radius variant, whose estimate is final.
    int32_t fit(LineFitInfo& info, bool iterate);
    bool startEstimate(double (&center)[3], double (&direction)[3], LineFitInfo& info);
    bool iterate(double (&center)[3], double (&direction)[3], double tolerance, int32_t maxSteps);
    void residualPass(LineFitInfo& info);
    void residualAndExtremesPass(LineFitInfo& info);
    void extremesPass(LineFitInfo& info);

protected:
    virtual bool nextPointAlong(double (&x)[2], const double (&n)[2]) = 0;
    virtual bool nextPointCompensated(double (&x)[2]) = 0;
    virtual bool nextPoint3Compensated(double (&x)[3]) = 0;
    virtual bool nextPointAlongIndexed(double (&x)[2], const double (&n)[2], int32_t& index) = 0;
    virtual void orientDirection(LineFitInfo& info) { (void)info; }
    bool nextRawPoint(double (&x)[2]);

    // The normal points against the approach of the last point read.
    void orientByCurrentProbe(LineFitInfo& info);
    static void depthRule(LineFitInfo& info);

private:
    // Steps 3 and 4 of the extreme-point search, once start holds the first extreme.
    void finishExtremes(LineFitInfo& info, bool along, double (&first)[2]);
    bool readExtremePoint(bool along, const double (&n)[2], double (&x)[2]);
};

class FitLine2D_ZRP : public FitLineBase2D {
public:
    int32_t fit(LineFitInfo& info);

protected:
    bool nextPointAlong(double (&x)[2], const double (&n)[2]) override;
    bool nextPointCompensated(double (&x)[2]) override;
    bool nextPoint3Compensated(double (&x)[3]) override;
    bool nextPointAlongIndexed(double (&x)[2], const double (&n)[2], int32_t& index) override;
    void orientDirection(LineFitInfo& info) override { orientByCurrentProbe(info); }
};

class FitLine2D_SRP : public FitLine2D_ZRP {
public:
    int32_t fit(LineFitInfo& info);
    void compensateResult(LineFitInfo& info);
};

class FitLine2D_MRP : public FitLineBase2D {
public:
    int32_t fit(LineFitInfo& info);

protected:
    bool nextPointAlong(double (&x)[2], const double (&n)[2]) override;
    bool nextPointCompensated(double (&x)[2]) override;
    bool nextPoint3Compensated(double (&x)[3]) override;
    bool nextPointAlongIndexed(double (&x)[2], const double (&n)[2], int32_t& index) override;
    void orientDirection(LineFitInfo& info) override { orientByCurrentProbe(info); }
};

class FitLineBase3D : public FitPointSource {
public:
    bool startEstimate(double (&center)[3], double (&direction)[3]);
};

class FitLine3D_ZRP : public FitLineBase3D {
public:
    int32_t fit(LineFitInfo& info);

private:
    void residualPass(LineFitInfo& info);
    void extremesPass(LineFitInfo& info);
};

// Projection order (h, v, d) to world order, for center, direction, start and end.
void LineToWorld(LineFitInfo& info, const Projection& projection);

int32_t FitLine(const Projection& projection, MathLine& result, const CountPtr<ProbedPointList>& points);
void CheckLineReference(const MathLine& result, const String& dataSetName);
