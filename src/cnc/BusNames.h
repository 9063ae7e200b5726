#pragma once
// The bus names cnc owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// Motion, auto focus and the CNC setup pages.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kAutoFocus{"AutoFocus"};                           // answered by autoFocusCommand
inline constexpr CommandName kAutoFocusTeach{"AutoFocus Teach"};                // answered by autoFocusTeachCommand
inline constexpr CommandName kCncProgrammableKey{"CNC Programmable Key"};       // answered by cncProgrammableKeyCommand
inline constexpr CommandName kCncTestButtonHandler{"Cnc Test Button Handler"};  // answered by cncTestButtonCommand
inline constexpr CommandName kGotoHere{"Goto Here"};                            // answered by gotoHereCommand
inline constexpr CommandName kGotoPositionDialog{"Goto Position Dialog"};       // answered by gotoPositionDialogCommand
inline constexpr CommandName kGotoRotaryDialog{"Goto Rotary Dialog"};           // answered by gotoRotaryDialogCommand
inline constexpr CommandName kGotoSelectedFeature{"Goto Selected Feature"};  // answered by gotoSelectedFeatureCommand
// answered by incrementZoomPositionCommand
inline constexpr CommandName kIncrementZoomPosition{"Increment Zoom Position"};
inline constexpr CommandName kJogDown{"Jog Down"};  // answered by jogDownCommand
inline constexpr CommandName kJogUp{"Jog Up"};      // answered by jogUpCommand
// answered by joystickPidButtonCommand
inline constexpr CommandName kJoystickPidButtonHandler{"Joystick Pid Button Handler"};
inline constexpr CommandName kLoadCncPidSetup{"Load Cnc Pid Setup"};       // answered by loadCncPidSetupCommand
inline constexpr CommandName kPidButtonHandler{"PID Button Handler"};      // answered by pidButtonCommand
inline constexpr CommandName kSoftwareFenceButton{"SoftwareFenceButton"};  // answered by softwareFenceButtonCommand
inline constexpr CommandName kTeachJoystick{"Teach Joystick"};             // answered by teachJoystickCommand
inline constexpr CommandName kZoomButtonHandler{"Zoom Button Handler"};    // answered by zoomButtonCommand

}  // namespace cmd
