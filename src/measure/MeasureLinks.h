#pragma once
// What the measurement asks of the modules above it: the probes with the optical edge and
// the CNC board, the create windows, the point print file
// and the guide positions. Until those modules install their links, the defaults answer as if
// they were absent (no video, no probe holder, no calibration, no create window, no file, no
// guided mode) and log once that they are not connected.

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;
class PosVec;
class ProbedPt;
class ProbeTip;
class ProbedPointList;
class String;
class UnitVec;

class MeasureProbeLinks {
public:
    virtual ~MeasureProbeLinks() = default;

    // The optical edge's distance calibration (its mode 3) and cross calibration run.
    virtual bool isOeDistanceCalActive();
    virtual bool isOeCrossCalActive();
    // The optical edge is active and takes edge events (board event 3).
    virtual bool isOeEdgeEventTaken();
    // The optical edge's automatic circle: ENTER starts it (or, while it runs, enters nothing),
    // started, running, an edge point entered, stopped.
    virtual bool isOeAutoCircleReady();
    virtual void startOeAutoCircle();
    virtual bool isOeAutoCircleActive();
    virtual void oeAutoCircleEdgeSeen();
    virtual void stopOeAutoCircle();
    // The probe is a hard probe (its points are entered with ENTER).
    virtual bool isHardProbe();
    // The current approach direction in part coordinates ((0, 0, 1) without probes).
    virtual void approachDirection(UnitVec& out);
    // The probe-holder manager: a calibration takes the point; the open probe window's sphere
    // calibration; the current holder takes a hit for itself; the tip's qualification warning.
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
};

class MeasureCreateLinks {
public:
    virtual ~MeasureCreateLinks() = default;

    // Runs the create window of the feature's type modally.
    virtual void openCreateWindow(const CountPtr<Feature>& feature);
};

class MeasureOutputLinks {
public:
    virtual ~MeasureOutputLinks() = default;

    // Appends the point to the point print file.
    virtual void printPoint(const ProbedPt& point);
    // Prints the feature view of the feature.
    virtual void printFeatureView(const CountPtr<Feature>& feature);
    // The test-data file chooser: true with the chosen path.
    virtual bool askOpenFileName(String& path);
};

// The links in use; never null. The objects are not owned; null puts the defaults back.
MeasureProbeLinks& measureProbeLinks();
MeasureCreateLinks& measureCreateLinks();
MeasureOutputLinks& measureOutputLinks();
void setMeasureProbeLinks(MeasureProbeLinks* links);
void setMeasureCreateLinks(MeasureCreateLinks* links);
void setMeasureOutputLinks(MeasureOutputLinks* links);
