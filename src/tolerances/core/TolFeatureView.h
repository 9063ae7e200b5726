#pragma once
// A feature as the evaluations see it: the few things a tolerance reads of it. The feature model
// (built above the tolerances) finds it by id through the finder the wiring installs.

#include <cstdint>

#include "containers/CountPtr.h"
#include "geometry/core/Forward.h"
#include "string/String.h"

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

// Finds a feature by id for the evaluations; until the wiring installs the feature model's, none
// is found.
class TolFeatureFinder {
public:
    virtual ~TolFeatureFinder() = default;
    virtual bool findFeature(int32_t, TolFeatureView&) { return false; }
};

// The finder in use; never null. The object is not owned; null puts the empty one back.
TolFeatureFinder& tolFeatureFinder();
void setTolFeatureFinder(TolFeatureFinder* finder);
