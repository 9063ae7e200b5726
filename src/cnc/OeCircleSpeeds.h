#pragma once
// The CNC settings' answers to what the optical edge's automatic circle asks of the machine
// (services/Machine.h): the axis velocities and the probing and non-probing speeds. The program's
// wiring installs it.

class Machine;

Machine& cncOeCircleSpeeds();
