/*
 * Routes archive requests through one pointer that starts at a static default and returns to it
 * when null is set, so imageArchiveLinks has an object to dereference. The defaults that return a
 * result return false and leave their output pointers untouched, so a caller must not read those
 * after a false.
 */
#include "features/ImageArchiveLinks.h"

#include "module/NotConnected.h"

namespace {
ImageArchiveLinks gDefaultImageArchiveLinks;
ImageArchiveLinks* gImageArchiveLinks = &gDefaultImageArchiveLinks;
}  // namespace

void ImageArchiveLinks::archiveFeatureImage(const CountPtr<Feature>&)
{
    logNotConnected("ImageArchiveLinks::archiveFeatureImage");
}

bool ImageArchiveLinks::findImage(int32_t, CountPtr<FeatureImage>&)
{
    logNotConnected("ImageArchiveLinks::findImage");
    // The same answer as for an unknown id, so a caller needs no separate case for an archive that
    // is not installed.
    return false;
}

bool ImageArchiveLinks::copyImage(const CountPtr<FeatureImage>&, CountPtr<FeatureImage>&)
{
    logNotConnected("ImageArchiveLinks::copyImage");
    return false;
}

bool ImageArchiveLinks::attachFeatureData(const CountPtr<FeatureImage>&, const CountPtr<Feature>&)
{
    logNotConnected("ImageArchiveLinks::attachFeatureData");
    return false;
}

bool ImageArchiveLinks::saveImage(const CountPtr<FeatureImage>&)
{
    logNotConnected("ImageArchiveLinks::saveImage");
    return false;
}

ImageArchiveLinks& imageArchiveLinks() { return *gImageArchiveLinks; }

void setImageArchiveLinks(ImageArchiveLinks* links)
{
    gImageArchiveLinks = links != nullptr ? links : &gDefaultImageArchiveLinks;
}
