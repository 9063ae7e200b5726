#pragma once
// What the measurement asks of the modules above it: the video edge tools and their settings,
// the probes and the optical edge, and the create windows. Until those modules install their
// links, the defaults answer as if they were absent (no video, no calibration, no create window)
// and log once that they are not connected.

#include "containers/CountPtr.h"

#include <cstdint>

class Feature;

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
    // The points drawn in the video view for the last feature.
    virtual void clearFeaturePoints();
};

class MeasureProbeLinks {
public:
    virtual ~MeasureProbeLinks() = default;

    // The optical edge's distance calibration (its mode 3) and cross calibration run.
    virtual bool isOeDistanceCalActive();
    virtual bool isOeCrossCalActive();
};

class MeasureCreateLinks {
public:
    virtual ~MeasureCreateLinks() = default;

    // Runs the create window of the feature's type modally.
    virtual void openCreateWindow(const CountPtr<Feature>& feature);
};

// The links in use; never null. The objects are not owned; null puts the defaults back.
MeasureVideoLinks& measureVideoLinks();
MeasureProbeLinks& measureProbeLinks();
MeasureCreateLinks& measureCreateLinks();
void setMeasureVideoLinks(MeasureVideoLinks* links);
void setMeasureProbeLinks(MeasureProbeLinks* links);
void setMeasureCreateLinks(MeasureCreateLinks* links);
