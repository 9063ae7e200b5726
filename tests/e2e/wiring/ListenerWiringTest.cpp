// Every operation of the listeners and clients the measurement and the video core own, told by the
// lower module on the program's own road (its keys, its steps, its undo), reaches what answers it
// in the wired program: the screens' panes and title, the part program's run. One case an
// operation; the checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "cnc/CncSettings.h"
#include "cnc/Zoom.h"
#include "devices/InputEvents.h"
#include "features/core/DistanceFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrPoint.h"
#include "hpprinter/TarvoSystemServices.h"
#include "measure/ConstructionSelect.h"
#include "measure/CreatePointWindow.h"
#include "measure/Finish.h"
#include "measure/GuidePositions.h"
#include "measure/MainKeys.h"
#include "measure/MeasureReplay.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "misc/LampSettings.h"
#include "misc/SetupKeys.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/UndoStack.h"
#include "screens/core/DroControl.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SelectionWindows.h"
#include "services/MainWindowIds.h"
#include "services/UnitState.h"
#include "storage/File.h"
#include "storage/FileIoUsb.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "text/TextList.h"
#include "ui/Control.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"
#include "video/core/AutoFocus.h"
#include "video/core/HalvaneCalibration.h"
#include "video/core/LightController.h"
#include "video/core/Magnification.h"
#include "video/core/MultiEdge.h"
#include "video/core/ProgramMagnificationControl.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// Looks the control up by window id in the desktop's tree. The pointer comes back empty when there
// is no desktop or no such child, so callers check isValid() before they use it.
CountPtr<Control> onScreen(int16_t id)
{
    CountPtr<Control> control;
    if (gDesktop.isValid())
        gDesktop->findChildById(id, control);
    return control;
}

// Folds the pixels of the frame layer into one number, in order, so a change of a single pixel or
// a swap of two is expected to alter it. Unsigned overflow in the multiplication simply wraps.
// With no frame layer the start value is returned unchanged.
uint64_t frameHash()
{
    uint64_t hash = 1469598103934665603ull;
    if (const uint16_t* frame = gFrameBuffer.frameLayer())
        for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
            hash = (hash ^ frame[i]) * 1099511628211ull;
    return hash;
}

// Whether the control shows what it shows now: painting it again, where its owner paints it,
// leaves the screen as it was.
bool showsItsState(Control& control, int16_t x, int16_t y)
{
    // The hash has to be taken before the repaint. If the control's state moved on without a
    // repaint, painting now draws something new and the two hashes differ. The check itself brings
    // the pixels up to date, so it can reveal a stale picture only once. A wrong x or y would draw
    // a second copy and fail too.
    const uint64_t before = frameHash();
    ScrContext context;
    control.paint(context, x, y, 0);
    return frameHash() == before;
}

// Puts the pane's present state on the screen without the paint scheduler. Cases call it before
// the operation under test, so that showsItsState() later compares against a known older picture.
void paintPane(Control& pane)
{
    ScrContext context;
    pane.paint(context, pane.getOriginX(), pane.getOriginY(), 0);
}

// The view, the measurement and the list as a case found them, put back when it ends.
class CaseScope {
public:
    // What earlier checks queued runs first.
    CaseScope() : mView(gViewMode), mLast(gLastFeature), mMeasured(gMeasuredFeature) { EVT_ProcessEvents(); }
    // The cleanup sits in a destructor because a failed ASSERT returns from the case at once, and
    // the next case must still start from a known state. Selection and parents go first, then the
    // list, the measurement, the undo entries and at last the view. The list is left empty,
    // whatever it held before.
    ~CaseScope()
    {
        gMeasurement.setConstructionSelect(false);
        gParentCount = 0;
        if (gFeatureList.isValid()) {
            gFeatureList->unmarkAll();
            gFeatureList->clear();
        }
        // The event is the screens' own way to end a measurement and is sent only while one is
        // open. The flag is then cleared directly as well, for cases that set it without beginning
        // a measurement.
        if (gMeasuring) {
            ParamList none;
            EVT_SendEventName("Show DRO Event", none);
        }
        testUnit().setMeasuring(false);
        gPointsEntered = 0;
        clearUndo();
        // Restored after the measurement has ended and the undo entries are gone, so whatever
        // those steps did to the two features is overwritten here.
        gMeasuredFeature = mMeasured;
        gLastFeature = mLast;
        if (MainWindow* window = mainWindow())
            window->setViewMode(mView, false);
        clearTitleMessages();
        // Events the cleanup itself queued run now, rather than in the middle of the next case.
        EVT_ProcessEvents();
    }
    // A copy would run the cleanup a second time, so copying is ruled out. The other scope classes
    // below do the same.
    CaseScope(const CaseScope&) = delete;
    CaseScope& operator=(const CaseScope&) = delete;

private:
    int32_t mView;
    CountPtr<Feature> mLast;
    CountPtr<Feature> mMeasured;
};

// Adds a point feature with its own MathPoint to the list and makes it the last feature. It also
// switches the list's display on, so a case that wants to see the list appear must switch it off
// again afterwards. The list and the caller share the feature through the counted pointer.
CountPtr<Feature> listedFeature()
{
    CountPtr<Feature> feature(new PointFeature);
    feature->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(feature);
    gFeatureList->setDisp(true);
    gLastFeature = feature;
    return feature;
}

// The wiring run's unit lacks what the case needs: it is said, not passed over in silence.
void notOnThisUnit(const char* lacking) { std::printf("not checked on this unit: %s\n", lacking); }

// The wiring run's unit is a video CNC machine without Z, optical edge or laser pointer: a case
// that needs one switches it on while it runs and puts the stored enable back after.
class Enabled {
public:
    // The old value is a parameter because the caller reads it with the matching getter, and
    // arguments are evaluated before this body switches the setting on. The setter is kept as a
    // member pointer, so one class serves the Z axis, the debug switch and the laser pointer.
    Enabled(bool was, void (SystemConfig::*set)(bool)) : mWas(was), mSet(set) { (gSystemConfig.*mSet)(true); }
    ~Enabled() { (gSystemConfig.*mSet)(mWas); }
    Enabled(const Enabled&) = delete;
    Enabled& operator=(const Enabled&) = delete;

private:
    bool mWas;
    void (SystemConfig::*mSet)(bool);
};

// Enabled cannot be copied, so this return relies on C++17 building the object directly in the
// caller's variable. The setting is therefore put back once, when that variable goes out of scope.
Enabled zAxis() { return Enabled(gSystemConfig.isZAxisEnabled(), &SystemConfig::setZAxisEnabled); }

// The optical edge's board found, and its enable.
class OpticalEdge {
public:
    // The enable is read only after the board has been set present, so the stored value is the one
    // seen with a board. The destructor goes the opposite way and resets the enable while the
    // board still counts as present.
    OpticalEdge() : mPresent(gSystemConfig.isOeBoardPresent())
    {
        gSystemConfig.setOePresent(true);
        mEnabled = gSystemConfig.isOeEnabled();
        gSystemConfig.setOeEnabled(true);
    }
    ~OpticalEdge()
    {
        gSystemConfig.setOeEnabled(mEnabled);
        gSystemConfig.setOePresent(mPresent);
    }
    OpticalEdge(const OpticalEdge&) = delete;
    OpticalEdge& operator=(const OpticalEdge&) = delete;

private:
    bool mPresent;
    bool mEnabled = false;
};

// Feature types as beginMeasurement() takes them. A circle needs three points, so cases that enter
// one or two points use it to keep the measurement open. A point can be complete after its first
// entry.
constexpr int32_t kCircle = 1;
constexpr int32_t kPoint = 7;
// The view that shows the selected feature.
constexpr int32_t kFeatureViewMode = 2;

// Only x and y are set. The other fields, fromEnter among them, keep the defaults of DevicePoint,
// and a case that depends on them sets them itself.
DevicePoint devicePoint(double x, double y)
{
    DevicePoint point;
    point.position[0] = x;
    point.position[1] = y;
    return point;
}

// --- the measurement's listener ---

void pointTakenReachesThePointCountPane()
{
    CaseScope scope;
    beginMeasurement(kCircle, false);
    // Lets the events queued by the beginning run first, so that they cannot repaint the pane
    // later and hide a missing notification.
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    const CountPtr<Control> pane = onScreen(WID_POINT_COUNT);
    ASSERT_TRUE(pane.isValid());
    // The pane is painted with no points. After the entry its state says one point, so the final
    // check passes only if the pane was painted again in between. No events are processed there,
    // which means the repaint has to come from the entry itself.
    paintPane(*pane);
    ASSERT_NE(enterDevicePoint(devicePoint(1.0, 2.0)), 0);
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_TRUE(showsItsState(*pane, pane->getOriginX(), pane->getOriginY())) << "the pane still shows no point";
}

void parentSelectionReachesTheTitle()
{
    CaseScope scope;
    const CountPtr<Feature> parent = listedFeature();
    const CountPtr<Control> title = onScreen(WID_MAIN_TITLE);
    ASSERT_TRUE(title.isValid());
    // Listing the parent may already have marked the title for painting. With the flag cleared,
    // only the selection that follows can set it.
    title->setDirty(false);
    selectForConstruction(parent);
    ASSERT_TRUE(gMeasurement.constructionSelect());
    EXPECT_TRUE(title->isDirty()) << "the title shows the parents' prompt";
}

void undoneMarkReachesTheFeatureList()
{
    CaseScope scope;
    const CountPtr<Feature> parent = listedFeature();
    selectForConstruction(parent);
    // The selection leaves one parent and an entry to undo. Without this count the zero after
    // undoLast() would prove nothing.
    ASSERT_EQ(gParentCount, 1);
    const CountPtr<Control> list = onScreen(WID_MAIN_CENTER);
    ASSERT_TRUE(list.isValid());
    // Cleared after the selection, which may mark the list itself, so the flag seen at the end
    // belongs to the undo.
    list->setDirty(false);
    undoLast();
    EXPECT_EQ(gParentCount, 0);
    EXPECT_TRUE(list->isDirty()) << "the list shows the mark taken off";
}

// In the large video the point-count pane is not shown, so only the request to paint now flushes.
void undoneCancelPaintsAtOnce()
{
    CaseScope scope;
    const CountPtr<Feature> parent = listedFeature();
    selectForConstruction(parent);
    // Only the flag is set and no measurement is begun: CANCEL has to drop the chosen parent,
    // taking the count from 1 to 0, and undoLast() must bring it back to 1.
    testUnit().setMeasuring(true);
    ASSERT_TRUE(gMeasurement.constructionSelect());
    measureKeyPress(kKeyCancel);
    ASSERT_EQ(gParentCount, 0);
    mainWindow()->setViewMode(3, false);
    gPaintScheduler.flush();
    // One request is left pending on purpose. The flush before it empties the scheduler, so the
    // count of zero after the undo shows that the undo flushed the request, not that there was
    // none.
    gPaintScheduler.requestPaintIfNecessary();
    undoLast();
    EXPECT_EQ(gParentCount, 1);
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 0) << "the changes wait for another flush";
    gPaintScheduler.flush();
}

void beginningReachesTheMeasuringScreen()
{
    CaseScope scope;
    // The helper switches the list's display on, which gives the last check something to see
    // change. The checks follow the beginning without processing events, so the screens must react
    // during the call.
    listedFeature();
    ASSERT_FALSE(gMeasuring);
    beginMeasurement(kCircle, false);
    EXPECT_TRUE(gMeasuring) << "the screens begin the measurement";
    EXPECT_FALSE(gFeatureList->getDisp()) << "the measuring screen hides the list";
}

void createWindowsQuitLeavesTheMainScreen()
{
    CaseScope scope;
    // An extra window on the desktop stands for whatever lies over the main screen. QUIT in the
    // create window must remove it as well, not just the create window.
    CountPtr<Control> cover(new Window(ScrRect(0, 0, 100, 100, ScrRect::kOriginSize), 0));
    gDesktop->addChild(cover);
    gMeasuredFeature = CountPtr<Feature>(new PointFeature);
    {
        CountPtr<Control> window(new CreatePointWindow);
        gDesktop->addChild(window);
        window->keyPress(kKeyQuit);
    }
    EXPECT_FALSE(gDesktop->hasChild(cover));
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    // Together with the line above, a count of one means that the main window is the only child
    // left.
    EXPECT_EQ(gDesktop->childCount(), 1);
    // Needed when the expectations above failed: EXPECT carries on, and a window left on the
    // desktop would disturb the cases that follow.
    gDesktop->removeChild(cover);
}

// The guidance's end quits its measurement itself and the panes hear QUIT first: the DRO's open
// preset entry closes, and no longer keeps the measurement from its quit.
void guidanceEndClosesThePresetEntryAndQuits()
{
    CaseScope scope;
    {
        File file;
        ASSERT_TRUE(file.open(GuidePositions::kFileName, "w", File::kUsb));
        // One target in the guide file's form: each axis letter and its value are set apart by
        // tabs, here X 10, Y 20 and Z 0. The write leaves out the string's closing zero byte. The
        // enclosing block closes the file before restart() reads it.
        const char line[] = "X\t10 \tY\t20 \tZ\t0 \n";
        file.write(line, 1, sizeof line - 1);
        ASSERT_TRUE(file.finish());
    }
    gGuidePositions.restart();
    char path[512];
    // The file is deleted as soon as restart() has read it and before the assertions, so a failed
    // one does not leave it on the drive for later checks.
    if (FileIoUsb::completeName(GuidePositions::kFileName, path, sizeof path))
        fileRemove(path);
    ASSERT_TRUE(gGuidePositions.isActive());
    ASSERT_TRUE(gMeasuring);
    mainWindow()->setViewMode(1, false);
    Control* dro = mainWindow()->droCenterWindow();
    ASSERT_NE(dro, nullptr);
    // A touch on the Y number opens its entry.
    dro->touchPress(ScrPoint(300, 225), 0);
    // Index 1 is the entry of the Y axis. Without an open entry, the closed one expected after
    // stop() would say nothing about QUIT.
    ASSERT_EQ(gDroPresetEntryOpen[1], 1);
    gGuidePositions.stop();
    EVT_ProcessEvents();
    EXPECT_EQ(gDroPresetEntryOpen[1], 0) << "the preset entry never heard QUIT";
    EXPECT_FALSE(gMeasuring) << "the measurement was not quit";
    EXPECT_FALSE(gGuidePositions.isActive());
}

// A replayed construction finishes itself and the panes hear FINISH first: the full-screen video
// gives way to the live video, and the construction is told to the screens.
void replayedConstructionLeavesTheFullVideoAndIsShown()
{
    CaseScope scope;
    CountPtr<ParentNameList> names(new ParentNameList);
    const double xs[] = {0.0, 3.0};
    for (double x : xs) {
        const CountPtr<Feature> parent = listedFeature();
        // The parents lie at x 0 and x 3 with the same y, so the distance between them is 3 and
        // the construction has a result. The replay is given their names, not the features
        // themselves.
        static_cast<MathPoint&>(*parent->getMathFeat()).setPos(PosVec(x, 4.0, 0.0));
        names->append(CountPtr<String>(new String(parent->getName())));
    }
    // listedFeature() switched the display on. It goes off here so that the last check sees the
    // finished construction switch it on.
    gFeatureList->setDisp(false);
    CountPtr<Feature> recorded(new DistanceFeature);
    recorded->counts().setFeatureCount(2);
    recorded->getMathFeat()->setParentNames(names);
    MeasureReplayRun run;
    prepareMeasureStepRun(run);
    const int32_t listed = gFeatureList->getCount();
    // Steps 0 to 3 bring the replay to an open measurement, with the queued events run after each
    // one as in the program's loop. Step 4 is kept back because it is the one that finishes.
    for (int32_t t = 0; t <= 3; ++t) {
        replayMeasureStep(recorded, run, t, nullptr);
        EVT_ProcessEvents();
    }
    ASSERT_TRUE(gMeasuring);
    // The full-screen video is chosen only now, so nothing but step 4 lies between it and the
    // check. That check comes before events are processed: the panes must have heard FINISH during
    // the step.
    mainWindow()->setViewMode(3, false);
    ASSERT_EQ(gViewMode, 3);
    replayMeasureStep(recorded, run, 4, nullptr);
    EXPECT_EQ(gViewMode, 0) << "the full-screen video never heard FINISH";
    // The two parents were counted in before, so the list goes from two entries to three.
    EXPECT_EQ(gFeatureList->getCount(), listed + 1) << "the construction was not finished";
    EVT_ProcessEvents();
    EXPECT_TRUE(gFeatureList->getDisp()) << "the construction's list is not shown";
    measureStepRunStopped(run);
}

void quitWithNothingMeasuredBringsTheMeasureTab()
{
    CaseScope scope;
    ParamList tab;
    // Leaves the measure tab through the command bus, since QUIT could not be seen to bring it
    // back if it were already shown.
    tab.setShort(0, 1);
    ParamList output;
    CMD_Execute("Select Main Tab", tab, output);
    EVT_ProcessEvents();
    ASSERT_NE(gCurrentMainTab, 0);
    // QUIT has another meaning while a program is edited, as quitEndsTheEditing() shows, so the
    // tab change is checked with an idle program manager.
    ASSERT_TRUE(gProgramManager.isIdle());
    measureKeyPress(kKeyQuit);
    EXPECT_EQ(gCurrentMainTab, 0);
}

void printInTheFeatureViewPrintsThePanel()
{
    CaseScope scope;
    PrintFolderScope print;
    listedFeature();
    mainWindow()->setViewMode(kFeatureViewMode, false);
    ASSERT_EQ(gUnitState.viewMode(), kFeatureViewMode);
    EXPECT_TRUE(measureKeyPress(kKeyPrint));
    // The number of pages depends on the panel's content, so one page or more is accepted.
    EXPECT_GE(printedPages(print.folder), 1) << "no page reached the printer";
}

void testDataIsChosenByNobody()
{
    CaseScope scope;
    // The test data's run on a debugging unit asks for its file; the main screens offer no chooser
    // (they keep the listener's default), so nothing is fed.
    const Enabled debugging(gSystemConfig.isDebugEnabled(), &SystemConfig::setDebugEnabled);
    // The setup key is stored and written back by hand. The checks in between use EXPECT, not
    // ASSERT, because an early return would leave the key changed.
    const uint8_t nist = SetupKeys::kNistTest.read();
    SetupKeys::kNistTest.write(1);
    EXPECT_FALSE(runNistTest());
    EXPECT_EQ(gPointsEntered, 0);
    SetupKeys::kNistTest.write(nist);
}

void heightPointEnteredWhereTheStageStands()
{
    CaseScope scope;
    // Declared after the scope and so destroyed before it: the Z setting is back before the scope
    // ends the measurement.
    const Enabled z = zAxis();
    if (!gSystemConfig.isVedEnabled())
        return notOnThisUnit("a height point needs video edge detection");
    beginMeasurement(kPoint, true);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    ASSERT_EQ(gPointsEntered, 0);
    // No coordinates are handed over. The position has to come from the stage, which is why the
    // case needs no device point.
    probedPointEntry(true);
    EXPECT_EQ(gPointsEntered, 1) << "no point was entered straight down";
}

void finishListsAndShowsTheList()
{
    CaseScope scope;
    beginMeasurement(kPoint, false);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    ASSERT_FALSE(gFeatureList->getDisp());
    const int32_t listed = gFeatureList->getCount();
    enterDevicePoint(devicePoint(3.0, 4.0));
    // A point measurement may finish by itself on its first point. FINISH is pressed only if it is
    // still open, and either way exactly one feature must have been added.
    if (gMeasuring)
        measureKeyPress(kKeyFinish);
    ASSERT_EQ(gFeatureList->getCount(), listed + 1);
    EVT_ProcessEvents();
    EXPECT_TRUE(gFeatureList->getDisp()) << "the finished feature's list is not shown";
}

void failedConstructionShowsTheList()
{
    CaseScope scope;
    const CountPtr<Feature> parent = listedFeature();
    beginMeasurement(kCircle, false);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    gFeatureList->setDisp(true);
    selectForConstruction(parent);
    ASSERT_EQ(gParentCount, 1);
    // The list is hidden again after the selection, so only the handling of the failure can show
    // it.
    gFeatureList->setDisp(false);
    const FinishResult done = finishConstructedMeasurement();
    // One point cannot define a circle, so the fit is bound to fail. This outcome is the condition
    // the case needs, not what it tests.
    ASSERT_EQ(done.outcome, FinishResult::Outcome::kFitFailed);
    EVT_ProcessEvents();
    EXPECT_TRUE(gFeatureList->getDisp()) << "the list is not shown after the failure";
}

// --- the measurement's program client ---

// A run waiting for ENTER at the optical edge's target.
class WaitingRun {
public:
    // Starts a run, marks the axes as zeroed and begins point moves over an empty list, so no
    // target is driven to. The wait kind is set last, after the calls that might change it.
    // Without a datum the stored zero state is not used.
    explicit WaitingRun(ProgramWaitKind kind) : mZeroed(gDatum.isValid() && gDatum->allAxesZeroed())
    {
        gProgramManager.startRun();
        if (gDatum.isValid())
            gDatum->setAxesZeroed(true);
        gProgramControl.beginPointMoves(CountPtr<ProbedPointList>(new ProbedPointList), 0);
        gProgramRun.setWaitKind(kind);
    }
    ~WaitingRun()
    {
        // The wait is taken off before the run is reset and the manager goes idle, and the datum
        // gets its zero state back only once no run is left.
        gProgramRun.setWaitKind(kWaitNone);
        gProgramControl.resetRun();
        gProgramManager.becomeIdle();
        if (gDatum.isValid())
            gDatum->setAxesZeroed(mZeroed);
    }
    WaitingRun(const WaitingRun&) = delete;
    WaitingRun& operator=(const WaitingRun&) = delete;

private:
    bool mZeroed;
};

void enteredPointReachesTheWaitingRun()
{
    CaseScope scope;
    beginMeasurement(kCircle, false);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    WaitingRun run(kWaitEnter);
    DevicePoint point = devicePoint(5.0, 6.0);
    // The run waits for ENTER, so the point is marked as coming from that key, which devicePoint()
    // does not do.
    point.fromEnter = true;
    ASSERT_NE(enterDevicePoint(point), 0);
    EXPECT_EQ(gProgramRun.getWaitKind(), kWaitNone) << "the run still waits for ENTER";
}

void enterAtTheEdgeReachesTheScanningRun()
{
    CaseScope scope;
    const OpticalEdge edge;
    beginMeasurement(kCircle, false);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    WaitingRun run(kWaitScanEdge);
    gFeatureList->setDisp(false);
    measureKeyPress(kKeyEnter);
    // Only leaving the scan is required, since the run may go on to another kind of wait.
    EXPECT_NE(gProgramRun.getWaitKind(), kWaitScanEdge) << "the run still scans for the edge";
}

// A program edited without steps: its end saves nothing.
class EditedProgram {
public:
    // The counted pointer keeps the real steps alive while the manager holds an empty program. The
    // destructor makes the manager idle before handing them back, so the real program is never the
    // one being edited.
    EditedProgram() : mSteps(gProgramManager.steps())
    {
        gProgramManager.setProgram(CountPtr<ProgramSteps>());
        gProgramManager.startEditing();
    }
    ~EditedProgram()
    {
        gProgramManager.becomeIdle();
        gProgramManager.setProgram(mSteps);
    }
    EditedProgram(const EditedProgram&) = delete;
    EditedProgram& operator=(const EditedProgram&) = delete;

private:
    CountPtr<ProgramSteps> mSteps;
};

void quitEndsTheEditing()
{
    CaseScope scope;
    EditedProgram edited;
    measureKeyPress(kKeyQuit);
    EXPECT_TRUE(gProgramManager.isIdle()) << "QUIT left the program edited";
}

void finishEndsTheEditing()
{
    CaseScope scope;
    EditedProgram edited;
    measureKeyPress(kKeyFinish);
    EXPECT_TRUE(gProgramManager.isIdle()) << "FINISH left the program edited";
}

// A replayed step measured in its own frame, where the unit has no current frame, stops the run.
void stepWithoutAFrameStopsTheRun()
{
    CaseScope scope;
    const bool zeroed = gDatum->allAxesZeroed();
    const int32_t frame = gCurrentRefFrame;
    gDatum->setAxesZeroed(false);
    // An index under which the unit has no frame. With the axes not zeroed either, the recorded
    // step's own frame has nothing to be matched to and the run has to stop.
    gCurrentRefFrame = 99;
    CountPtr<Feature> recorded(new PointFeature);
    CountPtr<MathFeat> result(new MathPoint);
    CountPtr<RefFrame> own(new RefFrame);
    result->setMeasureFrame(own);
    result->setRefFrame(own);
    recorded->setMathFeat(result);
    gProgramManager.startRun();
    measureStepNeedsReference(recorded);
    EXPECT_FALSE(gProgramManager.isRunning()) << "the run goes on without a frame";
    // Runs whether or not the run stopped, as the expectation above does not return. The frame
    // index and the zero state are put back after it.
    gProgramManager.becomeIdle();
    gProgramControl.resetRun();
    gCurrentRefFrame = frame;
    gDatum->setAxesZeroed(zeroed);
}

// --- the video core's listener ---

void lightStepPromptReachesTheTitle()
{
    CaseScope scope;
    const int32_t delay = gLampSettings.getLightStepDelay();
    // A delay this long cannot run out during one execute(), so the step has to ask for the wait.
    // An empty result means the step is not done yet.
    gLampSettings.setLightStepDelay(60000);
    clearTitleMessages();
    {
        ProgramStepLightControl step(false);
        CountPtr<ExecuteStepResult> result;
        step.execute(result, 0);
        EXPECT_FALSE(result.isValid()) << "the step waits for the lights";
    }
    String top;
    EXPECT_TRUE(topTitleMessage(top) && top == lookupText("WaitingForLights")) << "the title does not ask to wait";
    gLampSettings.setLightStepDelay(delay);
}

void lightStepWithdrawsItsPrompt()
{
    CaseScope scope;
    const int32_t delay = gLampSettings.getLightStepDelay();
    gLampSettings.setLightStepDelay(0);
    clearTitleMessages();
    // A message of another owner lies below the step's prompt. One message left, with this text on
    // top, shows that the step took away just its own and did not clear the title.
    pushTitleMessage(String("earlier"));
    {
        ProgramStepLightControl step(false);
        CountPtr<ExecuteStepResult> result;
        step.execute(result, 0);
        EXPECT_TRUE(result.isValid()) << "no wait: the next step";
    }
    String top;
    EXPECT_EQ(titleMessageCount(), 1);
    EXPECT_TRUE(topTitleMessage(top) && top == String("earlier")) << "the title still asks to wait";
    gLampSettings.setLightStepDelay(delay);
}

void abandonedCalibrationClearsTheTitle()
{
    CaseScope scope;
    // Two messages tell clearing from withdrawing: taking off only the newest would leave a count
    // of 1 instead of 0.
    pushTitleMessage(String("first step"));
    pushTitleMessage(String("second step"));
    HalvaneCalibration calibration;
    calibration.abandon();
    EXPECT_EQ(titleMessageCount(), 0) << "the title kept the calibration's prompts";
}

// A cancelled print (status 2) takes the print job's waiting text out of the main screens' title.
void cancelledPrintClearsTheTitle()
{
    // The status box is left out: the title is what the printer's glue tells the screens.
    class QuietServices final : public TarvoSystemServices {
    protected:
        void showStatusBox(const String&, int32_t) override {}
    };
    CaseScope scope;
    pushTitleMessage(String("printing"));
    QuietServices services;
    // The counter-check: a status other than 2 must leave the message alone, or the zero after the
    // next call could come from clearing on any status.
    services.displayPrinterStatus(3);
    EXPECT_EQ(titleMessageCount(), 1) << "another status keeps the title";
    services.displayPrinterStatus(2);
    EXPECT_EQ(titleMessageCount(), 0) << "the title kept the print's waiting text";
}

void magnificationStepReachesThePad()
{
    CaseScope scope;
    const CountPtr<Control> pad = onScreen(WID_TOP_RIGHT_PAD);
    ASSERT_TRUE(pad.isValid());
    pad->setDirty(false);
    ProgramMagnificationControl step;
    // The step selects the magnification already in use, so the unit's setting stays the same and
    // the pad must be told all the same.
    step.setIndex(static_cast<int32_t>(gMagnificationList.getCurrentIndex()));
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 0);
    EXPECT_TRUE(pad->isDirty()) << "the pad still shows the old magnification";
}

void undoneTargetsReachThePointCountPane()
{
    CaseScope scope;
    beginMeasurement(kCircle, false);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    const CountPtr<Control> pane = onScreen(WID_POINT_COUNT);
    ASSERT_TRUE(pane.isValid());
    ASSERT_NE(enterDevicePoint(devicePoint(1.0, 2.0)), 0);
    const CountPtr<ProbedPointList> none(new ProbedPointList);
    ASSERT_TRUE(StartPlaybackMode(none, 0, true)) << "the targets' playback does not start";
    // The snapshot is taken with one point entered and closes that group. The second point comes
    // after it, so the undo goes from two points back to one.
    pushTargetSnapshot();
    ASSERT_NE(enterDevicePoint(devicePoint(2.0, 3.0)), 0);
    // Painted with two points on it, so the pane has to be painted again by the undo to match the
    // one point left.
    paintPane(*pane);
    // CANCEL in a playback takes the newest group of targets back.
    ASSERT_TRUE(undoTargetStep());
    EXPECT_TRUE(showsItsState(*pane, pane->getOriginX(), pane->getOriginY())) << "the pane shows the undone point";
    resetTargetPlayback();
}

void laserSwitchReachesTheExtraMenu()
{
    CaseScope scope;
    const Enabled pointer(gSystemConfig.isLaserPointerEnabled(), &SystemConfig::setLaserPointerEnabled);
    // The extra menu belongs to the user tab, so that tab has to be the one shown before the
    // menu's pixels can be compared.
    mainWindow()->selectTab(kTabUser);
    ExtraMenu* menu = extraMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(currentMainTabKind(), kTabUser);
    const bool laser = gLightController.isLaserPointerOn();
    // The laser's icon on the page shown, as the configurator adds it.
    const uint32_t page = static_cast<uint32_t>(menu->currentPage());
    // A menu without pages is not asked for one and counts as zero icons. The count must then grow
    // by one on this same page: an icon placed elsewhere would not be painted, and the check would
    // pass without seeing the laser.
    const uint32_t icons = menu->pageCount() > 0 ? menu->page(page).count() : 0;
    menu->addIcon(12);
    ASSERT_EQ(menu->page(page).count(), icons + 1) << "the page shown has no room for the laser";
    {
        ScrContext context;
        menu->paint(context, 0, 0, 0);
    }
    // Switched to the opposite of what was found, so the case works whether the laser was on or
    // off.
    gLightController.setLaserPointer(!laser);
    EXPECT_TRUE(showsItsState(*menu, 0, 0)) << "the menu shows the laser as it was";
    gLightController.setLaserPointer(laser);
    menu->removeLastIcon();
    mainWindow()->selectTab(kTabMeasure);
}

void heightTargetEnteredByTheScreens()
{
    CaseScope scope;
    const Enabled z = zAxis();
    beginMeasurement(kPoint, true);
    EVT_ProcessEvents();
    ASSERT_TRUE(gMeasuring);
    // A run on a zeroed CNC unit plays its targets.
    const bool zeroed = gDatum->allAxesZeroed();
    gDatum->setAxesZeroed(true);
    gProgramManager.startRun();
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    CountPtr<ProbedPointList> target(new ProbedPointList);
    // The target is the position just read, approached straight down along negative Z and without
    // a probe tip, so the stage need not travel.
    target->addPoint(ProbedPt(part, UnitVec(0.0, 0.0, -1.0), CountPtr<ProbeTip>()));
    // The outcome is kept and checked later with EXPECT, so that the playback, the run and the
    // zero state are reset even if it did not start.
    const bool started = StartPlaybackMode(target, 0, true);
    // The stage stands on the target: the playback sees it reached, then settled, and ENTER takes it.
    for (int32_t i = 0; started && i < 3 && gPointsEntered == 0; ++i) {
        // The tick comes before ENTER in each round, because the playback must first notice that
        // the target is reached. Three rounds at most keep the case from hanging, and it stops at
        // the first point so that no second one is entered.
        TargetPlaybackTick();
        TargetEntryOnEnter();
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(gPointsEntered, 1) << "the height target entered no point";
    resetTargetPlayback();
    gProgramManager.becomeIdle();
    gDatum->setAxesZeroed(zeroed);
}

void programStepLabelOpensTheChooser()
{
    CaseScope scope;
    // A second magnification, so that the label offers a choice.
    const uint32_t current = gMagnificationList.getCurrentIndex();
    const bool added = gMagnificationList.getCount() < 2;
    if (added)
        gMagnificationList.addMag();
    ASSERT_GE(gMagnificationList.getCount(), 2u);
    // This is the desktop's own list and not a snapshot, so its count grows when a chooser opens.
    // The number of windows is therefore noted beforehand.
    ControlList* children = gDesktop->getChildren();
    const uint32_t windows = children->count();
    ProgramMagnificationControl step;
    step.setIndex(0);
    {
        ScrContext context;
        step.paint(context, 0, 0, 0);
    }
    // The colon after the word opens the choice, wherever the language's word ends: touched along
    // the label's row until the step takes a touch.
    const ScrRect& rect = *step.getRect();
    bool opened = false;
    // Tries x from the left edge in steps of 20, at most 20 touches, in a row 50 below the top. It
    // ends with the first touch the step takes, so a second chooser cannot open.
    for (int x = rect.getLeft(); !opened && x < rect.getLeft() + 400; x += 20)
        opened = step.touchPress(ScrPoint(x, rect.getTop() + 50), 0);
    EXPECT_TRUE(opened);
    ASSERT_EQ(children->count(), windows + 1) << "no chooser opened";
    CountPtr<Control> chooser;
    // The newest window is the last child. The cast then gives null if what opened is not a
    // selection window.
    children->getPos(children->lastPos(), chooser);
    EXPECT_NE(dynamic_cast<ButtonSelectionWindow*>(&*chooser), nullptr);
    gDesktop->removeChild(chooser);
    if (added)
        gMagnificationList.deleteCurrentMag();
    gMagnificationList.setCurrentMag(current);
}

// --- the video core's motion client ---

void focusSearchDrivesAtTheCncSpeed()
{
    const double velocity = gCncSettings.getVelocity(2);
    // Index 2 is the Z axis. 7.5 has an exact binary form, so the comparison can ask for equality
    // as long as the setting is handed on unchanged.
    gCncSettings.setVelocity(2, 7.5);
    EXPECT_EQ(focusMachine().zVelocity(), 7.5) << "the focus search does not drive at the CNC setting";
    gCncSettings.setVelocity(2, velocity);
}

void magnificationStepWaitsForTheZoom()
{
    CaseScope scope;
    // isZoomMoving is asked only if the move was accepted. On a unit without a travelling zoom
    // this is false, and the case then checks that the step ends at once.
    const bool moving = gZoom.moveToCurrentMag() && gZoom.isMoving();
    if (!moving)
        notOnThisUnit("no zoom travels: only the step's end is checked");
    ProgramMagnificationControl step;
    step.setIndex(static_cast<int32_t>(gMagnificationList.getCurrentIndex()));
    CountPtr<ExecuteStepResult> result;
    step.execute(result, 0);
    // Covers both kinds of unit: a travelling zoom must leave the result empty, a standing one
    // must give a result on the first call.
    EXPECT_EQ(result.isValid(), !moving) << "the step does not follow the zoom (moving " << moving << ")";
    gZoom.stop();
}

struct Case {
    const char* owner;
    const char* operation;
    void (*run)();
};

// The rows run from top to bottom. Nothing ties the table to the interfaces, so a new listener or
// client operation is checked only once it has a row here. The names serve the failure message
// alone.
const Case kCases[] = {
    {"MeasurementListener", "featureAdded", finishListsAndShowsTheList},
    {"MeasurementListener", "constructionFailed", failedConstructionShowsTheList},
    {"MeasurementListener", "pointCountChanged", pointTakenReachesThePointCountPane},
    {"MeasurementListener", "promptChanged", parentSelectionReachesTheTitle},
    {"MeasurementListener", "parentMarksChanged", undoneMarkReachesTheFeatureList},
    {"MeasurementListener", "paintChangesNow", undoneCancelPaintsAtOnce},
    {"MeasurementListener", "measurementBegins", beginningReachesTheMeasuringScreen},
    {"MeasurementListener", "createWindowQuit", createWindowsQuitLeavesTheMainScreen},
    {"MeasurementListener", "guidanceQuitsMeasurement", guidanceEndClosesThePresetEntryAndQuits},
    {"MeasurementListener", "replayFinishesConstruction", replayedConstructionLeavesTheFullVideoAndIsShown},
    {"MeasurementListener", "showMeasureTab", quitWithNothingMeasuredBringsTheMeasureTab},
    {"MeasurementListener", "printFeature", printInTheFeatureViewPrintsThePanel},
    {"MeasurementListener", "chooseTestDataFile", testDataIsChosenByNobody},
    {"MeasurementListener", "enterHeightPoint", heightPointEnteredWhereTheStageStands},
    {"MeasurementProgramClient", "waitsForEdge, pointEntered", enteredPointReachesTheWaitingRun},
    {"MeasurementProgramClient", "edgeFound", enterAtTheEdgeReachesTheScanningRun},
    {"MeasurementProgramClient", "editingQuit", quitEndsTheEditing},
    {"MeasurementProgramClient", "editingFinished", finishEndsTheEditing},
    {"MeasurementProgramClient", "stopRun", stepWithoutAFrameStopsTheRun},
    {"VideoCoreListener", "promptShown", lightStepPromptReachesTheTitle},
    {"VideoCoreListener", "promptWithdrawn", lightStepWithdrawsItsPrompt},
    {"VideoCoreListener", "promptsCleared", abandonedCalibrationClearsTheTitle},
    {"VideoCoreListener", "magnificationChanged", magnificationStepReachesThePad},
    {"VideoCoreListener", "pointCountChanged", undoneTargetsReachThePointCountPane},
    {"VideoCoreListener", "laserPointerChanged", laserSwitchReachesTheExtraMenu},
    {"VideoCoreListener", "enterHeightPoint", heightTargetEnteredByTheScreens},
    {"VideoCoreListener", "chooseMagnification", programStepLabelOpensTheChooser},
    {"VideoMotionClient", "zVelocity", focusSearchDrivesAtTheCncSpeed},
    {"VideoMotionClient", "isZoomMoving", magnificationStepWaitsForTheZoom},
    {"PrintStatusListener", "printCancelled", cancelledPrintClearsTheTitle},
};

void everyOperationReachesItsAnswerer()
{
    for (const Case& c : kCases) {
        // Puts the operation's name into any failure reported by the case. A failed ASSERT returns
        // from the case function only, so the loop goes on with the next row.
        SCOPED_TRACE(std::string(c.owner) + "::" + c.operation);
        // A case that throws is named, and the cases after it still run.
        try {
            c.run();
        } catch (...) {
            ADD_FAILURE() << "the case threw";
        }
    }
}

const Links kListenerLinks{
    {"lower modules' listeners and clients", everyOperationReachesItsAnswerer},
};

}  // namespace
}  // namespace wiring
