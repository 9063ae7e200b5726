#pragma once
// The bus names errorcomp owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The correction tables' import, export and calibration.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kCalibrateNlec{"Calibrate Nlec"};            // answered by calibrateNlecCommand
inline constexpr CommandName kExport3DErrorComp{"Export 3D Error Comp"};  // answered by exportErrorMap
inline constexpr CommandName kImport3DErrorComp{"Import 3D Error Comp"};  // answered by importErrorMap

}  // namespace cmd
