#pragma once
// The shared fake of the CNC machine: the settings it answers are public members; part following
// keeps what it is handed, and the CNC start-ups are counted.
// Installed while it lives.

#include "services/Machine.h"
#include "services/ScopedService.h"

#include <cstdint>

class MachineFake : public Machine {
public:
    bool isPartFollow() override { return partFollow; }
    void setPartFollow(bool on) override
    {
        partFollow = on;
        ++partFollowSends;
    }

    double getVelocity(int32_t) override { return velocity; }
    bool isZoomMoving() override { return zoomMoving; }

    void initializeCnc() override { ++cncStarts; }

    // Answers (and what the setters keep).
    bool partFollow = false;
    double velocity = 0.0;  // of every axis, mm a second
    bool zoomMoving = false;

    // Records.
    int32_t partFollowSends = 0;
    int32_t cncStarts = 0;

private:
    ScopedService<Machine> mInstalled{this, machine, setMachine};
};
