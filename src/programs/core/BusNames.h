#pragma once
// The bus names programs/core owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
#include "module/BusName.h"

namespace evt {

inline constexpr EventName kInchMmStateChanged{"Inch / MM State Changed"};  // heard by inchMmStateChangedEvent
inline constexpr EventName kShowFlEvent{"Show FL Event"};                   // heard by showFlEvent
inline constexpr EventName kShowProgEvent{"Show Prog Event"};               // heard by showProgEvent

}  // namespace evt
