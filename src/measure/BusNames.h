#pragma once
// The bus names measure owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The measurement.
#include "module/BusName.h"

namespace evt {

inline constexpr EventName kRestartCreateFeature{"Restart Create Feature"};    // heard by restartCreateFeature
inline constexpr EventName kUndoConstructionEvent{"Undo Construction Event"};  // heard by undoConstructionEvent
inline constexpr EventName kBeginMeasurementEvent{"Begin Measurement Event"};  // heard by beginMeasurementEvent

}  // namespace evt
