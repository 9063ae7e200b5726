#pragma once
// What a measured distance and a measured circle ask of the probes above the feature model:
// whether the optical-edge distance calibration is at its measuring step, or the cross
// calibration measures its circle, and to hand the calibration the measured length or the fitted
// centre instead of finishing a feature. The defaults answer as if no calibration ran; in the
// running program their first calls log "DistanceCalLinks::<function> not connected".

class DistanceCalLinks {
public:
    virtual ~DistanceCalLinks() = default;
    virtual bool isOeDistanceCalMeasuring();
    // The length in the X-Y plane of the finished distance.
    virtual void oeDistanceCalMeasure(double xyLength);
    virtual bool isOeCrossCalMeasuring();
    // The fitted centre in the current part frame.
    virtual void oeCrossCalMeasure(double x, double y);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DistanceCalLinks& distanceCalLinks();
void setDistanceCalLinks(DistanceCalLinks* links);
