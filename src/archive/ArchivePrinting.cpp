/*
 * Prints archived images by rendering one into the frame buffer's virtual layer and copying it,
 * enlarged, to a printer page. printArchiveImages picks the images by view mode and passes them
 * one at a time to printArchivedImage; a report enters through printArchivedFeatureImage instead.
 * The virtual layer is shared, so a page is filled before the next image is rendered.
 */
#include "archive/ArchivePrinting.h"
#include "archive/ImageRendering.h"

#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "reports/PrinterContext.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PrintSession.h"

namespace {

constexpr uint32_t kPrintScale = 3;
constexpr int32_t kPrintFolderViewMode = 6;
constexpr int32_t kPrintViewerDataMode = 5;

// The type test must come before the cast, which is valid only for a feature of that type.
bool imageOfFeature(const CountPtr<Feature>& feature, CountPtr<VqfImage>& out)
{
    return feature.isValid() && feature->getType() == kVideoImageFeatureType &&
           gVideoArchiveImageStore.findImageById(static_cast<const VideoImageFeature&>(*feature).getImageId(), out);
}

}  // namespace

bool printArchivedImage(const CountPtr<VqfImage>& image, bool showTitle)
{
    if (!image.isValid())
        return false;
    if (showTitle)
        archiveTitleMessage("Printing");
    bool printed = false;
    if (imageRendering::renderImage(image)) {
        PrinterContext page;
        const uint16_t* layer = gFrameBuffer.virtualLayer();
        // Each picture pixel becomes a 3 by 3 block with inclusive edges: x = 10 fills columns 30
        // to 32, and the next starts at 33.
        for (uint32_t y = 0; layer != nullptr && y < VqfImage::kPictureHeight; ++y)
            for (uint32_t x = 0; x < VqfImage::kPictureWidth; ++x)
                page.fillRect(kPrintScale * x, kPrintScale * x + kPrintScale - 1, kPrintScale * y,
                              kPrintScale * y + kPrintScale - 1,
                              layer[FrameBuffer::virtualIndex(static_cast<int>(x), static_cast<int>(y))]);
        printed = page.printPage();
    }
    if (showTitle)
        archiveClearTitleMessages();
    return printed;
}

void printArchiveImages()
{
    if (refusedWhilePrinting("archive images"))
        return;
    // Made after the refusal test and held until return, so it spans the whole batch.
    const PrintSession session;
    if (gViewMode == kPrintFolderViewMode) {
        bool any = false;
        for (int32_t i = 0; i < gVideoArchiveImageList.count(); ++i) {
            CountPtr<VqfImage> image;
            if (gVideoArchiveImageList.isChecked(i) && gVideoArchiveImageList.getImageAt(i, image)) {
                any = true;
                printArchivedImage(image, true);
            }
        }
        CountPtr<VqfImage> image;
        // With nothing checked, the selected image is printed; a checked one that can't be fetched
        // doesn't count here.
        if (!any && gFolderViewWindow != nullptr &&
            gVideoArchiveImageList.getImageAt(gFolderViewWindow->getSelectedIndex(), image))
            printArchivedImage(image, true);
        return;
    }
    if (gViewMode == kPrintViewerDataMode || !gFeatureList.isValid())
        return;
    bool marked = false;
    for (int32_t i = 0; i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> feature;
        CountPtr<VqfImage> image;
        if (!gFeatureList->getAt(i, feature) || !feature.isValid() || !feature->isMarked())
            continue;
        // Set before the type is known: a marked feature without an image prints nothing, yet
        // still keeps the shown image from being printed below.
        marked = true;
        if (imageOfFeature(feature, image))
            printArchivedImage(image, true);
    }
    CountPtr<VqfImage> image;
    if (!marked && gVideoArchive.isShowingImageFeature() && imageOfFeature(gLastFeature, image))
        printArchivedImage(image, true);
}

bool printArchivedFeatureImage(const CountPtr<Feature>& feature)
{
    CountPtr<VqfImage> image;
    return imageOfFeature(feature, image) && printArchivedImage(image, false);
}
