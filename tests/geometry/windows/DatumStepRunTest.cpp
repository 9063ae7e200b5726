/*
 * These tests replay recorded coordinate-system steps and check the prompts, the waiting, the
 * resulting frames and whether the run goes on or stops. The fixture swaps in a coordinate-system
 * service that logs the feature operations and answers as told, and a video service that logs its
 * calls. startRun records a list of steps and ticks past the settings step, so a test begins with
 * its own first step pending at index 1. From there ticks and key presses drive the run. Other
 * tests call execute, rebuild, paint or save on a step directly, without a run.
 */
#include "DatumFixture.h"

#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/windows/DatumOperations.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramStore.h"
#include "services/ScopedService.h"
#include "services/Video.h"
#include "support/TestSupport.h"
#include "ui/ButtonFace.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps the positions and the clears of edge marks that a step sends to the video service, so a
// test can count them after a tick.
struct RecordingVideo : Video {
    int markClears = 0;
    std::vector<PosVec> targets;

    void startPlaybackModePos(const PosVec& position) override { targets.push_back(position); }
    void clearPendingEdgeMarks() override { ++markClears; }
};

// The real DRO operations, with the feature operations answering as a test sets.
struct FeatureOperations : DatumOperations {
    // One logged operation. Only skew has a rotation flag and a largest axis; the other two log
    // false and 0 for them, which is what the zero and level rows of the tests expect.
    struct Call {
        std::string op;
        int32_t id, code;
        bool rotated;
        int32_t largest;
        int32_t projection;
    };
    // Returned by all three overrides. With false the operation is still logged but counts as
    // refused, so a test can tell a refusal from a step that never called.
    bool answer = true;
    std::vector<Call> calls;

    // The projection is read from the feature handed over at the moment of the call, so when a
    // step passes a projected copy the log holds the copy's code and not that of the stored
    // feature.
    bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override
    {
        calls.push_back({"zero", id, code, false, 0, result->getProjectionCode()});
        return answer;
    }
    bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code) override
    {
        calls.push_back({"level", id, code, false, 0, result->getProjectionCode()});
        return answer;
    }
    bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largest) override
    {
        calls.push_back({"skew", id, code, rotated, largest, line->getProjectionCode()});
        return answer;
    }
};

class StepRunTest : public DatumTest {
protected:
    void SetUp() override
    {
        DatumTest::SetUp();
        // The base set-up comes first, then the two recording services go over whatever it put in
        // place.
        mOperationsInstalled.emplace(&mOperations, coordinateSystem, setCoordinateSystem);
        mStepLinksInstalled.emplace(&mStepLinks, video, setVideo);
    }
    void TearDown() override
    {
        // A test may end with its run still going, so it is stopped while the recording services
        // are still installed. They are then released in the reverse order of their installation,
        // before the base fixture is torn down.
        gProgramControl.stopIfRunning();
        mStepLinksInstalled.reset();
        mOperationsInstalled.reset();
        // The 3D setting is global and one test switches it on, so it is put back here for the
        // tests that follow.
        gSystemConfig.setFull3D(false);
        DatumTest::TearDown();
    }
    // Places the machine by its axis counts, at 1000 counts to the unit: moveTo(5, 6, 7) sets
    // 5000, 6000 and 7000, and an axis that has not been zeroed or preset then reads 7 for Z.
    static void moveTo(double x, double y, double z)
    {
        gDatum->setAxisCount(0, x * 1000.0);
        gDatum->setAxisCount(1, y * 1000.0);
        gDatum->setAxisCount(2, z * 1000.0);
    }
    // The position as seen in the current part system, so it changes when a frame is installed
    // even if the machine stands still.
    static PosVec dro()
    {
        PosVec p;
        gCoordinateConverter.getCursorPartPosition(p);
        return p;
    }
    // Records the steps, starts the run and lets the settings step run: the first of the steps
    // (index 1) runs on the next tick.
    void startRun(const std::vector<ProgramStep*>& steps)
    {
        // Static, so that repeated calls within one test, and later tests in the same process,
        // each record under a new name.
        static int counter = 0;
        const std::string name = "Run" + std::to_string(++counter);
        recordProgram(name.c_str(), steps);
        gProgramControl.runButton();
        ASSERT_TRUE(gProgramManager.isRunning());
        // This tick is used up by the settings step at index 0. The assertion below makes sure
        // that no step of the test has run yet.
        gProgramControl.runTick();
        ASSERT_EQ(gProgramManager.getCurrentStepIndex(), 1);
    }
    void addLine(int32_t id, int32_t projection)
    {
        MathLine* line = new MathLine;
        line->setProjection(projection);
        line->setStartPos(PosVec(0, 0, 0));
        line->setEndPos(PosVec(1, 2, 0));
        mFeatures.add(id, CountPtr<MathFeat>(line));
    }

    FeatureOperations mOperations;
    RecordingVideo mStepLinks;
    // Optional, so that the services can be installed in SetUp after the base fixture is ready and
    // released in TearDown before it goes, instead of following the lifetime of the test object.
    std::optional<ScopedService<CoordinateSystem>> mOperationsInstalled;
    std::optional<ScopedService<Video>> mStepLinksInstalled;
};

// Code 3 stands for X and Y. The first tick prompts, ENTER (key 16) is accepted, and the following
// tick takes the zero. With the machine at (5, 6, 7) the readout becomes (0, 0, 7), and two frames
// are added because each of the two axes installs its own.
TEST_F(StepRunTest, aDroZeroPromptsWaitsForEnterAndZeroesAxisByAxisWhereTheMachineStands)
{
    startRun({new ProgramStepDroZero(3, PosVec(1, 2, 0), PosVec(1, 2, 0))});
    // Set before the tick that executes the step, because the recorded point is sent to the video
    // service in that same tick.
    gDatum->setAxesZeroed(true);
    const int32_t before = gCurrentRefFrame;
    gProgramControl.runTick();
    EXPECT_EQ(mDatumClient.shown, std::vector<std::string>{"DroZeroText1 X/Y DroZeroText2"});
    ASSERT_EQ(mStepLinks.targets.size(), 1u) << "all axes zeroed: the recorded point is shown";
    EXPECT_EQ(mStepLinks.targets[0], PosVec(1, 2, 0));

    // Only ENTER goes on; the zero is taken where the machine stands then.
    EXPECT_FALSE(gProgramControl.keyPress(4));
    // Several idle ticks show that time alone does not end the wait: the step index and the
    // current frame both stay as they were.
    for (int i = 0; i < 3; ++i)
        gProgramControl.runTick();
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 1);
    EXPECT_EQ(gCurrentRefFrame, before);
    moveTo(5, 6, 7);
    EXPECT_TRUE(gProgramControl.keyPress(16));
    gProgramControl.runTick();
    EXPECT_EQ(gCurrentRefFrame, before + 2) << "one frame per axis";
    EXPECT_EQ(dro(), PosVec(0, 0, 7));
    EXPECT_EQ(mStepLinks.markClears, 1);
    EXPECT_TRUE(mDatumClient.shown.empty());
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 2);
}

// The steps are executed directly, without a program. In 3D the zero prompt drops the axis names,
// while the preset prompt goes on naming them.
TEST_F(StepRunTest, theDroPromptNamesTheAxesOrAsksForContactOnThreeDimensionalMachines)
{
    struct Case {
        const char* name;
        bool preset;
        int32_t code;
        bool full3D;
        const char* title;
    };
    const Case cases[] = {
        {"zero Q", false, 8, false, "DroZeroText1 Q DroZeroText2"},
        {"zero in 3D", false, 0, true, "DroZeroText3D"},
        {"preset Z/X", true, 5, false, "DroPresetText1 Z/X DroPresetText2"},
        {"preset in 3D", true, 6, true, "DroPresetText1 X/Y/Z DroPresetText2"},
    };
    const double values[3] = {0, 0, 0};
    for (const Case& c : cases) {
        gSystemConfig.setFull3D(c.full3D);
        // The cast on one branch gives both the common base type, since the conditional operator
        // cannot join two unrelated pointer types by itself.
        CountPtr<ProgramStep> step(
            c.preset ? static_cast<ProgramStep*>(new ProgramStepDroPreset(c.code, values, PosVec(), PosVec()))
                     : new ProgramStepDroZero(c.code, PosVec(), PosVec()));
        step->prepareForRun();
        CountPtr<ExecuteStepResult> result;
        step->execute(result, 3);
        // Comparing the whole list demands exactly one prompt, so one left over from the row
        // before would fail here too.
        EXPECT_EQ(mDatumClient.shown, std::vector<std::string>{c.title}) << c.name;
        EXPECT_EQ(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr) << c.name << ": the step waits";
    }
}

// Code 1 presets Y from the second of the three values. The machine stands at Y 4 when ENTER
// comes, and that place then reads 10. The Q preset follows with code 8. Each step takes one tick
// to prompt, a key, and one tick to finish, which leaves the index at 3.
TEST_F(StepRunTest, aReplayedPresetReadsItsValuesAtThePositionReached)
{
    startRun({new ProgramStepDroPreset(1, (const double[3]){0.0, 10.0, 0.0}, PosVec(), PosVec()),
              new ProgramStepDroPreset(8, 1.0, 0.0, 0.0)});
    moveTo(0, 4, 0);
    gProgramControl.runTick();
    EXPECT_TRUE(gProgramControl.keyPress(16));
    gProgramControl.runTick();
    EXPECT_NEAR(dro().y(), 10.0, 1e-9);
    gProgramControl.runTick();
    EXPECT_TRUE(gProgramControl.keyPress(16));
    gProgramControl.runTick();
    EXPECT_NEAR(gDatum->getQ(), 1.0, 1e-12);
    EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 3);
}

TEST_F(StepRunTest, aDroStepWhoseFrameIsGoneStopsTheRun)
{
    // The extra step leaves the program unfinished, so a run that has ended was stopped by the
    // failure and did not just run out of steps.
    startRun({new ProgramStepDroZero(0, PosVec(), PosVec()), new TestStep});
    gProgramControl.runTick();
    ASSERT_TRUE(gProgramControl.keyPress(16));
    // Changed between the accepted ENTER and the tick that would take the zero, so the step finds
    // no frame under the current id at the moment it needs one. The id itself must stay untouched.
    gCurrentRefFrame = 77;
    gProgramControl.runTick();
    EXPECT_FALSE(gProgramManager.isRunning());
    EXPECT_EQ(gCurrentRefFrame, 77);
}

// Each row replays one step and compares the logged call. A skew step is built without a code, so
// the expected code is the one it works out itself: 6 for the XY row with largest axis 1, and 1
// for the rotation in YZ. Rows with an empty op expect the step to give up before any operation is
// called.
TEST_F(StepRunTest, featureStepsRepeatTheirOperationAndARefusalStopsTheRun)
{
    struct Case {
        const char* name;
        ProgramStep* step;
        bool answer;
        // The call expected, or "" for none.
        const char* op;
        int32_t code;
        bool rotated;
        int32_t largest;
        int32_t projection;
        bool running;
    };
    // Feature 5 is an XY line, 6 a 3D line, 7 a point.
    const Case cases[] = {
        {"zero", new ProgramStepZero(5, 3), true, "zero", 3, false, 0, Projection::kXY, true},
        {"refused zero", new ProgramStepZero(5, 7), false, "zero", 7, false, 0, Projection::kXY, false},
        {"zero on a gone feature", new ProgramStepZero(9, 3), true, "", 0, false, 0, 0, false},
        {"level", new ProgramStepLevel(6), true, "level", 6, false, 0, Projection::k3D, true},
        {"refused level", new ProgramStepLevel(6), false, "level", 6, false, 0, Projection::k3D, false},
        {"skew", new ProgramStepSkew(5, false, Projection::kXY, 1), true, "skew", 6, false, 1, Projection::kXY, true},
        {"rotation by a projected copy", new ProgramStepSkew(6, true, Projection::kYZ, -1), true, "skew", 1, true, -1,
         Projection::kYZ, true},
        {"rotation on a 3D line", new ProgramStepSkew(6, true, Projection::k3D, -1), true, "", 0, false, 0, 0, false},
        {"skew on a point", new ProgramStepSkew(7, false, Projection::kXY, -1), true, "", 0, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the store, the run, the features and the call log are all
        // emptied first. Otherwise the index and the number of calls would include earlier rows.
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        mFeatures.clear();
        addLine(5, Projection::kXY);
        addLine(6, Projection::k3D);
        mFeatures.add(7, CountPtr<MathFeat>(new MathPoint));
        mOperations.answer = c.answer;
        mOperations.calls.clear();
        // The second step gives an accepted operation somewhere to go: the run is then still going
        // at index 2, while a refusal ends it.
        startRun({c.step, new TestStep});
        gProgramControl.runTick();
        if (c.op[0] == '\0') {
            EXPECT_TRUE(mOperations.calls.empty());
        } else {
            // An assertion and not an expectation, because the next line reads the first call and
            // must not run on an empty list.
            ASSERT_EQ(mOperations.calls.size(), 1u);
            const FeatureOperations::Call& call = mOperations.calls[0];
            EXPECT_EQ(call.op, c.op);
            EXPECT_EQ(call.code, c.code);
            EXPECT_EQ(call.rotated, c.rotated);
            EXPECT_EQ(call.largest, c.largest);
            EXPECT_EQ(call.projection, c.projection);
        }
        EXPECT_EQ(gProgramManager.isRunning(), c.running);
        if (c.running) {
            EXPECT_EQ(gProgramManager.getCurrentStepIndex(), 2);
        }
        gProgramControl.stopIfRunning();
    }
    CountPtr<MathFeat> result = mFeatures.resultOf(6);
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(result->getProjectionCode(), Projection::k3D) << "the rotation worked on a copy";
}

// No slot is in use at the start, so the save goes to slot 1 although the step was recorded with
// 4. Slot 3 then has no frame, and selecting it shows the error, ends the run and leaves the
// current frame alone.
TEST_F(StepRunTest, ucsStepsSaveIntoTheNextSlotAndAFramelessSelectionStopsTheRun)
{
    installDatumOperations();
    startRun({new ProgramStepSaveUcs(4), new ProgramStepSelectUcs(3), new TestStep});
    const int32_t frame = gCurrentRefFrame;
    gProgramControl.runTick();
    EXPECT_EQ(gDatum->getUcsFrameId(1), frame) << "the recorded id is not used";
    EXPECT_EQ(gDatum->getCurrentUcs(), 1);
    // The answer is given ahead of the tick, because the message appears while that tick is
    // running.
    answerEnter();
    gProgramControl.runTick();
    EXPECT_EQ(countMessages("SelectUcsError"), 1);
    EXPECT_FALSE(gProgramManager.isRunning());
    EXPECT_EQ(gCurrentRefFrame, frame);
}

// With false as the first argument rebuild succeeds and does nothing. With true a DRO step moves
// the current id to the next existing frame, from next - 1 to next, and fails when there is none.
// A feature step calls its operation again and passes on the answer, here a refusal.
TEST_F(StepRunTest, rebuildingMovesTheDroStepsOnToTheNextFrameAndRepeatsTheOthers)
{
    const int32_t next = installCopy();
    // Going back by one leaves the installed copy as the frame that the step has to find.
    gCurrentRefFrame = next - 1;
    ProgramStepDroZero zero(0, PosVec(), PosVec());
    EXPECT_TRUE(zero.rebuild(false, 0, 0));
    EXPECT_EQ(gCurrentRefFrame, next - 1);
    EXPECT_TRUE(zero.rebuild(true, 0, 0));
    EXPECT_EQ(gCurrentRefFrame, next);
    EXPECT_FALSE(zero.rebuild(true, 0, 0)) << "no frame beyond the last";

    addLine(5, Projection::kXY);
    mOperations.answer = false;
    ProgramStepZero onFeature(5, 0);
    EXPECT_TRUE(onFeature.rebuild(false, 0, 0));
    EXPECT_TRUE(mOperations.calls.empty());
    EXPECT_FALSE(onFeature.rebuild(true, 0, 0));
    EXPECT_EQ(mOperations.calls.size(), 1u);
}

// Paints each page and compares the texts in the order drawn, so a missing, extra or swapped value
// fails. The preset with code 4 must show its second and third values and leave out the 9.0 given
// for X.
TEST_F(StepRunTest, stepPagesShowTheirValues)
{
    const std::string zeroText = defaultLinearText(0.0), yText = defaultLinearText(2.5),
                      zText = defaultLinearText(-1.25);
    QuickString zero(zeroText.c_str());
    QuickString y(yText.c_str());
    QuickString z(zText.c_str());
    // 1 rad is 57.29578 degrees, 57 17' 44.8".
    QuickString q("  57\xB0"
                  "17'45\"");
    // The literal is split after the degree sign because a hex escape takes in every hex digit
    // that follows it, and the zeros of the minutes would become part of the character.
    QuickString qZero("   0\xB0"
                      "00'00\"");
    struct Case {
        const char* name;
        ProgramStep* step;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"preset of Y and Z",
         new ProgramStepDroPreset(4, (const double[3]){9.0, 2.5, -1.25}, PosVec(), PosVec()),
         {y.c_str(), z.c_str()}},
        {"preset of Q", new ProgramStepDroPreset(8, 1.0, 0.0, 0.0), {q.c_str()}},
        {"zero of Q", new ProgramStepDroZero(8, 0.0, 0.0), {qZero.c_str()}},
        {"zero of X, Y and Z", new ProgramStepZero(3, 6), {zero.c_str(), zero.c_str(), zero.c_str()}},
        {"skew", new ProgramStepSkew(3, false, 3, -1), {zero.c_str()}},
    };
    for (const Case& c : cases) {
        CountPtr<ProgramStep> step(c.step);
        mLinks.texts.clear();
        ScrContext context;
        step->paint(context, 0, 0, 0);
        std::vector<std::string> drawn;
        for (const RecordingLinks::Text& text : mLinks.texts)
            drawn.push_back(text.text);
        EXPECT_EQ(drawn, c.values) << c.name;
    }
}

// The select page's box and the save page's button show the UCS id.
struct OpenSelect : ProgramStepSelectUcs {
    using ProgramStepUcs::mValue;
};
// The using-declaration makes mValue public for the test and changes nothing else.
struct OpenSave : ProgramStepSaveUcs {
    using ProgramStepUcs::mValue;
};

TEST_F(StepRunTest, theUcsPagesShowTheIdAndTheSelectPageTakesANewOne)
{
    OpenSelect select;
    ProgramStepSelectUcs recorded(4);
    ASSERT_TRUE(loadRecord(select, saveRecord(recorded)));
    EXPECT_TRUE(select.mValue->getValueText() == QuickString("4"));
    EXPECT_TRUE(select.mValue->hasFocus());
    struct Case {
        const char* typed;
        int32_t id;
    };
    // The order matters, because a refused entry keeps the id accepted before it: 2 is taken, 9
    // and x leave 2 in place, and 6 replaces it.
    const Case cases[] = {{"2", 2}, {"9", 2}, {"x", 2}, {"6", 6}};
    for (const Case& c : cases) {
        select.mValue->setValueText(QuickString(c.typed));
        select.save();
        EXPECT_EQ(select.mUcsId, c.id) << c.typed;
    }

    OpenSave save;
    ProgramStepSaveUcs saved(3);
    const Bytes record = saveRecord(saved);
    // Emptied just before the load, so any text found afterwards was drawn by the load itself.
    mLinks.texts.clear();
    ASSERT_TRUE(loadRecord(save, record));
    EXPECT_TRUE(static_cast<TextButtonIcon&>(*save.mValue).getText() == String("3"));
    EXPECT_TRUE(mLinks.texts.empty()) << "a step loaded with its program draws nothing on the screen";
}

}  // namespace
