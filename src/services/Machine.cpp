#include "services/Machine.h"

#include "module/NotConnected.h"

namespace {

Machine gDefaultMachine;
Machine* gMachine = &gDefaultMachine;

}  // namespace

double Machine::axisVelocity(int32_t)
{
    logNotConnected("Machine::axisVelocity");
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

Machine& machine() { return *gMachine; }

void setMachine(Machine* machine) { gMachine = machine != nullptr ? machine : &gDefaultMachine; }
