#pragma once
// What a measured distance asks of the probes above the feature model: whether the optical-edge
// distance calibration is at its measuring step, and to hand it the measured length. The
// defaults answer as if no calibration ran; in the running program their first calls log
// "DistanceCalLinks::<function> not connected".

class DistanceCalLinks {
public:
    virtual ~DistanceCalLinks() = default;
    virtual bool isOeDistanceCalMeasuring();
    // The length in the X-Y plane of the finished distance.
    virtual void oeDistanceCalMeasure(double xyLength);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DistanceCalLinks& distanceCalLinks();
void setDistanceCalLinks(DistanceCalLinks* links);
