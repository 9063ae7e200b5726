#pragma once
// The operator's part programs (gProgramControl): recording, editing, append and insert, copying,
// clearing the part for a program and the run itself, one step per idle tick. The program, its
// state and its store are the program manager's (programs/ProgramManager.h); this module works
// them with the feature list, the measurement and the main screens, which sit below it. The
// modules below reach these functions through the PartPrograms service.

#include "posvec/PosVec.h"

#include <cstdint>

class ProbedPointList;
template <class T>
class CountPtr;

class ProgramControl {
public:
    // Recording and editing.
    void record();
    void finishRecording(bool alsoEndEditing);
    void edit();
    void appendInsert();
    void copy();

    // Run.
    void start(bool continueRun);
    void runButton();
    void stop();
    void stopIfRunning();
    void runTick();
    void handleRunEvent(int32_t event);
    void onMoveArrived(bool settle);
    void gotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset);
    void beginPointMoves(const CountPtr<ProbedPointList>& points, int32_t count);
    void nextPathPoint();
    bool keyPress(int32_t key);
    bool isTargetInEdgeView();

private:
    // A recording in progress ends and is saved, its name selected; false when the save failed.
    bool endRecordingSaved();
    bool clearPartAfterQuestion(const char* question);
    void clearPart();
    bool checkInPosition(const PosVec& target, double q);
    void restoreVelocities();
};

extern ProgramControl gProgramControl;
