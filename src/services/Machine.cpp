/*
 * Answers for motion settings, switches and homing when no machine object is installed. Each
 * Machine method logs its name, and those with a result return a fixed one: false, zero, or 2 for
 * the fixturing mode. Setters keep nothing, so a switch reads false whatever was set before.
 * Callers reach the object in use through machine(), and setMachine() redirects later calls.
 */
#include "services/Machine.h"

#include "module/NotConnected.h"

namespace {

Machine gDefaultMachine;
Machine* gMachine = &gDefaultMachine;

}  // namespace

// The argument is ignored, so an index outside the axes gives 0.0 as well. A caller that divides a
// distance by this velocity must handle zero first.
double Machine::cncVelocity(int32_t)
{
    logNotConnected("Machine::cncVelocity");
    return 0.0;
}

double Machine::conZone(int32_t)
{
    logNotConnected("Machine::conZone");
    return 0.0;
}

double Machine::vedMoveDelay()
{
    logNotConnected("Machine::vedMoveDelay");
    return 0.0;
}

int32_t Machine::probingSpeed()
{
    logNotConnected("Machine::probingSpeed");
    return 0;
}

int32_t Machine::nonProbingSpeed()
{
    logNotConnected("Machine::nonProbingSpeed");
    return 0;
}

double Machine::approachDistance()
{
    logNotConnected("Machine::approachDistance");
    return 0.0;
}

double Machine::searchDistance()
{
    logNotConnected("Machine::searchDistance");
    return 0.0;
}

// "None", as on a unit without a CNC board: no fixture frame.
int32_t Machine::defaultFixturingMode()
{
    logNotConnected("Machine::defaultFixturingMode");
    // The one integer default here that is not 0; changing it to match the rest would no longer
    // answer "None".
    return 2;
}

bool Machine::isPartFollow()
{
    logNotConnected("Machine::isPartFollow");
    return false;
}

// The argument is dropped: setPartFollow(true) followed by isPartFollow() gives false, so a button
// that shows the query's result stays off.
void Machine::setPartFollow(bool) { logNotConnected("Machine::setPartFollow"); }

bool Machine::isSpeedToggle()
{
    logNotConnected("Machine::isSpeedToggle");
    return false;
}

void Machine::setSpeedToggle(bool) { logNotConnected("Machine::setSpeedToggle"); }

bool Machine::isAxisLock()
{
    logNotConnected("Machine::isAxisLock");
    return false;
}

void Machine::setAxisLock(bool) { logNotConnected("Machine::setAxisLock"); }

bool Machine::isMotorsOn()
{
    logNotConnected("Machine::isMotorsOn");
    return false;
}

void Machine::setMotorsOn(bool) { logNotConnected("Machine::setMotorsOn"); }

bool Machine::isAutoHomeEnabled()
{
    logNotConnected("Machine::isAutoHomeEnabled");
    return false;
}

bool Machine::getAutoHomeUseLimits(int32_t)
{
    logNotConnected("Machine::getAutoHomeUseLimits");
    return false;
}

int32_t Machine::getAutoHomeDir(int32_t)
{
    logNotConnected("Machine::getAutoHomeDir");
    return 0;
}

int32_t Machine::getAutoHomeVel(int32_t)
{
    logNotConnected("Machine::getAutoHomeVel");
    return 0;
}

double Machine::getVelocity(int32_t)
{
    logNotConnected("Machine::getVelocity");
    return 0.0;
}

bool Machine::isSafeMovesEnabled()
{
    logNotConnected("Machine::isSafeMovesEnabled");
    return false;
}

// Nothing starts, and the caller gets no sign of it because the method returns void;
// isAutoHomeActive() answers false straight after.
void Machine::startAutoHome(int32_t, int32_t, int32_t, double, double, bool, bool)
{
    logNotConnected("Machine::startAutoHome");
}

void Machine::handleInConZoneMessage(int32_t) { logNotConnected("Machine::handleInConZoneMessage"); }

// False lets a loop that waits for homing to finish end at once, where true would hold it with no
// machine to complete the search.
bool Machine::isAutoHomeActive()
{
    logNotConnected("Machine::isAutoHomeActive");
    return false;
}

bool Machine::isSearchingRefMark()
{
    logNotConnected("Machine::isSearchingRefMark");
    return false;
}

void Machine::setAutoHomeState(int32_t) { logNotConnected("Machine::setAutoHomeState"); }
void Machine::setAutoHomeVelocity(double) { logNotConnected("Machine::setAutoHomeVelocity"); }
void Machine::sendSoftFences() { logNotConnected("Machine::sendSoftFences"); }

bool Machine::isZoomMoving()
{
    logNotConnected("Machine::isZoomMoving");
    return false;
}

void Machine::initializeCnc() { logNotConnected("Machine::initializeCnc"); }
void Machine::shutdownCnc() { logNotConnected("Machine::shutdownCnc"); }

Machine& machine() { return *gMachine; }

// The parameter hides the function machine() inside this body, so the pointer is set directly.
// Null selects gDefaultMachine, which keeps machine() from dereferencing a null pointer.
void setMachine(Machine* machine) { gMachine = machine != nullptr ? machine : &gDefaultMachine; }
