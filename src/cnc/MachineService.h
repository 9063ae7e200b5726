#pragma once
// The CNC module's answers to the modules below it: the CNC settings (part following, the focus
// search's speed), the zoom and the CNC layer's start-up.

class Machine;
class OeMachine;

// The one object the program installs (setMachine).
Machine& machineService();
// The optical edge's automatic circle speeds (setOeMachine).
OeMachine& cncOeMachine();
