#pragma once
// The measure page: whether a measurement finishes by itself, the minimum point counts of every
// feature kind and of the level and skew operations, how features follow a coordinate-system
// change, signed or absolute distances, point filtration with its factors, the optical-edge
// crosshair entry and the NIST test switch. The rows are fixed by the machine when the page is
// built. An emptied box keeps its setting.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class SetupCenterMeasureWindow : public SetupPage {
public:
    enum Value : int32_t {
        kAnnotation,
        kMinPoint,
        kMinLine,
        kMinCircle,
        kMinArc,
        kMinSkew,
        kMinLevel,
        kMinPlane,
        kMinSphere,
        kMinCone,
        kMinCylinder,
        kLockFeatures,
        kAutoSave,
        kDistances,
        kPointFiltration,
        kQuantization,
        kSigma,
        kProportion,
        kCrosshairTimeout,
        kCrosshairDistance,
        kNist,
        kMagic,
        kValueCount
    };

    SetupCenterMeasureWindow();

    void save() override;
    void load() override;

    // Null for a row that is not built.
    Control* value(Value which) const { return mValues[which].isValid() ? &*mValues[which] : nullptr; }

private:
    CountPtr<Control> mValues[kValueCount];
};

CountPtr<Control> makeMeasurePage();
