#pragma once
// The bus names probes/core owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The optical edge's switches.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kOeDisable{"OeDisable"};          // answered by oeDisable
inline constexpr CommandName kOeTeachEnable{"OeTeachEnable"};  // answered by oeTeachEnable

}  // namespace cmd

namespace evt {

inline constexpr EventName kOeProbeChange{"OeProbeChange"};    // heard by oeProbeChange
inline constexpr EventName kResetOeMode{"ResetOeMode"};        // heard by resetOeMode
inline constexpr EventName kMagChangeEvent{"MagChangeEvent"};  // heard by magChangeEvent, onMagChangeEvent, onMagChange
inline constexpr EventName kEdgeXhairStateChanged{"Edge / Xhair State Changed"};  // heard by edgeXhairStateChangedEvent

}  // namespace evt
