#pragma once
// The CNC machine (motion, part following, homing, zoom), as the modules below the CNC use it. The cnc module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Machine::<function> not connected".

#include <cstdint>

class Machine {
public:
    virtual ~Machine() = default;

    // The part programs' motion settings: an axis's CNC velocity and in-position zone, the delay
    // after a move before the video measures, the probe path defaults, the fixturing mode of a
    // new program and part following.
    virtual double cncVelocity(int32_t axis);
    virtual double conZone(int32_t axis);
    virtual double vedMoveDelay();
    virtual int32_t probingSpeed();
    virtual int32_t nonProbingSpeed();
    virtual double approachDistance();
    virtual double searchDistance();
    virtual int32_t defaultFixturingMode();
    virtual bool isPartFollow();
    virtual void setPartFollow(bool on);
};

// The machine in use; never null. The object is not owned; null puts the defaults back.
Machine& machine();
void setMachine(Machine* machine);
