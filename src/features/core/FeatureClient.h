#pragma once
// What the feature classes tell or ask the unit around them, in their own words: whether the
// probes are locating the reference sphere or qualifying a tip on it, the image feature's picture
// in the archive (kept at its finish, found, copied for a duplicate, saved), and a duplicate that
// became the measured feature. The probes, the archive
// and the measurement answer; the wiring installs it. Until then nothing is attached: no
// picture is found and nothing is kept.

#include <cstdint>

#include "containers/CountPtr.h"

class Feature;
class FeatureImage;

class FeatureClient {
public:
    virtual ~FeatureClient() = default;

    virtual bool isLocatingReferenceSphere() { return false; }
    virtual bool isQualifyingTip() { return false; }

    // The image feature's picture: kept in the archive when the feature is finished, found by its
    // id, copied for a duplicate, given the duplicate's data and saved.
    virtual void keepFeatureImage(const CountPtr<Feature>&) {}
    virtual bool findImage(int32_t, CountPtr<FeatureImage>&) { return false; }
    virtual bool copyImage(const CountPtr<FeatureImage>&, CountPtr<FeatureImage>&) { return false; }
    virtual bool attachFeatureData(const CountPtr<FeatureImage>&, const CountPtr<Feature>&) { return false; }
    virtual bool saveImage(const CountPtr<FeatureImage>&) { return false; }

    // A duplicate of the measured feature became the measured feature: a recording takes its step.
    virtual void duplicateMeasured(const CountPtr<Feature>&) {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
FeatureClient& featureClient();
void setFeatureClient(FeatureClient* client);
