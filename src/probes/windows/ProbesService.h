#pragma once
// The probes' answers to what the lower modules ask of them (services/Probes.h): the Teach Probe
// window, the optical edge's keys, idle step and icon, and what the feature classes' and the manual
// board's clients ask in test programs. The program's wiring installs it.

class OeCalibrations;
class Probes;
class ProbeHolderEvents;

Probes& probesService();
// The holders' events on the Teach Probe window, the probe button and the title's prompt.
ProbeHolderEvents& teachWindowEvents();
// The optical edge's calibration procedures, taking a finished circle's centre or distance.
OeCalibrations& procedureCalibrations();
