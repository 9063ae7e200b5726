#pragma once
// The compensated position of the last probe hit, which the data output computes (the probe
// radius along the approach). The datum's zero takes it on a three-dimensional machine with a
// qualified tip. Until the serial module installs its own, the default answers that there is
// none, so the zero takes the cursor position, and logs once that it is not connected.

#include "posvec/PosVec.h"

class ProbeHitLinks {
public:
    virtual ~ProbeHitLinks() = default;

    // Part coordinates of the current frame; false when there is none.
    virtual bool compensatedProbePosition(PosVec& out);
};

// The links in use; never null. The object is not owned; null puts the default back.
ProbeHitLinks& probeHitLinks();
void setProbeHitLinks(ProbeHitLinks* links);
