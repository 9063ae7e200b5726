#pragma once
// The serial module's answers to the modules below it: the data output's sends, the gauge
// readings and the ports' service and line settings. The start-up wiring installs it.

#include "services/Serial.h"

Serial& serialService();
