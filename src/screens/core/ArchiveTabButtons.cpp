/*
 * Keeps the pointer to the tab object in use, which starts at the static do-nothing instance.
 */
#include "screens/core/ArchiveTabButtons.h"

namespace {

ArchiveTabButtons gUnattachedTab;
ArchiveTabButtons* gTabButtons = &gUnattachedTab;

}  // namespace

ArchiveTabButtons& archiveTabButtons() { return *gTabButtons; }

void setArchiveTabButtons(ArchiveTabButtons* buttons) { gTabButtons = buttons != nullptr ? buttons : &gUnattachedTab; }
