#pragma once
// The commands a lower module still names, each filed under the module that answers it: the
// layer check counts every use below that module as an ask of it. The texts are the system's own.
#include "module/BusName.h"

namespace cmd {

// screens: the main screens' pads, lists, tabs, tool bars, popups and files
inline constexpr CommandName kLocateNow{"Locate Now"};                     // answered by locateNowCommand
inline constexpr CommandName kResetProbeData{"Reset Probe Data"};          // answered by resetProbeDataCommand
inline constexpr CommandName kTeachProbe{"Teach Probe"};                   // answered by teachProbeCommand
inline constexpr CommandName kToggleAngleTypeFlag{"ToggleAngleTypeFlag"};  // answered by toggleAngleTypeCommand
inline constexpr CommandName kToggleArcRadDiaFlag{"ToggleArcRadDiaFlag"};  // answered by toggleArcRadDiaCommand
// answered by toggleCircleRadDiaCommand
inline constexpr CommandName kToggleCircleRadDiaFlag{"ToggleCircleRadDiaFlag"};
// answered by toggleCylinderRadDiaCommand
inline constexpr CommandName kToggleCylinderRadDiaFlag{"ToggleCylinderRadDiaFlag"};
// answered by togglePositionDisplayModeCommand
inline constexpr CommandName kTogglePositionDisplayMode{"TogglePositionDisplayMode"};
// answered by toggleSphereRadDiaCommand
inline constexpr CommandName kToggleSphereRadDiaFlag{"ToggleSphereRadDiaFlag"};

// video/windows: the video window, its calibrations and options
inline constexpr CommandName kVedHalvaneCalButton{"VedHalvaneCalButton"};  // answered by vedHalvaneCalButtonCommand
inline constexpr CommandName kVedIsMeasuring{"VedIsMeasuring"};            // answered by vedIsMeasuringCommand
inline constexpr CommandName kVedOptionsButton{"VedOptionsButton"};        // answered by vedOptionsButtonCommand

}  // namespace cmd
