/*
 * Translates between archived images and the reduced form a feature keeps of them. Lookups go by
 * image id through the image store, and the result is rebuilt as a FeatureImage each time. A copy
 * is held in mCopy until save, so the calls run copy, then attachFeatureData, then save, all on
 * the same FeatureImageArchive object.
 */
#include "archive/FeatureImageArchive.h"

#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureImage.h"

#include <new>

namespace {

// What a feature keeps of an archived image: its id, markup records and texts.
CountPtr<FeatureImage> featureImageOf(const CountPtr<VqfImage>& image)
{
    // Null when memory runs out, which find and copy report as false. The image passed in must be
    // valid.
    CountPtr<FeatureImage> out(new (std::nothrow) FeatureImage);
    if (!out.isValid())
        return out;
    out->setImageId(VideoArchiveImageStore::getImageId(image));
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        // Empty blocks are skipped, so each markup record handed on has bytes behind it.
        if (!image->mItems.get(i, item) || !item.isValid() || !item->hasData() || item->mLength == 0)
            continue;
        if (item->mType == VqfImage::kDrawingMarkup || item->mType == VqfImage::kTextMarkup)
            out->addMarkupItem(item->mType, item->mData, item->mLength);
    }
    uint32_t position = 0;
    int32_t type = 0;
    CountPtr<String> text;
    while (VideoArchiveImageStore::nextText(image, position, type, text))
        out->addExifItem(type, *text);
    return out;
}

}  // namespace

bool findArchivedImage(int32_t id, CountPtr<VqfImage>& out)
{
    // Id 0 means no image. The last argument of findOnDrive selects the drive: false is the
    // internal memory, true the USB drive.
    return id != 0 &&
           (gVideoArchiveImageStore.findImageById(id, out) || gVideoArchiveImageStore.findOnDrive(id, false, out) ||
            gVideoArchiveImageStore.findOnDrive(id, true, out));
}

void FeatureImageArchive::keep(const CountPtr<Feature>& feature) { gVideoArchive.archiveFeatureImage(feature); }

bool FeatureImageArchive::find(int32_t imageId, CountPtr<FeatureImage>& out)
{
    CountPtr<VqfImage> image;
    if (!findArchivedImage(imageId, image))
        return false;
    out = featureImageOf(image);
    return out.isValid();
}

bool FeatureImageArchive::copy(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy)
{
    CountPtr<VqfImage> image;
    CountPtr<VqfImage> twin;
    if (!source.isValid() || !findArchivedImage(source->getImageId(), image) ||
        !gVideoArchiveImageStore.duplicateImage(image, twin))
        return false;
    // There is one slot, so a second copy replaces a first that was not saved. The full image is
    // kept because the FeatureImage carries only the id, markup and texts.
    mCopy = twin;
    copy = featureImageOf(twin);
    return copy.isValid();
}

bool FeatureImageArchive::attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>& feature)
{
    CountPtr<VqfImage> archived;
    return image.isValid() && archivedOrCopy(image->getImageId(), archived) &&
           gVideoArchiveImageStore.addFeatureData(archived, feature);
}

bool FeatureImageArchive::save(const CountPtr<FeatureImage>& image)
{
    CountPtr<VqfImage> archived;
    if (!image.isValid() || !archivedOrCopy(image->getImageId(), archived))
        return false;
    // The slot is emptied before the write; archived still holds its own reference, so the image
    // survives. Feature data meant for the copy must therefore be attached before this call.
    mCopy = CountPtr<VqfImage>();
    bool cancelled = false;
    return gVideoArchiveImageStore.saveImage(archived, cancelled, true);
}

bool FeatureImageArchive::archivedOrCopy(int32_t id, CountPtr<VqfImage>& out)
{
    // The waiting copy is tried first, since it has not been saved through this class yet and a
    // drive lookup could miss it.
    if (mCopy.isValid() && VideoArchiveImageStore::getImageId(mCopy) == id) {
        out = mCopy;
        return true;
    }
    return findArchivedImage(id, out);
}

FeatureImageArchive& featureImageArchive()
{
    // One shared object, so that a copy made in one call is still waiting when a later call saves
    // it.
    static FeatureImageArchive archive;
    return archive;
}
