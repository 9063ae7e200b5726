/*
 * Keeps the current program and decides which steps may enter it. beginRecording makes the step
 * array, and addStep then fills it at mCurrentStepIndex, the same index getCurrentStep reads.
 * applyProgramSettings stores the fixturing mode and decides whether the kept fixture frame is
 * held; toProgramFrame and transformPoints do nothing unless it is held in mode 0 and the datum
 * has all axes zeroed. The program state itself lives in gUnitState, so each test of mState reads
 * it from there.
 */
#include "programs/core/ProgramManager.h"

#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "module/OtLog.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "storage/SettingKey.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MainKeybdWindow.h"
#include "ui/MessageBoxWindow.h"

// The key to the unit's program state, which only this file makes.
class ProgramStateKey {};

ManagerState& ManagerState::operator=(ProgramState state)
{
    UnitState::setProgram(ProgramStateKey(), state);
    return *this;
}

ProgramManager gProgramManager;

namespace {

// The programs' keys of section 3.
struct ProgramKeys {
    static constexpr uint16_t kSection = 3;
    static constexpr SettingKey<int32_t> kLocked{kSection, "LockPrograms", 0};
    static constexpr SettingKey<int32_t> kShowEndMsg{kSection, "mShowEndMsg", 1};
    static constexpr SettingKey<uint8_t> kWarnOnFirstMove{kSection, "WarnOnFirstMove", 1};
};

}  // namespace

bool askKeyboardText(String& text, int32_t mode, int32_t maxLength, const String& title)
{
    // The request takes a pointer to a title it may change, so the const title is copied into a
    // local that outlives the runKeyboard call.
    String prompt = title;
    KeybdRequest request;
    request.text = &text;
    request.multiLine = mode != 0;
    request.maxLength = maxLength;
    request.title = &prompt;
    return runKeyboard(request);
}

int32_t showProgramMessage(const char* key, int32_t buttonSet, int32_t kind, int32_t width, int32_t height)
{
    return showMessageBox(lookupText(key), buttonSet, kind, 10, nullptr, true, width, height);
}

ProgramManager::ProgramManager() = default;
ProgramManager::~ProgramManager() = default;

void ProgramManager::loadSettings()
{
    mLocked = ProgramKeys::kLocked.read() != 0;
    mShowEndMsg = ProgramKeys::kShowEndMsg.read() != 0;
    mWarnOnFirstMove = ProgramKeys::kWarnOnFirstMove.read() != 0;
    gProgramStore.scanPrograms(true);
}

// The new value takes effect even if it cannot be stored; the failure is only logged, and the next
// loadSettings brings back whatever is stored. The two setters below work the same way.
void ProgramManager::setLocked(bool locked)
{
    mLocked = locked;
    if (!ProgramKeys::kLocked.write(locked ? 1 : 0))
        gOtLog << "Unable to save LockPrograms to Sram" << '\n';
}

void ProgramManager::setShowEndMessage(bool show)
{
    mShowEndMsg = show;
    if (!ProgramKeys::kShowEndMsg.write(show ? 1 : 0))
        gOtLog << "Unable to save ShowEndMsg to Sram" << '\n';
}

void ProgramManager::setWarnOnFirstMove(bool warn)
{
    mWarnOnFirstMove = warn;
    if (!ProgramKeys::kWarnOnFirstMove.write(warn ? 1 : 0))
        gOtLog << "Unable to save WarnOnFirstMove to Sram" << '\n';
}

bool ProgramManager::getSteps(CountPtr<ProgramSteps>& out) const
{
    out = mProgram;
    return mProgram.isValid();
}

// The index may stand one past the last step, as it does after an append; get then fails, and the
// answer is false with out untouched.
bool ProgramManager::getCurrentStep(CountPtr<ProgramStep>& out) const
{
    if (!mProgram.isValid() || mCurrentStepIndex < 0)
        return false;
    CountPtr<ProgramStep> step;
    if (!mProgram->get(static_cast<uint32_t>(mCurrentStepIndex), step) || !step.isValid())
        return false;
    out = step;
    return true;
}

void ProgramManager::lastStep(CountPtr<ProgramStep>& out) const
{
    // Cleared first, so an empty or absent program gives null rather than the caller's old step.
    out = nullptr;
    if (mProgram.isValid() && mProgram->count() > 0)
        mProgram->get(mProgram->count() - 1, out);
}

// ---- Recording ----

bool ProgramManager::refused() const
{
    // The last test keeps a rebuild from recording its steps a second time, because re-creating
    // their effects may call addStep again. The validity test also lets addStep use mProgram
    // without checking it.
    return mLocked || mState != kProgramRecording || gInUndo != 0 || !mProgram.isValid() ||
           mRecordMode == kRecordRebuild;
}

// Takes ownership of the raw pointer in every case: a refused step is deleted here, an accepted
// one is held by the program. Callers must not use or delete it afterwards.
void ProgramManager::addStep(ProgramStep* step)
{
    if (step == nullptr)
        return;
    if (refused()) {
        delete step;
        return;
    }
    CountPtr<ProgramStep> held(step);
    // Inserts at the index, or appends when it is at or past the end. With index 2 of 5 steps the
    // new step becomes number 2 and the index moves to 3, so the next step recorded follows this
    // one.
    if (mCurrentStepIndex < 0 || static_cast<uint32_t>(mCurrentStepIndex) >= mProgram->count())
        mProgram->append(held);
    else
        mProgram->insert(static_cast<uint32_t>(mCurrentStepIndex), held);
    ++mCurrentStepIndex;
    gProgramCursor.selectRow(static_cast<int32_t>(mProgram->count()) - 1);
}

// Puts the step in front of the nearest earlier step that carries the feature, searching backwards
// from the insertion point. Ownership passes as in addStep; with no match the program is unchanged
// and the step is not kept.
void ProgramManager::addStepBeforeFeature(ProgramStep* step, int32_t featureId)
{
    if (step == nullptr)
        return;
    if (refused()) {
        delete step;
        return;
    }
    CountPtr<ProgramStep> held(step);
    int32_t last = mCurrentStepIndex - 1;
    // The index can exceed the count, so the start is pulled back to the last step; an empty
    // program gives -1 and the loop does not run.
    if (last >= static_cast<int32_t>(mProgram->count()))
        last = static_cast<int32_t>(mProgram->count()) - 1;
    for (int32_t i = last; i >= 0; --i) {
        CountPtr<ProgramStep> candidate;
        int32_t id = 0;
        if (mProgram->get(static_cast<uint32_t>(i), candidate) && candidate.isValid() && candidate->featureId(id) &&
            id == featureId) {
            // With the index at 4 and a match at 2, the new step takes 2, the match moves to 3 and
            // the index becomes 5, still pointing at the same place in the program.
            mProgram->insert(static_cast<uint32_t>(i), held);
            ++mCurrentStepIndex;
            gProgramCursor.selectRow(static_cast<int32_t>(mProgram->count()) - 1);
            return;
        }
    }
}

bool ProgramManager::removeRecordedStep(uint32_t index)
{
    if (!mProgram.isValid() || !mProgram->removeAt(index))
        return false;
    // Removing step 1 with the index at 4 makes it 3; removing step 4 or a later one leaves it at
    // 4.
    if (static_cast<int32_t>(index) < mCurrentStepIndex)
        --mCurrentStepIndex;
    return true;
}

// Looks at the very last step only; a step of this type further up does not count and the answer
// is false.
bool ProgramManager::removeLastStepOfType(const String& tag)
{
    if (!mProgram.isValid() || mProgram->count() == 0)
        return false;
    CountPtr<ProgramStep> last;
    if (!mProgram->get(mProgram->count() - 1, last) || !last.isValid() || !(last->getTypeName() == tag))
        return false;
    return mProgram->removeAt(mProgram->count() - 1);
}

// Drops the earlier step of the same type before appending, so each type is held once and ordered
// by its latest recording: A, B, A leaves B, A.
void ProgramManager::noteSettingsStep(const CountPtr<ProgramStep>& step)
{
    if (!step.isValid())
        return;
    const String tag = step->getTypeName();
    for (uint32_t i = 0; i < mLatestSettingsSteps.count(); ++i) {
        CountPtr<ProgramStep> held;
        if (mLatestSettingsSteps.get(i, held) && held.isValid() && held->getTypeName() == tag) {
            mLatestSettingsSteps.removeAt(i);
            break;
        }
    }
    mLatestSettingsSteps.append(step);
}

// Removes the front entry on each call, so a caller can loop until false; that also empties the
// list.
bool ProgramManager::takeSettingsStep(CountPtr<ProgramStep>& out)
{
    if (mLatestSettingsSteps.count() == 0)
        return false;
    mLatestSettingsSteps.get(0, out);
    mLatestSettingsSteps.removeAt(0);
    return true;
}

// The order matters: a run is stopped while the state still says running, and state, record mode
// and program are set before addStep, which would otherwise refuse the step. The settings step is
// then number 0, ahead of whatever recordOpticalState adds.
void ProgramManager::beginRecording()
{
    if (isRunning())
        programClient().stopRun();
    mState = kProgramRecording;
    mRecordMode = kRecordNew;
    gProgramRun.setRunTick(0);
    mCurrentStepIndex = 0;
    mFixtureFrameHeld = false;
    mProgram = new ProgramSteps;
    gProgramCursor.selectRow(0);
    ProgramSettingsBlock block = ProgramSettingsBlock::fromUnit();
    addStep(new ProgramStepProgramSettings(&block, nullptr));
    programClient().recordOpticalState();
}

void ProgramManager::recordUserMessage()
{
    // Checked before the keyboard opens, so the operator does not type a text that addStep would
    // discard.
    if (mLocked)
        return;
    programClient().showPrompt("RecordUserMessage");
    String text;
    // A cancelled entry adds no step, but the windows are still marked and the prompt cleared
    // below.
    if (askKeyboardText(text, 1, kMaxMessageLength))
        addStep(new ProgramStepUserMessage(text));
    markDesktopWindowDirty(1023);
    markDesktopWindowDirty(1005);
    programClient().clearPrompts();
}

// ---- Program settings and the fixture frame ----

void ProgramManager::applyProgramSettings(int32_t fixturingMode, int32_t loopCount, const String& name,
                                          const ProbePathData& path)
{
    mFixturingMode = fixturingMode;
    gProgramRun.setLoopCount(loopCount);
    mProbePath = path;
    // Mode 1 marks the axes zeroed at once. Mode 0 does so only when a frame can be reused; other
    // modes leave the datum and the kept frame alone.
    if (fixturingMode == 1) {
        if (gDatum.isValid())
            gDatum->setAxesZeroed(true);
    } else if (fixturingMode == 0) {
        // A kept frame is reused on later loops or when the same program runs again. On loop 0 of
        // "B" after a run of "A" neither holds, so the frame is dropped.
        mFixtureFrameHeld = (gProgramRun.getLoopCounter() > 0 || name == mLastRunName) && mFixtureFrame.isValid();
        if (mFixtureFrameHeld) {
            if (gDatum.isValid())
                gDatum->setAxesZeroed(true);
        } else {
            mFixtureFrame = nullptr;
        }
    }
}

// Without a fully zeroed datum the call is ignored and the earlier offset stays in force.
void ProgramManager::setFocusOffset(double offset)
{
    if (gDatum.isValid() && gDatum->allAxesZeroed())
        mFocusOffset = offset;
}

// Only keeps the frame. Whether it is used is decided by applyProgramSettings, which sets
// mFixtureFrameHeld.
void ProgramManager::noteRunValue(const CountPtr<RefFrame>& frame)
{
    if (isRunning() && mFixturingMode == 0)
        mFixtureFrame = frame;
}

void ProgramManager::releaseFixtureFrame(bool forget)
{
    mFixtureFrameHeld = false;
    if (forget)
        mFixtureFrame = nullptr;
}

// Gives the kept frame even when it is not held; isFixtureFrameInUse answers that question.
bool ProgramManager::getFixtureFrame(CountPtr<RefFrame>& out) const
{
    out = mFixtureFrame;
    return mFixtureFrame.isValid();
}

namespace {

// From the program's frame of the current id into the fixture frame, then into the current frame.
bool convertToProgramFrame(const CountPtr<RefFrame>& fixture, PosVec& position, UnitVec& direction)
{
    CountPtr<RefFrame> programFrame;
    CountPtr<RefFrame> programFixture;
    CountPtr<RefFrame> current;
    if (!fixture.isValid() || !gProgramRefFrames.find(gCurrentRefFrame, programFrame) || !programFrame.isValid() ||
        !gProgramRefFrames.find(fixture->getId(), programFixture) || !programFixture.isValid() ||
        !findCurrentRefFrame(current))
        return false;
    // Works on copies, so a conversion that fails halfway leaves the caller's position and
    // direction unchanged.
    PosVec p = position;
    UnitVec d = direction;
    if (!programFrame->convertPos(p, programFixture) || !programFrame->convertDir(d, programFixture) ||
        !fixture->convertPos(p, current) || !fixture->convertDir(d, current))
        return false;
    position = p;
    direction = d;
    return true;
}

}  // namespace

bool ProgramManager::toProgramFrame(PosVec& position)
{
    if (!isFixtureFrameInUse() || !gDatum.isValid() || !gDatum->allAxesZeroed())
        return false;
    // A dummy direction, needed because the shared conversion handles both; its result is
    // discarded.
    UnitVec direction(0.0, 0.0, 1.0);
    return convertToProgramFrame(mFixtureFrame, position, direction);
}

void ProgramManager::transformPoints(const CountPtr<ProbedPointList>& points)
{
    if (!points.isValid() || !isFixtureFrameInUse() || !gDatum.isValid() || !gDatum->allAxesZeroed())
        return;
    // The count is read once, because each point taken from the front is put back and the list
    // would not run empty.
    const int32_t count = points->count();
    for (int32_t i = 0; i < count; ++i) {
        ProbedPt point;
        if (!points->takeFirstPoint(point))
            break;
        PosVec position = point.getPosition();
        UnitVec direction = point.getDirection();
        if (convertToProgramFrame(mFixtureFrame, position, direction)) {
            point.setPosition(position);
            point.setDirection(direction);
        }
        // Put back even if the conversion failed, in which case the point keeps its old values.
        points->addPoint(point);
    }
}

void ProgramManager::reset()
{
    // Must come before the state becomes idle, since isRunning reads that state. The lock, end
    // message and first-move settings are not touched by the reset.
    if (isRunning())
        programClient().stopRun();
    mState = kProgramIdle;
    mRecordMode = kRecordNew;
    mProgram = nullptr;
    mLatestSettingsSteps.removeAll();
    mCurrentStepIndex = 0;
    mFixtureFrame = nullptr;
    mFixtureFrameHeld = false;
    mLastRunName = "";
    gProgramRun.reset();
}
