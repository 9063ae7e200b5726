#include "archive/ArchiveCommands.h"

#include "archive/ArchiveSideBar.h"
#include "archive/ImageViewer.h"
#include "archive/ProgramStepPrintImage.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "module/CommandBus.h"

void registerArchiveCommands()
{
    CMD_Register("VA Metadata Change", vaMetadataChangeCommand);
    CMD_Register("VA Check Item", vaCheckItemCommand);
    CMD_Register("VA Handle Folder Press", vaHandleFolderPressCommand);
    CMD_Register("Get VA Folder View Bitmap", getVaFolderViewBitmapCommand);
    CMD_Register("VA Get Column Name", vaGetColumnNameCommand);
    CMD_Register("VA Get File Name", vaGetFileNameCommand);
    CMD_Register("VA Get Current File Name", vaGetCurrentFileNameCommand);
    CMD_Register("VA Draw Tab Button", vaDrawTabButtonCommand);
    CMD_Register("VA Handle Text Edit Press", vaHandleTextEditPressCommand);
    CMD_Register("Get VA Text Edit Bitmap", getVaTextEditBitmapCommand);
    registerViewerCommands();
    registerStepKind(ProgramStepPrintImage::kTypeName, ProgramStepPrintImage::create);
}
