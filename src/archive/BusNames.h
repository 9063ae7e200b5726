#pragma once
// The bus names archive owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The image archive's viewer, folders and data bar.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kLoadJpegImage{"LoadJpegImage"};            // answered by loadJpegImageCommand
inline constexpr CommandName kVaAddMarkupText{"VA Add Markup Text"};     // answered by vaAddMarkupTextCommand
inline constexpr CommandName kVaGetDataTabName{"VA Get Data Tab Name"};  // answered by vaGetDataTabNameCommand
// answered by vaHandleDataTabPressCommand
inline constexpr CommandName kVaHandleDataTabPress{"VA Handle Data Tab Press"};
inline constexpr CommandName kVaPropButton{"VA Prop Button"};  // answered by vaPropButtonCommand
inline constexpr CommandName kVideoArchive{"VideoArchive"};    // answered by videoArchiveCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kVideoArchivePropEvent{"Video Archive Prop Event"};  // heard by onPropEvent

}  // namespace evt
