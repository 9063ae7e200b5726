#pragma once
// The probes' answers to the holder-manager flags that the measurement reads
// (services/Probes.h), which the program installs at start-up.

class Probes;

Probes& probesHolderFlags();
