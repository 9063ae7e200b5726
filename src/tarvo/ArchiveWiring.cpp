// The video archive's answers to the modules below it (archive/ArchiveService.cpp).
#include "archive/ArchiveService.h"
#include "services/Archive.h"
#include "tarvo/Wiring.h"

void installArchiveLinks() { setArchive(&archiveService()); }

void restoreArchiveLinks() { setArchive(nullptr); }
