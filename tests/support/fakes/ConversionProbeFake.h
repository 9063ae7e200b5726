#pragma once
// The shared fake of the probe tip the position conversion reads: none until a test sets one.
// Installed while it lives.

#include "geometry/core/ConversionSources.h"
#include "geometry/core/ProbeTip.h"
#include "services/ScopedService.h"

class ConversionProbeFake : public ConversionProbe {
public:
    bool currentTip(CountPtr<ProbeTip>& out) override
    {
        if (!tip.isValid())
            return false;
        out = tip;
        return true;
    }

    CountPtr<ProbeTip> tip;

private:
    ScopedService<ConversionProbe> mInstalled{this, conversionProbe, setConversionProbe};
};
