/*
 * Exercises zeroing and presetting of axes from the position readout, with the operations put in
 * place by installDatumOperations() and called through coordinateSystem(). A typical test sets
 * encoder counts in gDatum with moveTo(), calls an operation, then compares the current frame's
 * origin with what dro() reads. The frame table, gCurrentRefFrame and the recorded program are
 * global, so undo is checked against values taken before the call. Tests that look at recorded
 * steps call startRecording() first. For X and Y an operation installs a new frame, while for Q it
 * changes an offset and leaves the frame table alone.
 */
#include "DatumFixture.h"

#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathCircle.h"
#include "geometry/windows/DatumOperations.h"
#include "misc/SetupSettings.h"
#include "partprograms/ProgramControl.h"
#include "services/CoordinateSystem.h"
#include "support/TestSupport.h"

#include <string>

namespace {

// Preset values are indexed by axis, so a preset of axis 1 takes the 10.0 and the zeros of X and Z
// must stay without effect.
constexpr double kTenInY[3] = {0.0, 10.0, 0.0};

class DroTest : public DatumTest {
protected:
    void SetUp() override
    {
        DatumTest::SetUp();
        gSetupSettings->setEncoderResolution(3, 0.001);
        installDatumOperations();
    }
    void TearDown() override
    {
        // The operations come out before the base fixture goes down, the reverse of the order in
        // SetUp().
        restoreDatumOperations();
        DatumTest::TearDown();
    }
    // Puts the axes at the position (machine coordinates; the start frames are the machine's).
    static void moveTo(double x, double y, double z)
    {
        // Counts are 1000 to the unit: x = 12 sets 12000 counts, which dro() reads as 12 while the
        // frame's origin is at X 0.
        gDatum->setAxisCount(0, x * 1000.0);
        gDatum->setAxisCount(1, y * 1000.0);
        gDatum->setAxisCount(2, z * 1000.0);
    }
    static PosVec dro()
    {
        PosVec p;
        gCoordinateConverter.getCursorPartPosition(p);
        return p;
    }
    static PosVec currentOrigin()
    {
        CountPtr<RefFrame> current;
        EXPECT_TRUE(findCurrentRefFrame(current));
        return current->getOrigin();
    }
    static bool near(const PosVec& a, const PosVec& b)
    {
        return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9 && std::abs(a.z() - b.z()) < 1e-9;
    }
    // Counts the DRO zero steps and hands back the code of the last one. lastCode is written only
    // when such a step is found, so callers start it at -1 to tell "none" from code 0, which is X.
    static int32_t droZeroSteps(int32_t& lastCode)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < stepCount(); ++i) {
            CountPtr<ProgramStep> step = stepAt(i);
            if (step->getTypeName() == String("ProgramStepDroZero")) {
                ++count;
                lastCode = static_cast<ProgramStepDroZero&>(*step).mWatz;
            }
        }
        return count;
    }
};

}  // namespace

TEST_F(DroTest, zeroMovesTheOriginAlongTheAxesAndClearsTheirZeroFeature)
{
    mFeatures.add(4);
    // Feature 4 fills all five places, so clearing the X zero alone shows up against the others.
    gDatum->setDatumFeatureIds(4, 4, 4, 4, 4);
    moveTo(12, 5, 3);
    const int32_t before = gCurrentRefFrame;
    // Both counters restart here so that the checks below count only what the zero itself causes.
    mMeasure.newPointLists = 0;
    mDatumClient.framesInstalled = 0;
    coordinateSystem().zeroAxes(0);
    EXPECT_EQ(gCurrentRefFrame, before + 1);
    EXPECT_EQ(mMeasure.newPointLists, 1) << "a new frame discards the points of the measurement";
    EXPECT_EQ(mDatumClient.framesInstalled, 1) << "the side pane shows the frame";
    // Only X moves: the origin takes 12 from the X position, so X reads 12 - 12 = 0 while Y and Z
    // still read 5 and 3.
    EXPECT_TRUE(near(currentOrigin(), PosVec(12, 0, 0)));
    EXPECT_TRUE(near(dro(), PosVec(0, 5, 3)));
    int32_t prim, sec, zero, yZero, zZero;
    gDatum->getDatumFeatureIds(prim, sec, zero, yZero, zZero);
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(yZero, 4);
    EXPECT_EQ(prim, 4);
    EXPECT_FALSE(gDatum->isAxisZeroed(0)) << "a DRO zero leaves the zeroed flags";

    // Undo takes the frame away again.
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_TRUE(near(dro(), PosVec(12, 5, 3)));
}

TEST_F(DroTest, zerosInPlaceMergeIntoOneStepAndUndoKeepsTheEarlierAxis)
{
    startRecording();
    moveTo(12, 5, 3);
    coordinateSystem().zeroAxes(0);
    coordinateSystem().zeroAxes(1);
    int32_t code = -1;
    EXPECT_EQ(droZeroSteps(code), 1);
    // Zeroing X (code 0) and then Y (code 1) at the same position turns the one step's code into
    // 3, both axes. The undo below takes it back to 0 instead of removing the step.
    EXPECT_EQ(code, 3);
    undoLast();
    EXPECT_EQ(droZeroSteps(code), 1);
    EXPECT_EQ(code, 0) << "undoing the Y zero keeps the X zero recorded";

    moveTo(12, 5, 3);
    // The position is unchanged, so this Y zero merges into the X step again. The one after the
    // move to (1, 2, 3) cannot, which makes two steps in all.
    coordinateSystem().zeroAxes(1);
    moveTo(1, 2, 3);
    coordinateSystem().zeroAxes(1);
    EXPECT_EQ(droZeroSteps(code), 2) << "a zero after a move is a step of its own";
}

TEST_F(DroTest, undoRemovesTheFrameTheZeroInstalledEvenAfterASavedSystemWasSelected)
{
    // As after selecting a saved system: frame 2 exists while frame 1 is current.
    CountPtr<RefFrame> current;
    ASSERT_TRUE(findCurrentRefFrame(current));
    // The copy goes into the table without becoming current. The next zero therefore gets id 3
    // while frame 1 is current, and an undo that merely counted down would land on 2.
    CountPtr<RefFrame> saved(new RefFrame(current));
    saved->setId(2);
    ASSERT_TRUE(gRefFrames.insert(2L, saved));
    ASSERT_EQ(gCurrentRefFrame, 1);
    moveTo(12, 5, 3);
    coordinateSystem().zeroAxes(0);
    ASSERT_EQ(gCurrentRefFrame, 3);
    undoLast();
    EXPECT_EQ(gCurrentRefFrame, 1);
    CountPtr<RefFrame> found;
    EXPECT_TRUE(gRefFrames.find(2L, found)) << "the saved frame stays";
    EXPECT_FALSE(gRefFrames.find(3L, found));
}

TEST_F(DroTest, presetMakesTheAxisReadTheValueAndMarksItZeroed)
{
    startRecording();
    moveTo(0, 4, 0);
    coordinateSystem().preset(1, kTenInY);
    // The axis stands at 4 and must read 10, so the origin goes to 4 - 10 = -6.
    EXPECT_TRUE(near(currentOrigin(), PosVec(0, -6, 0)));
    EXPECT_TRUE(near(dro(), PosVec(0, 10, 0)));
    EXPECT_TRUE(gDatum->isAxisZeroed(1));
    EXPECT_FALSE(gDatum->isAxisZeroed(0));
    CountPtr<ProgramStep> last;
    gProgramManager.lastStep(last);
    ASSERT_TRUE(last.isValid() && last->getTypeName() == String("ProgramStepDroPreset"));
    EXPECT_EQ(static_cast<ProgramStepDroPreset&>(*last).mPval[1], 10.0);
    undoLast();
    gProgramManager.lastStep(last);
    // With the preset step gone, the settings step that opens the recorded program is the last one
    // again.
    EXPECT_TRUE(last->getTypeName() == String("ProgramStepProgramSettings"));
    EXPECT_TRUE(near(dro(), PosVec(0, 4, 0)));
}

TEST_F(DroTest, qZeroAndPresetChangeOnlyTheOffsetAndUndoPutsItBack)
{
    startRecording();
    gDatum->setAxisCount(3, 1000.0);
    // The first count shows what 1000 counts read as raw Q, and this line scales the count by that
    // reading so that raw Q becomes 0.25 whatever the resolution.
    gDatum->setAxisCount(3, 1000.0 * 0.25 / gDatum->getRawQ());
    ASSERT_NEAR(gDatum->getRawQ(), 0.25, 1e-12);
    const uint32_t frames = gRefFrames.count();
    LogCapture log;
    const double one = 1.0;
    coordinateSystem().presetQ(8, &one);
    // Q must read 1 at raw 0.25, so the offset becomes 1 - 0.25 = 0.75.
    EXPECT_NEAR(gDatum->getQOffset(), 0.75, 1e-12);
    EXPECT_TRUE(log.contains("adding undo: saving Q offset = "));
    undoLast();
    EXPECT_EQ(gDatum->getQOffset(), 0.0);
    EXPECT_TRUE(log.contains("performing undo: restoring Q offset = "));
    EXPECT_EQ(gRefFrames.count(), frames);

    coordinateSystem().zeroAxes(8);
    // The second zero comes without a move, the very case in which X and Y zeros share a step.
    coordinateSystem().zeroAxes(8);
    EXPECT_NEAR(gDatum->getQ(), 0.0, 1e-12);
    int32_t code = -1;
    EXPECT_EQ(droZeroSteps(code), 2) << "Q zeros are never merged";
    EXPECT_EQ(code, 8);
    EXPECT_EQ(gRefFrames.count(), frames);
}

TEST_F(DroTest, recordingIntoAnExistingProgramRefusesTheChangeWithTheBox)
{
    recordProgram("Existing", {new TestStep, new TestStep});
    gProgramControl.edit();
    ASSERT_TRUE(gProgramCursor.selectRow(1));
    answerEnter();  // "ProgramInsert": Yes
    gProgramControl.appendInsert();
    ASSERT_TRUE(gProgramManager.isRecordingFirstPass());
    moveTo(12, 5, 3);
    const int32_t before = gCurrentRefFrame;
    const uint32_t frames = gRefFrames.count();
    // Enter is supplied ahead of each refused call, because the message box comes up inside the
    // call.
    answerEnter();
    coordinateSystem().zeroAxes(0);
    answerEnter();
    coordinateSystem().preset(1, kTenInY);
    // The operations on features too.
    MathCircle* circle = new MathCircle;
    circle->setCenterPos(PosVec(1, 2, 3));
    const CountPtr<MathFeat> result(circle);
    answerEnter();
    EXPECT_FALSE(coordinateSystem().zeroOnFeature(1, result, 7));
    answerEnter();
    EXPECT_FALSE(coordinateSystem().primaryOnFeat(1, result, 6));
    answerEnter();
    EXPECT_FALSE(coordinateSystem().skew(1, result, 6, false, -1));
    // One box for each refused operation: zero, preset, zero on a feature, primary and skew.
    EXPECT_EQ(countMessages("PrgOpNotAllowed"), 5);
    EXPECT_EQ(gCurrentRefFrame, before);
    EXPECT_EQ(gRefFrames.count(), frames);
}
