#pragma once
// The options and statistics of one fit. An entry point makes one on its stack, lets the
// option function of its shape fill the filtration options, hands it to the engine and reads
// the geometry, the extreme points and the form back from it.
//
// Statuses of every entry point: 0 success, 1 too few points or a degenerate result, 2 tip radii
// differ without a multiple-radius variant, 3 no start estimate or a shape that cannot be built
// from its points, 5 no convergence or a failed solver, 6 no probe-radius compensation in 3D.

#include <cstdint>

class ProbedPointList;

enum FitStatus : int32_t {
    kFitOk = 0,
    kFitTooFew = 1,
    kFitMixedRadii = 2,
    kFitNoEstimate = 3,
    kFitNoConvergence = 5,
    kFitNo3DCompensation = 6,
};

struct FitInfo {
    int32_t material = 0;
    int32_t minIndex = -1;
    int32_t maxIndex = -1;
    int32_t worstIndex = 0;
    double minResidual = 0.0;
    double maxResidual = 0.0;
    double worstResidual = 0.0;
    double sigma = 0.0;
    bool filterEnabled = false;
    bool singlePass = false;
    int32_t pointCount = 0;
    int32_t keptCount = 0;
    int32_t minKeptCount = 0;
    double quantizationFactor = 0.0;
    double sigmaFactor = 0.0;
    double meanResidual = 0.0;
    double* residuals = nullptr;

    FitInfo() = default;
    FitInfo(const FitInfo&) = delete;
    FitInfo& operator=(const FitInfo&) = delete;
    ~FitInfo() { releaseResiduals(); }

    bool allocateResiduals();
    void releaseResiduals();

    // One residual pass: begin, add each point in list order, end with the number of points.
    void beginPass(bool resetIndices);
    void addResidual(int32_t index, double residual)
    {
        if (residuals != nullptr && index >= 0 && index < pointCount)
            residuals[index] = residual;
        meanResidual += residual;
        if (residual > maxResidual) {
            maxResidual = residual;
            maxIndex = index;
        } else if (residual < minResidual) {
            minResidual = residual;
            minIndex = index;
        }
    }
    // A pass of unsigned distances tracks only the largest one.
    void addDistance(int32_t index, double distance);
    void endPass(int32_t n, bool unsignedResiduals = false);

    bool shouldRemoveWorst() const
    {
        return keptCount > minKeptCount && worstResidual > quantizationFactor && worstResidual >= sigmaFactor * sigma;
    }
};

// The filtration of the fits in the plane and of the line in space: while the worst point's
// residual calls for it, source drops that point, refit() fits the rest again (false when it
// cannot) and residualPass() takes the residuals again, each pass on its own. False, with the
// residuals released, where a refit failed.
template <class Source, class Refit, class ResidualPass>
bool removeWorstPoints(Source& source, FitInfo& info, Refit&& refit, ResidualPass&& residualPass)
{
    info.keptCount = info.pointCount;
    if (!info.filterEnabled)
        return true;
    while (info.shouldRemoveWorst()) {
        source.removePoint(info.worstIndex);
        --info.keptCount;
        if (!refit()) {
            info.releaseResiduals();
            return false;
        }
        info.singlePass = false;
        residualPass();
    }
    return true;
}

// FitInfo::addResidual on copies of the pass's statistics, for the passes over stored positions:
// kept in registers, they are not stored through the info on every point. Taken from the info
// after beginPass, handed back before endPass.
struct ResidualTally {
    double* residuals;
    int32_t pointCount;
    int32_t minIndex, maxIndex;
    double minResidual, maxResidual, meanResidual;

    explicit ResidualTally(const FitInfo& info)
        : residuals(info.residuals), pointCount(info.pointCount), minIndex(info.minIndex), maxIndex(info.maxIndex),
          minResidual(info.minResidual), maxResidual(info.maxResidual), meanResidual(info.meanResidual)
    {}
    void add(int32_t index, double residual)
    {
        if (residuals != nullptr && index >= 0 && index < pointCount)
            residuals[index] = residual;
        meanResidual += residual;
        if (residual > maxResidual) {
            maxResidual = residual;
            maxIndex = index;
        } else if (residual < minResidual) {
            minResidual = residual;
            minIndex = index;
        }
    }
    void storeInto(FitInfo& info) const
    {
        info.minIndex = minIndex;
        info.maxIndex = maxIndex;
        info.minResidual = minResidual;
        info.maxResidual = maxResidual;
        info.meanResidual = meanResidual;
    }
};

// Positions in projection order (h, v, d) during a two-dimensional fit, x, y, z afterwards.
struct LineFitInfo : FitInfo {
    double center[3] = {0.0, 0.0, 0.0};
    double direction[3] = {1.0, 0.0, 0.0};
    double start[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
};

struct CircleFitInfo : FitInfo {
    double center[3] = {0.0, 0.0, 0.0};
    double normal[3] = {0.0, 0.0, 1.0};
    double radius = 0.0;
    bool isArc = false;
    double startPos[3] = {0.0, 0.0, 0.0};
    double endPos[3] = {0.0, 0.0, 0.0};
    double arcSpan = 0.0;
};

// Fill the filtration options from the settings; they log when the point count disables it.
void GetFitInfoOptions(int32_t pointCount, int32_t countSetting, const char* logText, FitInfo& info);
void GetFitLineInfo(ProbedPointList& points, FitInfo& info);
void GetFitCircleInfo(ProbedPointList& points, CircleFitInfo& info);
void GetFitCircleInfo(ProbedPointList& points, CircleFitInfo& info, bool arc);
