#pragma once
// The data output's answer to the datum's zero on a probe hit (services/Serial.h): the last hit,
// compensated as the data output sends it. The program's wiring installs it.

class Serial;

Serial& serialProbeHit();
