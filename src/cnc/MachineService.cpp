#include "cnc/MachineService.h"

#include "cnc/AutoHome.h"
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

    // The speed toggle is the fine speed, the motors are CNC on.
    bool isSpeedToggle() override { return gCncSettings.isFineSpeedMode(); }
    void setSpeedToggle(bool on) override { gCncSettings.setFineSpeedMode(on); }
    bool isAxisLock() override { return gCncSettings.isAxisLockMode(); }
    void setAxisLock(bool on) override { gCncSettings.setAxisLockMode(on); }
    bool isMotorsOn() override { return gCncSettings.isCncEnabled(); }
    void setMotorsOn(bool on) override { gCncSettings.enableCnc(on); }

    bool isAutoHomeEnabled() override { return gCncSettings.getEnableAutoHome(); }
    bool getAutoHomeUseLimits(int32_t axis) override { return gCncSettings.getAutoHomeUseLimits(axis); }
    int32_t getAutoHomeDir(int32_t axis) override { return gCncSettings.getAutoHomeDir(axis) ? 1 : 0; }
    int32_t getAutoHomeVel(int32_t axis) override { return gCncSettings.getAutoHomeVel(axis); }
    double getVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    int32_t probingSpeed() override { return gCncSettings.getProbingSpeed(); }
    int32_t nonProbingSpeed() override { return gCncSettings.getNonProbingSpeed(); }
    bool isSafeMovesEnabled() override { return gCncSettings.getEnableSafeMoves(); }
    // "mEnableSafeMoves" asks for the end of travel first; the reference-mark window never asks a
    // safe move.
    void startAutoHome(int32_t axis, int32_t finalGoal, int32_t initialDirection, double velocity, double maxVelocity,
                       bool useLimitSwitch, bool safeMoves) override
    {
        gAutoHome.start(axis, finalGoal, initialDirection != 0, velocity, maxVelocity, useLimitSwitch, safeMoves, false,
                        0.0);
    }
    void handleInConZoneMessage(int32_t message) override { gAutoHome.handleInConZoneMessage(message); }
    bool isAutoHomeActive() override { return gAutoHome.isActive(); }
    bool isSearchingRefMark() override { return gAutoHome.isSearchingRefMark(); }
    void setAutoHomeState(int32_t state) override { gAutoHome.setState(state); }
    void setAutoHomeVelocity(double percent) override { gAutoHome.SetVelocity(percent); }
    void sendSoftFences() override { gCncSettings.applySoftFenceSettings(); }

    bool isZoomMoving() override { return gZoom.isMoving(); }

    void initializeCnc() override { ::initializeCnc(); }
    void shutdownCnc() override { ::shutdownCnc(); }

    double cncVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    double conZone(int32_t axis) override { return gCncSettings.getConZone(axis); }
    double vedMoveDelay() override { return gCncSettings.getVedMoveDelay(); }
    double approachDistance() override { return gCncSettings.getApproachDistance(); }
    double searchDistance() override { return gCncSettings.getSearchDistance(); }
    int32_t defaultFixturingMode() override { return gCncSettings.getDefaultFixturingMode(); }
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
    static MachineService service;
    return service;
}

OeMachine& cncOeMachine()
{
    static CncOeMachine machine;
    return machine;
}
