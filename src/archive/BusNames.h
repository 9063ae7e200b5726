#pragma once
// The bus names archive owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The image archive's viewer, folders and data bar.
#include "module/BusName.h"

namespace cmd {

// answered by getVaFolderViewBitmapCommand
inline constexpr CommandName kGetVaFolderViewBitmap{"Get VA Folder View Bitmap"};
inline constexpr CommandName kGetVaTextEditBitmap{"Get VA Text Edit Bitmap"};  // answered by getVaTextEditBitmapCommand
inline constexpr CommandName kLoadJpegImage{"LoadJpegImage"};                  // answered by loadJpegImageCommand
inline constexpr CommandName kVaAddMarkupText{"VA Add Markup Text"};           // answered by vaAddMarkupTextCommand
inline constexpr CommandName kVaCheckItem{"VA Check Item"};                    // answered by vaCheckItemCommand
inline constexpr CommandName kVaClearFeatureData{"VA Clear Feature Data"};     // answered by vaClearFeatureDataCommand
inline constexpr CommandName kVaDrawAttribute{"VA Draw Attribute"};            // answered by vaDrawAttributeCommand
inline constexpr CommandName kVaDrawTabButton{"VA Draw Tab Button"};           // answered by vaDrawTabButtonCommand
inline constexpr CommandName kVaGetColumnName{"VA Get Column Name"};           // answered by vaGetColumnNameCommand
// answered by vaGetCurrentFileNameCommand
inline constexpr CommandName kVaGetCurrentFileName{"VA Get Current File Name"};
inline constexpr CommandName kVaGetDataTabName{"VA Get Data Tab Name"};  // answered by vaGetDataTabNameCommand
inline constexpr CommandName kVaGetFileName{"VA Get File Name"};         // answered by vaGetFileNameCommand
// answered by vaHandleDataTabPressCommand
inline constexpr CommandName kVaHandleDataTabPress{"VA Handle Data Tab Press"};
inline constexpr CommandName kVaHandleFolderPress{"VA Handle Folder Press"};  // answered by vaHandleFolderPressCommand
// answered by vaHandleTextEditPressCommand
inline constexpr CommandName kVaHandleTextEditPress{"VA Handle Text Edit Press"};
inline constexpr CommandName kVaMetadataChange{"VA Metadata Change"};  // answered by vaMetadataChangeCommand
inline constexpr CommandName kVaPropButton{"VA Prop Button"};          // answered by vaPropButtonCommand
inline constexpr CommandName kVideoArchive{"VideoArchive"};            // answered by videoArchiveCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kVideoArchivePropEvent{"Video Archive Prop Event"};  // heard by onPropEvent

}  // namespace evt
