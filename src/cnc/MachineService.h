#pragma once
// The CNC settings' answers to the modules below the CNC, installed by the program.

#include "services/Machine.h"

Machine& machineService();
