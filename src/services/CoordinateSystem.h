#pragma once
// The coordinate system's operations that show message boxes, record program steps and push undo
// (the geometry's windows, steps and undo, geometry/windows), as the modules between use them: the
// DRO's zero and preset, and zero, level and skew on a feature. Until the program installs them the defaults do
// nothing and log once "CoordinateSystem::<function> not connected".

#include <cstdint>

#include "containers/CountPtr.h"

class MathFeat;

class CoordinateSystem {
public:
    virtual ~CoordinateSystem() = default;

    // The codes are the datum's (geometry/core/Datum.h).
    virtual void zeroAxes(int32_t code);
    virtual void preset(int32_t code, const double values[3]);
    virtual void presetQ(int32_t code, const double* value);
    // The defaults answer false: nothing was done.
    virtual bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code);
    virtual bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code);
    virtual bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis);
};

// The operations in use; never null. The object is not owned; null puts the defaults back.
CoordinateSystem& coordinateSystem();
void setCoordinateSystem(CoordinateSystem* operations);
