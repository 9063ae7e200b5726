// The video archive: the image features' archived images, the main screens' questions of the
// archive's mode and drive, the stored frame the video window shows, and the archive's start-up
// load in the shell's post-initialisation.
#include "archive/ArchivePrinting.h"
#include "archive/ArchiveSideBar.h"
#include "archive/ArchiveTransfer.h"
#include "archive/DataBar.h"
#include "archive/ImageViewer.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/HostShell.h"
#include "features/Feature.h"
#include "features/FeatureImage.h"
#include "features/ImageArchiveLinks.h"
#include "reports/ReportImageLinks.h"
#include "screens/MainScreenLinks.h"
#include "screens/MainViewLinks.h"
#include "screens/QuickActionLinks.h"
#include "screens/ToolBarLinks.h"
#include "tarvo/Wiring.h"
#include "video/VideoArchiveLinks.h"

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

class ProductImageArchiveLinks final : public ImageArchiveLinks {
public:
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

class ProductMainArchiveLinks final : public MainArchiveLinks {
public:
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
               VideoArchiveImageStore::drawThumbnail(image, left, top, width, height, virtualLayer);
    }
};

class ProductMainViewLinks final : public MainViewLinks {
public:
    int32_t archiveMode() override { return gVideoArchive.getMode(); }
    void setArchiveMode(int32_t mode) override { gVideoArchive.setMode(mode); }
    void flushPendingImage() override { gVideoArchiveImageStore.saveCurrentImage(); }
    CountPtr<Control> makeDataBar() override { return CountPtr<Control>(new (std::nothrow) VideoArchiveDataBarWindow); }
    CountPtr<Control> makeFolderView() override { return CountPtr<Control>(new (std::nothrow) VAFolderViewWindow); }
    CountPtr<Control> makeMetadataWindow() override
    {
        return CountPtr<Control>(new (std::nothrow) VAMetadataWindow(ScrRect(0, 0, 663, 413)));
    }
};

class ProductDriveChangeLinks final : public DriveChangeLinks {
public:
    bool isUsbArchiveOpen() override { return gVideoArchive.isUsbDrive(); }
    void closeUsbArchive() override { gVideoArchive.selectInternalDrive(); }
};

class ProductToolBarArchiveLinks final : public ToolBarArchiveLinks {
public:
    int32_t getMode() override { return gVideoArchive.getMode(); }
    void setMode(int32_t mode) override { gVideoArchive.setMode(mode); }
    bool isKeywordFilter() override { return gVideoArchive.isKeywordFilterOn(); }
    void selectUsbStore() override { gVideoArchive.selectUsbDrive(); }
    void selectInternalStore() override { gVideoArchive.selectInternalDrive(); }
    void captureImageFeature() override { gVideoArchive.captureImageFeature(); }
    void setKeywordFilter(bool on) override { setArchiveKeywordFilter(on); }
    void loadMarkedImages() override { openArchiveImagesAsFeatures(); }
    void renameImage() override { renameArchiveImages(); }
    void copyImagesToOtherStore() override { copyArchiveImages(); }
    void moveImagesToOtherStore() override { moveArchiveImages(); }
    void openProperties() override { gVideoArchive.showProperties(); }
    void addTextMarkup() override { editMarkupText(); }
};

// The live video window's image viewer and the frame a shown image feature keeps frozen.
class ProductVideoArchiveLinks final : public VideoArchiveLinks {
public:
    CountPtr<Control> makeViewer(const ScrRect& area) override
    {
        return CountPtr<Control>(new (std::nothrow) VAViewerWindow(area));
    }
    void checkStrokeTimeout() override
    {
        if (gVAViewerWindow != nullptr)
            gVAViewerWindow->checkStrokeTimeout();
    }
    bool isShowingImageFeature() override { return gVideoArchive.isShowingImageFeature(); }
    void freezeFrame() override { gVideoArchive.freezeFrame(); }
    void releaseFrame() override { gVideoArchive.releaseFrame(); }
    bool handleKey(int32_t key) override { return gVideoArchive.handleKey(key); }
};

// A USB printer report's marked image feature: its archived image on a page of its own.
class ProductReportImageLinks final : public ReportImageLinks {
public:
    void printFeatureImage(const CountPtr<Feature>& feature) override { printArchivedFeatureImage(feature); }
};

ProductImageArchiveLinks gImageArchiveLinks;
ProductVideoArchiveLinks gVideoArchiveLinks;
ProductMainArchiveLinks gMainArchiveLinks;
ProductMainViewLinks gMainViewLinks;
ProductDriveChangeLinks gDriveChangeLinks;
ProductToolBarArchiveLinks gToolBarArchiveLinks;
ProductReportImageLinks gReportImageLinks;

void loadVideoArchive() { gVideoArchive.load(); }
bool showsStoredImage() { return gVideoArchive.isShowingStoredImage(); }

}  // namespace

void installArchiveLinks()
{
    setImageArchiveLinks(&gImageArchiveLinks);
    setMainArchiveLinks(&gMainArchiveLinks);
    setMainViewLinks(&gMainViewLinks);
    setDriveChangeLinks(&gDriveChangeLinks);
    setToolBarArchiveLinks(&gToolBarArchiveLinks);
    setVideoArchiveLinks(&gVideoArchiveLinks);
    setReportImageLinks(&gReportImageLinks);
    shellParts().loadVideoArchive = loadVideoArchive;
    shellParts().archiveShowsStoredImage = showsStoredImage;
}

void restoreArchiveLinks()
{
    // A second run in one process starts with the archive of a unit switched on afresh.
    gVideoArchive = VideoArchive();
    gVideoArchiveImageStore = VideoArchiveImageStore();
    gVideoArchiveImageList = VideoArchiveImageList();
    shellParts().archiveShowsStoredImage = nullptr;
    shellParts().loadVideoArchive = nullptr;
    setReportImageLinks(nullptr);
    setVideoArchiveLinks(nullptr);
    setToolBarArchiveLinks(nullptr);
    setDriveChangeLinks(nullptr);
    setMainViewLinks(nullptr);
    setMainArchiveLinks(nullptr);
    setImageArchiveLinks(nullptr);
}
