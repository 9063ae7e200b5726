// The video archive's answers to the modules below it (archive/ArchiveService.cpp), the tool
// bar's archive tab (archive/ArchiveToolBar.cpp) and the main screens' asks of its views.
#include "archive/ArchiveService.h"
#include "archive/ArchiveToolBar.h"
#include "archive/BusNames.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/ArchiveTabButtons.h"
#include "screens/ArchiveViewClient.h"
#include "services/Archive.h"
#include "string/String.h"
#include "tarvo/Wiring.h"

namespace {

// The archive's commands answer, as the screens ran them by name.
class UnitArchiveViewClient final : public ArchiveViewClient {
public:
    void rebuildFeatureData() override
    {
        ParamList none;
        ParamList out;
        CMD_Execute(cmd::kVaClearFeatureData, none, out);
    }
    void selectedImageTitle(String& title) override
    {
        ParamList input;
        input.setPointer(0, &title);
        ParamList output;
        CMD_Execute(cmd::kVaGetCurrentFileName, input, output);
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
