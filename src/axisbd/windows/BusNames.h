#pragma once
// The bus names axisbd/windows owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// Encoder calibration and the single axis counter.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kCalibrateEncoder{"Calibrate Encoder"};   // answered by calibrateEncoderCommand
inline constexpr CommandName kEcCounterButton{"EC Counter Button"};    // answered by ecCounterButtonCommand
inline constexpr CommandName kEncoderCalButton{"Encoder Cal Button"};  // answered by encoderCalButtonCommand

}  // namespace cmd

namespace evt {

inline constexpr EventName kAutoHomeNext{"AutoHomeNext"};          // heard by onAutoHomeNextEvent
inline constexpr EventName kRefMarksComplete{"RefMarksComplete"};  // heard by refMarksCompleteEvent

}  // namespace evt
