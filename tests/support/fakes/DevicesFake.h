#pragma once
// The shared fake of the devices as the settings see them: each hand-over recorded as a line
// ("cursor 1", "volume 7"). Installed while it lives.

#include "services/Devices.h"
#include "services/ScopedService.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class DevicesFake : public Devices {
public:
    void showTouchCursor(bool show) override { calls.push_back(std::string("cursor ") + (show ? "1" : "0")); }
    void setSoundVolume(int32_t volume) override { calls.push_back("volume " + std::to_string(volume)); }

    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    bool hasPrefix(const std::string& prefix) const
    {
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> calls;

private:
    ScopedService<Devices> mInstalled{this, devices, setDevices};
};
