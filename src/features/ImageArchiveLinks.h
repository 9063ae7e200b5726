#pragma once
// What an image feature asks of the video archive above the feature model: archiving the camera
// image for a new feature, finding an archived image by id, copying one under an id of its own,
// attaching a feature's data and storing an image. The defaults answer as if the archive held
// nothing; in the running program their first calls log "ImageArchiveLinks::<function> not
// connected".

#include <cstdint>

#include "containers/CountPtr.h"

class Feature;
class FeatureImage;

class ImageArchiveLinks {
public:
    virtual ~ImageArchiveLinks() = default;
    virtual void archiveFeatureImage(const CountPtr<Feature>& feature);
    // False for id 0 or when no archived image has it.
    virtual bool findImage(int32_t imageId, CountPtr<FeatureImage>& out);
    virtual bool copyImage(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy);
    virtual bool attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>& feature);
    virtual bool saveImage(const CountPtr<FeatureImage>& image);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
ImageArchiveLinks& imageArchiveLinks();
void setImageArchiveLinks(ImageArchiveLinks* links);
