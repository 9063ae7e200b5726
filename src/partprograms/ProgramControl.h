#pragma once
// The operator's part programs (gProgramControl): recording, editing, append and insert, copying,
// clearing the part for a program and the run itself, one step per idle tick. The program and its
// state are the program manager's (programs/core/ProgramManager.h), the stored programs the store's
// (programs/core/ProgramStore.h), what the steps ask of the run programs/core/ProgramRun.h; this module
// sets them with the feature list, the measurement and the main screens, which sit below it, and
// keeps the run's own bookkeeping: the legs and points of its moves, the first-move warning, the
// step's projection and what an edit set aside. The modules below reach these functions through
// the PartPrograms service.

#include "containers/CountPtr.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "posvec/PosVec.h"

#include <cstdint>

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
    // The projection the running step prescribes; false when none does.
    bool getStepProjection(int32_t& code) const;
    // The bookkeeping dropped, for a new part of the unit's life.
    void resetRun();

private:
    // The run's bookkeeping of its moves.
    struct Moves {
        // The second leg (the Z move first) of a two-leg move is still to go.
        bool legPending = false;
        int32_t inPositionRepeats = 0;
        // The first move of the run, or of a feature outside a run, was confirmed.
        bool firstMoveConfirmed = false;
        const void* lastMovedFeature = nullptr;
        CountPtr<ProbedPointList> pathPoints;
        int32_t pathPointCount = 0;
        PosVec pathStart;
        PosVec pathEnd;
        bool savedVideoAutoEnter = false;
        bool stepProjectionValid = false;
        int32_t stepProjection = 0;
    };
    // Saved by edit, restored by append and insert of the same program.
    struct EditAside {
        RefFrameMap refFrames;
        RefFrameMap palletRefFrames;
        int32_t currentFrame = -1;
        int32_t datumIds[5] = {0, 0, 0, 0, 0};
        // The first feature id of what append or insert records.
        int32_t featureIdBase = 0;
    };

    // A recording in progress ends and is saved, its name selected; false when the save failed.
    bool endRecordingSaved();
    bool clearPartAfterQuestion(const char* question);
    void clearPart();
    bool checkInPosition(const PosVec& target, double q);
    void restoreVelocities();

    Moves mMoves;
    EditAside mEdit;
};

extern ProgramControl gProgramControl;
