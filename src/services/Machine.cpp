#include "services/Machine.h"

#include "module/NotConnected.h"

namespace {

Machine gDefaultMachine;
Machine* gMachine = &gDefaultMachine;

}  // namespace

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
    return 2;
}

bool Machine::isPartFollow()
{
    logNotConnected("Machine::isPartFollow");
    return false;
}

void Machine::setPartFollow(bool) { logNotConnected("Machine::setPartFollow"); }

Machine& machine() { return *gMachine; }

void setMachine(Machine* machine) { gMachine = machine != nullptr ? machine : &gDefaultMachine; }
