#pragma once
// The CNC machine (motion, part following, homing, zoom), as the modules below the CNC use it. The cnc module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Machine::<function> not connected".

#include <cstdint>

class Machine {
public:
    virtual ~Machine() = default;

    // The optical edge's automatic circle: the probing and non-probing speeds (percent); its axis
    // velocities are getVelocity's.
    virtual int32_t probingSpeed();
    virtual int32_t nonProbingSpeed();
    // Part following: a following CNC board moves in the current frame, so whoever changes the
    // frame hands the current state back (setPartFollow(isPartFollow())) and the board gets the
    // new frame's matrix.
    virtual bool isPartFollow();
    virtual void setPartFollow(bool on);

    // The run-time switches that the board holds (not stored in the settings image): the fine
    // speed, the axis lock and the motors (CNC on).
    virtual bool isSpeedToggle();
    virtual void setSpeedToggle(bool on);
    virtual bool isAxisLock();
    virtual void setAxisLock(bool on);
    virtual bool isMotorsOn();
    virtual void setMotorsOn(bool on);

    // The homing settings of the CNC settings; the velocity of an axis in mm a second.
    virtual bool isAutoHomeEnabled();
    virtual bool getAutoHomeUseLimits(int32_t axis);
    virtual int32_t getAutoHomeDir(int32_t axis);
    virtual int32_t getAutoHomeVel(int32_t axis);
    virtual double getVelocity(int32_t axis);
    virtual bool isSafeMovesEnabled();
    // The homing machine of one axis; finalGoal is the axis's reference-mark type.
    virtual void startAutoHome(int32_t axis, int32_t finalGoal, int32_t initialDirection, double velocity,
                               double maxVelocity, bool useLimitSwitch, bool safeMoves);
    // 0 a reference mark was crossed; a message it does not know aborts the homing.
    virtual void handleInConZoneMessage(int32_t message);
    virtual bool isAutoHomeActive();
    virtual bool isSearchingRefMark();
    virtual void setAutoHomeState(int32_t state);
    virtual void setAutoHomeVelocity(double percent);
    // The software fences, each armed only on a referenced axis.
    virtual void sendSoftFences();

    // The motorised zoom is moving to the current magnification's position.
    virtual bool isZoomMoving();

    // The CNC start-up of the main screens; at shut-down (the panel window is gone) a CNC board
    // is made safe, waiting for the board.
    virtual void initializeCnc();
    virtual void shutdownCnc();
    // The part programs' motion settings: an axis's CNC velocity and in-position zone, the delay
    // after a move before the video measures, the probe path defaults and the fixturing mode of a
    // new program (the probing speeds and part following are above).
    virtual double cncVelocity(int32_t axis);
    virtual double conZone(int32_t axis);
    virtual double vedMoveDelay();
    virtual double approachDistance();
    virtual double searchDistance();
    virtual int32_t defaultFixturingMode();
};

// The machine in use; never null. The object is not owned; null puts the defaults back.
Machine& machine();
void setMachine(Machine* machine);
