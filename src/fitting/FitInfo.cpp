/*
 * Gathers the statistics of a residual pass and chooses the filtration options. A pass runs
 * beginPass, one add call per point, then endPass, which turns the running sum into the mean,
 * picks the worst point and derives sigma from the stored residuals. Without allocateResiduals
 * beforehand, with pointCount already set, sigma comes out as 0.
 */
#include "fitting/FitInfo.h"

#include <cmath>
#include <new>

#include "fitting/FitSettings.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"

bool FitInfo::allocateResiduals()
{
    releaseResiduals();
    residuals = new (std::nothrow) double[pointCount > 0 ? pointCount : 1];
    return residuals != nullptr;
}

void FitInfo::releaseResiduals()
{
    delete[] residuals;
    residuals = nullptr;
}

void FitInfo::beginPass(bool resetIndices)
{
    // The extremes start from 0, not from the first residual, so minResidual never rises above 0
    // and maxResidual never falls below it.
    minResidual = maxResidual = meanResidual = 0.0;
    if (resetIndices)
        minIndex = maxIndex = 0;
}

void FitInfo::addDistance(int32_t index, double distance)
{
    if (residuals != nullptr && index >= 0 && index < pointCount)
        residuals[index] = distance;
    meanResidual += distance;
    if (distance > maxResidual) {
        maxResidual = distance;
        maxIndex = index;
    }
}

void FitInfo::endPass(int32_t n, bool unsignedResiduals)
{
    if (unsignedResiduals) {
        worstResidual = maxResidual;
        worstIndex = maxIndex;
    } else {
        // The larger deviation on either side wins and a tie goes to minIndex: -0.03 and 0.02 give
        // 0.03 at minIndex.
        worstResidual = -minResidual;
        if (worstResidual < maxResidual) {
            worstResidual = maxResidual;
            worstIndex = maxIndex;
        } else {
            worstIndex = minIndex;
        }
    }
    if (n <= 0) {
        sigma = 0.0;
        return;
    }
    meanResidual /= n;
    double sum = 0.0;
    if (residuals != nullptr) {
        for (int32_t i = 0; i < n && i < pointCount; ++i) {
            double e = residuals[i] - meanResidual;
            sum += e * e;
        }
    }
    // One point has no spread; dividing by n - 1 = 0 would make sigma NaN.
    sigma = n > 1 ? std::sqrt(sum / (n - 1)) : 0.0;
}

void GetFitInfoOptions(int32_t pointCount, int32_t countSetting, const char* logText, FitInfo& info)
{
    info.pointCount = pointCount;
    info.filterEnabled = pointCount > 9 && FitSettings::enablePointFiltration() == 1;
    if (!info.filterEnabled)
        return;
    info.quantizationFactor = FitSettings::quantizationFactor();
    info.sigmaFactor = FitSettings::sigmaFactor();
    // The cast rounds down: 25 points at a factor of 0.75 may be thinned to 18.
    info.minKeptCount = static_cast<int32_t>(pointCount * FitSettings::proportionFactor());
    // The shape's own minimum count can still switch filtration off here.
    if (pointCount < countSetting) {
        gOtLog << logText << countSetting << '\n';
        info.filterEnabled = false;
    }
}

void GetFitLineInfo(ProbedPointList& points, FitInfo& info)
{
    GetFitInfoOptions(points.count(), FitSettings::fwdLine(), "GetFitLineInfo disabling filtration: ", info);
}

void GetFitCircleInfo(ProbedPointList& points, CircleFitInfo& info) { GetFitCircleInfo(points, info, false); }

void GetFitCircleInfo(ProbedPointList& points, CircleFitInfo& info, bool arc)
{
    if (arc)
        info.isArc = true;
    GetFitInfoOptions(points.count(), arc ? FitSettings::fwdArc() : FitSettings::fwdCircle(),
                      "GetFitCircleInfo disabling filtration: ", info);
}
