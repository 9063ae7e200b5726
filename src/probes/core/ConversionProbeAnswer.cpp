/*
 * Gives the position conversion the current tip of the holder manager, or false when there is no
 * manager or no valid tip.
 */
#include "probes/core/ConversionProbeAnswer.h"

#include "geometry/core/ConversionSources.h"
#include "geometry/core/ProbeTip.h"
#include "probes/core/ProbeHolderManager.h"

namespace {

class HolderConversionProbe final : public ConversionProbe {
public:
    bool currentTip(CountPtr<ProbeTip>& tip) override
    {
        ProbeHolderManager* manager = probeHolderManager();
        if (manager == nullptr)
            return false;
        // Read into a local first, so the caller's tip is untouched when the answer is false.
        CountPtr<ProbeTip> current;
        manager->getCurrentTip(current);
        if (!current.isValid())
            return false;
        tip = current;
        return true;
    }
};

HolderConversionProbe gHolderConversionProbe;

}  // namespace

ConversionProbe& holderConversionProbe() { return gHolderConversionProbe; }
