/*
 * Maps each menu switch to a run-time mode of gCncSettings, for reading and for flipping. No state
 * is kept here, and a value outside the four switches reads as off and toggles nothing.
 */
#include "cnc/CncSwitches.h"

#include "cnc/CncSettings.h"

bool isCncSwitchOn(ExtraMenuClient::CncSwitch which)
{
    switch (which) {
    case ExtraMenuClient::CncSwitch::FineSpeed:
        return gCncSettings.isFineSpeedMode();
    case ExtraMenuClient::CncSwitch::AxisLock:
        return gCncSettings.isAxisLockMode();
    case ExtraMenuClient::CncSwitch::PartFollow:
        return gCncSettings.isPartFollow();
    case ExtraMenuClient::CncSwitch::Motors:
        return gCncSettings.isCncEnabled();
    }
    return false;
}

void toggleCncSwitch(ExtraMenuClient::CncSwitch which)
{
    // The new state is the opposite of what the settings report now, so a mode changed elsewhere
    // is still flipped correctly.
    const bool on = !isCncSwitchOn(which);
    switch (which) {
    case ExtraMenuClient::CncSwitch::FineSpeed:
        gCncSettings.setFineSpeedMode(on);
        return;
    case ExtraMenuClient::CncSwitch::AxisLock:
        gCncSettings.setAxisLockMode(on);
        return;
    case ExtraMenuClient::CncSwitch::PartFollow:
        gCncSettings.setPartFollow(on);
        return;
    case ExtraMenuClient::CncSwitch::Motors:
        gCncSettings.enableCnc(on);
        return;
    }
}
