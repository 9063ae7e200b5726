/*
 * Answers the Machine and OeMachine interfaces by forwarding each call to the CNC settings, the
 * zoom or the CNC start-up. The objects hold no state, so a changed setting shows in the next
 * call.
 */
#include "cnc/MachineService.h"

#include "cnc/CncSettings.h"
#include "cnc/CncStartup.h"
#include "cnc/Zoom.h"
#include "probes/core/OpticalEdgeSources.h"
#include "services/Machine.h"

namespace {

class MachineService final : public Machine {
public:
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }

    double getVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }

    bool isZoomMoving() override { return gZoom.isMoving(); }

    // The leading :: picks the free function; without it the method would call itself without end.
    void initializeCnc() override { ::initializeCnc(); }
};

// The automatic circle's speeds from the CNC settings.
class CncOeMachine final : public OeMachine {
public:
    double axisVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    int32_t probingSpeed() override { return gCncSettings.getProbingSpeed(); }
    int32_t nonProbingSpeed() override { return gCncSettings.getNonProbingSpeed(); }
};

}  // namespace

Machine& machineService()
{
    // Built on the first call, so it can be used while other globals are still being constructed.
    static MachineService service;
    return service;
}

OeMachine& cncOeMachine()
{
    static CncOeMachine machine;
    return machine;
}
