#pragma once
// What the rotate-axis and offset windows ask of the feature model and the measurement above
// them: a skew line made at a typed angle and applied as the alignment, and an offset stored on
// the current feature. Until the program installs its own, the defaults do nothing (no current
// feature) and the first call of each logs "FeatureCreationLinks::<function> not connected".

#include <cstdint>

class FeatureCreationLinks {
public:
    virtual ~FeatureCreationLinks() = default;
    // A skew line through the origin at the angle (radians) within the plane of the projection
    // code (1 YZ, 2 ZX, 3 XY), added to the feature list and applied as the alignment.
    virtual void createSkewAtAngle(double angle, int32_t code);
    // Stores the offset vector and its type on the current feature; false when there is none.
    virtual bool setCurrentFeatureOffset(const double values[3], int32_t type);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
FeatureCreationLinks& featureCreationLinks();
void setFeatureCreationLinks(FeatureCreationLinks* links);
