#pragma once
// The display page: the display resolutions of lengths (mm, inch) and angles (degrees-minutes-
// seconds, decimal degrees), the units at start-up, the radix, angle, time and date formats, the
// display mode switching, the video DRO's alpha blend (with video edge detection) and the last-
// feature summary (unless both Z and Q exist), and the way to the extra menu's configuration.
// An emptied box keeps its setting.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class SetupCenterDisplayWindow : public SetupPage {
public:
    enum Value : int32_t {
        kTimeFormat,
        kDateFormat,
        kRadix,
        kAngularUnits,
        kMetricRes,
        kInchRes,
        kDmsRes,
        kDdRes,
        kStartupUnits,
        kAlphaBlend,
        kDisplayMode,
        kExtraMenu,
        kLastFeat,
        kValueCount
    };

    SetupCenterDisplayWindow();

    void save() override;
    void load() override;

    // Null for a row that is not built.
    Control* value(Value which) const { return mValues[which].isValid() ? &*mValues[which] : nullptr; }

private:
    CountPtr<Control> mValues[kValueCount];
};

CountPtr<Control> makeDisplayPage();
