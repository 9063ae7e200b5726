#pragma once
// The CNC machine (motion, part following, homing, zoom), as the modules below the CNC use it. The cnc module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Machine::<function> not connected".

#include <cstdint>

class Machine {
public:
    virtual ~Machine() = default;

    // The optical edge's automatic circle: "mVelocity%d" of axis 0 (X) or 1 (Y), and the probing
    // and non-probing speeds (percent).
    virtual double axisVelocity(int32_t axis);
    virtual int32_t probingSpeed();
    virtual int32_t nonProbingSpeed();
};

// The machine in use; never null. The object is not owned; null puts the defaults back.
Machine& machine();
void setMachine(Machine* machine);
