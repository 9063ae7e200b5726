#pragma once
// The devices' answers to the settings and the geometry: the touch screen's offset grid, pressure
// and cursor, the sound level; the axis motion check before a position read.
// The start-up wiring installs it.

#include "services/Devices.h"

Devices& devicesService();
