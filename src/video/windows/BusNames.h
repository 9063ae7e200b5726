#pragma once
// The bus names video/windows owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The video window, its calibrations and options.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kGetCurrentMag{"Get Current Mag"};      // answered by getCurrentMagCommand
inline constexpr CommandName kHalvaneCal{"HalvaneCal"};              // answered by halvaneCalCommand
inline constexpr CommandName kMagChangeButton{"Mag Change Button"};  // answered by magChangeButtonCommand
// answered by vedCalibrateCameraSkewCommand
inline constexpr CommandName kVedCalibrateCameraSkew{"VedCalibrateCameraSkew"};
inline constexpr CommandName kVedHalvaneCalButton{"VedHalvaneCalButton"};  // answered by vedHalvaneCalButtonCommand
inline constexpr CommandName kVedIsMeasuring{"VedIsMeasuring"};            // answered by vedIsMeasuringCommand
inline constexpr CommandName kVedOptionsButton{"VedOptionsButton"};        // answered by vedOptionsButtonCommand
inline constexpr CommandName kVedPixelCal{"Ved Pixel Cal"};                // answered by vedPixelCalCommand
inline constexpr CommandName kVedPixelCalX{"Ved Pixel Cal X"};             // answered by vedPixelCalXCommand
inline constexpr CommandName kVedPixelCalY{"Ved Pixel Cal Y"};             // answered by vedPixelCalYCommand
inline constexpr CommandName kVedXhairCal{"VedXhairCal"};                  // answered by vedXhairCalCommand
inline constexpr CommandName kVedXhairCalMove{"VedXhairCalMove"};          // answered by vedXhairCalMove
inline constexpr CommandName kVideoConfigButton{"Video Config Button"};    // answered by videoConfigButtonCommand
inline constexpr CommandName kVideoDisable{"VideoDisable"};                // answered by videoDisableCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kVideoConfigEvent{"Video Config Event"};  // heard by onConfigEvent

}  // namespace evt
