// The CNC settings answer the geometry and the screens on part following; the homing machine and
// the CNC settings answer the reference-mark window.
#include "tarvo/Wiring.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "cnc/AutoHome.h"
#include "cnc/CncSettings.h"
#include "geometry/PartFollowLinks.h"

namespace {

class ProductPartFollowLinks final : public PartFollowLinks {
public:
    bool isPartFollow() override { return gCncSettings.isPartFollow(); }
    void setPartFollow(bool on) override { gCncSettings.setPartFollow(on); }
};

ProductPartFollowLinks gPartFollow;

class ProductHomingLinks final : public HomingLinks {
public:
    bool isAutoHomeEnabled() override { return gCncSettings.getEnableAutoHome(); }
    bool getAutoHomeUseLimits(int32_t axis) override { return gCncSettings.getAutoHomeUseLimits(axis); }
    int32_t getAutoHomeDir(int32_t axis) override { return gCncSettings.getAutoHomeDir(axis) ? 1 : 0; }
    int32_t getAutoHomeVel(int32_t axis) override { return gCncSettings.getAutoHomeVel(axis); }
    double getVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    bool isSafeMovesEnabled() override { return gCncSettings.getEnableSafeMoves(); }
    // The safe-moves setting asks for the end of travel first; the window never asks a safe move.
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
};

ProductHomingLinks gHoming;

}  // namespace

void installCncLinks()
{
    setPartFollowLinks(&gPartFollow);
    setHomingLinks(&gHoming);
}

void restoreCncLinks()
{
    setHomingLinks(nullptr);
    setPartFollowLinks(nullptr);
}
