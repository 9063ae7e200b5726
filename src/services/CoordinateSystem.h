#pragma once
// The coordinate system's operations that show message boxes, record program steps and push undo
// (the geometry's windows, steps and undo, geometry/windows), as the geometry and the modules
// between use them: the DRO's zero and preset, zero, level and skew on a feature, and the boxes
// and steps of the saved coordinate systems. Until the program installs them the defaults do
// nothing and log once "CoordinateSystem::<function> not connected".

#include <cstdint>

#include "containers/CountPtr.h"

class MathFeat;

class CoordinateSystem {
public:
    virtual ~CoordinateSystem() = default;

    // The codes are the datum's (geometry/Datum.h).
    virtual void zeroAxes(int32_t code);
    virtual void preset(int32_t code, const double values[3]);
    virtual void presetQ(int32_t code, const double* value);
    // The defaults answer false: nothing was done.
    virtual bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code);
    virtual bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code);
    virtual bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis);
    // The saved coordinate systems' refusal box (a text key) and their recorded steps; a save
    // step goes before the last step that uses the feature unless the id is 0.
    virtual void showUcsMessage(const char* key);
    virtual void recordSaveUcs(int32_t ucsId, int32_t beforeFeatureId);
    virtual void recordSelectUcs(int32_t ucsId);
};

// The operations in use; never null. The object is not owned; null puts the defaults back.
CoordinateSystem& coordinateSystem();
void setCoordinateSystem(CoordinateSystem* operations);
