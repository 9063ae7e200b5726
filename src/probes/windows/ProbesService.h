#pragma once
// The probes' answers to what the lower modules ask of them (services/Probes.h): the holder
// manager with its tips and flags, the probe settings, the Teach Probe window, the optical edge
// and its calibrations. The program's wiring installs it.

class Probes;
class ProbeHolderEvents;

Probes& probesService();
// The holders' events on the Teach Probe window, the probe button and the title's prompt.
ProbeHolderEvents& teachWindowEvents();

// "Start Tarvo Event": the holder manager, unless an earlier start in this process made it.
void startProbeHolderManager();
