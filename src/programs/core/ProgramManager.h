#pragma once
// The program manager (gProgramManager): the one owner of the current part program: its state,
// the program settings of the unit, the steps recorded, the program settings and fixture frame in
// force and what the steps ask of the run (its waits, moves and modal hold). The stored programs
// and the program list are the store's (programs/core/ProgramStore.h). Recording, editing, append and
// insert and the run itself are the partprograms module's (partprograms/ProgramControl.h), which
// sets this state through the setters below and keeps the run's own bookkeeping; below it they
// are reached through the PartPrograms service. What the manager, the steps and the store tell
// the unit around them goes to the ProgramClient (programs/core/ProgramClient.h).
//
// Words used here:
// - state: 0 idle, 1 running, 2 editing, 3 recording;
// - record mode, while recording: 0 a new program, 1 inserting after the cursor's step,
//   2 appending, 3 rebuilding (the effect of existing steps is re-created; no step is taken);
// - fixture frame: the frame the last run established, reused by the next run of the same
//   program in fixturing mode 0 ("Temporary");
// - probe path data: the velocities and scan distances of optical-edge CNC playback.
//
// Every step is handed over with addStep, which keeps it only while a program is recorded.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/core/RefFrame.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/ProgramStep.h"
#include "services/UnitState.h"
#include "string/String.h"

#include <cstdint>

class ProbedPointList;

// The manager's state is the unit's program state: each change is a write of gUnitState.program,
// which only the manager makes.
class ManagerState {
public:
    operator ProgramState() const { return gUnitState.program(); }

private:
    friend class ProgramManager;
    ManagerState& operator=(ProgramState state);
};
enum ProgramRecordMode : int32_t { kRecordNew = 0, kRecordInsert = 1, kRecordAppend = 2, kRecordRebuild = 3 };

// The probe path data of the program settings step.
struct ProbePathData {
    int32_t probingVelocity = 0;
    int32_t nonProbingVelocity = 0;
    double approachDistance = 0.0;
    double searchDistance = 0.0;
};

class ProgramManager {
public:
    static constexpr int32_t kMaxMessageLength = 256;

    ProgramManager();
    ~ProgramManager();
    ProgramManager(const ProgramManager&) = delete;
    ProgramManager& operator=(const ProgramManager&) = delete;

    // Settings of section 3; their load also reads the store's names.
    void loadSettings();
    bool isLocked() const { return mLocked; }
    bool isShowEndMessage() const { return mShowEndMsg; }
    bool isWarnOnFirstMove() const { return mWarnOnFirstMove; }
    void setLocked(bool locked);
    void setShowEndMessage(bool show);
    void setWarnOnFirstMove(bool warn);

    // Queries.
    ProgramState getState() const { return mState; }
    bool isIdle() const { return mState == kProgramIdle; }
    bool isRunning() const { return mState == kProgramRunning; }
    bool isEditing() const { return mState == kProgramEditing; }
    bool isRecording() const { return mState == kProgramRecording; }
    ProgramRecordMode getRecordMode() const { return mRecordMode; }
    bool isRecordingFirstPass() const { return isRecording() && mRecordMode == kRecordInsert; }
    const CountPtr<ProgramSteps>& steps() const { return mProgram; }
    bool getSteps(CountPtr<ProgramSteps>& out) const;
    bool getCurrentStep(CountPtr<ProgramStep>& out) const;
    void lastStep(CountPtr<ProgramStep>& out) const;
    void nextStep() { ++mCurrentStepIndex; }
    int32_t getCurrentStepIndex() const { return mCurrentStepIndex; }
    int32_t getFixturingMode() const { return mFixturingMode; }
    const ProbePathData& getProbePathData() const { return mProbePath; }
    bool isAutoFocusLock() const { return mAutoFocusLock; }
    void setAutoFocusLock(bool on) { mAutoFocusLock = on; }
    void setProgramName(const String& name) { mLastRunName = name; }
    const String& getLastRunName() const { return mLastRunName; }

    // The program, and the state recording, editing and the run move it through; these are the
    // only writes of gUnitState.program besides beginRecording's.
    void setProgram(const CountPtr<ProgramSteps>& program) { mProgram = program; }
    void startRun() { mState = kProgramRunning; }
    void startEditing() { mState = kProgramEditing; }
    // Recording goes on over the program already made (appended or inserted steps).
    void resumeRecording() { mState = kProgramRecording; }
    void becomeIdle() { mState = kProgramIdle; }
    void setRecordMode(ProgramRecordMode mode) { mRecordMode = mode; }
    void setCurrentStepIndex(int32_t index) { mCurrentStepIndex = index; }

    // Recording.
    void addStep(ProgramStep* step);
    void addStepBeforeFeature(ProgramStep* step, int32_t featureId);
    // Whether addStep keeps a step now.
    bool isTakingSteps() const { return !refused(); }
    // Takes a step out of the program being recorded; the insertion point moves back with a
    // step before it.
    bool removeRecordedStep(uint32_t index);
    bool removeLastStepOfType(const String& tag);
    // The latest step of each program-settings kind recorded, which append and insert re-create
    // after the steps before the insertion point; taken one at a time, oldest first.
    void noteSettingsStep(const CountPtr<ProgramStep>& step);
    void clearSettingsSteps() { mLatestSettingsSteps.removeAll(); }
    bool takeSettingsStep(CountPtr<ProgramStep>& out);
    void beginRecording();
    void recordUserMessage();

    // Program settings and the fixture frame.
    void applyProgramSettings(int32_t fixturingMode, int32_t loopCount, const String& name, const ProbePathData& path);
    void setFocusOffset(double offset);
    void clearFocusOffset() { mFocusOffset = 0.0; }
    double getFocusOffset() const { return mFocusOffset; }
    void noteRunValue(const CountPtr<RefFrame>& frame);
    bool isFixtureFrameInUse() const { return mFixturingMode == 0 && mFixtureFrameHeld; }
    bool getFixtureFrame(CountPtr<RefFrame>& out) const;
    // The next run finds no fixture frame held; forget: none kept either.
    void releaseFixtureFrame(bool forget);
    bool toProgramFrame(PosVec& position);
    void transformPoints(const CountPtr<ProbedPointList>& points);

    // Back to a unit switched on afresh: no program, idle, nothing waited for.
    void reset();

private:
    bool refused() const;

    ManagerState mState;
    ProgramRecordMode mRecordMode = kRecordNew;
    bool mFixtureFrameHeld = false;
    CountPtr<ProgramSteps> mProgram;
    ProgramSteps mLatestSettingsSteps;
    CountPtr<RefFrame> mFixtureFrame;
    int32_t mCurrentStepIndex = 0;
    int32_t mFixturingMode = 0;
    ProbePathData mProbePath;
    bool mLocked = false;
    bool mWarnOnFirstMove = true;
    bool mShowEndMsg = true;
    String mLastRunName;
    bool mAutoFocusLock = false;
    double mFocusOffset = 0.0;
};

extern ProgramManager gProgramManager;

// The on-screen keyboard (runKeyboard) on the text, edited in place: the mode, at most maxLength
// characters, under the title (none when empty); false when the operator cancelled.
bool askKeyboardText(String& text, int32_t mode, int32_t maxLength, const String& title = String());

// A centred message box with the text of the key ("#" replaced by the name when given); the
// answer is the button chosen.
int32_t showProgramMessage(const char* key, int32_t buttonSet, int32_t kind, int32_t width = 400, int32_t height = 170);
