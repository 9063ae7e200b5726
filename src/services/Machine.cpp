#include "services/Machine.h"

#include "module/NotConnected.h"

namespace {

Machine gDefaultMachine;
Machine* gMachine = &gDefaultMachine;

}  // namespace

Machine& machine() { return *gMachine; }

void setMachine(Machine* machine) { gMachine = machine != nullptr ? machine : &gDefaultMachine; }
