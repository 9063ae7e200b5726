/*
 * Records small part programs, plays them against fake devices and checks what the run did. A test
 * stores its steps with recordProgram, starts with runButton and then drives time by hand: runTick
 * gives the run one idle tick, CMD_ProcessPosted delivers what was posted, handleRunEvent stands
 * for the board's report of arrival. Results are read from the run and manager globals, from the
 * steps' recorded ticks and from the moves and speeds that mDevices kept. Those globals outlive a
 * pass of a loop, so tests that record a program per pass reset the store and the run first.
 */
#include "ProgramFixture.h"

#include "measure/MeasureState.h"

#include "features/core/CircleFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/RefFrame.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStore.h"
#include "storage/TokenFile.h"
#include "support/NewUnitMagnifications.h"
#include "support/ScopedUnitState.h"
#include "ui/ModalWindow.h"

namespace {

int gEndMessages = 0;

// Subscribed to ShowProgEndMsg by the loop test, which zeroes the count before each of its passes
// and unregisters the handler at its end.
int32_t countEndMessage(ParamList&, ParamList&)
{
    ++gEndMessages;
    return 0;
}

// Idle ticks, with the posted commands of each, until the program stops.
void runUntilIdle(int limit = 200)
{
    // The limit keeps a run that never stops from hanging the test. The loop then returns with the
    // run still going, so callers check isIdle afterwards.
    for (int i = 0; i < limit && gProgramManager.isRunning(); ++i) {
        gProgramControl.runTick();
        CMD_ProcessPosted();
    }
}

// A step that asks for a move to its target and goes on.
class MoveStep : public ProgramStep {
public:
    explicit MoveStep(const PosVec& target = PosVec()) : mTarget(target) {}
    String getTypeName() override { return String("MoveStep"); }
    // The run works on steps read back from the program file, so the target has to survive save
    // and load under the same tag. A target kept only in memory would come back as the default one
    // from make.
    bool save(TokenFile& file) override { return file.writePosVec("target", mTarget); }
    bool load(TokenFile& file) override { return file.readPosVec("target", mTarget); }
    using ProgramStep::load;
    using ProgramStep::save;
    static ProgramStep* make() { return new MoveStep; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override
    {
        setRunTick(tick);
        gProgramControl.gotoPosition(mTarget, 0.0, false, false);
        // The step answers at once and does not look whether the axes have arrived; holding the
        // program until then is left to the run's own waiting state.
        result = new ExecuteStepResultNextStep;
    }

private:
    PosVec mTarget;
};

class RunTest : public ProgramTest {
protected:
    // The cast is unchecked. It relies on recordProgram putting the settings step at index 0, so a
    // program must be recorded before this is called.
    ProgramStepProgramSettings& settings() { return static_cast<ProgramStepProgramSettings&>(*stepAt(0)); }
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerStepKind("MoveStep", MoveStep::make);
    }
    // Through the step's page, as the operator sets it, and kept in the program's file, which
    // the run reads.
    void setLoopCount(const char* count)
    {
        // Edit control 3 of the settings page holds the loop count and control 4, below, the
        // fixturing mode. A changed order of controls on that page would make these helpers set
        // the wrong value.
        settings().getEditControl(3)->setValueText(QuickString(count));
        settings().save();
        // A failed ASSERT in a helper leaves the helper, not the test that called it; the test
        // goes on with the old file and is marked as failed.
        ASSERT_TRUE(gProgramStore.saveProgram());
    }
    void setFixturingMode(const char* mode)
    {
        settings().getEditControl(4)->setValueText(QuickString(mode));
        settings().save();
        ASSERT_TRUE(gProgramStore.saveProgram());
    }
    static void enableCnc()
    {
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
        gSystemConfig.setZAxisEnabled(true);
        gSystemConfig.setZCncEnabled(true);
        // Checks that the switches above really add up to a driven axis, for X and for Z, since
        // the move tests would otherwise fail later with an empty list of moves.
        ASSERT_TRUE(ProgramRun::isAxisCnc(0));
        ASSERT_TRUE(ProgramRun::isAxisCnc(2));
    }
    // Converts with the frame and datum in force at the time of the call, so the expected counts
    // must be worked out while the state is still the one the move was made in.
    static FakeProgramDevices::Goto countsOf(const PosVec& part)
    {
        FakeProgramDevices::Goto g{0, 0, 0, 0};
        gCoordinateConverter.partToCounts(part, g.x, g.y, g.z);
        g.q = gCoordinateConverter.qAngleToCounts(0.0);
        return g;
    }
    void expectGotos(const std::vector<PosVec>& targets)
    {
        // The sizes are asserted first because the loop indexes the recorded moves by the expected
        // ones. An empty list of targets therefore means that no move was sent at all.
        ASSERT_EQ(mDevices.gotos.size(), targets.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            const FakeProgramDevices::Goto want = countsOf(targets[i]);
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(mDevices.gotos[i].x, want.x);
            EXPECT_DOUBLE_EQ(mDevices.gotos[i].y, want.y);
            EXPECT_DOUBLE_EQ(mDevices.gotos[i].z, want.z);
        }
    }
};

}  // namespace

TEST_F(RunTest, theBaseStepGoesOnAndHoldsItsTick)
{
    ProgramStep step;
    EXPECT_EQ(step.getRunTick(), 0);
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 7);
    EXPECT_EQ(step.getRunTick(), 7);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    // The base step has nothing to store, so it reports failure for both directions; a step kind
    // that is to live in a program file has to override them.
    TokenFile file;
    EXPECT_FALSE(step.load(file));
    EXPECT_FALSE(step.save(file));
    EXPECT_TRUE(step.getTypeName() == "ProgramStep");
}

TEST_F(RunTest, theAnswerOfAStepDecidesWhetherTheRunMovesOn)
{
    struct Row {
        const char* name;
        TestStep::Answer answer;
        std::vector<int32_t> ticks;  // of the step under test, over three idle ticks
        int32_t index;               // current step afterwards
        bool running;
    };
    // Traced for the first row: the start leaves the run tick at 1, the settings step gets 2, the
    // step under test gets 3 and the last step gets 4, which leaves index 3, one past the end,
    // with the run still on. A step that stays put gets 3 and 4 instead, and a stop puts the index
    // back to 0.
    const Row rows[] = {
        {"next step", TestStep::kNext, {3}, 3, true},
        {"plain result stays", TestStep::kPlain, {3, 4}, 1, true},
        {"empty result stays", TestStep::kEmpty, {3, 4}, 1, true},
        {"stop ends the run", TestStep::kStop, {3}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        recordProgram("Steps", {new TestStep(row.answer), new TestStep});
        gProgramControl.runButton();
        ASSERT_TRUE(gProgramManager.isRunning());
        // The run reads the program back from its file.
        const CountPtr<ProgramStep> held = stepAt(1);
        // This is not the object handed to recordProgram but the one loaded for the run, so its
        // ticks are the ones to read. The counted pointer above keeps it for the checks after the
        // run.
        const TestStep* step = dynamic_cast<TestStep*>(&*held);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->mAnswer, row.answer);
        EXPECT_EQ(gProgramRun.getRunTick(), 1);
        for (int i = 0; i < 3; ++i)
            gProgramControl.runTick();
        EXPECT_EQ(settingsStepTick(), 2) << "the first step runs with tick 2";
        EXPECT_EQ(step->ticks, row.ticks);
        EXPECT_EQ(gProgramManager.getCurrentStepIndex(), row.index);
        EXPECT_EQ(gProgramManager.isRunning(), row.running);
        // Three of the four rows are still running here; they are stopped before the next row
        // resets the store.
        gProgramControl.stopIfRunning();
    }
}

TEST_F(RunTest, aModalWindowOrTheModalHoldFreezesTheRunAtTickOne)
{
    recordProgram("Hold", {new TestStep});
    gProgramControl.runButton();
    const CountPtr<ProgramStep> held = stepAt(1);
    const TestStep* step = dynamic_cast<TestStep*>(&*held);
    ASSERT_NE(step, nullptr);
    // The hold is a flag of its own, tested without any window; the block further down tests a
    // real modal window with the flag off.
    gProgramRun.setModalShown(true);
    for (int i = 0; i < 3; ++i)
        gProgramControl.runTick();
    EXPECT_EQ(gProgramRun.getRunTick(), 1);
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 0);
    gProgramRun.setModalShown(false);
    {
        // The window counts as open as long as the pointer holds it, so the end of the block
        // closes it and lets the run go on.
        CountPtr<Control> box(new ModalWindow(ScrRect(100, 100, 200, 200), 9, false, 0.0));
        gProgramControl.runTick();
        EXPECT_EQ(gProgramRun.getRunTick(), 1);
    }
    // Two free ticks bring the settings step tick 2 and the test step tick 3, the same as in a run
    // that was never held: the four frozen calls before were not counted.
    gProgramControl.runTick();
    gProgramControl.runTick();
    EXPECT_EQ(step->ticks, std::vector<int32_t>{3});
}

TEST_F(RunTest, aLoopCountRunsTheStepsThatOftenAndRaisesTheEndMessageOnce)
{
    const uint32_t subscriber = EVT_Register("ShowProgEndMsg", 128, true, countEndMessage);
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "end message on" : "end message off");
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        gProgramManager.setShowEndMessage(show);
        gEndMessages = 0;
        mLinks.texts.clear();
        recordProgram("Loop", {new TestStep});
        // Set after recording, because it edits the stored settings step, and before the start,
        // because the run reads the file. One step run three times gives the three ticks checked
        // below.
        setLoopCount("3");
        gProgramControl.runButton();
        const CountPtr<ProgramStep> held = stepAt(1);
        const TestStep* step = dynamic_cast<TestStep*>(&*held);
        ASSERT_NE(step, nullptr);
        runUntilIdle();
        EXPECT_TRUE(gProgramManager.isIdle());
        EXPECT_EQ(step->ticks.size(), 3u);
        if (show)
            answerEnter();
        // Any ENTER is queued before this call so that it is there when the box asks for it. With
        // the message off no key is queued, as none would be used up.
        dispatch();
        EXPECT_EQ(gEndMessages, show ? 1 : 0);
        EXPECT_EQ(countMessages("ProgEndMsg"), show ? 1 : 0);
    }
    EVT_Unregister(subscriber);
}

TEST_F(RunTest, aTimedWaitAcrossTheTickWrapLastsItsTime)
{
    // Sets the clock to 1000 ms before the 32-bit wrap, whatever it showed before, since the
    // unsigned difference wraps too. A wait of 2000 then ends at count 1000, which is smaller than
    // the present count; a plain comparison of the two would end the wait at the first tick.
    mHost.advanceClock(0xFFFFFC18u - mHost.tickCount());
    gProgramRun.waitFor(2000);
    gProgramControl.runTick();
    EXPECT_EQ(gProgramRun.getWaitKind(), kWaitTime) << "the deadline lies past the wrap";
    mHost.advanceClock(1999);
    gProgramControl.runTick();
    EXPECT_EQ(gProgramRun.getWaitKind(), kWaitTime);
    // Brings the time passed to 2001 ms, one past the wait, after 1999 ms were still too few.
    mHost.advanceClock(2);
    gProgramControl.runTick();
    EXPECT_EQ(gProgramRun.getWaitKind(), kWaitNone);
}

TEST_F(RunTest, movesStayInsideTheZonesAndLiftOrLowerZOnTheirOwnLeg)
{
    enableCnc();
    gProgramManager.setWarnOnFirstMove(false);
    struct Row {
        const char* name;
        double startZ;
        PosVec target;
        std::vector<PosVec> legs;
    };
    // The first target is off by at most 0.009 on an axis, less than the fake's zone of 0.01, so
    // nothing is sent. In the others Z goes up before the table moves across and comes down after
    // it: from Z 5 to 0 the first leg keeps Z at 5.
    const Row rows[] = {
        {"inside every zone", 0.0, PosVec(0.005, -0.005, 0.009), {}},
        {"higher target rises first", 0.0, PosVec(10, 0, 5), {PosVec(0, 0, 5), PosVec(10, 0, 5)}},
        {"lower target moves across first", 5.0, PosVec(10, 0, 0), {PosVec(10, 0, 5), PosVec(10, 0, 0)}},
        {"same height, one leg", 0.0, PosVec(10, 4, 0), {PosVec(10, 4, 0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mDevices.gotos.clear();
        // At 0.001 mm a count a start height of 5 becomes 5000 counts. The fake board records
        // moves without changing the axis counts, so X and Y start each row where they were.
        gDatum->setAxisCount(2, row.startZ / 0.001);
        gProgramControl.gotoPosition(row.target, 0.0, false, false);
        gProgramControl.handleRunEvent(0);  // the board reports each leg in position
        CMD_ProcessPosted();
        // The second report ends the second leg. Rows with one leg or none get it too and must not
        // be left waiting or send a further move.
        gProgramControl.handleRunEvent(0);
        expectGotos(row.legs);
        EXPECT_FALSE(gProgramRun.isWaiting());
    }
}

// The run's speeds are the CNC motion's, axis by axis: an optical-edge move at the program's
// path speed, the whole speed put back when the run stops.
TEST_F(RunTest, theMovesSpeedsAreEachAxissCncSpeedInCounts)
{
    enableCnc();
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    ProgramManager& m = gProgramManager;
    m.setWarnOnFirstMove(false);
    // The program's path speed, as its settings step gives it.
    const ProbePathData kept = m.getProbePathData();
    ProbePathData path = kept;
    path.nonProbingVelocity = 40;
    m.applyProgramSettings(m.getFixturingMode(), 1, String("Speeds"), path);
    const double percent = 40.0;
    gProgramControl.gotoPosition(PosVec(10, 4, 0), 0.0, false, false);
    ASSERT_EQ(mDevices.gotos.size(), 1u);
    for (int32_t axis = 0; axis < 3; ++axis) {
        // With 40 percent the axes get 4000, 8000 and 12000 counts a second; after the stop they
        // must be back at 10000, 20000 and 30000.
        SCOPED_TRACE(axis);
        // 10 mm a second per axis number, at 0.001 mm a count.
        EXPECT_FLOAT_EQ(mDevices.velocities[axis], static_cast<float>(10000.0 * (axis + 1) * percent / 100.0));
    }
    gProgramControl.stop();
    for (int32_t axis = 0; axis < 3; ++axis)
        EXPECT_FLOAT_EQ(mDevices.velocities[axis], static_cast<float>(10000.0 * (axis + 1))) << axis;
    // The path data and the optical-edge switches are global, so they are put back for the tests
    // that follow.
    m.applyProgramSettings(m.getFixturingMode(), 1, String("Speeds"), kept);
    gSystemConfig.setOeEnabled(false);
    gSystemConfig.setOePresent(false);
}

// A move that the video measures after waits, once the board reports it in position, the CNC
// motion's pause before the run goes on.
TEST_F(RunTest, aMoveForTheVideoWaitsTheCncMotionsPauseAfterArriving)
{
    enableCnc();
    gProgramManager.setWarnOnFirstMove(false);
    const struct {
        const char* name;
        double settle;  // seconds
    } rows[] = {{"no pause", 0.0}, {"half a second", 0.5}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        mDevices.settle = row.settle;
        // The third argument asks for the pause after arriving. The same target is a real move in
        // both rows because the fake leaves the axes where they are.
        gProgramControl.gotoPosition(PosVec(10, 4, 0), 0.0, true, false);
        ASSERT_EQ(gProgramRun.getWaitKind(), kWaitMoveSettle);
        gProgramControl.handleRunEvent(0);  // in position
        if (row.settle > 0.0) {
            EXPECT_EQ(gProgramRun.getWaitKind(), kWaitTime);
            // The pause of 0.5 seconds is 500 ms: after 499 it still holds, after 501 it is over.
            mHost.advanceClock(499);
            gProgramControl.runTick();
            EXPECT_EQ(gProgramRun.getWaitKind(), kWaitTime);
            mHost.advanceClock(2);
            gProgramControl.runTick();
        }
        EXPECT_EQ(gProgramRun.getWaitKind(), kWaitNone);
    }
}

TEST_F(RunTest, theFirstMoveOfASeriesIsConfirmedOnceAndCancelStopsTheRun)
{
    enableCnc();
    mDevices.emulated = true;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "Ok" : "Cancel");
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        mDevices.gotos.clear();
        mLinks.texts.clear();
        recordProgram("Moves", {new MoveStep(PosVec(10, 0, 0)), new MoveStep(PosVec(20, 0, 0))});
        setLoopCount("2");
        setFixturingMode("1");  // all axes count as zeroed, so the run may move
        if (confirm)
            answerEnter();
        else
            answerQuit();
        // The answer is already queued at this point, since the warning box opens within the run
        // and waits for a key.
        gProgramControl.runButton();
        runUntilIdle();
        EXPECT_TRUE(gProgramManager.isIdle());
        EXPECT_EQ(countMessages("ProgCncMoveWarning"), 1);
        // Two moves in each of two loops make four, behind a single warning; a cancel comes before
        // the first move is sent, so none is recorded.
        EXPECT_EQ(mDevices.gotos.size(), confirm ? 4u : 0u);
        EXPECT_FALSE(gProgramRun.isModalShown());
    }
}

// A move whose target has no axis counts (the current frame is gone) sends nothing, not a move
// towards count zero, and ends the run.
TEST_F(RunTest, aMoveTargetWithoutAxisCountsMovesNothingAndStopsTheRun)
{
    enableCnc();
    mDevices.emulated = true;
    gProgramManager.setWarnOnFirstMove(false);
    struct LoseFrameStep : ProgramStep {
        String getTypeName() override { return String("LoseFrameStep"); }
        bool save(TokenFile&) override { return true; }
        bool load(TokenFile&) override { return true; }
        using ProgramStep::load;
        using ProgramStep::save;
        static ProgramStep* make() { return new LoseFrameStep; }
        void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override
        {
            setRunTick(tick);
            // The fixture's datum has frames 0 and 1, so this index names no frame and the move
            // step that follows cannot turn its target into counts.
            gCurrentRefFrame = 999;
            result = new ExecuteStepResultNextStep;
        }
    };
    registerStepKind("LoseFrameStep", LoseFrameStep::make);
    KeepGlobal<int32_t> keepFrame(gCurrentRefFrame);
    recordProgram("Lost", {new LoseFrameStep, new MoveStep(PosVec(10, 0, 0)), new TestStep});
    setFixturingMode("1");
    gProgramControl.runButton();
    // Makes sure the run did start, so that the idle state below comes from the run ending and not
    // from a refused start.
    ASSERT_TRUE(gProgramManager.isRunning());
    runUntilIdle();
    EXPECT_TRUE(gProgramManager.isIdle());
    EXPECT_TRUE(mDevices.gotos.empty());
}

TEST_F(RunTest, theModalHoldIsReleasedWhenTheWarningBoxThrows)
{
    enableCnc();
    struct ThrowingLinks : RecordingLinks {
        void drawMultilineText(DeviceContext&, const String&, int32_t, int32_t, int32_t, int32_t, bool,
                               int32_t) override
        {
            // Throws a plain string rather than an exception class, from the drawing of the box's
            // text, which is after the hold was set.
            throw "paint failed";
        }
    } throwing;
    setUiLinks(&throwing);
    EXPECT_ANY_THROW(gProgramControl.gotoPosition(PosVec(10, 0, 0), 0.0, false, false));
    // The links are put back before the check, as the throwing object is local and must not stay
    // installed past the test.
    setUiLinks(&mLinks);
    EXPECT_FALSE(gProgramRun.isModalShown()) << "a held run would never go on";
}

TEST_F(RunTest, stoppingARunEndsTheMeasurementInProgress)
{
    // A plain result never moves on, so the program cannot end by itself and the stop below is
    // what ends it.
    recordProgram("Stop", {new TestStep(TestStep::kPlain)});
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    testUnit().setMeasuring(true);
    gParentCount = 2;
    gProgramControl.stop();
    EXPECT_FALSE(gProgramManager.isRunning());
    EXPECT_FALSE(gMeasuring) << "the stop ended the measurement";
    EXPECT_EQ(gParentCount, 0);
}

TEST_F(RunTest, anEdgeCountsInViewWithinTheEdgeZoneRoundTheStepFeaturesBoxWhateverTheQAngle)
{
    const CountPtr<Feature> keptStep = gMeasurement.stepFeature();
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    gDisplaySettings->setOeProbe(0);
    gDatum->setAxesZeroed(true);
    gSetupSettings->setEncoderResolution(3, 3600.0);  // the Q teach counts: 2000 counts are 100 degrees
    testUnit().setMeasuring(true);
    // The edge zone is the current magnification's.
    const NewUnitMagnifications mags;
    // The pointer shares the list's own magnification, so the zone written through it in the loop
    // is the one the view check reads.
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    PosVec at;
    gCoordinateConverter.getProbePartPosition(at);
    struct Case {
        const char* name;
        double gap;  // by which the position misses the circle's own box, to the left (below 0: inside it)
        double zone;
        double qCounts;
        bool inView;
    };
    const Case cases[] = {
        {"inside the zone", 0.3, 0.5, 0.0, true},
        {"beyond the zone", 0.7, 0.5, 0.0, false},
        {"inside the zone, Q turned", 0.3, 0.5, 2000.0, true},
        {"beyond the zone, Q turned", 0.7, 0.5, 2000.0, false},
        {"no zone", -1.0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountPtr<Feature> circle(new CircleFeature);
        auto& result = static_cast<MathCircle&>(*circle->getMathFeat());
        // With radius 5 the left edge of the circle's box lies at the position's x plus the gap. A
        // gap of 0.3 is within the zone of 0.5, one of 0.7 is not, and with a zone of 0 even a
        // position 1 inside the box counts as out of view.
        result.setCenterPos(PosVec(at.x() + 5.0 + c.gap, at.y(), 0.0));
        result.setRadius(5.0);
        gMeasurement.setStepFeature(circle);
        mag->mOeData.mEdgeZone = c.zone;
        gDatum->setAxisCount(3, c.qCounts);
        // A turned Q is wider than any gap, so a margin taken from the angle would show.
        EXPECT_EQ(gCoordinateConverter.getCurrentQ() > 1.0, c.qCounts != 0.0);
        EXPECT_EQ(gProgramControl.isTargetInEdgeView(), c.inView);
    }
    // Ends the measuring state and gives back the step feature, which would otherwise stay the
    // last circle of the loop.
    testUnit().setMeasuring(false);
    gMeasurement.setStepFeature(keptStep);
}
