// The client the board's windows ask.
#include "axisbd/windows/AxisWindowLinks.h"
#include "services/Machine.h"
#include "services/Setup.h"
#include "services/Video.h"
#include "support/GlobalCheck.h"

// Every test starts with the board's windows asking the machine, the video and the setup centre
// through their services, whose shared fakes the tests install; a test that wires the unit puts in
// the unit's own (src/tarvo/BoardWiring.cpp), and each test ends with none.
namespace {

class AxisWindowsThroughServices final : public AxisWindowClient {
public:
    bool isAutoHomeEnabled() override { return machine().isAutoHomeEnabled(); }
    bool getAutoHomeUseLimits(int32_t axis) override { return machine().getAutoHomeUseLimits(axis); }
    double getVelocity(int32_t axis) override { return machine().getVelocity(axis); }
    void startAutoHome(int32_t axis, int32_t finalGoal, double maxVelocity) override
    {
        Machine& homing = machine();
        homing.startAutoHome(axis, finalGoal, homing.getAutoHomeDir(axis),
                             static_cast<double>(homing.getAutoHomeVel(axis)), maxVelocity,
                             homing.getAutoHomeUseLimits(axis), homing.isSafeMovesEnabled());
    }
    bool isSearchingRefMark() override { return machine().isSearchingRefMark(); }
    void handleInConZoneMessage(int32_t message) override { machine().handleInConZoneMessage(message); }
    bool isAutoHomeActive() override { return machine().isAutoHomeActive(); }
    void setAutoHomeState(int32_t state) override { machine().setAutoHomeState(state); }
    void setAutoHomeVelocity(double percent) override { machine().setAutoHomeVelocity(percent); }
    void sendSoftFences() override { machine().sendSoftFences(); }

    int32_t toolMode() override { return video().toolMode(); }
    void setToolMode(int32_t mode, bool check) override { video().setToolMode(mode, check); }

    bool isEncoderPageOpen() override { return setupCentre().isEncoderPageOpen(); }
    int32_t selectedAxis() override { return setupCentre().selectedAxis(); }
    void savePage() override { setupCentre().savePage(); }
    void loadPage() override { setupCentre().loadPage(); }
};

AxisWindowsThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setAxisWindowClient(&gThroughServices); }, [] { setAxisWindowClient(nullptr); });
    return true;
}();

}  // namespace
