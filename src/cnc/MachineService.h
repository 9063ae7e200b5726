#pragma once
// The CNC module's answers to the modules below it: the CNC settings (part following, the
// run-time switches, the homing settings, the part programs' motion settings), the homing machine gAutoHome, the zoom, and the
// CNC layer's start-up and shut-down.

class Machine;
class OeMachine;

// The one object the program installs (setMachine).
Machine& machineService();
// The optical edge's automatic circle speeds (setOeMachine).
OeMachine& cncOeMachine();
