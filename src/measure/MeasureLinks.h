#pragma once
// What the measurement asks of the modules above it: the video edge tools and their settings,
// the probes with the optical edge and the CNC board, and the guide positions. Until those
// modules install their links, the defaults answer as if they were absent (no video, no probe
// holder, no calibration, no guided mode) and log once that they are not connected.

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;
class PosVec;
class ProbedPt;
class ProbeTip;
class ProbedPointList;
class String;
class UnitVec;

// The video layer's current edge point.
struct VideoEdgePoint {
    int32_t id = 0;
    double position[3] = {0.0, 0.0, 0.0};
    double direction[3] = {1.0, 0.0, 0.0};
    double extra = 0.0;
    int32_t gradient[5] = {0, 0, 0, 0, 0};
};

class MeasureVideoLinks {
public:
    virtual ~MeasureVideoLinks() = default;

    // The edge tool takes many edges at once.
    virtual bool isMultiEdgeMode();
    // The configured edge points of a line, circle and arc (section 14, 16 each), and the share of
    // them a replayed or finished measurement needs ("minCount", 75 percent).
    virtual int32_t linePoints();
    virtual int32_t circlePoints();
    virtual int32_t arcPoints();
    virtual int32_t minCountPercent();
    // The edge tool's mode is 0 or 1.
    virtual bool isBasicToolMode();
    // The points drawn in the video view for the last feature: emptied, or the finished ones.
    virtual void clearFeaturePoints();
    virtual void setFeaturePoints(const CountPtr<ProbedPointList>& points);
    // The current edge point; false when there is none.
    virtual bool currentEdgePoint(VideoEdgePoint& out);
    // A height point entered through the video's own road.
    virtual void enterHeightPoint();
    // The target-group history: saved at a finish, restored by its undo; the last group taken
    // back by CANCEL (false: none).
    virtual int32_t saveTargetGroupHistory();
    virtual void restoreTargetGroupHistory(int32_t snapshot);
    virtual bool undoLastTargetGroup();
    // The crosshair's mode and colour, and the current magnification's Halvane mode (0 none).
    virtual void crosshairState(int32_t& mode, uint16_t& color);
    virtual int32_t magHalvaneMode();
    // A replayed measurement's conditions: the recorded Halvane mode and crosshair, then the
    // target playback of its taught points (the first legCount now, all below 1) and, for an
    // angle's second line, of the rest.
    virtual void setMagHalvaneMode(int32_t mode);
    virtual void setCrosshairState(int32_t mode, uint16_t color);
    virtual bool startPlaybackMode(const CountPtr<ProbedPointList>& points, int32_t legCount);
    virtual void playRemainingTargets();
};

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

// The links in use; never null. The objects are not owned; null puts the defaults back.
MeasureVideoLinks& measureVideoLinks();
MeasureProbeLinks& measureProbeLinks();
void setMeasureVideoLinks(MeasureVideoLinks* links);
void setMeasureProbeLinks(MeasureProbeLinks* links);
