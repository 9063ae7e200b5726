#pragma once
// Minimisers of the form fits. SolverBase<1> minimises a function of one parameter: downhill
// bracketing with golden-ratio expansion and parabolic extrapolation, then Brent's method.
// SolverBase<2> minimises a function of two parameters inside a box about the start: line
// searches along each parameter and along the net step of each pass, each by the same bracketing
// and Brent's method. The objectives are piecewise smooth (a zone width), so both can stop at a
// kink short of the optimum; the fits polish their answers with exact methods afterwards.

#include <cstdint>

template <int N>
class SolverBase;

template <>
class SolverBase<1> {
public:
    virtual ~SolverBase() = default;
    virtual double evaluate(double parameter) = 0;

    // Brackets from lower and start, then Brent; upper takes no part. True when converged.
    bool minimize(double start, double& minimum, double tolerance, double lower, double upper);
    void bracket(double& a, double& b, double& c, double& fa, double& fb, double& fc);
    double brent(double ax, double bx, double cx, double tolerance, double& minimum, bool& converged);
};

template <>
class SolverBase<2> {
public:
    static constexpr int kMaxParameters = 8;

    virtual ~SolverBase() = default;
    virtual double evaluate(double a, double b) = 0;

    // bounds: low 1, high 1, low 2, high 2.
    bool solve(const double (&start)[2], const double (&tolerances)[2], const double (&bounds)[4],
               double (&solution)[2], double functionTolerance, int32_t passLimit);
    void setup(const double (&start)[2], const double (&tolerances)[2], const double (&bounds)[4]);
    bool minimise(double& value, int32_t passLimit);
    bool lineSearch(double& f);
    double lineValue(double t);
    void bracket(double& a, double& b, double& c, double& fa, double& fb, double& fc);
    double brent(double ax, double bx, double cx, double tolerance, double& minimum, bool& converged);

protected:
    double mStart[kMaxParameters] = {};
    double mCurrent[kMaxParameters] = {};
    double mHalfRange[kMaxParameters] = {};
    double mScale[kMaxParameters] = {};
    double mStep = 0.0;
    double mTolerance[kMaxParameters] = {};
    double mDirection[kMaxParameters] = {};
    double mFunctionTolerance = 0.0;
};
