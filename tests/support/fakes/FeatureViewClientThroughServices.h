#pragma once
// The feature view's client as the test programs answer it: the margin of the step's box comes
// through the video's service, whose shared fake a test installs; the frame and the box belong to
// the screens, which the test programs leave out (no frame painted, the position in no box), and
// RecordingFeatureViewClient records them. The unit's wiring answers from the video and the
// screens (src/tarvo/FeatureWiring.cpp).

#include "features/view/FeatureViewClient.h"
#include "posvec/PosVec.h"
#include "services/Video.h"

class FeatureViewClientThroughServices : public FeatureViewClient {
public:
    bool stepFeatureBox(PosVec& low, PosVec& high, bool& inside) override
    {
        double margin = 0.0;
        if (!video().getCurMagOeData(margin) || !(margin >= 0.000001))
            return false;
        inside = stepBoxAround(margin, low, high);
        return true;
    }

protected:
    // The box of the replayed step's feature grown by the margin; true when the position lies in it.
    virtual bool stepBoxAround(double /*margin*/, PosVec& /*low*/, PosVec& /*high*/) { return false; }
};
