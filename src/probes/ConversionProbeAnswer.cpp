/*
 * Answers a request for the current probe tip by asking the probe holder manager, through one
 * static object handed out by reference.
 */
#include "probes/ConversionProbeAnswer.h"

#include "geometry/ConversionSources.h"
#include "geometry/ProbeTip.h"
#include "probes/ProbeHolderManager.h"

namespace {

class HolderConversionProbe final : public ConversionProbe {
public:
    bool currentTip(CountPtr<ProbeTip>& tip) override
    {
        ProbeHolderManager* manager = probeHolderManager();
        if (manager == nullptr)
            return false;
        CountPtr<ProbeTip> current;
        manager->getCurrentTip(current);
        if (!current.isValid())
            return false;
        // Written only on success: without a manager or a valid tip, the caller's pointer keeps
        // its value.
        tip = current;
        return true;
    }
};

HolderConversionProbe gHolderConversionProbe;

}  // namespace

ConversionProbe& holderConversionProbe() { return gHolderConversionProbe; }
