#pragma once
// The bus names axisbd/core owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
#include "module/BusName.h"

namespace evt {

inline constexpr EventName kCncEventCallback{"Cnc Event Callback"};  // heard by cncEventDispatcher

}  // namespace evt
