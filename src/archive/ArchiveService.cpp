// The video archive's answers to the modules below it: the report's printed image, the main
// screens' questions of the archive's mode and views, and the live video
// window's viewer and stored frame.
#include "archive/ArchiveService.h"
#include "archive/ImageRendering.h"

#include "archive/DataBar.h"
#include "archive/FeatureImageArchive.h"
#include "archive/ImageViewer.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "services/Archive.h"

#include <new>

namespace {

// Made into out; false when there was no memory for it.
bool made(Control* window, CountPtr<Control>& out)
{
    // The CountPtr takes over the new window, and a null from new (std::nothrow) makes it invalid,
    // which is the failure reported.
    out = CountPtr<Control>(window);
    return out.isValid();
}

// Holds no state of its own: calls go on to the archive's global objects, and the make functions
// hand the caller a new window through a counted pointer.
class ArchiveService final : public Archive {
public:
    int32_t getMode() override { return gVideoArchive.getMode(); }
    void setMode(int32_t mode) override { gVideoArchive.setMode(mode); }
    bool isImageFeatureShown() override { return gVideoArchive.isShowingImageFeature(); }
    bool drawArchivedImage(int32_t imageId, int32_t left, int32_t top, int32_t width, int32_t height,
                           bool virtualLayer) override
    {
        CountPtr<VqfImage> image;
        // The lookup fills image first and the drawing runs only if it succeeded; image keeps its
        // reference until the drawing is done.
        return findArchivedImage(imageId, image) &&
               imageRendering::drawThumbnail(image, left, top, width, height, virtualLayer);
    }
    // What the interface calls a flush is here a save of the store's current image.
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

    void checkStrokeTimeout() override
    {
        // The viewer may not exist when the check comes round; there is then no stroke to time
        // out.
        if (gVAViewerWindow != nullptr)
            gVAViewerWindow->checkStrokeTimeout();
    }
    void freezeFrame() override { gVideoArchive.freezeFrame(); }
    void releaseFrame() override { gVideoArchive.releaseFrame(); }
    bool handleKey(int32_t key) override { return gVideoArchive.handleKey(key); }
};

// One instance for the whole program, so the reference from archiveService stays valid until
// static destruction.
ArchiveService gArchiveService;

}  // namespace

Archive& archiveService() { return gArchiveService; }
