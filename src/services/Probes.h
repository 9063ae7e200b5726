#pragma once
// The probes (the touch probe's tips, the optical edge, the calibrations), as the modules below them use them. The probes module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Probes::<function> not connected".

class Probes {
public:
    virtual ~Probes() = default;
};

// The probes in use; never null. The object is not owned; null puts the defaults back.
Probes& probes();
void setProbes(Probes* probes);
