#pragma once
// The measurement of a feature, as the modules below measure use it: the points of the
// measurement in progress discarded, and the program step of a feature the feature model made by
// itself, the skew line made at a typed angle, the points in progress (read, restored), their finish and a video tool's points, and the choice of a construction's parents. The measure module answers; until the program installs it the defaults answer as if
// nothing were attached and log once "Measure::<function> not connected".

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;
class ProbedPointList;

// A video tool's point record.
struct DevicePoint {
    double position[3] = {0.0, 0.0, 0.0};
    double direction[3] = {1.0, 0.0, 0.0};
    const int32_t* gradient = nullptr;
    int32_t id = 0;
    bool repaint = true;
    // False for a calibration's point, which enters whatever is measured and however many points it has.
    bool gated = true;
    // ENTER's point, which one undo takes back (with the finish it brings about).
    bool undoable = false;
    // A point entered by ENTER (or its automatic dwell): a program waiting in edge view hears of it.
    bool fromEnter = false;
};

class Measure {
public:
    virtual ~Measure() = default;

    // A new empty point list (the coordinate system changed under the points).
    virtual void startNewPointList();
    // Hands the manager the measure step of a finished feature (a duplicate); the manager keeps
    // it only while a program is recorded.
    virtual void recordMeasureStep(const CountPtr<Feature>& feature);
    // A new empty point list and the measuring state cleared (a run stopped, a program loaded).
    virtual void endMeasuring();
    // The operator's abort (QUIT during an auto-focus scan), read and cleared.
    virtual bool isAbortRequested();
    virtual void clearAbortRequest();
    // The rotate-axis window's skew: a line through the origin at the angle (radians) within
    // the plane of the projection code (1 YZ, 2 ZX, 3 XY), listed and applied as the alignment.
    virtual void createSkewAtAngle(double angle, int32_t code);
    // The points of the measurement in progress, put into points; false (untouched) when none.
    virtual bool currentPoints(CountPtr<ProbedPointList>& points);
    // FINISH (fromKey as the key's): finishMeasurement's result, 0 when nobody measures.
    virtual int32_t finishMeasurement(bool fromKey);
    // A video tool's point into the measurement in progress: 1 when taken, 0 when refused.
    virtual int32_t enterDevicePoint(const DevicePoint& record);
    // The parents of a construction are being chosen.
    virtual bool isSelectingParents();
    // The points of the measurement in progress replaced by a copy of points (into a new list
    // where there is none): a target playback's undo puts back the points of its step.
    virtual void restorePoints(const ProbedPointList& points);
};

// The measurement in use; never null. The object is not owned; null puts the defaults back.
Measure& measure();
void setMeasure(Measure* measure);
