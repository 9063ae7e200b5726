#pragma once
// The reference-mark search's homing, answered by the CNC layer: the CNC settings' switch, limit
// switches and velocity, and the homing machine gAutoHome. The unit's client of the board's
// windows adds the video's tools and the setup centre's encoder page to it.

#include "axisbd/windows/AxisWindowLinks.h"

#include <cstdint>

class CncRefMarkHoming : public AxisWindowClient {
public:
    bool isAutoHomeEnabled() override;
    bool getAutoHomeUseLimits(int32_t axis) override;
    double getVelocity(int32_t axis) override;
    // With the settings' direction, velocity, limit switch and safe moves.
    void startAutoHome(int32_t axis, int32_t finalGoal, double maxVelocity) override;
    bool isSearchingRefMark() override;
    void handleInConZoneMessage(int32_t message) override;
    bool isAutoHomeActive() override;
    void setAutoHomeState(int32_t state) override;
    void setAutoHomeVelocity(double percent) override;
    void sendSoftFences() override;
};
