#pragma once
// Circles by form criteria, in a projection plane, for points with one common tip radius:
//   FitMaxInscribedCircle     the largest circle with no point inside (a bore's gauge);
//   FitMinSuperscribedCircle  the smallest circle with no point outside (a boss's ring gauge);
//   FitLeastRadialCircle      the centre of least radial separation.
// The first two walk a centre from the least-squares arc's centre until three contact points
// enclose it, and need points covering at least 185 degrees; their result is then finished by
// the exact circle (the contact walk of the empty circle, Welzl's enclosing circle). Status 7 in
// "3D", 8 for a span below 185 degrees.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/SolverBase.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/Projection.h"

class MathCircle;

class MinMaxFitDataEngine {
public:
    virtual ~MinMaxFitDataEngine() = default;
    virtual void reset() = 0;
    virtual bool nextPoint(double& h, double& v) = 0;
    virtual bool pointAt(int32_t index, double& h, double& v) = 0;
};

class MinMaxFitDataEngineTix : public MinMaxFitDataEngine {
public:
    MinMaxFitDataEngineTix(const Projection& projection, const CountPtr<ProbedPointList>& points);
    void reset() override;
    bool nextPoint(double& h, double& v) override;
    bool pointAt(int32_t index, double& h, double& v) override;
    bool nextPointWithProbe(double (&p)[2], double (&u)[2], double& radius);

private:
    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mIterator;
    ProbedPt mCurrent;
    Projection mProjection;
};

class LeastRadialSolver : public SolverBase<2> {
public:
    explicit LeastRadialSolver(MinMaxFitDataEngine& engine) : mEngine(&engine) {}
    double evaluate(double x, double y) override;
    double midRange() const { return mMidRange; }

private:
    MinMaxFitDataEngine* mEngine;
    double mMidRange = 0.0;
};

bool maxInscribedSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, int32_t start, double form);
bool minSuperscribedSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, int32_t start,
                           double form);
bool leastRadialSearch(MinMaxFitDataEngine& engine, double (&center)[2], double& radius, double form);
void applyTipRadius(MinMaxFitDataEngineTix& engine, const double (&center)[2], double& radius);

int32_t FitMaxInscribedCircle(const Projection& projection, MathCircle& result,
                              const CountPtr<ProbedPointList>& points);
int32_t FitMinSuperscribedCircle(const Projection& projection, MathCircle& result,
                                 const CountPtr<ProbedPointList>& points);
int32_t FitLeastRadialCircle(const Projection& projection, MathCircle& result, const CountPtr<ProbedPointList>& points);
