/*
 * Ties the archive's command names to their handler functions on the command bus, then lets the
 * viewer add its own. The handlers live with the window or side bar they serve, and callers reach
 * them by name through CMD_Execute.
 */
#include "archive/ArchiveCommands.h"
#include "archive/BusNames.h"

#include "archive/ArchiveSideBar.h"
#include "archive/ImageViewer.h"
#include "archive/ProgramStepPrintImage.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "module/CommandBus.h"

void registerArchiveCommands()
{
    CMD_Register(cmd::kVaMetadataChange, vaMetadataChangeCommand);
    CMD_Register(cmd::kVaCheckItem, vaCheckItemCommand);
    CMD_Register(cmd::kVaHandleFolderPress, vaHandleFolderPressCommand);
    CMD_Register(cmd::kGetVaFolderViewBitmap, getVaFolderViewBitmapCommand);
    CMD_Register(cmd::kVaGetColumnName, vaGetColumnNameCommand);
    CMD_Register(cmd::kVaGetFileName, vaGetFileNameCommand);
    CMD_Register(cmd::kVaGetCurrentFileName, vaGetCurrentFileNameCommand);
    CMD_Register(cmd::kVaDrawTabButton, vaDrawTabButtonCommand);
    CMD_Register(cmd::kVaHandleTextEditPress, vaHandleTextEditPressCommand);
    CMD_Register(cmd::kGetVaTextEditBitmap, getVaTextEditBitmapCommand);
    registerViewerCommands();
    // Pairs the step's type name with its create function, so the loader needs no direct knowledge
    // of the class.
    registerStepKind(ProgramStepPrintImage::kTypeName, ProgramStepPrintImage::create);
}
