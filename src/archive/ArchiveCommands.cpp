#include "archive/ArchiveCommands.h"

#include "archive/VAMetadataWindow.h"
#include "module/CommandBus.h"

void registerArchiveCommands() { CMD_Register("VA Metadata Change", vaMetadataChangeCommand); }
