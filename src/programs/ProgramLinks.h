#pragma once
// What the part programs ask of the modules built on top of them: the feature list and the
// measurement, the main screens, the CNC settings and board, video and the magnifications. Those
// modules install one ProgramLinks object at start-up. Until they do, the defaults answer as if
// nothing were attached: no features, no measurement, no main window, no CNC board, no camera;
// in the running program the first call of each default logs "ProgramLinks::<function> not
// connected".

#include "containers/Array.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

#include <cstdint>

class ProgramStep;
class String;

class ProgramLinks {
public:
    virtual ~ProgramLinks() = default;

    // Feature list.
    virtual int32_t featureCount();
    virtual int32_t nextFeatureId();
    // Empties the list (display flags off) and releases the measured and the current feature.
    virtual void clearPart();
    // The step's feature, when it has one, becomes the current feature.
    virtual void selectStepFeature(ProgramStep& step);
    // Identity of the feature being measured (null none); compared, never dereferenced.
    virtual const void* measuredFeature();
    virtual void clearConstructionParents();
    // Marks the feature of the id, when there is one; other marks stay.
    virtual void markFeature(int32_t id);

    // Data output: one value line per marked feature and name (the position without marks).
    virtual void sendAxisValues(const Array<String>& names);

    // Measurement.
    virtual bool isMeasuring();
    virtual int32_t measuredPointCount();
    virtual bool isMeasuringImageFeature();
    // A new empty point list and the measuring state cleared.
    virtual void endMeasuring();
    // A new point measurement, as the point key starts one.
    virtual void beginPointMeasurement();
    // The measured feature, when it is a point with a result, keeps the target as its guide
    // position.
    virtual void storePointTarget(const PosVec& target);
    // The scan line of the measured feature through a point; false without a measured feature.
    virtual bool scanLine(const PosVec& point, const UnitVec& direction, double approach, double search, PosVec& start,
                          PosVec& end);
    virtual bool isInsideProgramFeatureBox(const PosVec& position, double q);

    // Main screens.
    virtual void selectMeasuringTab();
    virtual void setViewMode(int32_t mode, int32_t flag);
    // Marks one window of the main screen dirty and asks for a paint.
    virtual void markWindowDirty(int16_t id);
    virtual void pressEnterOnDesktop();
    // The QUIT key to the main window, which cancels a measurement in progress.
    virtual void pressQuitOnMainWindow();

    // CNC settings and board.
    virtual double cncVelocity(int32_t axis);
    virtual double conZone(int32_t axis);
    virtual double vedMoveDelay();
    virtual int32_t probingSpeed();
    virtual int32_t nonProbingSpeed();
    virtual double approachDistance();
    virtual double searchDistance();
    virtual int32_t defaultFixturingMode();
    virtual bool isPartFollow();
    virtual void setPartFollow(bool on);
    virtual void stopCnc();
    virtual void setCncVelocity(int32_t axis, float countsPerSecond);
    virtual void absoluteGoto(double x, double y, double z, double q);
    virtual bool isEmulatedBoard();

    // Video and magnifications.
    virtual bool isVideoAutoEnter();
    virtual void setVideoAutoEnter(bool on);
    // The current magnification's X and Y offsets; false without one.
    virtual bool magnificationOffsets(double& x, double& y);
    // The current magnification's optical-edge size field.
    virtual double opticalEdgeSize();
    // Records the magnification, image-control and light steps of the optical state.
    virtual void recordOpticalState();

    // The auto-focus step's engine: prepared for a scan, the scan (1 with Z at the best focus
    // and the focused part position in position, -1 on failure or abort), and the operator's
    // abort, read and cleared.
    virtual void initializeAutoFocus();
    virtual int32_t autoFocusScan(PosVec& position);
    virtual bool isAutoFocusAborted();
    virtual void clearAutoFocusAborted();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
ProgramLinks& programLinks();
void setProgramLinks(ProgramLinks* links);
