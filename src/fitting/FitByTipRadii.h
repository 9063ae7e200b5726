#pragma once
// The choice of a three-dimensional fit's variant by the tips its points were probed with: the
// plain variant when every tip radius is zero, the mixed-radius one when they differ, else the
// single-radius one. Each logs its line before it runs.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "fitting/FitInfo.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"

struct TipVariantTexts {
    const char* zeroRadius;
    const char* singleRadius;
    const char* mixedRadii;
};

// A fit in space: the points set aside by an earlier filtration back in use, too few below five,
// the options of the filtration (options), then the variant by the tips.
template <class Zrp, class Srp, class Mrp, class Info>
int32_t fitInSpaceByTipRadii(const CountPtr<ProbedPointList>& points, Info& info,
                             void (*options)(ProbedPointList&, FitInfo&), const TipVariantTexts& texts);

// What a fit in space stores in its result beside the shape: the projection, the points, the
// extreme points and the form.
template <class Result>
void storeInSpace(Result& result, const FitInfo& info, const CountPtr<ProbedPointList>& points)
{
    result.setProjection(static_cast<int32_t>(Projection::k3D));
    result.setProbedPoints(points);
    result.traits().setExtremePoints(info.minIndex, info.maxIndex);
    result.setForm(info.maxResidual - info.minResidual);
}

template <class Zrp, class Srp, class Mrp, class Info>
int32_t fitByTipRadii(const CountPtr<ProbedPointList>& points, Info& info, const TipVariantTexts& texts)
{
    if (points->allRadiiZero()) {
        logLine(texts.zeroRadius);
        FitEngine3<Zrp> engine(points);
        return engine.fit(info);
    }
    if (points->hasMixedRadii()) {
        logLine(texts.mixedRadii);
        FitEngine3<Mrp> engine(points);
        return engine.fit(info);
    }
    logLine(texts.singleRadius);
    FitEngine3<Srp> engine(points);
    return engine.fit(info);
}

template <class Zrp, class Srp, class Mrp, class Info>
int32_t fitInSpaceByTipRadii(const CountPtr<ProbedPointList>& points, Info& info,
                             void (*options)(ProbedPointList&, FitInfo&), const TipVariantTexts& texts)
{
    points->restoreSavedPoints();
    if (points->count() < 5)
        return kFitTooFew;
    options(*points, info);
    return fitByTipRadii<Zrp, Srp, Mrp>(points, info, texts);
}
