// The video archive's answers to the modules below it (archive/ArchiveService.cpp).
#include "archive/ArchiveService.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "services/Archive.h"
#include "tarvo/Wiring.h"

void installArchiveLinks() { setArchive(&archiveService()); }

void restoreArchiveLinks()
{
    // A second run in one process starts with the archive of a unit switched on afresh.
    gVideoArchive = VideoArchive();
    gVideoArchiveImageStore = VideoArchiveImageStore();
    gVideoArchiveImageList = VideoArchiveImageList();
    setArchive(nullptr);
}
