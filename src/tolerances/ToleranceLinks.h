#pragma once
// What the evaluations need of the feature model, which is built above the tolerances: a feature
// found by id, seen through the few things a tolerance reads of it. The feature model installs
// its own at start-up; the default finds nothing, and in the running program its first call logs
// "ToleranceLinks::findFeature not connected".

#include <cstdint>

#include "containers/CountPtr.h"
#include "string/String.h"

class MathFeat;
class ProbedPointList;

// A feature as a tolerance sees it. The result and the points may be empty.
struct TolFeatureView {
    int32_t id = 0;
    // The kind of the result, 15 without one.
    int32_t type = 15;
    // 0 "3D", 1 "YZ", 2 "ZX", 3 "XY", 4 "**"; 0 without a result.
    int32_t projectionCode = 0;
    // The stored number of points it was measured from; 0 for constructed and typed-in features.
    int32_t pointCount = 0;
    // For a "3D" result with an axis: the plane across its dominant axis.
    bool hasAxisProjection = false;
    int32_t axisProjection = 0;
    String label;
    CountPtr<MathFeat> result;
    CountPtr<ProbedPointList> points;
};

class ToleranceLinks {
public:
    virtual ~ToleranceLinks() = default;
    // False, out untouched, when no feature has the id.
    virtual bool findFeature(int32_t id, TolFeatureView& out);
};

// The links in use; never null. The object is not owned; null puts the default back.
ToleranceLinks& toleranceLinks();
void setToleranceLinks(ToleranceLinks* links);
