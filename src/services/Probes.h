#pragma once
// The probes (the touch probe's holders and tips with their settings, the Teach Probe window, the
// optical edge and its calibrations), as the modules below them use them. The probes module
// answers; until the program installs it the defaults answer as if no probe were attached (no
// tip, no manager, no window, no optical edge, no calibration) and log once
// "Probes::<function> not connected".

#include <cstdint>

class DeviceContext;

class Probes {
public:
    virtual ~Probes() = default;

    // The holder manager's flags the feature classes ask: a tip qualification or the sphere's
    // location runs.
    virtual bool isCalibrating();
    virtual bool isLocatingSphere();

    // The Teach Probe window: whether it is open, and a page of the open window acted on by the
    // holder.
    virtual bool isProbeWindowOpen();
    virtual void probeWindowButton(int32_t page);
    // The probe button's press, and a holder's announced tip change: opens the window unless no
    // holder manager is there, a tip qualification or the sphere's location runs, or it is open.
    virtual void changeProbe();

    // The optical edge: whether it is enabled, its probe type allows it and no calibration runs
    // (the manual board asks), its sensor's keys (ENTER, QUIT) when no DRO row took them (true when
    // used), and its animated edge icon centred on the point.
    virtual bool isOpticalEdgeActive();
    virtual bool opticalEdgeKeyPress(int32_t key);
    virtual void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y);

    // Its distance calibration is at its measuring step, or the cross calibration measures its
    // circle: they take the measured length in the X-Y plane or the fitted centre in the current
    // part frame instead of a feature.
    virtual bool isOeDistanceCalMeasuring();
    virtual void oeDistanceCalMeasure(double xyLength);
    virtual bool isOeCrossCalMeasuring();
    virtual void oeCrossCalMeasure(double x, double y);
};

// The probes in use; never null. The object is not owned; null puts the defaults back.
Probes& probes();
void setProbes(Probes* probes);
