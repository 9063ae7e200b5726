// The video archive's answers to the modules below it: the image features' archived images, the
// report's printed image, the main screens' and the tool bar's questions of the archive's mode,
// drive and views, the live video window's viewer and stored frame, and the start-up load.
#include "archive/ArchiveService.h"
#include "archive/ImageRendering.h"

#include "archive/ArchivePrinting.h"
#include "archive/ArchiveSideBar.h"
#include "archive/ArchiveTransfer.h"
#include "archive/DataBar.h"
#include "archive/ImageViewer.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureImage.h"
#include "services/Archive.h"

#include <new>

namespace {

// The archived image of an id on either drive; the shown folder first.
bool archivedImage(int32_t id, CountPtr<VqfImage>& out)
{
    return id != 0 &&
           (gVideoArchiveImageStore.findImageById(id, out) || gVideoArchiveImageStore.findOnDrive(id, false, out) ||
            gVideoArchiveImageStore.findOnDrive(id, true, out));
}

// What a feature keeps of an archived image: its id, markup records and texts.
CountPtr<FeatureImage> featureImageOf(const CountPtr<VqfImage>& image)
{
    CountPtr<FeatureImage> out(new (std::nothrow) FeatureImage);
    if (!out.isValid())
        return out;
    out->setImageId(VideoArchiveImageStore::getImageId(image));
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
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

// Made into out; false when there was no memory for it.
bool made(Control* window, CountPtr<Control>& out)
{
    out = CountPtr<Control>(window);
    return out.isValid();
}

class ArchiveService final : public Archive {
public:
    void loadVideoArchive() override { gVideoArchive.load(); }
    bool showsStoredImage() override { return gVideoArchive.isShowingStoredImage(); }

    void archiveFeatureImage(const CountPtr<Feature>& feature) override { gVideoArchive.archiveFeatureImage(feature); }
    bool findImage(int32_t imageId, CountPtr<FeatureImage>& out) override
    {
        CountPtr<VqfImage> image;
        if (!archivedImage(imageId, image))
            return false;
        out = featureImageOf(image);
        return out.isValid();
    }
    bool copyImage(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy) override
    {
        CountPtr<VqfImage> image;
        CountPtr<VqfImage> twin;
        if (!source.isValid() || !archivedImage(source->getImageId(), image) ||
            !gVideoArchiveImageStore.duplicateImage(image, twin))
            return false;
        mCopy = twin;
        copy = featureImageOf(twin);
        return copy.isValid();
    }
    bool attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>& feature) override
    {
        CountPtr<VqfImage> archived;
        return image.isValid() && find(image->getImageId(), archived) &&
               gVideoArchiveImageStore.addFeatureData(archived, feature);
    }
    bool saveImage(const CountPtr<FeatureImage>& image) override
    {
        CountPtr<VqfImage> archived;
        if (!image.isValid() || !find(image->getImageId(), archived))
            return false;
        mCopy = CountPtr<VqfImage>();
        bool cancelled = false;
        return gVideoArchiveImageStore.saveImage(archived, cancelled, true);
    }
    void printFeatureImage(const CountPtr<Feature>& feature) override { printArchivedFeatureImage(feature); }

    int32_t getMode() override { return gVideoArchive.getMode(); }
    void setMode(int32_t mode) override { gVideoArchive.setMode(mode); }
    bool isImageFeatureShown() override { return gVideoArchive.isShowingImageFeature(); }
    bool isFeatureDataMode() override { return gVideoArchive.getMode() == 6; }
    void leaveFeatureData() override { gVideoArchive.setMode(0); }
    void showFeatureData(const CountPtr<Feature>& feature) override { gVideoArchive.setDataFeature(feature); }
    void scrollImageList(int32_t code) override
    {
        if (gFolderViewWindow != nullptr)
            gFolderViewWindow->scroll(code);
    }
    bool drawArchivedImage(int32_t imageId, int32_t left, int32_t top, int32_t width, int32_t height,
                           bool virtualLayer) override
    {
        CountPtr<VqfImage> image;
        return archivedImage(imageId, image) &&
               imageRendering::drawThumbnail(image, left, top, width, height, virtualLayer);
    }
    void flushPendingImage() override { gVideoArchiveImageStore.saveCurrentImage(); }

    bool makeDataBar(CountPtr<Control>& out) override
    {
        return made(new (std::nothrow) VideoArchiveDataBarWindow, out);
    }
    bool makeFolderView(CountPtr<Control>& out) override { return made(new (std::nothrow) VAFolderViewWindow, out); }
    bool makeMetadataWindow(CountPtr<Control>& out) override
    {
        return made(new (std::nothrow) VAMetadataWindow(ScrRect(0, 0, 663, 413)), out);
    }
    bool makeViewer(const ScrRect& area, CountPtr<Control>& out) override
    {
        return made(new (std::nothrow) VAViewerWindow(area), out);
    }

    bool isUsbArchiveOpen() override { return gVideoArchive.isUsbDrive(); }
    void selectUsbStore() override { gVideoArchive.selectUsbDrive(); }
    void selectInternalStore() override { gVideoArchive.selectInternalDrive(); }

    bool isKeywordFilter() override { return gVideoArchive.isKeywordFilterOn(); }
    void setKeywordFilter(bool on) override { setArchiveKeywordFilter(on); }
    void loadMarkedImages() override { openArchiveImagesAsFeatures(); }
    void renameImage() override { renameArchiveImages(); }
    void copyImagesToOtherStore() override { copyArchiveImages(); }
    void moveImagesToOtherStore() override { moveArchiveImages(); }
    void addTextMarkup() override { editMarkupText(); }
    void captureImageFeature() override { gVideoArchive.captureImageFeature(); }
    void openProperties() override { gVideoArchive.showProperties(); }

    void checkStrokeTimeout() override
    {
        if (gVAViewerWindow != nullptr)
            gVAViewerWindow->checkStrokeTimeout();
    }
    void freezeFrame() override { gVideoArchive.freezeFrame(); }
    void releaseFrame() override { gVideoArchive.releaseFrame(); }
    bool handleKey(int32_t key) override { return gVideoArchive.handleKey(key); }

private:
    // A copy waits here until it is saved into a drive's list.
    bool find(int32_t id, CountPtr<VqfImage>& out)
    {
        if (mCopy.isValid() && VideoArchiveImageStore::getImageId(mCopy) == id) {
            out = mCopy;
            return true;
        }
        return archivedImage(id, out);
    }
    CountPtr<VqfImage> mCopy;
};

ArchiveService gArchiveService;

}  // namespace

Archive& archiveService() { return gArchiveService; }
