// The video archive's answers to the modules below it (archive/ArchiveService.cpp), the tool
// bar's archive tab (archive/ArchiveToolBar.cpp) and the main screens' asks of its views.
#include "archive/ArchiveService.h"
#include "archive/ArchiveToolBar.h"
#include "archive/ImageViewer.h"
#include "archive/VAFolderViewWindow.h"
#include "screens/ArchiveTabButtons.h"
#include "screens/ArchiveViewClient.h"
#include "services/Archive.h"
#include "string/String.h"
#include "tarvo/Wiring.h"

namespace {

// The archive's views answer, by the functions their commands of the same names run.
class UnitArchiveViewClient final : public ArchiveViewClient {
public:
    void rebuildFeatureData() override { rebuildViewerFeatureData(); }
    void selectedImageTitle(String& title) override { ::selectedImageTitle(title); }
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
