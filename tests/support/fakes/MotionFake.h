#pragma once
// The shared fake of the main screens' motion client: every ask recorded by name, in order ("goto
// feature", "goto here", "goto position", "auto focus", "jog up", "jog down"). Installed while it
// lives.

#include "screens/core/MotionClient.h"
#include "services/ScopedService.h"

#include <string>
#include <vector>

class MotionFake : public MotionClient {
public:
    void gotoSelectedFeature() override { asks.emplace_back("goto feature"); }
    void gotoHere() override { asks.emplace_back("goto here"); }
    void openGotoPosition() override { asks.emplace_back("goto position"); }
    void autoFocus() override { asks.emplace_back("auto focus"); }
    void jogUp() override { asks.emplace_back("jog up"); }
    void jogDown() override { asks.emplace_back("jog down"); }

    std::vector<std::string> asks;

private:
    ScopedService<MotionClient> mInstalled{this, motionClient, setMotionClient};
};
