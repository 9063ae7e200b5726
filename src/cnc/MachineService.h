#pragma once
// The CNC module's answers to the modules below it: the CNC settings (part following, the part
// programs' and the focus search's motion settings), the zoom and the CNC layer's start-up.

class Machine;
class OeMachine;

// The one object the program installs (setMachine).
Machine& machineService();
// The optical edge's automatic circle speeds (setOeMachine).
OeMachine& cncOeMachine();
