#pragma once
// The devices' answers to the settings below them: the touch screen's offset grid, pressure and
// cursor, the sound level.
// The start-up wiring installs it.

#include "services/Devices.h"

Devices& devicesService();
