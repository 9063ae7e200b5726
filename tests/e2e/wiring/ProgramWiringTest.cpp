// The part programs' links: the manager, the store and what the steps ask. The checks run inside the
// one run of the program (WiringRun.h).
#include "WiringRun.h"
#include "programs/core/ProgramClient.h"

#include "clientex/MainLoop.h"
#include "clientex/UsbDrive.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/Datum.h"
#include "geometry/core/DatumFeatureList.h"
#include "geometry/core/MathPoint.h"
#include "geometry/windows/DatumSteps.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/MeasurementProgramClient.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/PartPrograms.h"
#include "services/UnitState.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "tarvo/ProgramEntry.h"
#include "text/TextList.h"
#include "ui/DesktopClient.h"
#include "ui/ListPaneView.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

int32_t ignoreEvent(ParamList&, ParamList&) { return 0; }

// The part programs: their settings are read at start-up, "Start Recording" records, the toolkit,
// the settings objects, the devices and the feature list pane ask the real program manager and
// cursor, and the idle tick runs a program to its end.
void partProgramsAnswerFromTheManager()
{
    EXPECT_FALSE(gProgramManager.isLocked()) << "LockPrograms comes from the settings image";
    EXPECT_TRUE(gProgramManager.isShowEndMessage());
    EXPECT_TRUE(gUnitState.programIdle());
    ParamList input;
    ParamList output;
    EXPECT_EQ(CMD_Execute("Start Recording", input, output), 1);
    ASSERT_TRUE(gProgramManager.isRecording());
    EXPECT_EQ(gUnitState.program(), kProgramRecording) << "the manager's state is the unit's";
    EXPECT_FALSE(gUnitState.programEditing());
    // The recording starts with the settings step, then the magnification and image steps.
    CountPtr<ProgramSteps> recorded;
    ASSERT_TRUE(gProgramManager.getSteps(recorded));
    EXPECT_GE(recorded->count(), 2U);
    EXPECT_TRUE(partPrograms().isProgramCursorRow(static_cast<int32_t>(recorded->count()) - 1))
        << "the newest step is the cursor's step";
    EXPECT_TRUE(listPaneView().isProgramCursorRow(static_cast<int32_t>(recorded->count()) - 1))
        << "the toolkit's rows see the same cursor";

    gProgramManager.setShowEndMessage(false);  // no modal box inside the check
    // The tool bar's buttons reach the recording and the run through the service.
    partPrograms().finishRecording(true);
    EXPECT_TRUE(gProgramManager.isIdle()) << "the recording was finished";
    // QUIT from the measurement while a program is edited ends the editing.
    testUnit().setProgram(kProgramEditing);
    measurementProgramClient().editingQuit();
    EXPECT_TRUE(gProgramManager.isIdle());
    partPrograms().runProgram();
    EXPECT_TRUE(gProgramManager.isRunning());
    EXPECT_FALSE(partPrograms().isTargetInEdgeView()) << "nothing measured, no edge awaited";
    EXPECT_TRUE(gUnitState.programRunning());
    // The run publishes the step's projection, which a three-dimensional machine measures in.
    int32_t held = -1;
    if (gProgramControl.getStepProjection(held) && gSystemConfig.isFull3D()) {
        EXPECT_EQ(gSystemProjection.getCode(), held);
    }
    ParamList move;
    for (uint32_t i = 0; i < 4; ++i)
        move.setDouble(i, 0.0);
    move.setInt(4, 0);
    move.setInt(5, 0);
    EXPECT_EQ(CMD_Execute("ProgGotoPosition", move, output), 1);
    for (int i = 0; i < 10 && gProgramManager.isRunning(); ++i)
        mainLoopStep(false, true);
    EXPECT_TRUE(gProgramManager.isIdle()) << "the idle tick ran the program to its end";
    gProgramControl.runTick();
    EXPECT_TRUE(gProgramManager.isIdle());
    EXPECT_TRUE(gUnitState.programIdle());
    EXPECT_FALSE(partPrograms().programKeyPress(16)) << "no run, no step to take the key";
    // The measurement asks the same run: a step measured before the part is zeroed awaits its
    // edge, and a step with no frame to measure in stops the run.
    partPrograms().runProgram();
    ASSERT_TRUE(gProgramManager.isRunning());
    EXPECT_FALSE(measurementProgramClient().waitsForEdge()) << "nothing measured, no edge awaited";
    const bool zeroed = gDatum->allAxesZeroed();
    gDatum->setAxesZeroed(false);
    testUnit().setMeasuring(true);
    EXPECT_TRUE(measurementProgramClient().waitsForEdge());
    testUnit().setMeasuring(false);
    gDatum->setAxesZeroed(zeroed);
    measurementProgramClient().stopRun();
    EXPECT_TRUE(gProgramManager.isIdle()) << "the measurement stopped the run";
    // The desktop's QUIT during a run reaches the run.
    partPrograms().runProgram();
    EXPECT_TRUE(gProgramManager.isRunning());
    desktopClient().quitRunningProgram();
    EXPECT_TRUE(gProgramManager.isIdle()) << "QUIT stopped the run";
    EXPECT_FALSE(desktopClient().runningProgramKey(16)) << "no run, no step to take the key";
    gProgramManager.setShowEndMessage(true);
    EXPECT_EQ(EVT_Register("ShowProgEndMsg", 129, true, ignoreEvent), 0u)
        << "the end message is registered, with priority 128";
}

// What the part programs' steps, cursor and store ask of the feature model, the measurement and
// the main screens: the list's count, a feature marked and made current, the part cleared with the
// measured and current features, the construction parents let go, the measuring state ended, the
// view mode switched.
void programsAskTheFeatureModelAndTheMeasurement()
{
    gFeatureList->clear();
    CountPtr<Feature> point(new PointFeature);
    point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(point);
    PartModel& part = partModel();
    EXPECT_EQ(datumFeatureList().featureCount(), 1);
    const CountPtr<Feature> keptMeasured = gMeasuredFeature;
    const CountPtr<Feature> keptLast = gLastFeature;
    gMeasuredFeature = point;
    point->setMarked(false);
    part.markFeature(point->getId());
    EXPECT_TRUE(point->isMarked());
    point->setMarked(false);
    gLastFeature = CountPtr<Feature>();
    part.selectFeature(point->getId());
    EXPECT_EQ(&*gLastFeature, &*point);
    const int32_t keptParents = gParentCount;
    gParentCount = 2;
    part.clearConstructionParents();
    EXPECT_EQ(gParentCount, 0);
    gParentCount = keptParents;
    part.clearPart();
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_FALSE(gMeasuredFeature.isValid());
    EXPECT_FALSE(gLastFeature.isValid());
    gMeasuredFeature = keptMeasured;
    gLastFeature = keptLast;

    beginMeasurement(7, false);
    EXPECT_TRUE(gUnitState.measuring());
    measure().endMeasuring();
    EXPECT_FALSE(gMeasuring);
    gMeasuredFeature = keptMeasured;

    const int32_t keptMode = gUnitState.viewMode();
    programClient().showView(keptMode);
    EXPECT_EQ(gUnitState.viewMode(), keptMode);
}

// A replayed DRO zero step prompts in the title pane and waits for ENTER; stopping the run clears
// the prompt.
void replayedDroZeroPromptsInTheTitle()
{
    ParamList input;
    ParamList output;
    ASSERT_EQ(CMD_Execute("Start Recording", input, output), 1);
    ASSERT_TRUE(gProgramManager.isRecording());
    gProgramManager.addStep(new ProgramStepDroZero(3, PosVec(1, 2, 0), PosVec(1, 2, 0)));
    gProgramManager.setShowEndMessage(false);
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    String shown;
    for (int i = 0; i < 10 && !topTitleMessage(shown); ++i)
        gProgramControl.runTick();
    EXPECT_EQ(utf8(shown), "Go to  X/Y zero and press Enter");
    EXPECT_TRUE(gProgramManager.isRunning()) << "the step waits for ENTER";
    gProgramControl.stop();
    EXPECT_EQ(titleMessageCount(), 0);
    gProgramManager.setShowEndMessage(true);
}

// The program store in the running program: the store buttons reach the program manager, the
// loader knows the kinds of every built module by their tags, the store button draws only in the
// program view, and a failed load names the program in the unit's language.
void programStoreAnswersTheButtons()
{
    ASSERT_EQ(gUsbDriveInstalled, 1u) << "the host's folder stands in for the drive";
    gProgramStore.setUsbStore(true);
    EXPECT_TRUE(gProgramStore.isUsbStore());
    gProgramStore.setUsbStore(false);
    EXPECT_FALSE(gProgramStore.isUsbStore());

    EXPECT_NE(dynamic_cast<ProgramStepLevel*>(&*makeStep(String("ProgramStepPrimary"))), nullptr);
    EXPECT_NE(dynamic_cast<ProgramStepSystemSettings*>(&*makeStep(String("ProgramStepSystemSettings"))), nullptr);
    EXPECT_NE(dynamic_cast<ProgramStepUserMessage*>(&*makeStep(String("ProgramStepUserMessage"))), nullptr);
    EXPECT_FALSE(makeStep(String("ProgramStepFoo")).isValid());

    ScrRect button(100, 550, 80, 40, ScrRect::kOriginSize);
    ParamList input;
    ParamList output;
    input.setShort(0, 6);
    input.setPointer(1, &button);
    EXPECT_EQ(CMD_Execute("Prog Draw Tab Button", input, output), 1);

    String text = currentText("ProgramLoadFailure");
    text.strReplace('#', String("P1"));
    EXPECT_EQ(utf8(text), "Unable to load program P1.");
}

const Links kProgramLinks{
    {"part programs", partProgramsAnswerFromTheManager},
    {"part model, measurement and main screen for the programs", programsAskTheFeatureModelAndTheMeasurement},
    {"replayed DRO zero", replayedDroZeroPromptsInTheTitle},
    {"program store", programStoreAnswersTheButtons},
};

}  // namespace
}  // namespace wiring
