// The program manager's answers to the modules below it.
#include "tarvo/Wiring.h"

#include "partprograms/PartProgramsService.h"

void installPartPrograms() { setPartPrograms(&partProgramsService()); }

void restorePartPrograms() { setPartPrograms(nullptr); }
