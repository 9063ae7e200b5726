#pragma once
// What the measurement asks of the modules above it: the video edge tools and their settings,
// and the guide positions. Until those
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

// The links in use; never null. The objects are not owned; null puts the defaults back.
MeasureVideoLinks& measureVideoLinks();
void setMeasureVideoLinks(MeasureVideoLinks* links);
