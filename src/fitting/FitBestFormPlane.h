#pragma once
// Minimum-zone planes: the orientation of the thinnest slab between two parallel planes that
// holds the points, with the plane in the middle of the slab. The search runs over the two minor
// components of the unit normal inside a box of 0.04 about the least-squares normal; the exact
// slab from the contact exchange then replaces a search that stopped at a thicker kink.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/SolverBase.h"
#include "geometry/core/ProbedPointList.h"
#include "posvec/Projection.h"

class MathPlane;

class BestFormPlaneDataEngine {
public:
    virtual ~BestFormPlaneDataEngine() = default;
    virtual void reset() = 0;
    virtual void axisIndices(int32_t& first, int32_t& second, int32_t& normal) = 0;
    virtual bool nextPoint(double (&p)[3], double& radius) = 0;
    virtual bool currentTipRadius(double& radius) = 0;
    // The points as stored arrays (x, y, z triples and tip radii), in the order nextPoint gives
    // them; false when the engine reads point by point.
    virtual bool storedPoints(const double*& xyz, const double*& radii, int32_t& n)
    {
        (void)xyz;
        (void)radii;
        (void)n;
        return false;
    }
};

class BestFormPlaneDataEngineTix : public BestFormPlaneDataEngine {
public:
    BestFormPlaneDataEngineTix(const CountPtr<ProbedPointList>& points, const Projection& projection);
    void reset() override;
    void axisIndices(int32_t& first, int32_t& second, int32_t& normal) override;
    bool nextPoint(double (&p)[3], double& radius) override;
    bool currentTipRadius(double& radius) override;
    bool storedPoints(const double*& xyz, const double*& radii, int32_t& n) override;
    ~BestFormPlaneDataEngineTix() override;
    BestFormPlaneDataEngineTix(const BestFormPlaneDataEngineTix&) = delete;
    BestFormPlaneDataEngineTix& operator=(const BestFormPlaneDataEngineTix&) = delete;

private:
    CountPtr<ProbedPointList> mPoints;
    ProbedPtIterator mIterator;
    ProbedPt mCurrent;
    Projection mProjection;
    // The points in use read once: every evaluation of the objective walks all of them.
    double* mXyz = nullptr;
    double* mRadii = nullptr;
    int32_t mStored = 0;
};

class MinFormPlaneSolver : public SolverBase<2> {
public:
    // Stands for a trial normal outside the unit disc, wider than any zone.
    static constexpr double kOutsideDisc = 1e30;

    bool solve(const double (&start)[2], const double (&tolerances)[2], const double (&bounds)[4],
               double (&solution)[2], BestFormPlaneDataEngine& engine);
    double evaluate(double a, double b) override;
    int32_t lowIndex() const { return mLow; }
    int32_t highIndex() const { return mHigh; }

private:
    BestFormPlaneDataEngine* mEngine = nullptr;
    int32_t mLow = 0;
    int32_t mHigh = 0;
};

// The projection is overwritten: the working projection during the search, "3D" after it.
int32_t FitBestFormPlane(Projection& projection, MathPlane& result, const CountPtr<ProbedPointList>& points);
