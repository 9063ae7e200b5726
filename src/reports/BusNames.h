#pragma once
// The bus names reports owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// Printing.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kPrint{"Print"};  // answered by printCommand

}  // namespace cmd
