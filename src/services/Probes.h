#pragma once
// The probes (the touch probe's tips, the optical edge, the calibrations), as the modules below them use them. The probes module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Probes::<function> not connected".

class Probes {
public:
    virtual ~Probes() = default;

    // The holder manager's flags, as the measurement below the main screens reads them: a
    // manager exists; it calibrates; it locates the qualification sphere (cleared by the finish
    // that located it), and then teaches the probe; the Teach Probe window is open.
    virtual bool hasProbeManager();
    virtual bool isCalibrating();
    virtual bool isLocatingSphere();
    virtual void setLocatingSphere(bool on);
    virtual bool isTeachAfterLocate();
    virtual bool isProbeWindowOpen();
};

// The probes in use; never null. The object is not owned; null puts the defaults back.
Probes& probes();
void setProbes(Probes* probes);
