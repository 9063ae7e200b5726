/*
 * Drives recording, editing and inserting of part programs through the global control, manager and
 * store, with TestStep objects in place of real steps. A recording puts a settings step at index
 * 0, so recorded steps begin at index 1 and the count is one higher than the steps added. Names
 * for the keyboard and answers for message boxes are queued before the call that will ask for
 * them. Steps passed to the manager belong to it from then on, even when it refuses them.
 */
#include "ProgramFixture.h"

#include "features/core/FeatureList.h"
#include "programs/core/ProgramStore.h"
#include "storage/SramApi.h"

namespace {

using ManagerTest = ProgramTest;

// The returned list is for recordProgram, and out receives the same pointers for later checks; 9
// steps from id 11 carry 11 to 19. Neither list owns the steps.
std::vector<ProgramStep*> featureSteps(int count, int32_t firstId, std::vector<TestStep*>& out)
{
    std::vector<ProgramStep*> steps;
    for (int i = 0; i < count; ++i) {
        out.push_back(new TestStep(TestStep::kNext, firstId + i));
        steps.push_back(out.back());
    }
    return steps;
}

}  // namespace

TEST_F(ManagerTest, aStepIsKeptOnlyWhileAProgramIsRecorded)
{
    struct Row {
        const char* name;
        // Runs once recording has begun, because a locked unit would refuse to start one.
        void (*prepare)();
    };
    const Row rows[] = {
        {"idle", [] {}},
        {"recording but locked", [] { gProgramManager.setLocked(true); }},
        {"recording while an undo runs", [] { gInUndo = 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        // The lock set by one row has to be off before the next row can record.
        gProgramManager.setLocked(false);
        if (row.name != std::string("idle")) {
            sNames.push_back("Rec");
            gProgramControl.record();
            ASSERT_TRUE(gProgramManager.isRecording());
        }
        // Taken after recording starts, so the settings step is already in the count.
        const int32_t before = stepCount();
        row.prepare();
        gProgramManager.addStep(new TestStep);
        gProgramManager.addStepBeforeFeature(new TestStep, 0);
        EXPECT_EQ(TestStep::sLive, 0) << "the offered steps are deleted";
        EXPECT_EQ(stepCount(), before);
        gInUndo = 0;
    }
    gProgramManager.setLocked(false);
}

// Recording over a part in use clears it once the operator agrees: its start-up frames are
// installed again, and a following CNC board must take them.
TEST_F(ManagerTest, aPartClearedForARecordingHandsItsFramesToTheCncMotion)
{
    for (bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "Ok" : "Cancel");
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        // Frames and messages are counted from here, so nothing from the row before gets in.
        mDevices.framesReplaced = 0;
        mLinks.texts.clear();
        gDatum->setQOffset(1.0);  // the part is in use
        sNames.push_back("Rec");
        if (agree)
            answerEnter();
        else
            answerQuit();
        gProgramControl.record();
        EXPECT_EQ(countMessages("ProgramRecordWarning"), 1);
        EXPECT_EQ(gProgramManager.isRecording(), agree);
        EXPECT_EQ(gDatum->getQOffset(), agree ? 0.0 : 1.0);
        EXPECT_EQ(mDevices.framesReplaced, agree ? 1 : 0);
        sNames.clear();
    }
}

TEST_F(ManagerTest, aLockedUnitWarnsOnRecordAndEditAndIgnoresAppend)
{
    // This accounts for the one keyboard call expected at the end; with the lock on, record()
    // warns without asking for a name.
    recordProgram("Kept", {});
    gProgramManager.setLocked(true);
    answerEnter();
    gProgramControl.record();
    answerEnter();
    gProgramControl.edit();
    // Gives no message, so the total stays at the two warnings from record() and edit().
    gProgramControl.appendInsert();
    EXPECT_EQ(countMessages("ProgLockedWarn"), 2);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_TRUE(gProgramManager.isIdle());
    EXPECT_EQ(sKeybdCalls, 1) << "only the first recording asked for a name";
}

TEST_F(ManagerTest, aNameThatExistsOrCannotBeAFileNameIsAskedForAgain)
{
    recordProgram("Alpha", {});
    const std::vector<std::string> refused = {"Alpha", "a/b", "a\\b", "..", "", "tab\tname", "0123456789abcdef"};
    // Each refused name brings up a message that waits for Enter before the keyboard returns, so a
    // name and an answer are queued in pairs: 7 refusals and then Beta make 8 keyboard calls.
    for (const std::string& name : refused) {
        sNames.push_back(name);
        answerEnter();
    }
    sNames.push_back("Beta");
    sKeybdCalls = 0;
    gProgramControl.record();
    EXPECT_EQ(sKeybdCalls, static_cast<int>(refused.size()) + 1);
    EXPECT_EQ(countMessages("ProgramNameInvalid"), static_cast<int>(refused.size()));
    ASSERT_TRUE(gProgramManager.isRecording());
    EXPECT_TRUE(gProgramStore.getSelectedName() == "Beta");
    String name;
    ASSERT_TRUE(gProgramStore.getCurrentProgramName(name));
    EXPECT_TRUE(name == "Beta");

    // A cancelled keyboard leaves the state as it was.
    gProgramControl.finishRecording(true);
    // No name is queued any more, so the scripted keyboard reports a cancel.
    gProgramControl.record();
    EXPECT_TRUE(gProgramManager.isIdle());
    EXPECT_EQ(gProgramStore.getProgramCount(), 2);
}

TEST_F(ManagerTest, insertingAfterStepThreeOfTenRebuildsTheHeadAndShiftsTheTail)
{
    std::vector<TestStep*> steps;
    recordProgram("Ten", featureSteps(9, 11, steps));
    ASSERT_EQ(stepCount(), 10);
    gProgramControl.edit();
    ASSERT_TRUE(gProgramManager.isEditing());
    // The edited program is read back from its file: its steps are new objects.
    for (int i = 0; i < 9; ++i) {
        steps[i] = dynamic_cast<TestStep*>(&*stepAt(i + 1));
        ASSERT_NE(steps[i], nullptr);
        EXPECT_EQ(steps[i]->mFeatureId, 11 + i);
    }
    // Insertion goes behind the selected row 3, so the next step lands at index 4.
    ASSERT_TRUE(gProgramCursor.selectRow(3));
    // The nine steps use ids 11 to 19, so the inserted one starts at 20.
    gFeatureList->raiseNext(20);
    answerEnter();  // "ProgramInsert": Yes
    gProgramControl.appendInsert();
    ASSERT_TRUE(gProgramManager.isRecording());
    EXPECT_EQ(gProgramManager.getRecordMode(), kRecordInsert);
    EXPECT_TRUE(gProgramManager.isRecordingFirstPass());
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 4);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        // Starting the insertion rebuilds steps 1 to 3, up to the selected row, with no shift;
        // steps 4 to 9 wait until the recording is finished.
        const size_t rebuilt = i + 1 <= 3 ? 1u : 0u;
        ASSERT_EQ(steps[i]->rebuilds.size(), rebuilt);
        if (rebuilt) {
            EXPECT_TRUE(steps[i]->rebuilds[0].apply && steps[i]->rebuilds[0].firstShifted == 0 &&
                        steps[i]->rebuilds[0].shift == 0);
        }
    }

    TestStep* inserted = new TestStep(TestStep::kNext, 20);
    gProgramManager.addStep(inserted);
    gFeatureList->raiseNext(22);  // the inserted step took ids 20 and 21
    gProgramControl.finishRecording(true);
    EXPECT_TRUE(gProgramManager.isIdle());
    ASSERT_EQ(stepCount(), 11);
    EXPECT_EQ(&*stepAt(4), inserted);
    EXPECT_TRUE(inserted->rebuilds.empty());
    for (int i = 3; i < 9; ++i) {
        SCOPED_TRACE(i + 1);
        // The tail moves up by one: steps[3] was at index 4 and is now at 5.
        EXPECT_EQ(&*stepAt(i + 2), steps[i]);
        ASSERT_EQ(steps[i]->rebuilds.size(), 1u);
        EXPECT_TRUE(steps[i]->rebuilds[0].apply);
        // 20 was the next id when the insertion began and 22 when it ended, so the shift is 22 -
        // 20 = 2.
        EXPECT_EQ(steps[i]->rebuilds[0].firstShifted, 20);
        EXPECT_EQ(steps[i]->rebuilds[0].shift, 2);
    }
    gFeatureList->clear();  // the next id back to 1
}

TEST_F(ManagerTest, stepsGoBeforeTheStepOfAFeatureAndOnlyTheLastStepOfATagIsRemoved)
{
    sNames.push_back("Order");
    gProgramControl.record();
    TestStep* a = new TestStep(TestStep::kNext, 5);
    TestStep* b = new TestStep(TestStep::kNext, 6);
    gProgramManager.addStep(a);
    gProgramManager.addStep(b);
    TestStep* before = new TestStep;
    // The order becomes settings, before, a, b, which makes four steps.
    gProgramManager.addStepBeforeFeature(before, 5);
    ASSERT_EQ(stepCount(), 4);
    EXPECT_EQ(&*stepAt(1), before);
    EXPECT_EQ(&*stepAt(2), a);
    gProgramManager.addStepBeforeFeature(new TestStep, 99);
    EXPECT_EQ(stepCount(), 4) << "no step has that feature";

    // The settings step exists but sits at index 0, not at the end, so its tag does not match and
    // nothing is removed.
    EXPECT_FALSE(gProgramManager.removeLastStepOfType(String("ProgramStepProgramSettings")));
    EXPECT_TRUE(gProgramManager.removeLastStepOfType(String("TestStep")));
    EXPECT_EQ(stepCount(), 3);
}

TEST_F(ManagerTest, theThreeSettingsReadBackWhatTheSettersWrote)
{
    gProgramManager.setLocked(true);
    gProgramManager.setShowEndMessage(false);
    gProgramManager.setWarnOnFirstMove(false);
    // The lock is written three times in all; the last value, true, is the one that must come
    // back.
    gProgramManager.setLocked(false);
    gProgramManager.setLocked(true);
    gProgramStore.resetStore();
    gProgramControl.resetRun();
    gProgramManager.loadSettings();
    EXPECT_TRUE(gProgramManager.isLocked());
    EXPECT_FALSE(gProgramManager.isShowEndMessage());
    EXPECT_FALSE(gProgramManager.isWarnOnFirstMove());
    // The defaults passed here, 0 and 1, are the opposite of the expected values, so a missing
    // entry fails the check.
    EXPECT_EQ(sramRead(3, "LockPrograms", int32_t(0)), 1);
    EXPECT_EQ(sramRead(3, "WarnOnFirstMove", uint8_t(1)), 0);
    // The lock is kept in the stored settings, so it is taken off again before the test ends.
    gProgramManager.setLocked(false);
}
