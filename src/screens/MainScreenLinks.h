#pragma once
// What the main screens ask of the modules above them: the probes (the qualification sphere, the
// probe holders' flags and the Teach Probe window), the machine services (the CNC start-up, the
// serial ports, the optical edge, the video edge marks) and the setup centre (its frame). Each
// role is one links object; until its module installs it, the defaults answer as if the module
// were absent (no sphere diameter, no window, nothing to service) and log once that they are not
// connected.

#include <cstdint>

class MainProbeLinks {
public:
    virtual ~MainProbeLinks() = default;

    // Probe settings "mQualificationSphereDiameter", "mFindQualSphereAtStartup", "mQualifyAtStartup".
    virtual double qualificationSphereDiameter();
    virtual bool findQualSphereAtStartup();
    virtual bool qualifyAtStartup();

    // The probe-holder manager's flags.
    virtual void setCalibrating(bool on);
    virtual void setLocatingSphere(bool on);
    virtual void setTeachAfterLocate(bool on);
    virtual bool isTeachAfterLocate();

    // The Teach Probe window: whether it is open; opening it lets the current holder lay it out
    // and runs it modally (returns when it closes); closing ends it with a result.
    virtual bool isProbeWindowOpen();
    virtual void runProbeWindow();
    virtual void closeProbeWindow(int32_t result);
};

class MainMachineLinks {
public:
    virtual ~MainMachineLinks() = default;

    // The CNC layer's start-up.
    virtual void initializeCnc();
    // Received bytes to their devices, then every serial device's service.
    virtual void serviceSerialPorts();
    // One optical-edge service step; its result is the idle tick's.
    virtual bool serviceOpticalEdge();
    // Clears the pending video edge marks of a new point list.
    virtual void clearPendingEdgeMarks();
    // The optical-edge sensor's keys (ENTER, QUIT) when no DRO row took them; true when used.
    virtual bool opticalEdgeKeyPress(int32_t key);
};

class MainSetupLinks {
public:
    virtual ~MainSetupLinks() = default;

    // Makes the setup frame (SetupWindow) into gSetupFrame, not shown.
    virtual void makeSetupFrame();
    // The help window is open.
    virtual bool isHelpOpen();
    // The "DisplayLastFeat" setting: the DRO pane shows the last feature while measuring.
    virtual bool isDisplayLastFeat();
};

MainProbeLinks& mainProbeLinks();
MainMachineLinks& mainMachineLinks();
MainSetupLinks& mainSetupLinks();
// Not owned; null puts the defaults back.
void setMainProbeLinks(MainProbeLinks* links);
void setMainMachineLinks(MainMachineLinks* links);
void setMainSetupLinks(MainSetupLinks* links);
