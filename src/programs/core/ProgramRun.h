#pragma once
// What the steps and the modules below ask of the run of the current program (gProgramRun): its
// tick, its rounds, what it waits for, the position it moves to and whether a box is shown over
// it. The run itself sets this state (partprograms/ProgramControl.h) and keeps its own
// bookkeeping of moves and edits there.
//
// Wait kind, while a run waits: 0 nothing, 1 a CNC move, 2 a move then settling, 3 the first leg
// of a two-leg move, 4 a time, 5 and 6 the two moves of an optical-edge scan, 7 ENTER.

#include "posvec/PosVec.h"

#include <cstdint>

class String;

enum ProgramWaitKind : int32_t {
    kWaitNone = 0,
    kWaitMove = 1,
    kWaitMoveSettle = 2,
    kWaitFirstLeg = 3,
    kWaitTime = 4,
    kWaitScanApproach = 5,
    kWaitScanEdge = 6,
    kWaitEnter = 7,
};

class ProgramRun {
public:
    int32_t getRunTick() const { return mRunTick; }
    void setRunTick(int32_t tick) { mRunTick = tick; }

    // A run of count rounds begins at its first; a round ended: whether another is due.
    void beginRounds(int32_t count);
    bool nextRound();
    // The program settings step's count of rounds.
    void setLoopCount(int32_t count) { mLoopCount = count; }
    int32_t getLoopCount() const { return mLoopCount; }
    int32_t getLoopCounter() const { return mLoopCounter; }

    bool isWaiting() const { return mWaitKind != kWaitNone; }
    ProgramWaitKind getWaitKind() const { return mWaitKind; }
    void setWaitKind(ProgramWaitKind kind) { mWaitKind = kind; }
    uint32_t getWaitDeadline() const { return mWaitDeadline; }
    // A timed wait of the run: wait kind 4 until the tick count passes now + milliseconds.
    void waitFor(uint32_t milliseconds);

    void setModalShown(bool shown) { mModalHold = shown; }
    bool isModalShown() const { return mModalHold; }

    // A move of the run, posted as "ProgGotoPosition"; whether the stage may move now.
    void postGotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset);
    bool canMove(bool evenUnzeroed);
    void setGotoTarget(const PosVec& position, double q);
    void getGotoTarget(PosVec& position, double& q) const;
    double lengthToCounts(int32_t axis, double length) const;
    static bool isAxisCnc(int32_t axis);
    // The running step's prompt.
    void promptCurrent(String& text);

    // Nothing run, waited for or shown.
    void reset();

private:
    int32_t mRunTick = 0;
    int32_t mLoopCount = 0;
    int32_t mLoopCounter = 0;
    ProgramWaitKind mWaitKind = kWaitNone;
    uint32_t mWaitDeadline = 0;
    bool mModalHold = false;
    PosVec mMoveTarget;
    double mMoveTargetQ = 0.0;
};

extern ProgramRun gProgramRun;
