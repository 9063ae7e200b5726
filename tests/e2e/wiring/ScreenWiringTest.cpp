// The main screens' and the title pane's links. The checks run inside the one run of the program
// (WiringRun.h).
#include "WiringRun.h"
#include "programs/core/ProgramClient.h"

#include "clientex/MainLoop.h"
#include "containers/Array.h"
#include "devices/AxisMotion.h"
#include "features/core/CircleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrPoint.h"
#include "measure/CreateFeatureWindow.h"
#include "measure/MeasureState.h"
#include "measure/MeasurementListener.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "posvec/Projection.h"
#include "screens/core/DroControl.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ScreenListeners.h"
#include "screens/core/SelectionWindows.h"
#include "services/CoordinateSystem.h"
#include "services/MainWindowIds.h"
#include "services/UnitState.h"
#include "setup/TouchScreenCalibration.h"
#include "storage/FileIoUsb.h"
#include "string/String.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "text/TextList.h"
#include "ui/ButtonControl.h"
#include "ui/Control.h"
#include "ui/DesktopWindow.h"
#include "ui/Window.h"
#include "video/core/VideoCoreListener.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wiring {
namespace {

int gIdleCallbackRuns = 0;
void countIdleCallback(void*) { ++gIdleCallbackRuns; }

// The measurement's words reach the panes that show them: the prompt the title, a parent's mark
// the feature list; a finish shows the list, the measure tab comes forward, and the create
// window's QUIT leaves the main window alone on the desktop.
void screensHearTheMeasurement()
{
    CountPtr<Control> title;
    CountPtr<Control> list;
    ASSERT_TRUE(gDesktop->findChildById(WID_MAIN_TITLE, title));
    ASSERT_TRUE(gDesktop->findChildById(WID_MAIN_CENTER, list));
    struct Case {
        const char* name;
        void (*tell)();
        bool title;
        bool list;
    };
    const Case cases[] = {
        {"prompt", [] { measurementListener().promptChanged(); }, true, false},
        {"parent marks", [] { measurementListener().parentMarksChanged(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        title->setDirty(false);
        list->setDirty(false);
        c.tell();
        EXPECT_EQ(title->isDirty(), c.title);
        EXPECT_EQ(list->isDirty(), c.list);
    }

    const int32_t view = gViewMode;
    gFeatureList->add(CountPtr<Feature>(new Feature));
    gFeatureList->setDisp(false);
    measurementListener().featureAdded(FinishResult());
    EVT_ProcessEvents();
    EXPECT_TRUE(gFeatureList->getDisp()) << "a finish shows the feature list";
    gFeatureList->clear();
    mainWindow()->setViewMode(view, false);
    EVT_ProcessEvents();

    ParamList tab;
    tab.setShort(0, 1);
    ParamList output;
    CMD_Execute("Select Main Tab", tab, output);
    EVT_ProcessEvents();
    ASSERT_EQ(gCurrentMainTab, 1);
    measurementListener().showMeasureTab();
    EXPECT_EQ(gCurrentMainTab, 0);
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, view);

    String none("not chosen");
    EXPECT_FALSE(measurementListener().chooseTestDataFile(none)) << "the screens offer no file chooser";

    CountPtr<Control> cover(new Window(ScrRect(0, 0, 100, 100, ScrRect::kOriginSize), 0));
    gDesktop->addChild(cover);
    measurementListener().createWindowQuit();
    EXPECT_FALSE(gDesktop->hasChild(cover));
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_EQ(gDesktop->childCount(), 1);
    EVT_ProcessEvents();
}

// The main screens are built and answer the devices and the toolkit; a new frame starts a new
// point list and repaints the side pane; "New Part Event" leaves the unit as after start-up.
void mainScreensAnswerTheirUsers()
{
    EXPECT_TRUE(gMainStarted);
    ASSERT_TRUE(gDesktop.isValid());
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_TRUE(gUnitState.mainScreensBuilt());
    EXPECT_FALSE(gUnitState.mainStartupPending());
    EXPECT_TRUE(gUnitState.autoDroEnabled());
    testUnit().setMeasuring(true);
    EXPECT_TRUE(gUnitState.measuring());
    // The axis motion's readings reach the current datum, which a position read does not move.
    ASSERT_TRUE(gDatum.isValid());
    const double count = gDatum->getAxisCounts(0);
    gDatum->setAxisCount(0, count + 40.0);
    PosVec read;
    gDatum->getAxisPosition(read);
    EXPECT_EQ(gDatum->getAxisCounts(0), count + 40.0) << "a position read moves nothing";
    checkAxisMotion();
    EXPECT_EQ(gDatum->getAxisCounts(0), count) << "the main-loop step's check hands the board's count over";

    gPointsEntered = 4;
    const CountPtr<ProbedPointList> before = gMeasurement.points();
    CountPtr<Control> side;
    ASSERT_TRUE(gDesktop->findChildById(WID_LEFT_SIDE, side));
    side->setDirty(false);
    // A preset of X to the value it shows installs a new frame with the DRO unchanged.
    const int32_t frameBefore = gCurrentRefFrame;
    PosVec dro;
    gCoordinateConverter.getCursorPartPosition(dro);
    const double values[3] = {dro.x(), 0.0, 0.0};
    coordinateSystem().preset(0, values);
    EXPECT_EQ(gCurrentRefFrame, frameBefore + 1);
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_TRUE(gMeasurement.points().isValid() && &*gMeasurement.points() != (before.isValid() ? &*before : nullptr));
    EXPECT_TRUE(side->isDirty());

    gFeatureList->add(CountPtr<Feature>(new Feature));
    ParamList input;
    ParamList output;
    CMD_Execute("New Part Event", input, output);
    EXPECT_FALSE(gMeasuring);
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(gCurrentRefFrame, 1);
    CountPtr<RefFrame> frame;
    EXPECT_TRUE(gRefFrames.find(0L, frame));
    EXPECT_FALSE(gRefFrames.find(2L, frame));
    EXPECT_EQ(gViewMode, restingViewMode());

    // The progress messages of the modules below (the error compensation, the part programs, the
    // replayed steps) reach the main screens' title pane.
    programClient().showPrompt("CurrentPosition");
    EXPECT_EQ(titleMessageCount(), 1);
    programClient().clearPrompts();
    EXPECT_EQ(titleMessageCount(), 0);
    // So do the video core's prompts (a calibration's steps, the wait for the lights); a change of
    // magnification marks the top-right pad, which shows it.
    VideoCoreListener& listener = videoCoreListener();
    listener.promptShown(String("first"));
    listener.promptShown(String("second"));
    String top;
    EXPECT_TRUE(topTitleMessage(top) && top == String("second"));
    listener.promptWithdrawn();
    EXPECT_TRUE(topTitleMessage(top) && top == String("first"));
    listener.promptsCleared();
    EXPECT_EQ(titleMessageCount(), 0);
    CountPtr<Control> pad;
    ASSERT_TRUE(gDesktop->findChildById(WID_TOP_RIGHT_PAD, pad));
    pad->setDirty(false);
    listener.magnificationChanged();
    EXPECT_TRUE(pad->isDirty());
    // A program step's label opens the magnification chooser over the desktop.
    Array<CountPtr<String>> labels;
    labels.append(CountPtr<String>(new String("M1")));
    labels.append(CountPtr<String>(new String("M2")));
    ControlList* desktopChildren = gDesktop->getChildren();
    const uint32_t windows = desktopChildren->count();
    listener.chooseMagnification(labels, 1, "Change Mag Button");
    ASSERT_EQ(desktopChildren->count(), windows + 1);
    CountPtr<Control> chooser;
    desktopChildren->getPos(desktopChildren->lastPos(), chooser);
    EXPECT_NE(dynamic_cast<ButtonSelectionWindow*>(&*chooser), nullptr);
    gDesktop->removeChild(chooser);

    testUnit().setSetupActive(true);
    EXPECT_TRUE(gUnitState.setupActive());
    testUnit().setSetupActive(false);

    // The shell's main-loop step reaches the screens' idle tick, which runs the idle callbacks.
    EXPECT_EQ(&measurementListener(), &screensMeasurementListener());
    EXPECT_EQ(&videoCoreListener(), &screensVideoCoreListener());
    screensHearTheMeasurement();
    gIdleCallbackRuns = 0;
    addIdleCallback(countIdleCallback, nullptr);
    mainLoopStep(false, true);
    removeIdleCallback(countIdleCallback);
    EXPECT_EQ(gIdleCallbackRuns, 1);
    EXPECT_FALSE(gUnitState.setupActive());

    // The DRO rows show the stage position in part coordinates, and the live update draws them.
    // With video edge detection the unit rests on the camera: the DRO is the view of mode 1.
    const int32_t resting = gViewMode;
    mainWindow()->setViewMode(1, false);
    CountPtr<Control> found;
    ASSERT_TRUE(gDesktop->findChildById(WID_DRO_X, found));
    auto* droX = dynamic_cast<DroControl*>(&*found);
    ASSERT_NE(droX, nullptr);
    PosVec part;
    gCoordinateConverter.getPartPosition(part);
    String shown;
    droX->formatValue(shown);
    EXPECT_EQ(utf8(shown), defaultLinearText(part.x()));
    droX->setDirty(true);
    EVT_SetEventName("Paint DRO Update");
    EVT_ProcessEvents();
    EXPECT_FALSE(droX->isDirty());

    // The pad's commands are the library's: the video button twice goes to large video and back,
    // the inch/mm button flips the unit.
    ParamList press;
    press.setShort(0, 0);
    CMD_Execute("View Mode", press, output);
    CMD_Execute("View Mode", press, output);
    EXPECT_EQ(gViewMode, 3);
    CMD_Execute("View Mode", press, output);
    EXPECT_EQ(gViewMode, 0);
    mainWindow()->setViewMode(resting, false);
    const bool inch = gDisplaySettings->isInch();
    CMD_Execute("Toggle Inch / MM", input, output);
    EXPECT_NE(gDisplaySettings->isInch(), inch);
    CMD_Execute("Toggle Inch / MM", input, output);
    EVT_ProcessEvents();

    // The tab commands are the library's: the program tab becomes current with its name, and the
    // main window takes the measure tab back.
    ParamList tab;
    tab.setShort(0, 1);
    CMD_Execute("Select Main Tab", tab, output);
    EXPECT_EQ(gCurrentMainTab, 1);
    String name;
    ParamList ask;
    ask.setShort(0, 1);
    ask.setPointer(1, &name);
    CMD_Execute("Get Tab Name", ask, output);
    EXPECT_TRUE(name == currentText("ProgramTab"));
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, 5);
    mainWindow()->selectTab(kTabMeasure);
    EXPECT_EQ(gCurrentMainTab, 0);
    EVT_ProcessEvents();
    EXPECT_EQ(gViewMode, resting);
    // The tool bar's commands are the library's: on the measure tab with nothing measured the
    // feature groups' separator shows, the program group's hides, and a place has its face.
    ParamList state;
    CMD_Execute("Get TB State", input, state);
    int32_t hidden = -1;
    state.getLong(0, hidden);
    EXPECT_EQ(hidden, 0);
    CMD_Execute("Get Prog TB State", input, state);
    state.getLong(0, hidden);
    EXPECT_EQ(hidden, 1);
    ParamList face;
    CMD_Execute("Get TB Bitmap", press, face);
    void* bitmap = nullptr;
    face.getPointer(0, bitmap);
    EXPECT_NE(bitmap, nullptr);
    // The create button reaches the create windows (nothing measured: nothing opens).
    openCreateWindow();
}

// The main window holds the top-right pad with its strip and the status bar; the help and the
// calibration commands are the pad's, and each refuses a second run while one is open.
void topRightPadIsTheMainWindows()
{
    CountPtr<Control> found;
    ASSERT_TRUE(gDesktop->findChildById(1001, found));
    EXPECT_EQ(found->getRect()->getLeft(), gSystemConfig.isFull3D() ? 401 : (gSystemConfig.isOeEnabled() ? 461 : 524));
    ASSERT_TRUE(gDesktop->findChildById(1002, found));
    EXPECT_STREQ(static_cast<ButtonControl&>(*found).getPressCommand().c_str(), "Undo");
    EXPECT_TRUE(gDesktop->findChildById(1009, found));
    EXPECT_TRUE(gDesktop->findChildById(1026, found));
    LogCapture log;
    ParamList input;
    ParamList output;
    gHelpOpen = true;
    EXPECT_EQ(CMD_Execute("Help", input, output), 0);
    gHelpOpen = false;
    gTsCalibrating = true;
    EXPECT_EQ(CMD_Execute("Calibrate Touch Screen", input, output), 0);
    gTsCalibrating = false;
    EXPECT_FALSE(log.contains("Not built yet"));
}

// The main window holds the feature display pane, the one the live position refreshes.
void featureDisplayPaneIsTheMainWindows()
{
    ASSERT_NE(gFLCenterWindow, nullptr);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_EQ(mainWindow()->flCenterWindow(), static_cast<Control*>(gFLCenterWindow));
    EXPECT_EQ(gFLCenterWindow->getId(), 1005);
}

// A touch on a row's label on the data page runs the toggle the program answers: the first row's
// label the position display, a flat circle's third row its radius or diameter.
void rowLabelsRunTheProgramsToggles()
{
    ASSERT_NE(gFLCenterWindow, nullptr);
    ASSERT_TRUE(gSetupSettings.isValid() && gDisplaySettings.isValid());
    const int32_t oldView = gViewMode;
    const int32_t oldMode = gDisplaySettings->getDisplayMode();
    const bool oldRadius = gSetupSettings->getCircleRadDiam();
    const CountPtr<Feature> oldFeature = gLastFeature;
    testUnit().setViewMode(1);
    gDisplaySettings->setDisplayMode(0);
    CountPtr<Feature> circle(new CircleFeature);
    circle->getMathFeat()->setProjection(Projection::kXY);
    gLastFeature = circle;
    // The middle of row n's label: 48 x 80 above its pen at (156, 160 + 75 * n).
    auto touchLabel = [](int32_t row) {
        ScrContext context;
        gFLCenterWindow->paint(context, 0, 0, 0);
        const ScrPoint label(156 + 24, 160 + 75 * row - 40);
        gFLCenterWindow->touchPress(label, 0);
        gFLCenterWindow->touchRelease(label);
    };
    touchLabel(2);
    EXPECT_EQ(gSetupSettings->getCircleRadDiam(), !oldRadius);
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 0);
    touchLabel(0);
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 1);
    EXPECT_EQ(gSetupSettings->getCircleRadDiam(), !oldRadius);

    gSetupSettings->setCircleRadDiam(oldRadius);
    gDisplaySettings->setDisplayMode(oldMode);
    gLastFeature = oldFeature;
    testUnit().setViewMode(oldView);
}

// The change commands are the main screens' own: a choice handled lets stage movement bring the
// DRO back.
void changeCommandsAreBound()
{
    const CountPtr<Feature> selected = gLastFeature;
    gLastFeature = CountPtr<Feature>();
    testUnit().setAutoDroEnabled(false);
    ParamList input, output;
    input.setShort(0, 0);
    CMD_Execute("Change Tol Button", input, output);
    EXPECT_TRUE(gAutoDroEnabled);
    testUnit().setAutoDroEnabled(false);
    CMD_Execute("Change Fit Routine Button", input, output);
    EXPECT_TRUE(gAutoDroEnabled);
    gLastFeature = selected;
}

// The main library's program list and file commands are the main screens' own: a copy of the
// settings image goes to the drive without a question when none is there, the program list
// answers for its rows, and the position display toggles.
void programListAndFileCommandsAnswer()
{
    char copy[4096];
    ASSERT_TRUE(FileIoUsb::completeName("settings.bin", copy, sizeof copy));
    std::remove(copy);
    ParamList none;
    ParamList out;
    EXPECT_EQ(CMD_Execute("Save Settings", none, out), 1);
    FILE* saved = std::fopen(copy, "rb");
    ASSERT_NE(saved, nullptr);
    std::fseek(saved, 0, SEEK_END);
    EXPECT_EQ(std::ftell(saved), 2097152L);
    std::fclose(saved);
    std::remove(copy);

    ParamList row;
    String name("not emptied");
    row.setShort(0, 30);
    row.setPointer(1, &name);
    ParamList answer;
    EXPECT_EQ(CMD_Execute("Get Program Info", row, answer), 1);
    EXPECT_TRUE(name.isEmpty());

    const int32_t mode = gDisplaySettings->getDisplayMode();
    gDisplaySettings->setDisplayMode(2);
    CMD_Execute("TogglePositionDisplayMode", none, out);
    EXPECT_EQ(gDisplaySettings->getDisplayMode(), 0);
    gDisplaySettings->setDisplayMode(mode);
}

const Links kScreenLinks{
    {"main screens", mainScreensAnswerTheirUsers},
    {"top-right pad", topRightPadIsTheMainWindows},
    {"feature display pane", featureDisplayPaneIsTheMainWindows},
    {"row label toggles", rowLabelsRunTheProgramsToggles},
    {"change commands", changeCommandsAreBound},
    {"program list and file commands", programListAndFileCommandsAnswer},
};

}  // namespace
}  // namespace wiring
