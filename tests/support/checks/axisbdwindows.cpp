// The client the board's windows ask.
#include "axisbd/windows/AxisWindowLinks.h"
#include "services/Video.h"
#include "support/GlobalCheck.h"

// Every test starts with the board's windows asking the video through its service, whose shared
// fake the tests install, with no encoder page open and homing nothing (a test records it with a
// client of its own); a test that wires the unit puts in the unit's own
// (src/tarvo/BoardWiring.cpp), and each test ends with none.
namespace {

class AxisWindowsThroughServices final : public AxisWindowClient {
public:
    int32_t toolMode() override { return video().toolMode(); }
    void setToolMode(int32_t mode, bool check) override { video().setToolMode(mode, check); }
};

AxisWindowsThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setAxisWindowClient(&gThroughServices); }, [] { setAxisWindowClient(nullptr); });
    return true;
}();

}  // namespace
