#pragma once
// The geometry's answers to the devices below it: the current datum and the raw counts and
// status words of the axis motion's readings. The start-up wiring installs it.

#include "services/Geometry.h"

Geometry& geometryService();
