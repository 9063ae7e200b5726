#pragma once
// Every road a point takes into the measurement in progress: the ENTER key and the crosshair
// dwell timer take the current position; probe hits, optical-edge crossings and the video edge
// tools hand their points in; test data comes from ".ds" files. All but ENTER hand the point to
// addPoint as a value and read back what became of it; each ENTER point is one undo step.

#include "geometry/core/ProbedPt.h"
#include "measure/FinishResult.h"
#include "programs/core/UndoAction.h"
#include "services/Measure.h"

#include <cstdint>

class String;

// The point most recently appended, and the flag set with it; the serial host device reads
// and resets both.
extern ProbedPt gLastEnteredPoint;
extern bool gLastEnteredPointNew;

// A point on its road: the device's values (for a probe hit and an optical edge the position is in
// axis counts) and what its road adds.
struct MeasuredPoint : DevicePoint {
    PointRoad road = PointRoad::kDevice;
    // A probe hit taken on a hard probe too (ENTER on a 3D unit).
    bool forced = false;
    // An optical-edge crossing that the automatic edge found.
    bool automaticEdge = false;
    // Test data: the radius of the named tip the point carries.
    double tipRadius = 0.0;
};

// The one entry of the roads below: the point is taken, refused (and why), taken by a probe
// qualification or the holder, or taken and the measurement finished by itself, with the
// finish's result.
PointResult addPoint(const MeasuredPoint& entry);
// simulateEdge: true from ENTER, false from the dwell timer.
void probedPointEntry(bool simulateEdge);
void autoCrosshairEntry();
// Raw axis counts and direction of a probe hit; forced takes it also on a hard probe.
PointResult enterProbePoint(const double raw[3], const double direction[3], bool forced);
PointResult AddOePoint(const double raw[3], const double direction[3], bool automaticEdge);
void enterVideoPoint(const double position[3], const double direction[3], const int32_t* gradient);
// 0 when refused (record.gated: not measuring, or no more points taken).
int32_t enterDevicePoint(const DevicePoint& record);
PointResult AddNistPoint(double x, double y, double z, double dx, double dy, double dz, double radius);
// One line of a ".ds" data set: "x y z" or nine numbers (position, unused, direction, unused,
// radius). Anything else enters nothing.
void parseNistLine(const char* text);
// Feeds a chosen ".ds" file line by line after its first; true when a file was chosen.
bool runNistTest();
// Feeds an open file of that path; false, logged, when it does not open.
bool feedNistFile(const String& path);

// The undo of one ENTER point: the point is taken off again.
class UndoProbedPoint : public UndoAction {
public:
    void undo() override;
};

// The undo of CANCEL on the last point: the point comes back.
class UndoCancelProbedPoint : public UndoAction {
public:
    explicit UndoCancelProbedPoint(const ProbedPt& point) : mPoint(point) {}
    void undo() override;

private:
    ProbedPt mPoint;
};

// A plain handler of "Cnc Event Callback" for the tests below the CNC layer, whose dispatch the
// program subscribes: a probe hit (index 0) and an optical-edge crossing (index 3), each after
// sound pattern 3. It releases nothing: the caller owns the words.
int32_t measureCncEvent(class ParamList& arguments, class ParamList& registered);
