#pragma once
// The probes (the touch probe's holders and tips with their settings, the Teach Probe window, the
// optical edge and its calibrations), as the modules below them use them. The probes module
// answers; until the program installs it the defaults answer as if no probe were attached (no
// tip, no manager, no window, no optical edge, no calibration) and log once
// "Probes::<function> not connected".

#include "containers/CountPtr.h"

#include <cstdint>

class DeviceContext;
class PosVec;
class ProbedPt;
class ProbeTip;
class String;
class UnitVec;

class Probes {
public:
    virtual ~Probes() = default;

    // The tip that a new point carries, put into tip; false (tip untouched) when no probe answers.
    virtual bool currentTip(CountPtr<ProbeTip>& tip);
    // A qualified tip is in use: the datum's zero then compensates the probe position.
    virtual bool isQualifiedTipInUse();

    // Probe settings "mQualificationSphereDiameter", "mFindQualSphereAtStartup", "mQualifyAtStartup";
    // a hard probe (its points are entered with ENTER).
    virtual double qualificationSphereDiameter();
    virtual bool findQualSphereAtStartup();
    virtual bool qualifyAtStartup();
    virtual bool isHardProbe();
    // The touch probe's settings read from the settings image (a three-dimensional unit's bring-up).
    virtual void loadTouchProbeSettings();

    // "Start Tarvo Event": the probe holder manager is made; whether it exists.
    virtual void startProbes();
    virtual bool hasProbeManager();
    // The manager's flags; calibrating and locating the sphere also keep the probe window shut.
    virtual void setCalibrating(bool on);
    virtual bool isCalibrating();
    virtual void setLocatingSphere(bool on);
    virtual bool isLocatingSphere();
    virtual void setTeachAfterLocate(bool on);
    virtual bool isTeachAfterLocate();

    // The probe button: whether a manager with a current holder exists, whether its current tip
    // exists and is qualified, and the holder's label drawn at the pen.
    virtual bool hasCurrentHolder();
    virtual bool isCurrentTipQualified();
    virtual void drawHolderLabel(DeviceContext& context, int32_t x, int32_t y);
    // "Reset Probe Data": the holder's default tips again; the qualification sphere's stored
    // position to zero.
    virtual void resetProbeData();
    virtual void clearQualSpherePosition();

    // The Teach Probe window: whether it is open; opening it lets the current holder lay it out
    // and runs it modally (returns when it closes); closing ends it with a result; a page of the
    // open window acted on by the holder.
    virtual bool isProbeWindowOpen();
    virtual void runProbeWindow();
    virtual void closeProbeWindow(int32_t result);
    virtual void probeWindowButton(int32_t page);

    // The measurement's touches: the current approach direction in part coordinates ((0, 0, 1)
    // without probes); a calibration takes the point; the open probe window's sphere calibration;
    // the current holder takes a hit for itself; the tip's qualification warning.
    virtual void approachDirection(UnitVec& out);
    virtual void addCalibrationPoint(const PosVec& position, const UnitVec& direction);
    virtual bool isSphereCalibration();
    virtual bool holderTakesTouch(const ProbedPt& point);
    virtual void warnIfTipNotQualified();
    // A test-data tip of that name: the holder's own, taken out and put back last, or the given
    // new one added.
    virtual void keepHolderTip(const String& name, CountPtr<ProbeTip>& tip);
    // The qualification sphere was located at the position (world coordinates).
    virtual void sphereLocated(const PosVec& position);
    virtual void abortCalibration();

    // The optical edge: its start after the graphics (false when absent), whether it is enabled,
    // its probe type allows it and no calibration runs, its sensor's keys (ENTER, QUIT) when no
    // DRO row took them (true when used), one idle service step (the idle tick's result), and its
    // animated edge icon centred on the point.
    virtual bool initializeOpticalEdge();
    virtual bool isOpticalEdgeActive();
    virtual bool opticalEdgeKeyPress(int32_t key);
    virtual bool serviceOpticalEdge();
    virtual void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y);
    // The optical edge is active and takes edge events (board event 3).
    virtual bool isOeEdgeEventTaken();
    // Its automatic circle: ENTER starts it (or, while it runs, enters nothing), started,
    // running, an edge point entered, stopped.
    virtual bool isOeAutoCircleReady();
    virtual void startOeAutoCircle();
    virtual bool isOeAutoCircleActive();
    virtual void oeAutoCircleEdgeSeen();
    virtual void stopOeAutoCircle();
    // A program step's edge probe selection (0-3), stored and announced even when unchanged.
    virtual void selectOeProbeForStep(int32_t selection);

    // Its distance calibration (its mode 3) and cross calibration run; the distance calibration is
    // at its measuring step, or the cross calibration measures its circle: they take the measured
    // length in the X-Y plane or the fitted centre in the current part frame instead of a feature.
    virtual bool isOeDistanceCalActive();
    virtual bool isOeCrossCalActive();
    virtual bool isOeDistanceCalMeasuring();
    virtual void oeDistanceCalMeasure(double xyLength);
    virtual bool isOeCrossCalMeasuring();
    virtual void oeCrossCalMeasure(double x, double y);
};

// The probes in use; never null. The object is not owned; null puts the defaults back.
Probes& probes();
void setProbes(Probes* probes);
