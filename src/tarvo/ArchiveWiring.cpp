// The video archive's answers to the modules below it (archive/ArchiveService.cpp) and the tool
// bar's archive tab (archive/ArchiveToolBar.cpp).
#include "archive/ArchiveService.h"
#include "archive/ArchiveToolBar.h"
#include "screens/ArchiveTabButtons.h"
#include "services/Archive.h"
#include "tarvo/Wiring.h"

void installArchiveLinks()
{
    setArchive(&archiveService());
    setArchiveTabButtons(&archiveToolBarTab());
}

void restoreArchiveLinks()
{
    setArchiveTabButtons(nullptr);
    setArchive(nullptr);
}
