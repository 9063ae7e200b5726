// The client the feature view asks of the screen it draws on.
#include "features/view/FeatureViewClient.h"
#include "services/MainScreen.h"
#include "services/Video.h"
#include "support/GlobalCheck.h"

// Every test starts with the feature view asking the main screen and the video through their
// services, whose shared fakes the tests install; a test that wires the unit puts in the unit's
// own, and each test ends with none.
namespace {

class FeatureViewClientThroughServices final : public FeatureViewClient {
public:
    void paintFrame(DeviceContext& dc, const ScrRect& area) override { mainScreen().paintFeatureViewFrame(dc, area); }
    bool stepFeatureBox(PosVec& low, PosVec& high, bool& inside) override
    {
        double margin = 0.0;
        if (!video().getCurMagOeData(margin) || !(margin >= 0.000001))
            return false;
        inside = mainScreen().isInsideStepFeatureBox(margin, low, high);
        return true;
    }
};

FeatureViewClientThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setFeatureViewClient(&gThroughServices); }, [] { setFeatureViewClient(nullptr); });
    return true;
}();

}  // namespace
