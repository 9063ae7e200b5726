#pragma once
// The choice of a three-dimensional fit's variant by the tips its points were probed with: the
// plain variant when every tip radius is zero, the mixed-radius one when they differ, else the
// single-radius one. Each logs its line before it runs.

#include <cstdint>

#include "containers/CountPtr.h"
#include "fitting/FitEngine.h"
#include "geometry/ProbedPointList.h"
#include "module/OtLog.h"

struct TipVariantTexts {
    const char* zeroRadius;
    const char* singleRadius;
    const char* mixedRadii;
};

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
