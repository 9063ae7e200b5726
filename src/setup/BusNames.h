#pragma once
// The bus names setup owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The setup frame and its pages.
#include "module/BusName.h"

namespace cmd {

// answered by calibrateTouchScreenCommand
inline constexpr CommandName kCalibrateTouchScreen{"Calibrate Touch Screen"};
// answered by calibrateTouchScreenFromSetupCommand
inline constexpr CommandName kCalibrateTouchScreenFromSetup{"Calibrate Touch Screen From Setup"};
inline constexpr CommandName kDecNlecXStation{"Dec Nlec X Station"};      // answered by decNlecXStationCommand
inline constexpr CommandName kDecNlecYStation{"Dec Nlec Y Station"};      // answered by decNlecYStationCommand
inline constexpr CommandName kEncoderTypeChange{"Encoder Type Change"};   // answered by encoderTypeChangeCommand
inline constexpr CommandName kGetActualNlecData{"Get Actual Nlec Data"};  // answered by getActualNlecDataCommand
inline constexpr CommandName kGetOffsetNlecData{"Get Offset Nlec Data"};  // answered by getOffsetNlecDataCommand
inline constexpr CommandName kGetSetupItem{"Get Setup Item"};             // answered by getSetupItemCommand
// answered by nlecErrorTypeChangeCommand
inline constexpr CommandName kHandleNlecErrorTypeChange{"Handle Nlec Error Type Change"};
inline constexpr CommandName kHandleNlecGridChange{"Handle Nlec Grid Change"};  // answered by nlecGridChangeCommand
// answered by nlecInterpolatedChangeCommand
inline constexpr CommandName kHandleNlecInterpolatedChange{"Handle Nlec Interpolated Change"};
inline constexpr CommandName kIncNlecXStation{"Inc Nlec X Station"};        // answered by incNlecXStationCommand
inline constexpr CommandName kIncNlecYStation{"Inc Nlec Y Station"};        // answered by incNlecYStationCommand
inline constexpr CommandName kLanguageTypeChange{"Language Type Change"};   // answered by languageTypeChangeCommand
inline constexpr CommandName kPageScrollSetup{"Page Scroll Setup"};         // answered by pageScrollSetupCommand
inline constexpr CommandName kRefMarkChange{"Ref Mark Change"};             // answered by refMarkChangeCommand
inline constexpr CommandName kReloadEncoderSetup{"Reload Encoder Setup"};   // answered by reloadEncoderSetupCommand
inline constexpr CommandName kReloadSlecSetup{"Reload Slec Setup"};         // answered by reloadSlecSetupCommand
inline constexpr CommandName kScrollDebugWindow{"Scroll Debug Window"};     // answered by scrollDebugWindowCommand
inline constexpr CommandName kScrollSetup{"Scroll Setup"};                  // answered by scrollSetupCommand
inline constexpr CommandName kSelectSetupItem{"Select Setup Item"};         // answered by selectSetupItemCommand
inline constexpr CommandName kSetup{"Setup"};                               // answered by setupCommand
inline constexpr CommandName kSetupSelectNextMag{"Setup Select Next Mag"};  // answered by cmdSetupSelectNextMag
inline constexpr CommandName kSlecUseFeature{"Slec Use Feature"};           // answered by slecUseFeatureCommand
inline constexpr CommandName kVaSetImageNumber{"VA Set Image Number"};      // answered by setImageNumberCommand

}  // namespace cmd
