#pragma once
// The program manager's answers to the modules below it, installed by the program.

#include "services/PartPrograms.h"

PartPrograms& partProgramsService();
