#pragma once
// The bus names video/core owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// Magnifications and their calibration data.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kChangeMagButton{"Change Mag Button"};          // answered by changeMagButton
inline constexpr CommandName kDeleteMag{"Delete Mag"};                       // answered by deleteMag
inline constexpr CommandName kGetArtifactDiameter{"Get Artifact Diameter"};  // answered by getArtifactDiameter
inline constexpr CommandName kGetCurMagOeData{"GetCurMagOeData"};            // answered by getCurMagOeDataCommand
inline constexpr CommandName kGetPixelRes{"Get Pixel Res"};                  // answered by getPixelRes
inline constexpr CommandName kNewMag{"New Mag"};                             // answered by newMag
inline constexpr CommandName kSetCurMagOeData{"SetCurMagOeData"};            // answered by setCurMagOeDataCommand
inline constexpr CommandName kSetHalvaneRes{"Set Halvane Res"};              // answered by setHalvaneRes
inline constexpr CommandName kSetPixelRes{"Set Pixel Res"};                  // answered by setPixelRes
// answered by vedCanChangeThresholdCommand
inline constexpr CommandName kVedCanChangeThreshold{"VedCanChangeThreshold"};
inline constexpr CommandName kVedSetupData{"VedSetupData"};            // answered by vedSetupDataCommand
inline constexpr CommandName kVedSetupNumPoints{"VedSetupNumPoints"};  // answered by vedSetupNumPointsCommand
inline constexpr CommandName kVedTeachEnable{"VedTeachEnable"};        // answered by vedTeachEnableCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kHalvaneCalEvent{"Halvane Cal Event"};      // heard by onHalvaneEvent
inline constexpr EventName kVideoOptionsEvent{"Video Options Event"};  // heard by onOptionsEvent

}  // namespace evt
