#pragma once
// The bus names partprograms owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// Recording and the running program.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kDeleteProgArea{"DeleteProgArea"};  // answered by deleteProgArea, deleteProgAreaCommand
// answered by progGotoPosition, progGotoPositionCommand
inline constexpr CommandName kProgGotoPosition{"ProgGotoPosition"};
inline constexpr CommandName kStartRecording{"Start Recording"};  // answered by startRecording, startRecordingCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kShowProgEndMsg{"ShowProgEndMsg"};  // heard by showEndMessage, showProgEndMsgEvent

}  // namespace evt
