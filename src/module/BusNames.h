#pragma once
// The commands a lower module still names, each filed under the module that answers it: the
// layer check counts every use below that module as an ask of it. The texts are the system's own.
#include "module/BusName.h"

namespace cmd {

// probes/windows: the optical edge's teach and calibration procedures
inline constexpr CommandName kOeTeachNoSetup{"OeTeachNoSetup"};  // answered by cmdOeTeachNoSetup

// video/windows: the video window, its calibrations and options
inline constexpr CommandName kGetCurrentMag{"Get Current Mag"};      // answered by getCurrentMagCommand
inline constexpr CommandName kMagChangeButton{"Mag Change Button"};  // answered by magChangeButtonCommand

// cnc: motion, auto focus and the CNC setup pages
inline constexpr CommandName kAutoFocus{"AutoFocus"};                        // answered by autoFocusCommand
inline constexpr CommandName kGotoHere{"Goto Here"};                         // answered by gotoHereCommand
inline constexpr CommandName kGotoPositionDialog{"Goto Position Dialog"};    // answered by gotoPositionDialogCommand
inline constexpr CommandName kGotoSelectedFeature{"Goto Selected Feature"};  // answered by gotoSelectedFeatureCommand
inline constexpr CommandName kJogDown{"Jog Down"};                           // answered by jogDownCommand
inline constexpr CommandName kJogUp{"Jog Up"};                               // answered by jogUpCommand

// archive: the image archive's viewer, folders and data bar
inline constexpr CommandName kVaClearFeatureData{"VA Clear Feature Data"};  // answered by vaClearFeatureDataCommand
// answered by vaGetCurrentFileNameCommand
inline constexpr CommandName kVaGetCurrentFileName{"VA Get Current File Name"};

}  // namespace cmd
