// What a feature's drawing asks of the geometry and the main screens: the machine position, the
// frame of the feature view with its handles and the box of the replayed step's feature.
#include "tarvo/Wiring.h"

#include "features/FeatureViewLinks.h"
#include "geometry/CoordinateConverter.h"
#include "screens/FeatureViewState.h"
#include "screens/LivePosition.h"

namespace {

class FeatureView : public FeatureViewLinks {
public:
    bool getCurrentPosition(PosVec& out) override
    {
        gCoordinateConverter.getPartPosition(out);
        return true;
    }
    bool isInsideProgramFeatureBox(double margin, PosVec& low, PosVec& high) override
    {
        PosVec position;
        gCoordinateConverter.getPartPosition(position);
        return ::isInsideProgramFeatureBox(position, margin, low, high);
    }
    void paintFeatureViewFrame(DeviceContext& dc, const ScrRect& area) override { drawViewFrame(dc, area); }
};

FeatureView gFeatureView;

}  // namespace

void installFeatureViewLinks() { setFeatureViewLinks(&gFeatureView); }

void restoreFeatureViewLinks() { setFeatureViewLinks(nullptr); }
