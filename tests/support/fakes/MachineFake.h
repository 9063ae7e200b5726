#pragma once
// The shared fake of the CNC machine: the settings it answers are public members; part
// following and the run-time switches keep what they are handed; the homing machine records the
// axes started and the messages, and a started homing is active. Installed while it lives.

#include "services/Machine.h"
#include "services/ScopedService.h"

#include <cstdint>
#include <vector>

class MachineFake : public Machine {
public:
    bool isPartFollow() override { return partFollow; }
    void setPartFollow(bool on) override
    {
        partFollow = on;
        ++partFollowSends;
    }

    bool isSpeedToggle() override { return speedToggle; }
    void setSpeedToggle(bool on) override { speedToggle = on; }
    bool isAxisLock() override { return axisLock; }
    void setAxisLock(bool on) override { axisLock = on; }
    bool isMotorsOn() override { return motorsOn; }
    void setMotorsOn(bool on) override { motorsOn = on; }

    bool isAutoHomeEnabled() override { return autoHomeEnabled; }
    bool getAutoHomeUseLimits(int32_t) override { return autoHomeUseLimits; }
    int32_t getAutoHomeDir(int32_t) override { return autoHomeDir; }
    int32_t getAutoHomeVel(int32_t) override { return autoHomeVel; }
    double getVelocity(int32_t) override { return velocity; }
    bool isSafeMovesEnabled() override { return safeMoves; }
    void startAutoHome(int32_t axis, int32_t, int32_t, double, double, bool, bool) override
    {
        homingStarts.push_back(axis);
        homingActive = true;
    }
    void handleInConZoneMessage(int32_t message) override { homingMessages.push_back(message); }
    bool isAutoHomeActive() override { return homingActive; }
    bool isSearchingRefMark() override { return searchingRefMark; }
    void setAutoHomeState(int32_t state) override { homingStates.push_back(state); }
    void setAutoHomeVelocity(double percent) override { homingVelocities.push_back(percent); }
    void sendSoftFences() override { ++softFenceSends; }

    bool isZoomMoving() override { return zoomMoving; }

    void initializeCnc() override { ++cncStarts; }
    void shutdownCnc() override { ++cncShutdowns; }

    // Answers (and what the setters keep).
    bool partFollow = false;
    bool speedToggle = false;
    bool axisLock = false;
    bool motorsOn = false;
    bool autoHomeEnabled = false;
    bool autoHomeUseLimits = false;
    int32_t autoHomeDir = 0;
    int32_t autoHomeVel = 0;
    double velocity = 0.0;  // of every axis, mm a second
    bool safeMoves = false;
    bool homingActive = false;
    bool searchingRefMark = false;
    bool zoomMoving = false;

    // Records.
    int32_t partFollowSends = 0;
    std::vector<int32_t> homingStarts;     // axes
    std::vector<int32_t> homingMessages;   // handed to the homing machine
    std::vector<int32_t> homingStates;     // set from outside
    std::vector<double> homingVelocities;  // percent
    int32_t softFenceSends = 0;
    int32_t cncStarts = 0;
    int32_t cncShutdowns = 0;

private:
    ScopedService<Machine> mInstalled{this, machine, setMachine};
};
