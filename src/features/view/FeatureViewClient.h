#pragma once
// What the feature view asks the screen it draws on, in its own words: the view's frame painted
// under a drawing, and the box a program step's feature must lie in (the optical edge's margin of
// the current magnification around the step's feature, with whether the feature lies inside).
// The main screens and the video answer; the wiring installs it. Until then nothing is attached:
// no frame is painted and no box is shown.

#include "posvec/PosVec.h"

class DeviceContext;
class ScrRect;

class FeatureViewClient {
public:
    virtual ~FeatureViewClient() = default;

    virtual void paintFrame(DeviceContext&, const ScrRect&) {}
    // False when no box is shown (no margin set); else its corners in part coordinates.
    virtual bool stepFeatureBox(PosVec&, PosVec&, bool&) { return false; }
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
FeatureViewClient& featureViewClient();
void setFeatureViewClient(FeatureViewClient* client);
