// What a feature's drawing asks of the main screens: the frame of the feature view with its
// handles. The machine position, the magnification and the program box stay unconnected.
#include "tarvo/Wiring.h"

#include "features/FeatureViewLinks.h"
#include "screens/FeatureViewState.h"

namespace {

class FeatureView : public FeatureViewLinks {
public:
    void paintFeatureViewFrame(DeviceContext& dc, const ScrRect& area) override { drawViewFrame(dc, area); }
};

FeatureView gFeatureView;

}  // namespace

void installFeatureViewLinks() { setFeatureViewLinks(&gFeatureView); }

void restoreFeatureViewLinks() { setFeatureViewLinks(nullptr); }
