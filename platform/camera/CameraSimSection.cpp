/*
 * Walks the simulation's setting names by index up to the closing null and hands over each number
 * the unit's profile holds.
 */
#include "platform/camera/CameraSimSection.h"

#include "platform/ini/ProfileFile.h"

#include <cstring>

namespace platform {

void applyCameraSimSection(const camera::CameraSimulation& sim, std::vector<std::string>& problems, const char* key)
{
    for (int32_t i = 0; const char* name = sim.valueName(i); ++i) {
        if (key != nullptr && std::strcmp(key, name) != 0)
            continue;
        char text[128] = {};
        double value = 0;
        const ProfileValue read = unitProfileReadNumber("tarvo.ini", "CameraSim", name, value, text, sizeof text);
        // An absent key passes silently. setValue runs only after a number was read, so unreadable
        // text and a refused value share one report.
        if (read == ProfileValue::Absent || (read == ProfileValue::Read && sim.setValue(name, value) != 0))
            continue;
        problems.push_back(std::string("CameraSim: bad value for ") + name + ": " + text + ", ignored");
    }
}

}  // namespace platform
