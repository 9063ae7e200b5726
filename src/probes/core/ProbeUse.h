#pragma once
// What the measurement and the main screens do with the touch probe, straight on the holder
// manager and the probe settings: each is a safe no-op (or false) while no manager exists, so a
// caller needs no check of its own. The Teach Probe window is above them: whether it is open and
// a cancelled calibration's page reach it through ProbeHolderEvents.

#include "containers/CountPtr.h"

#include <cstdint>

class DeviceContext;
class PosVec;
class ProbedPt;
class ProbeTip;
class String;
class UnitVec;

// "Start Tarvo Event": the holder manager, unless an earlier start in this process made it.
void startProbeHolderManager();
bool hasProbeManager();

// The tip a new point carries: the manager's current tip, a zero tip without one; false only when
// no tip could be made.
bool currentProbeTip(CountPtr<ProbeTip>& tip);
bool isQualifiedTipInUse();

// The manager's flags; calibrating and locating the sphere also keep the probe window shut.
void setProbeCalibrating(bool on);
bool isProbeCalibrating();
void setLocatingSphere(bool on);
bool isLocatingSphere();
void setTeachAfterLocate(bool on);
bool isTeachAfterLocate();
// A sphere calibration or a tip teaching runs.
bool isSphereCalibration();

// The probe button: a current holder, its current tip qualified, the holder's label at the pen.
bool hasCurrentHolder();
bool isCurrentTipQualified();
void drawHolderLabel(DeviceContext& context, int32_t x, int32_t y);
// "Reset Probe Data": the holder's default tips again; the sphere's stored position to zero.
void resetProbeData();
void clearQualSpherePosition();

// The measurement's touches: a calibration takes the point; the current holder takes a hit for
// itself; the tip's qualification warning.
void addCalibrationPoint(const PosVec& position, const UnitVec& direction);
bool holderTakesTouch(const ProbedPt& point);
void warnIfTipNotQualified();
// A test-data tip of that name: the holder's own, taken out and put back last, or the given new
// one added.
void keepHolderTip(const String& name, CountPtr<ProbeTip>& tip);
// The qualification sphere was located at the position (world coordinates): stored and saved.
void sphereLocated(const PosVec& position);
// QUIT: the calibration, the location and the teaching after it end; the open window shows its
// page again.
void abortCalibration();
// The Teach Probe window is open (its events answer).
bool isProbeWindowOpen();
