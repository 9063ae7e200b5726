#pragma once
// A round feature judged against a reference feature: runout, the radial wander of its probed
// surface about the reference, and concentricity, twice the distance of its centre from the
// reference's. The reference's centre is its own centre, or, for a line, cylinder or cone, its
// axis: each distance is taken to the nearest point of the axis (within the projection's plane
// for a feature in a plane). A runout whose reference is gone is judged against the secondary
// datum feature; a concentricity fails.

#include "tolerances/core/OrientTol.h"

class RunoutTol : public OrientTol {
public:
    RunoutTol(int32_t featureId, int32_t featureType) : RunoutTol(featureId, featureType, 0, 0, 0) {}
    RunoutTol(int32_t featureId, int32_t featureType, double zone, uint16_t refType, uint16_t refId)
        : OrientTol(featureId, featureType, kTolTypeRunout, kTolGroupRunout, zone, refType, refId)
    {}
    TolValues values() const override
    {
        TolValues v = OrientTol::values();
        v.runout = referenceZone();
        return v;
    }

protected:
    Rules rules() const override;
    bool measure(const Setting& setting, double& actual) const override;
};

class ConcentricityTol : public OrientTol {
public:
    ConcentricityTol(int32_t featureId, int32_t featureType) : ConcentricityTol(featureId, featureType, 0, 0, 0) {}
    ConcentricityTol(int32_t featureId, int32_t featureType, double zone, uint16_t refType, uint16_t refId)
        : OrientTol(featureId, featureType, kTolTypeConcentricity, kTolGroupConcentricity, zone, refType, refId)
    {}
    TolValues values() const override
    {
        TolValues v = OrientTol::values();
        v.concentricity = referenceZone();
        return v;
    }

protected:
    Rules rules() const override;
    bool measure(const Setting& setting, double& actual) const override;
};
