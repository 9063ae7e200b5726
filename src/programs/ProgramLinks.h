#pragma once
// What the part programs ask of the modules built on top of them: the feature list, the
// measurement and the main screens. Those modules install one ProgramLinks object at start-up.
// Until they do, the defaults answer as if nothing were attached: no features, no measurement, no
// main window; in the running program the first call of each default logs
// "ProgramLinks::<function> not connected".

#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

#include <cstdint>

class ProgramStep;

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
    // The QUIT key to the main window, which cancels a measurement in progress.
    virtual void pressQuitOnMainWindow();

    // The operator's abort of an auto-focus scan, read and cleared.
    virtual bool isAutoFocusAborted();
    virtual void clearAutoFocusAborted();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
ProgramLinks& programLinks();
void setProgramLinks(ProgramLinks* links);
