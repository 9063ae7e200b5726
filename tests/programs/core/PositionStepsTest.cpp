// The steps that bring the stage to a recorded position: the goto step's move or prompt, its
// page and its record.
#include "ProgramFixture.h"
#include "support/TestSupport.h"

#include "misc/SystemConfig.h"
#include "programs/core/ProgramStepAutoFocus.h"
#include "programs/core/ProgramStepGoto.h"
#include "programs/core/ProgramStore.h"
#include "services/ScopedService.h"
#include "storage/TokenFile.h"
#include "ui/EditBox.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Runs goto and autofocus steps either directly through execute or inside a recorded program. A
// directly run step is driven by hand: each execute stands for one tick, and a key press between
// two of them stands for the operator.
class PositionStepsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The moves are the steps' business here, not the first move's question.
        mWarn = gProgramManager.isWarnOnFirstMove();
        gProgramManager.setWarnOnFirstMove(false);
    }
    void TearDown() override
    {
        CMD_ProcessPosted();  // no move a step posted waits for the next test
        gProgramManager.setWarnOnFirstMove(mWarn);
        ProgramTest::TearDown();
    }
    // Board, CNC and Z axis are switched on in any case; only the drives of XY and Z vary, which
    // decides between a move and a prompt.
    static void enableCnc(bool xy, bool z)
    {
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(xy);
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setZCncEnabled(z);
    }
    // Covers all four axes, 0 to 3, because a single state for the whole machine is what the tests
    // compare.
    static void zeroAllAxes(bool zeroed)
    {
        for (int32_t axis = 0; axis < 4; ++axis)
            gDatum->setAxisZeroed(axis, zeroed);
    }
    static bool isNext(const CountPtr<ExecuteStepResult>& result)
    {
        return dynamic_cast<ExecuteStepResultNextStep*>(&*result) != nullptr;
    }
    // A valid result that neither goes on nor stops the program: the step is not finished and
    // expects another execute.
    static bool isPlain(const CountPtr<ExecuteStepResult>& result)
    {
        return result.isValid() && !isNext(result) && dynamic_cast<ExecuteStepResultStopProgram*>(&*result) == nullptr;
    }
    // Writes a position record by hand, so a test can choose the scope's name and use values a
    // step would not save. A null q leaves the field out altogether, which differs from writing 0.
    static void writeRecord(TokenFile& file, const char* record, const PosVec& position, const double* q)
    {
        TokenScope scope(file, record);
        file.writePosVec("Position", position);
        if (q != nullptr)
            file.writeInt("qPosition", *q);
    }

    bool mWarn = true;
};

// The step goes from asking to waiting (state 1) to done. Key 16 is ENTER and 17 stands for any
// other key.
TEST_F(PositionStepsTest, withoutCncTheGotoPromptsAndWaitsForEnter)
{
    ProgramStepGoto step(PosVec(1, 2, 3), 0.0);
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 5);
    EXPECT_TRUE(isPlain(result));
    EXPECT_EQ(step.getRunTick(), 5);
    EXPECT_EQ(mProgramClient.prompts, std::vector<std::string>{"HeightPrompt2"});
    // Other keys leave it waiting.
    step.keyPress(17);
    step.execute(result, 6);
    EXPECT_TRUE(isPlain(result));
    EXPECT_EQ(step.getState(), 1);
    EXPECT_TRUE(step.keyPress(16));
    EXPECT_FALSE(step.keyPress(16)) << "ENTER is the step's only while it waits";
    // ENTER only marks the wait as over; the prompt is taken down and the program goes on at the
    // next execute.
    step.execute(result, 7);
    EXPECT_TRUE(isNext(result));
    EXPECT_TRUE(mProgramClient.prompts.empty());

    // A new run asks again.
    step.prepareForRun();
    step.execute(result, 8);
    EXPECT_TRUE(isPlain(result));
    EXPECT_EQ(mProgramClient.prompts.size(), 1u);
}

// The step posts its move and reports the next step in the same call, without waiting for the
// stage to arrive. It needs both the CNC drives and zeroed axes.
TEST_F(PositionStepsTest, onCncTheGotoPostsTheMoveAndGoesOnAtOnce)
{
    enableCnc(true, true);
    zeroAllAxes(true);
    ProgramStepGoto step(PosVec(1, 2, 3), 4.0);
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 2);
    EXPECT_TRUE(isNext(result));
    EXPECT_TRUE(mProgramClient.prompts.empty());
    // The target is known to the run only after the posted command has been carried out.
    CMD_ProcessPosted();
    PosVec target;
    double q = 0.0;
    gProgramRun.getGotoTarget(target, q);
    EXPECT_EQ(target, PosVec(1, 2, 3));
    EXPECT_EQ(q, 4.0);
    EXPECT_FALSE(mDevices.gotos.empty()) << "the manager drove the board";
}

// The drives are fully enabled, so the prompt can come only from the axes that are not zeroed.
TEST_F(PositionStepsTest, aRunWithAxesNotZeroedPromptsInsteadOfMoving)
{
    enableCnc(true, true);
    zeroAllAxes(false);
    recordProgram("Goto", {new ProgramStepGoto(PosVec(1, 2, 3), 0.0)});
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    // Enough ticks to get past the settings step at row 0 and to show that the goto at row 1 stays
    // where it is.
    for (int i = 0; i < 3; ++i)
        gProgramControl.runTick();
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 1);
    EXPECT_EQ(mProgramClient.prompts, std::vector<std::string>{"HeightPrompt2"});
    EXPECT_TRUE(mDevices.gotos.empty());
    gProgramControl.stopIfRunning();
}

TEST_F(PositionStepsTest, theGotoRecordReadsBackAndAnOldOneHasQZero)
{
    const double q = 7.5;
    bool loaded = false;
    CountPtr<ProgramStep> step = readStepRecord(
        "ProgramStepGoto", [&](TokenFile& f) { ProgramStepGoto(PosVec(1, -2, 3), q).save(f); }, loaded);
    ASSERT_TRUE(loaded);
    auto& back = dynamic_cast<ProgramStepGoto&>(*step);
    EXPECT_EQ(back.getPosition(), PosVec(1, -2, 3));
    EXPECT_EQ(back.getQPosition(), 7.5);
    EXPECT_EQ(back.getTypeName(), String("ProgramStepGoto"));

    LogCapture log;
    // A record without qPosition still loads: q becomes 0 and the log gets a warning. The capture
    // has to exist before the read.
    step = readStepRecord(
        "ProgramStepGoto", [](TokenFile& f) { writeRecord(f, "Goto", PosVec(4, 5, 6), nullptr); }, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(dynamic_cast<ProgramStepGoto&>(*step).getQPosition(), 0.0);
    EXPECT_EQ(dynamic_cast<ProgramStepGoto&>(*step).getPosition(), PosVec(4, 5, 6));
    EXPECT_TRUE(log.contains("**** WARNING **** token find=qPosition"));

    // Out of reach or not a number: the record is refused.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 2e6};
    // Each value is tried once as q and once as X, with the other fields valid, so both checks are
    // seen to refuse it. The last of them, 2e6, is finite and fails on its size alone.
    for (double value : bad) {
        SCOPED_TRACE(value);
        readStepRecord(
            "ProgramStepGoto", [&](TokenFile& f) { writeRecord(f, "Goto", PosVec(4, 5, 6), &value); }, loaded);
        EXPECT_FALSE(loaded);
        readStepRecord(
            "ProgramStepGoto", [&](TokenFile& f) { writeRecord(f, "Goto", PosVec(value, 5, 6), &q); }, loaded);
        EXPECT_FALSE(loaded);
    }
}

// Without XY drives the goto page offers only Z, so its children are one label and one box. Saving
// takes X and Y from the recorded position.
TEST_F(PositionStepsTest, aZOnlyMachineShowsOneRowAndKeepsXAndY)
{
    enableCnc(false, true);
    ProgramStepGoto step(PosVec(1, 2, 3), 0.0);
    EXPECT_FALSE(step.getBox(0).isValid());
    EXPECT_FALSE(step.getBox(1).isValid());
    ASSERT_TRUE(step.getBox(2).isValid());
    ASSERT_EQ(step.childCount(), 2);
    const ScrRect& page = *step.getRect();
    CountPtr<Control> label;
    ASSERT_TRUE(step.getChildren()->getPos(step.getChildren()->firstPos(), label));
    // A copy, so that shifting it to screen coordinates does not move the label itself.
    ScrRect labelRect = *label->getRect();
    labelRect.offset(int16_t(page.getLeft()), int16_t(page.getTop()));
    EXPECT_EQ(labelRect.getLeft(), 156);
    EXPECT_EQ(labelRect.getTop(), 145);
    ScrRect box = *step.getBox(2)->getRect();
    box.offset(int16_t(page.getLeft()), int16_t(page.getTop()));
    // The box starts 40 to the right of the label at the same height, and is 99 wide and 30 high.
    EXPECT_EQ(box, ScrRect(196, 145, 295, 175));
    EXPECT_TRUE(step.getBox(2)->hasFocus());

    step.getBox(2)->setValueText(QuickString("-4.5"));
    step.save();
    EXPECT_EQ(step.getPosition(), PosVec(1, 2, -4.5));
}

// An empty box means no new value, not zero: X stays 1 while the typed 8 replaces Y, and Z keeps
// its 3.
TEST_F(PositionStepsTest, anEmptiedBoxKeepsItsComponent)
{
    enableCnc(true, true);
    ProgramStepGoto step(PosVec(1, 2, 3), 0.0);
    ASSERT_TRUE(step.getBox(0).isValid());
    EXPECT_TRUE(step.getBox(0)->hasFocus());
    dynamic_cast<EditBox&>(*step.getBox(0)).clear();
    step.getBox(1)->setValueText(QuickString("8"));
    step.save();
    EXPECT_EQ(step.getPosition(), PosVec(1, 8, 3));
}

// A driven Z is not enough: the step goes to state 2 and waits for the operator to bring the stage
// there. Unlike the goto page, this one shows all three boxes even without XY drives.
TEST_F(PositionStepsTest, autoFocusAsksForAMoveByHandUnlessXAndYAreBothCnc)
{
    enableCnc(false, true);
    zeroAllAxes(true);
    ProgramStepAutoFocus step(PosVec(1, 2, 10), 0.0);
    EXPECT_TRUE(step.getBox(0).isValid() && step.getBox(1).isValid() && step.getBox(2).isValid());
    EXPECT_TRUE(step.getBox(0)->hasFocus());
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 2);
    EXPECT_TRUE(isPlain(result));
    EXPECT_EQ(step.getState(), 2);
    EXPECT_EQ(mDevices.focusInits, 1);
    EXPECT_EQ(mProgramClient.prompts, std::vector<std::string>{"HeightPrompt2"});
    EXPECT_TRUE(mDevices.gotos.empty());

    // The scan runs after ENTER, with the titles cleared.
    mDevices.scanAnswer = 1;
    // The offset is the found Z less the recorded one, 10.125 - 10 = 0.125.
    mDevices.found = PosVec(1, 2, 10.125);
    EXPECT_TRUE(step.keyPress(16));
    step.execute(result, 3);
    EXPECT_TRUE(isNext(result));
    EXPECT_EQ(mDevices.scans, 1);
    EXPECT_TRUE(mProgramClient.prompts.empty());
    EXPECT_NEAR(gProgramManager.getFocusOffset(), 0.125, 1e-12);
    EXPECT_FALSE(gProgramRun.isModalShown());
}

// Both rounds start the move without a prompt and find the same focus. With zeroed axes the new
// offset replaces the old one; otherwise the old one stays.
TEST_F(PositionStepsTest, autoFocusMovesThenHandsTheFoundOffsetOnlyWithAxesZeroed)
{
    enableCnc(true, true);
    for (bool zeroed : {true, false}) {
        SCOPED_TRACE(zeroed ? "zeroed" : "not zeroed");
        gProgramStore.resetStore();  // no move of the round before is awaited
        zeroAllAxes(true);
        // An offset that differs from the one to be found: afterwards 0.125 means replaced and 0.5
        // means kept. It is set before the round's own axis state goes in.
        gProgramManager.setFocusOffset(0.5);
        zeroAllAxes(zeroed);
        ProgramStepAutoFocus step(PosVec(1, 2, 10), 3.0);
        CountPtr<ExecuteStepResult> result;
        step.execute(result, 2);
        EXPECT_TRUE(isPlain(result));
        EXPECT_EQ(step.getState(), 1);
        EXPECT_TRUE(mProgramClient.prompts.empty());
        mDevices.scanAnswer = 1;
        mDevices.found = PosVec(1, 2, 10.125);
        // The posted move has not been carried out yet, so nothing is awaited and this call goes
        // straight to the scan.
        step.execute(result, 3);
        EXPECT_TRUE(isNext(result));
        EXPECT_NEAR(gProgramManager.getFocusOffset(), zeroed ? 0.125 : 0.5, 1e-12);
        EXPECT_FALSE(gProgramRun.isModalShown());
        // The move was posted without the focus offset on its Z.
        CMD_ProcessPosted();
        PosVec target;
        double q = 0.0;
        gProgramRun.getGotoTarget(target, q);
        // The offset in force when the move was posted was 0.5, so a Z of 10.5 here would mean it
        // had been added.
        EXPECT_EQ(target, PosVec(1, 2, 10));
        EXPECT_EQ(q, 3.0);
    }
}

// State 1 is the automatic attempt, state 2 the one by hand, and 0 the start. Yes to a failed
// automatic attempt leads to 2, and yes to a failed manual one leads back to 0, from where the
// automatic attempt begins again.
TEST_F(PositionStepsTest, aFailedFocusRetriesByHandThenFromTheStart)
{
    enableCnc(true, true);
    zeroAllAxes(true);
    ProgramStepAutoFocus step(PosVec(1, 2, 10), 0.0);
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 2);
    ASSERT_EQ(step.getState(), 1);
    // Carrying out the posted command puts the move under way, so the next execute has to wait
    // instead of scanning.
    CMD_ProcessPosted();
    step.execute(result, 3);
    EXPECT_TRUE(isPlain(result)) << "the move is awaited";
    EXPECT_EQ(mDevices.scans, 0);
    // Reports the end of the move; only then may the scan begin.
    gProgramControl.onMoveArrived(false);
    // Yes after the automatic attempt: by hand.
    answerEnter();
    // The scan fails and the question is asked within this one call, so its answer has to be
    // queued beforehand.
    step.execute(result, 3);
    EXPECT_GT(countMessages("HeightFailedPrg"), 0);
    EXPECT_TRUE(isPlain(result));
    EXPECT_EQ(step.getState(), 2);
    EXPECT_EQ(mProgramClient.prompts, std::vector<std::string>{"HeightPrompt2"});
    // One preparation for each attempt, the automatic and the manual.
    EXPECT_EQ(mDevices.focusInits, 2);
    EXPECT_FALSE(gProgramRun.isModalShown());
    // Yes after the manual attempt: from the start.
    EXPECT_TRUE(step.keyPress(16));
    answerEnter();
    step.execute(result, 4);
    EXPECT_TRUE(isPlain(result));
    EXPECT_EQ(step.getState(), 0);
    EXPECT_TRUE(mProgramClient.prompts.empty());
    EXPECT_FALSE(gProgramRun.isModalShown());
    EXPECT_EQ(mDevices.scans, 2);

    // Aborted by the operator: the step is skipped without a question.
    mLinks.texts.clear();
    mDevices.abortDuringScan = true;
    // The first call starts the automatic attempt again from state 0, the second scans and is
    // aborted.
    step.execute(result, 5);
    step.execute(result, 6);
    EXPECT_TRUE(isNext(result));
    EXPECT_EQ(countMessages("HeightFailedPrg"), 0);
    EXPECT_FALSE(gProgramRun.isModalShown());
}

// The TestStep behind the focus step gives the program somewhere to go on to, so its stopping is
// not merely its natural end.
TEST_F(PositionStepsTest, noToAFailedFocusStopsTheProgram)
{
    recordProgram("Focus", {new ProgramStepAutoFocus(PosVec(1, 2, 10), 0.0), new TestStep});
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    for (int i = 0; i < 3; ++i)
        gProgramControl.runTick();
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 1);
    EXPECT_EQ(mProgramClient.prompts, std::vector<std::string>{"HeightPrompt2"});
    // The key goes through the program control here, which hands it to the waiting step; the scan
    // follows on the next tick.
    EXPECT_TRUE(gProgramControl.keyPress(16));
    answerQuit();
    gProgramControl.runTick();
    EXPECT_GT(countMessages("HeightFailedPrg"), 0);
    EXPECT_FALSE(gProgramManager.isRunning());
    EXPECT_FALSE(gProgramRun.isModalShown());
}

TEST_F(PositionStepsTest, theAutoFocusPageTakesTypedKeysAndEnterOnlyWhileWaiting)
{
    ProgramStepAutoFocus step(PosVec(1, 2, 10), 0.0);
    auto& x = dynamic_cast<EditBox&>(*step.getBox(0));
    // Digit keys start at 4, so 4 + 7 is the key for 7. It goes to the X box, which has the focus
    // from the start.
    EXPECT_TRUE(step.keyPress(4 + 7));
    EXPECT_TRUE(x.isEditing()) << "the digit reached the focused box";
    EXPECT_EQ(std::string(x.getText().c_str()), "7");
    step.keyPress(16);
    EXPECT_EQ(step.getState(), 0) << "ENTER before the prompt is the page's";
    step.save();
    // Only X was typed, so Y and Z keep their recorded values.
    EXPECT_EQ(step.getPosition(), PosVec(7, 2, 10));

    // The record reads back.
    bool loaded = false;
    CountPtr<ProgramStep> back = readStepRecord(
        "ProgramStepAutoFocus", [&](TokenFile& f) { ProgramStepAutoFocus(PosVec(1, 2, 10), 2.5).save(f); }, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(dynamic_cast<ProgramStepAutoFocus&>(*back).getPosition(), PosVec(1, 2, 10));
    EXPECT_EQ(dynamic_cast<ProgramStepAutoFocus&>(*back).getQPosition(), 2.5);
    // The tag is the autofocus step's, but the scope inside is the goto's. Its position is valid,
    // so the name of the scope is what gets it refused.
    readStepRecord(
        "ProgramStepAutoFocus", [](TokenFile& f) { writeRecord(f, "Goto", PosVec(4, 5, 6), nullptr); }, loaded);
    EXPECT_FALSE(loaded) << "another step's record";
}

}  // namespace
