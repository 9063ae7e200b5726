#pragma once
// The image features' pictures in the archive, as the feature classes ask for them (the unit's
// feature client answers from here): the camera image of a new feature archived, an archived
// image found by id (false for id 0 or when neither drive has it), a copy under an id of its own,
// a feature's data attached to an image and an image stored. A copy waits in memory until it is
// saved.

#include <cstdint>

#include "containers/CountPtr.h"

class Feature;
class FeatureImage;
class VqfImage;

class FeatureImageArchive {
public:
    void keep(const CountPtr<Feature>& feature);
    bool find(int32_t imageId, CountPtr<FeatureImage>& out);
    bool copy(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy);
    bool attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>& feature);
    bool save(const CountPtr<FeatureImage>& image);

private:
    // The waiting copy under that id, else the archived image.
    bool archivedOrCopy(int32_t id, CountPtr<VqfImage>& out);
    CountPtr<VqfImage> mCopy;
};

FeatureImageArchive& featureImageArchive();

// The archived image of an id on either drive; the shown folder first.
bool findArchivedImage(int32_t id, CountPtr<VqfImage>& out);
