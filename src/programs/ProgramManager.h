#pragma once
// The program manager (gProgramManager): the one owner of the current part program and of
// everything around it: its state, the stored program names, the program settings of the unit,
// the steps recorded, the reference data a run keeps between runs and what the steps ask of the
// run. Recording, editing, append and insert and the run itself are the partprograms module's
// (partprograms/ProgramControl.h), which works this state; below it they are reached through the
// PartPrograms service.
//
// Words used here:
// - state: 0 idle, 1 running, 2 editing, 3 recording;
// - record mode, while recording: 0 a new program, 1 inserting after the cursor's step,
//   2 appending, 3 rebuilding (the effect of existing steps is re-created; no step is taken);
// - wait kind, while a run waits: 0 nothing, 1 a CNC move, 2 a move then settling, 3 the first
//   leg of a two-leg move, 4 a time, 5 and 6 the two moves of an optical-edge scan, 7 ENTER;
// - fixture frame: the frame the last run established, reused by the next run of the same
//   program in fixturing mode 0 ("Temporary");
// - probe path data: the velocities and scan distances of optical-edge CNC playback.
//
// Every step is handed over with addStep, which keeps it only while a program is recorded.
// The store: one token-stream file per program, "<name>.prg", in the settings image (the internal
// store) or, while the operator selects it and a drive is present, on the USB drive.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/RefFrame.h"
#include "posvec/PosVec.h"
#include "programs/ProgramStep.h"
#include "services/UnitState.h"
#include "string/String.h"

#include <cstdint>

class ProbedPointList;
class ScrRect;
class TokenFile;

// The manager's state is the unit's program state: each change is a write of gUnitState.program.
class ManagerState {
public:
    ManagerState& operator=(ProgramState state)
    {
        UnitState::setProgram(ProgramStateKey(), state);
        return *this;
    }
    operator ProgramState() const { return gUnitState.program(); }
};
enum ProgramRecordMode : int32_t { kRecordNew = 0, kRecordInsert = 1, kRecordAppend = 2, kRecordRebuild = 3 };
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

// The probe path data of the program settings step.
struct ProbePathData {
    int32_t probingVelocity = 0;
    int32_t nonProbingVelocity = 0;
    double approachDistance = 0.0;
    double searchDistance = 0.0;
};

class ProgramManager {
public:
    static constexpr int32_t kMaxNameLength = 15;
    static constexpr int32_t kMaxMessageLength = 256;
    static constexpr int32_t kListRows = 21;

    ProgramManager();
    ~ProgramManager();
    ProgramManager(const ProgramManager&) = delete;
    ProgramManager& operator=(const ProgramManager&) = delete;

    // Settings of section 3.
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
    bool isWaiting() const { return mWaitKind != kWaitNone; }
    ProgramWaitKind getWaitKind() const { return mWaitKind; }
    ProgramRecordMode getRecordMode() const { return mRecordMode; }
    bool isRecordingFirstPass() const { return isRecording() && mRecordMode == kRecordInsert; }
    bool getSteps(CountPtr<ProgramSteps>& out) const;
    bool getCurrentStep(CountPtr<ProgramStep>& out) const;
    void lastStep(CountPtr<ProgramStep>& out) const;
    void nextStep() { ++mCurrentStepIndex; }
    int32_t getCurrentStepIndex() const { return mCurrentStepIndex; }
    int32_t getRunTick() const { return mRunTick; }
    int32_t getLoopCount() const { return mLoopCount; }
    int32_t getLoopCounter() const { return mLoopCounter; }
    int32_t getFixturingMode() const { return mFixturingMode; }
    const ProbePathData& getProbePathData() const { return mProbePath; }
    bool isAutoFocusLock() const { return mAutoFocusLock; }
    void setAutoFocusLock(bool on) { mAutoFocusLock = on; }
    void setModalShown(bool shown) { mModalHold = shown; }
    bool isModalShown() const { return mModalHold; }
    void setProgramName(const String& name) { mLastRunName = name; }
    const String& getLastRunName() const { return mLastRunName; }

    // Recording.
    void addStep(ProgramStep* step);
    void addStepBeforeFeature(ProgramStep* step, int32_t featureId);
    // Whether addStep keeps a step now.
    bool isTakingSteps() const { return !refused(); }
    // Takes a step out of the program being recorded; the insertion point moves back with a
    // step before it.
    bool removeRecordedStep(uint32_t index);
    bool removeLastStepOfType(const String& tag);
    void noteSettingsStep(const CountPtr<ProgramStep>& step);
    void beginRecording();
    void recordUserMessage();

    // Program settings and the fixture frame.
    void applyProgramSettings(int32_t fixturingMode, int32_t loopCount, const String& name, const ProbePathData& path);
    void setFocusOffset(double offset);
    double getFocusOffset() const { return mFocusOffset; }
    void noteRunValue(const CountPtr<RefFrame>& frame);
    bool isFixtureFrameInUse() const { return mFixturingMode == 0 && mFixtureFrameHeld; }
    bool getFixtureFrame(CountPtr<RefFrame>& out) const;
    bool toProgramFrame(PosVec& position);
    void transformPoints(const CountPtr<ProbedPointList>& points);

    // Run.
    void postGotoPosition(const PosVec& position, double q, bool waitForEvent, bool noFocusOffset);
    bool canMove(bool evenUnzeroed);
    void getGotoTarget(PosVec& position, double& q) const;
    void applyMagnificationOffset(PosVec& position);
    double lengthToCounts(int32_t axis, double length) const;
    void promptCurrent(String& text);
    bool getStepProjection(int32_t& code) const;
    bool getProgramProjection(int32_t& code) const;
    void showEndMessage();
    static bool isAxisCnc(int32_t axis);
    uint32_t getWaitDeadline() const { return mWaitDeadline; }
    // A timed wait of the run: wait kind 4 until the tick count passes now + milliseconds.
    void waitFor(uint32_t milliseconds);

    // The store: names of the stored programs and the program list.
    // convert: at start-up, programs written by software older than 1.2 are removed.
    void scanPrograms(bool convert);
    void setUsbStore(bool usb);
    bool isUsbStore() const { return mUsbStore; }
    // The selected program's file into the other store, byte for byte.
    void copyToOtherStore();
    int32_t getProgramCount() const { return static_cast<int32_t>(mProgramNames.count()); }
    bool hasProgram(const String& name) const;
    void insertProgramName(int32_t position, const CountPtr<String>& name);
    String getSelectedName() const;
    int32_t getListSelection() const { return mListSelection; }
    int32_t getListTopRow() const { return mListTopRow; }
    void selectListRow(int32_t row);
    // 0 up, 1 down, 2 page up, 3 page down.
    void scrollProgramList(int32_t direction);
    // Buttons 6 (the store's drive letter) and 7 (the store's icon) of the program view.
    void drawTabButton(int16_t id, const ScrRect& rect);
    // The program as a token stream into the named in-memory files or the settings image.
    // stepsWhole: every step was written (a failing frames or features section aside).
    bool writeProgram(bool toMemory, TokenFile* file, bool* stepsWhole = nullptr);
    bool saveProgram(bool usb);
    bool saveProgram() { return saveProgram(mUsbStore); }
    bool loadProgram(const String& name, bool fromMemory, bool showMessages);
    bool loadSelected();
    bool getCurrentProgramName(String& out) const;
    bool removeProgramFile(const String& name, bool memory);
    // The program list as its pane shows it, rows counted from the first shown: the name in a row
    // (empty beyond the end), the selected row, and the current program's name (the selected
    // entry, else the program held in memory).
    String getProgramNameAtRow(int32_t row) const;
    int32_t getSelectedProgramRow() const { return mListSelection - mListTopRow; }
    String getProgramName() const;
    void saveAs(const String& newName);
    // While idle: the selected program leaves the store and the list, with an undo.
    void deleteProgram();
    bool restoreDeletedProgram(int32_t position, const String& name, const uint8_t* image, uint32_t length, bool usb);
    // Every program of the settings image, after a question.
    void deleteProgramArea();
    // Drops the names, the selection and the current program, for a new part of the unit's life;
    // the files stay.
    void resetStore();

    // Names become file names: empty, "/", "\", ".." or a control character are refused.
    static bool isValidProgramName(const String& name);
    // A program file larger than this is refused unread.
    static constexpr uint32_t kMaxProgramBytes = 8u << 20;

private:
    // Recording, editing and the run work the program and its state from the module above.
    friend class ProgramControl;

    bool refused() const;
    bool askProgramName(String& name);
    void selectLastName();
    void saveFailure();
    void resetPartForLoad();
    void afterListMove(int32_t oldSelection, int32_t oldTopRow);

    ManagerState mState;
    ProgramRecordMode mRecordMode = kRecordNew;
    ProgramWaitKind mWaitKind = kWaitNone;
    bool mMoveLegPending = false;
    bool mFixtureFrameHeld = false;
    int32_t mLoopCount = 0;
    int32_t mLoopCounter = 0;
    CountPtr<ProgramSteps> mProgram;
    ProgramSteps mLatestSettingsSteps;
    Array<CountPtr<String>> mProgramNames;
    CountPtr<RefFrame> mFixtureFrame;
    int16_t mListSelection = 0;
    int16_t mListTopRow = 0;
    int32_t mCurrentStepIndex = 0;
    int32_t mRunTick = 0;
    bool mModalHold = false;
    int32_t mFixturingMode = 0;
    ProbePathData mProbePath;
    uint32_t mWaitDeadline = 0;
    int32_t mSavedDatumIds[5] = {0, 0, 0, 0, 0};
    bool mLocked = false;
    bool mWarnOnFirstMove = true;
    bool mFirstMoveConfirmed = false;
    bool mShowEndMsg = true;
    String mLastRunName;
    String mEmptyName;
    PosVec mMoveTarget;
    double mMoveTargetQ = 0.0;
    CountPtr<ProbedPointList> mPathPoints;
    PosVec mPathStart;
    PosVec mPathEnd;
    bool mAutoFocusLock = false;
    double mFocusOffset = 0.0;
    bool mSavedVideoFlag = false;
    bool mUsbStore = false;
    int32_t mFeatureIdBase = 0;
    int32_t mPathPointCount = 0;
    int32_t mInPositionRepeats = 0;
    const void* mLastMovedFeature = nullptr;
    bool mStepProjectionValid = false;
    int32_t mStepProjection = 0;

    // Saved by edit, restored by append and insert of the same program.
    RefFrameMap mSavedRefFrames;
    RefFrameMap mSavedPalletRefFrames;
    int32_t mSavedCurrentFrame = -1;
};

extern ProgramManager gProgramManager;

// The on-screen keyboard ("Keybd") on the text, edited in place: the mode, at most maxLength
// characters; false when the operator cancelled.
bool askKeyboardText(String& text, int32_t mode, int32_t maxLength);

// A centred message box with the text of the key ("#" replaced by the name when given); the
// answer is the button chosen.
int32_t showProgramMessage(const char* key, int32_t buttonSet, int32_t kind, int32_t width = 400, int32_t height = 170);
