#pragma once
// What the optical edge takes from the modules above it, in its own terms: the current
// magnification's sensor record, read and stored, and automatic circle (the video core answers), the machine's axis speeds (the CNC
// answers), the measurement that takes the circle's edge points (the measurement answers) and the
// calibrations that wait for a finished feature's reading (the optical edge's procedures answer).
// The program's wiring installs each; until then each answers as if nothing were attached: no
// magnification, no speed, no measurement, no calibration waiting.

#include "containers/CountPtr.h"

#include <cstdint>

class ProbedPointList;
struct MagOeData;

class OeCamera {
public:
    virtual ~OeCamera() = default;

    // A magnification is current: the sensor is then programmed for it.
    virtual bool hasMagnification() { return false; }
    // The current magnification's sensor record; false, the record untouched, without one.
    virtual bool currentOeData(MagOeData&) { return false; }
    // The record stored as the current magnification's; false, nothing stored, without one.
    virtual bool storeOeData(const MagOeData&) { return false; }
    // The automatic circle's travel from the start (mm) and its eight-point flag.
    virtual double circleTravel() { return 100.0; }
    virtual bool isEightPointCircle() { return false; }
};

class OeMachine {
public:
    virtual ~OeMachine() = default;

    // The axis's full velocity (mm/s) and the probing and non-probing speeds in percent of it.
    virtual double axisVelocity(int32_t) { return 0.0; }
    virtual int32_t probingSpeed() { return 0; }
    virtual int32_t nonProbingSpeed() { return 0; }
};

class OeMeasurement {
public:
    virtual ~OeMeasurement() = default;

    // The points the measurement holds so far; false, points untouched, without a measurement.
    virtual bool currentPoints(CountPtr<ProbedPointList>&) { return false; }
    // The circle took its last edge: the measurement finishes as FINISH would.
    virtual void circleComplete() {}
};

class OeCalibrations {
public:
    virtual ~OeCalibrations() = default;

    // True when a running cross calibration took the fitted circle's centre, or a distance
    // calibration in its measuring steps the distance's XY length; no feature is then listed.
    virtual bool takeCircleCentre(double, double) { return false; }
    virtual bool takeXyLength(double) { return false; }
};

// The sources in use; never null. The objects are not owned; null puts the default back.
OeCamera& oeCamera();
void setOeCamera(OeCamera* camera);
OeMachine& oeMachine();
void setOeMachine(OeMachine* machine);
OeMeasurement& oeMeasurement();
void setOeMeasurement(OeMeasurement* measurement);
OeCalibrations& oeCalibrations();
void setOeCalibrations(OeCalibrations* calibrations);
