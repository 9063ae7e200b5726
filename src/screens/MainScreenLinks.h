#pragma once
// What the main screens ask of the modules above them: the probes (the qualification sphere, the
// probe holders' flags and the Teach Probe window), the machine services (the CNC start-up, the
// serial ports, the optical edge, the video edge marks) and the setup centre (its frame). Each
// role is one links object; until its module installs it, the defaults answer as if the module
// were absent (no sphere diameter, no window, nothing to service) and log once that they are not
// connected.

#include <cstdint>

#include "containers/CountPtr.h"

class Control;
class DeviceContext;
class Feature;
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

class MainSetupLinks {
public:
    virtual ~MainSetupLinks() = default;

    // Makes the setup frame (SetupWindow) into gSetupFrame, not shown.
    virtual void makeSetupFrame();
    // For the touch-screen calibration: whether the miscellaneous setup page is open, saving the
    // current setup page, whether setup is being finished, the page taking a calibration (the
    // grid with its size and the pressure limit), and FINISH sent to the setup window when it
    // exists, so that finishing setup resumes.
    virtual bool isMiscSetupPageOpen();
    virtual void saveSetupPage();
    virtual bool isSetupFinishing();
    virtual void takeTsCalibration(const uint8_t* grid, int32_t rows, int32_t cols, int32_t pressure);
    virtual void resumeSetupFinish();
    // Setup is active and the page is the current item's; FINISH to the frame, then setup left.
    virtual bool isShownPage(const Control* page);
    virtual void leaveSetupCentre();
};

// The video archive, as the main screens' buttons ask it.
class MainArchiveLinks {
public:
    virtual ~MainArchiveLinks() = default;

    // The archive view shows an image feature.
    virtual bool isImageFeatureShown();
    // The archive screen's feature-data mode (mode 6): whether it is on, leaving it (mode 0), and
    // the data of a feature shown there.
    virtual bool isFeatureDataMode();
    virtual void leaveFeatureData();
    virtual void showFeatureData(const CountPtr<Feature>& feature);
    // The open image list scrolled (scroll codes 0 to 3).
    virtual void scrollImageList(int32_t code);
    // The archived picture of that image id scaled into the box (on the virtual layer when asked);
    // false when the archive has no such picture.
    virtual bool drawArchivedImage(int32_t imageId, int32_t left, int32_t top, int32_t width, int32_t height,
                                   bool virtualLayer);
};

MainProbeLinks& mainProbeLinks();
MainMachineLinks& mainMachineLinks();
MainSetupLinks& mainSetupLinks();
MainArchiveLinks& mainArchiveLinks();
// Not owned; null puts the defaults back.
void setMainProbeLinks(MainProbeLinks* links);
void setMainMachineLinks(MainMachineLinks* links);
void setMainSetupLinks(MainSetupLinks* links);
void setMainArchiveLinks(MainArchiveLinks* links);
