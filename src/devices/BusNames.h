#pragma once
// The bus names devices owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
#include "module/BusName.h"

namespace evt {

inline constexpr EventName kMeasureCircle{"MeasureCircle"};             // heard by measureCircleEvent
inline constexpr EventName kSendAll{"SendAll"};                         // heard by sendAllEvent
inline constexpr EventName kShowDroEvent{"Show DRO Event"};             // heard by showDroEvent
inline constexpr EventName kVideoDroMoveEvent{"Video DRO Move Event"};  // heard by onVideoDroMove
inline constexpr EventName kSendThreePlus{"SendThreePlus"};             // heard by sendThreePlusEvent
inline constexpr EventName kSendTwo{"SendTwo"};                         // heard by sendTwoEvent
inline constexpr EventName kZeroTwo{"ZeroTwo"};                         // heard by zeroTwoEvent

}  // namespace evt
