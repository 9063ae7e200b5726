#pragma once
// The CNC machine (part following, the zoom, the focus search's speed), as the
// modules below the CNC use it. The cnc module answers; until the program installs it the
// defaults answer as if nothing were attached and log once "Machine::<function> not connected".

#include <cstdint>

class Machine {
public:
    virtual ~Machine() = default;

    // Part following: a following CNC board moves in the current frame, so whoever changes the
    // frame hands the current state back (setPartFollow(isPartFollow())) and the board gets the
    // new frame's matrix.
    virtual bool isPartFollow();
    virtual void setPartFollow(bool on);

    // The CNC velocity of an axis in mm a second: the focus search's moves.
    virtual double getVelocity(int32_t axis);
    // The motorised zoom is moving to the current magnification's position.
    virtual bool isZoomMoving();

    // The CNC start-up of the main screens.
    virtual void initializeCnc();
};

// The machine in use; never null. The object is not owned; null puts the defaults back.
Machine& machine();
void setMachine(Machine* machine);
