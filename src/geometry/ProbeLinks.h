#pragma once
// What the geometry and the feature model ask of the probes above them: the tip that a new point
// carries, whether a qualified tip is in use (the datum's zero then compensates the probe
// position), and the modes of the probe holder manager that the sphere's prompt names. Until the
// program installs its own, the defaults answer as if no probe were attached: a new zero tip, no
// qualified tip, no mode; the first call of each logs "ProbeLinks::<function> not connected".

#include "containers/CountPtr.h"
#include "geometry/ProbeTip.h"

class ProbeLinks {
public:
    virtual ~ProbeLinks() = default;
    // Never empty.
    virtual CountPtr<ProbeTip> currentTip();
    virtual bool isQualifiedTipInUse();
    virtual bool isLocatingSphere();
    virtual bool isCalibrating();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
ProbeLinks& probeLinks();
void setProbeLinks(ProbeLinks* links);
