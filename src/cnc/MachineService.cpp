#include "cnc/MachineService.h"

#include "cnc/CncSettings.h"

namespace {

class MachineService final : public Machine {
public:
    double cncVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    double conZone(int32_t axis) override { return gCncSettings.getConZone(axis); }
    double vedMoveDelay() override { return gCncSettings.getVedMoveDelay(); }
    int32_t probingSpeed() override { return gCncSettings.getProbingSpeed(); }
    int32_t nonProbingSpeed() override { return gCncSettings.getNonProbingSpeed(); }
    double approachDistance() override { return gCncSettings.getApproachDistance(); }
    double searchDistance() override { return gCncSettings.getSearchDistance(); }
    int32_t defaultFixturingMode() override { return gCncSettings.getDefaultFixturingMode(); }
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }
};

MachineService gMachineService;

}  // namespace

Machine& machineService() { return gMachineService; }
