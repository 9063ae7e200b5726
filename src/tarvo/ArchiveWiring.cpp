// The video archive's answers to the modules below it (archive/ArchiveService.cpp), the tool
// bar's archive tab (archive/ArchiveToolBar.cpp) and the main screens' asks of its views.
#include "archive/ArchiveService.h"
#include "archive/ArchiveToolBar.h"
#include "archive/ImageViewer.h"
#include "archive/VAFolderViewWindow.h"
#include "screens/core/ArchiveTabButtons.h"
#include "screens/core/ArchiveViewClient.h"
#include "services/Archive.h"
#include "string/String.h"
#include "tarvo/Wiring.h"

namespace {

// The archive's views answer, by the functions their commands of the same names run.
class UnitArchiveViewClient final : public ArchiveViewClient {
public:
    void rebuildFeatureData() override { rebuildViewerFeatureData(); }
    void selectedImageTitle(String& title) override { ::selectedImageTitle(title); }
    bool makeDataBar(CountPtr<Control>& out) override { return archiveService().makeDataBar(out); }
    bool makeFolderView(CountPtr<Control>& out) override { return archiveService().makeFolderView(out); }
    bool makeMetadataWindow(CountPtr<Control>& out) override { return archiveService().makeMetadataWindow(out); }
    bool isImageFeatureShown() override { return archiveService().isImageFeatureShown(); }
    int32_t archiveMode() override { return archiveService().getMode(); }
    void mainViewChanged() override
    {
        Archive& archive = archiveService();
        archive.setMode(0);
        archive.flushPendingImage();
    }
    bool drawArchivedImage(int32_t imageId, int32_t left, int32_t top, int32_t width, int32_t height,
                           bool virtualLayer) override
    {
        return archiveService().drawArchivedImage(imageId, left, top, width, height, virtualLayer);
    }
};

UnitArchiveViewClient gArchiveViewClient;

}  // namespace

void installArchiveLinks()
{
    setArchive(&archiveService());
    setArchiveTabButtons(&archiveToolBarTab());
    setArchiveViewClient(&gArchiveViewClient);
}

void restoreArchiveLinks()
{
    setArchiveViewClient(nullptr);
    setArchiveTabButtons(nullptr);
    setArchive(nullptr);
}
