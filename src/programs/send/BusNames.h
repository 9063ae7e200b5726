#pragma once
// The bus names programs/send owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The send prompt.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kSendPromptButton{"SendPromptButton"};  // answered by sendPromptButtonCommand

}  // namespace cmd
