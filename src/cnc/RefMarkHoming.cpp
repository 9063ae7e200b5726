/*
 * Connects the reference-mark search to homing: questions about configuration go to gCncSettings,
 * while starting, steering and watching the homing go to gAutoHome. The class keeps no state of
 * its own.
 */
#include "cnc/RefMarkHoming.h"

#include "cnc/AutoHome.h"
#include "cnc/CncSettings.h"

bool CncRefMarkHoming::isAutoHomeEnabled() { return gCncSettings.getEnableAutoHome(); }

bool CncRefMarkHoming::getAutoHomeUseLimits(int32_t axis) { return gCncSettings.getAutoHomeUseLimits(axis); }

double CncRefMarkHoming::getVelocity(int32_t axis) { return gCncSettings.getVelocity(axis); }

// "mEnableSafeMoves" asks for the end of travel first; the reference-mark window never asks a safe
// move.
void CncRefMarkHoming::startAutoHome(int32_t axis, int32_t finalGoal, double maxVelocity)
{
    // The caller chooses only the axis, the final goal and the velocity limit. The rest is read
    // from the settings at this moment, so a change made there applies from the next start and not
    // to a homing already under way.
    gAutoHome.start(axis, finalGoal, gCncSettings.getAutoHomeDir(axis),
                    static_cast<double>(gCncSettings.getAutoHomeVel(axis)), maxVelocity,
                    gCncSettings.getAutoHomeUseLimits(axis), gCncSettings.getEnableSafeMoves(), false, 0.0);
}

bool CncRefMarkHoming::isSearchingRefMark() { return gAutoHome.isSearchingRefMark(); }

void CncRefMarkHoming::handleInConZoneMessage(int32_t message) { gAutoHome.handleInConZoneMessage(message); }

bool CncRefMarkHoming::isAutoHomeActive() { return gAutoHome.isActive(); }

void CncRefMarkHoming::setAutoHomeState(int32_t state) { gAutoHome.setState(state); }

void CncRefMarkHoming::setAutoHomeVelocity(double percent) { gAutoHome.SetVelocity(percent); }

void CncRefMarkHoming::sendSoftFences() { gCncSettings.applySoftFenceSettings(); }
