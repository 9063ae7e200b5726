#pragma once
// The CNC machine (motion, part following, homing, zoom), as the modules below the CNC use it. The cnc module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Machine::<function> not connected".

class Machine {
public:
    virtual ~Machine() = default;
};

// The machine in use; never null. The object is not owned; null puts the defaults back.
Machine& machine();
void setMachine(Machine* machine);
