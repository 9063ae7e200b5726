#pragma once
// The unit's own description of its simulated camera: "tarvo.ini" section "CameraSim".

#include "platform/camera/CameraModuleAbi.h"

#include <string>
#include <vector>

namespace platform {

// Gives the simulation each value of the section that names one of its settings (only the one
// named key, when key is not null). A value that is not one finite number, or that the simulation
// refuses (out of its bounds), leaves the setting as it was and is named in problems.
void applyCameraSimSection(const camera::CameraSimulation& sim, std::vector<std::string>& problems,
                           const char* key = nullptr);

}  // namespace platform
