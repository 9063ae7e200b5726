#pragma once
// The serial module's answers to the modules below it, installed by the program.

#include "services/Serial.h"

Serial& serialService();
