#pragma once
// Minimum-zone lines of a feature in a projection plane: the direction of the narrowest band
// between two parallel lines that holds the points, with the line in the middle of the band.
// The search starts at the least-squares direction and minimises the band width over the angle;
// the exact band from the convex hull then replaces a search that stopped at a wider kink.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/SolverBase.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/Projection.h"

class MathLine;

class BestFormFitDataEngine {
public:
    virtual ~BestFormFitDataEngine() = default;
    virtual void reset() = 0;
    virtual int32_t count() = 0;
    virtual bool nextProbedPoint(double (&x)[2], double (&p)[2], double& radius) = 0;
    // (h, v) moved by r n for a point with a tip radius.
    virtual bool nextPointAlong(double (&x)[2], const double (&n)[2]) = 0;
};

class BestFormFitDataEngineTix : public BestFormFitDataEngine {
public:
    BestFormFitDataEngineTix(const Projection& projection, const CountPtr<ProbedPointList>& points);
    void reset() override;
    int32_t count() override;
    bool nextProbedPoint(double (&x)[2], double (&p)[2], double& radius) override;
    bool nextPointAlong(double (&x)[2], const double (&n)[2]) override;

private:
    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mIterator;
    ProbedPt mCurrent;
    Projection mProjection;
};

class MinFormSolver : public SolverBase<1> {
public:
    explicit MinFormSolver(BestFormFitDataEngine& engine) : mEngine(&engine) {}
    // The zone width for the line direction at the angle in degrees; logs one line.
    double evaluate(double degrees) override;
    // Mean of the compensated points; n is turned along the first point's approach.
    void centroid(double (&center)[2], double (&n)[2]);

private:
    BestFormFitDataEngine* mEngine;
};

int32_t FitBestFormLine(const Projection& projection, MathLine& result, const CountPtr<ProbedPointList>& points);
