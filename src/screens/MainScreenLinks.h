#pragma once
// What the main screens ask of the modules above them: the probes (the qualification sphere, the
// probe holders' flags and the Teach Probe window), the machine services (the CNC start-up, the
// serial ports, the optical edge, the video edge marks). Each role is one links object; until its
// module installs it, the defaults answer as if the module were absent (no sphere diameter, no
// window, nothing to service) and log once that they are not connected.

#include <cstdint>

#include "containers/CountPtr.h"

class DeviceContext;
class String;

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

    // The probe button: whether a manager with a current holder exists, whether its current tip
    // exists and is qualified, and the holder's label drawn at the pen.
    virtual bool hasCurrentHolder();
    virtual bool isCurrentTipQualified();
    virtual void drawHolderLabel(DeviceContext& context, int32_t x, int32_t y);
    // The manager's flags that keep the probe window shut.
    virtual bool isCalibrating();
    virtual bool isLocatingSphere();
    // "Reset Probe Data": the holder's default tips again; the qualification sphere's stored
    // position to zero; the open probe window's page acted on by the holder (page 1).
    virtual bool hasProbeManager();
    virtual void resetProbeData();
    virtual void clearQualSpherePosition();
    virtual void probeWindowButton(int32_t page);
    // "Start Tarvo Event": the probe holder manager is made.
    virtual void startProbes();
};

class MainMachineLinks {
public:
    virtual ~MainMachineLinks() = default;

    // The CNC layer's start-up.
    virtual void initializeCnc();
    // Received bytes to their devices, then every serial device's service.
    virtual void serviceSerialPorts();
    // The position the DRO shows: the data output's, with the probe hit, the video edge's held
    // position and the distance to a followed guide target; the default is the part position.
    virtual void displayedPosition(double& x, double& y, double& z);
    // One optical-edge service step; its result is the idle tick's.
    virtual bool serviceOpticalEdge();
    // The optical-edge sensor's keys (ENTER, QUIT) when no DRO row took them; true when used.
    virtual bool opticalEdgeKeyPress(int32_t key);
    // The optical edge is enabled, its probe type allows it and no calibration runs.
    virtual bool isOpticalEdgeActive();
    // The optical edge's animated edge icon centred on the point.
    virtual void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y);
    // The magnifications: how many; the current one's label and Halvane type (false when none);
    // the current one selected again, which re-applies it.
    virtual int32_t magnificationCount();
    virtual bool currentMagnification(String& label, int32_t& halvaneType);
    virtual void reselectMagnification();
    // The index of the current magnification (-1 for none), a magnification's label (false when
    // its record cannot be read) and the choice of one as the current magnification.
    virtual int32_t currentMagnificationIndex();
    virtual bool magnificationLabel(int32_t index, String& label);
    virtual void selectMagnification(int32_t index);
};

MainProbeLinks& mainProbeLinks();
MainMachineLinks& mainMachineLinks();
// Not owned; null puts the defaults back.
void setMainProbeLinks(MainProbeLinks* links);
void setMainMachineLinks(MainMachineLinks* links);
