#include "UiFixture.h"
#include "support/fakes/MainLoopSteps.h"
#include "support/fakes/ProbesFake.h"

#include "clientex/HostShell.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemProjection.h"
#include "misc/TimerCmdList.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/windows/ProbeCommands.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "programs/core/UndoAction.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/shell/MainCommands.h"
#include "services/ScopedService.h"
#include "setup/EncodersPage.h"
#include "setup/SetupWindow.h"
#include "storage/SramApi.h"
#include "string/QuickString.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/RecordingSerial.h"
#include "support/fakes/RecordingSerialPort.h"
#include "support/fakes/SetupFake.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace {

std::string utf8(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// The texts of the boxes that opened, each answered at once with the answer of the test.
std::vector<std::string> gAsked;
std::vector<int32_t> gBoxWidths;
int32_t gAnswer = MessageBoxWindow::kAnswerNo;
void (*gInsideBox)() = nullptr;

void answerBoxes(void*)
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    gAsked.push_back(utf8(box->getMessageText()));
    gBoxWidths.push_back(box->getRect()->getWidth());
    if (gInsideBox != nullptr)
        gInsideBox();
    box->setAnswer(gAnswer);
    box->close(false);
}

int gProbeStateChanges = 0;

int32_t countProbeState(ParamList&, ParamList&)
{
    ++gProbeStateChanges;
    return 0;
}

// The Teach Probe window's modal loop as the operator ends it: its first step runs the posted
// commands, the next closes it, once no box is open over it. Each window run is counted, and the
// holders' teaching and location as they stood when it closed (closing ends the teaching).
int gProbeWindowsRun = 0;
const ProbeWindow* gSeenProbeWindow = nullptr;
bool gCalibratingAtClose = false;
bool gLocatingAtClose = false;
bool gQualifyAfterLocateAtClose = false;

void closeProbeWindow(void*)
{
    if (gProbeWindow == nullptr || !gProbeWindow->isRunning())
        return;
    if (gProbeWindow != gSeenProbeWindow) {
        gSeenProbeWindow = gProbeWindow;
        ++gProbeWindowsRun;
        return;
    }
    // A box over the window (the teaching's prompt) is the desktop's last child.
    CountPtr<Control> top;
    ControlList* children = gDesktop.isValid() ? gDesktop->getChildren() : nullptr;
    for (auto* at = children != nullptr ? children->firstPos() : nullptr; children != nullptr && children->validPos(at);
         at = children->nextPos(at))
        children->getPos(at, top);
    if (top.isValid() && &*top != gProbeWindow)
        return;
    if (gProbeHolderManager.isValid()) {
        gCalibratingAtClose = gProbeHolderManager->isCalibrating();
        gLocatingAtClose = gProbeHolderManager->isLocatingSphere();
        gQualifyAfterLocateAtClose = gProbeHolderManager->isQualifyAfterLocate();
    }
    gSeenProbeWindow = nullptr;
    gProbeWindow->close(true);
}

struct Undone : UndoAction {
    void undo() override {}
};

class MainScreens : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mOldDisplay = gDisplaySettings;
        EVT_Register("Set Machine Zero", 128, true, setMachineZeroEvent);
        EVT_Register("RefMarksComplete", 128, true, refMarksCompleteEvent);
        EVT_Register("Begin Measurement Event", 128, true, beginMeasurementEvent);
        EVT_Register("Probe State Changed", 128, true, countProbeState);
        CMD_Register("Teach Probe", teachProbeCommand);
        CMD_Register("Select Main Tab", selectMainTabCommand);
        EVT_Register("Main Active Tab Changed Event", 128, true, mainActiveTabChangedEvent);
        registerMessageBoxCommands();
        // The probes' settings and a Teach Probe window whose modal loop runs the posted commands.
        gProbeSettings.setQualificationSphereDiameter(25.0);
        gProbeSettings.setQualifyAtStartup(true);
        gProbeSettings.setFindQualSphereAtStartup(false);
        mSteps.emplace([] { idleTick(); });
        // Before the boxes' answer: a box answered in this step still covers the window.
        addIdleCallback(closeProbeWindow, nullptr);
        addIdleCallback(answerBoxes, nullptr);
        gProbeWindowsRun = 0;
        gSeenProbeWindow = nullptr;
        gAsked.clear();
        gBoxWidths.clear();
        gAnswer = MessageBoxWindow::kAnswerNo;
        gInsideBox = nullptr;
        gProbeStateChanges = 0;
        resetMainStartup();
        testUnit().setSetupActive(false);
        testUnit().setMeasuring(false);
        gSystemConfig.setQAxisEnabled(false);
        gSystemConfig.setZAxisEnabled(true);
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        gMeasuredFeature = CountPtr<Feature>();
    }

    void TearDown() override
    {
        removeIdleCallback(answerBoxes);
        removeIdleCallback(closeProbeWindow);
        if (gProbeWindow != nullptr)
            gProbeWindow->close(false);
        resetMainStartup();
        // The start makes the setup centre's frame.
        forgetSetupCentre();
        // The start makes the display settings where there were none.
        gDisplaySettings = mOldDisplay;
        gMainWindow = CountPtr<Control>();
        gMeasuredFeature = CountPtr<Feature>();
        gLastFeature = CountPtr<Feature>();
        mSteps.reset();
        // The events that the toolkit's tear-down still delivers find no probes.
        ScopedService<Probes> noProbes{nullptr, probes, setProbes};
        gProbeHolderManager = CountPtr<ProbeHolderManager>();
        gProbeSettings = ProbeSettings();
        UiTest::TearDown();
    }

    CountPtr<DisplaySettings> mOldDisplay;

    void start()
    {
        ParamList none;
        ParamList registered;
        startTarvoEvent(none, registered);
    }

    static void raise(int32_t (*handler)(ParamList&, ParamList&), int32_t value = 0)
    {
        ParamList arguments;
        arguments.setLong(0, value);
        ParamList registered;
        handler(arguments, registered);
    }

    static int32_t run(int32_t (*command)(ParamList&, ParamList&, ParamList&), bool withShort = false,
                       int16_t value = 0)
    {
        ParamList input;
        if (withShort)
            input.setShort(0, static_cast<uint16_t>(value));
        ParamList output;
        ParamList registered;
        return command(input, output, registered);
    }

    static bool dirty(int16_t id)
    {
        CountPtr<Control> pane;
        return gDesktop->findChildById(id, pane) && pane->isDirty();
    }
    static void markClean(int16_t id)
    {
        CountPtr<Control> pane;
        if (gDesktop->findChildById(id, pane))
            pane->setDirty(false);
    }

    // The start makes the holder manager; the settings are written by the tests.
    KeepGlobal<ProbeSettings> mKeepProbeSettings{gProbeSettings};
    KeepGlobal<CountPtr<ProbeHolderManager>> mKeepManager{gProbeHolderManager};
    ProbesFake mProbes;
    std::optional<MainLoopSteps> mSteps;
    SetupFake mSetup;
    RecordingSerial mSerial;
    RecordingSerialPort mPort;
};

int gIdleCalls = 0;
void countIdle(void*) { ++gIdleCalls; }

}  // namespace

TEST_F(MainScreens, nothingRunsBeforeTheStartEventAndTheStartBuildsTheScreens)
{
    gIdleCalls = 0;
    addIdleCallback(countIdle, nullptr);
    EXPECT_FALSE(idleTick());
    systemStatusStep();
    EXPECT_EQ(gIdleCalls, 0);
    EXPECT_EQ(mPort.services(), 0);

    gCurrentRefFrame = 7;
    start();
    EXPECT_TRUE(gMainStarted);
    ASSERT_NE(mainWindow(), nullptr);
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_EQ(gViewMode, 1);  // no video edge detection
    EXPECT_EQ(gCurrentRefFrame, 1);
    CountPtr<RefFrame> frame;
    EXPECT_TRUE(gRefFrames.find(0L, frame));
    EXPECT_TRUE(gRefFrames.find(1L, frame));
    idleTick();
    EXPECT_EQ(gIdleCalls, 1);
    removeIdleCallback(countIdle);
}

TEST_F(MainScreens, theFirstStatusStepAsksOnceAndNoLeavesTheUnitRunning)
{
    start();
    // A nested status step (the box's own loop) must not ask again.
    gInsideBox = [] { systemStatusStep(); };
    EXPECT_TRUE(isMainStartupPending());
    systemStatusStep();
    // The touch screen of a new unit is not calibrated; the image's state decides the first notice.
    std::vector<std::string> asked;
    std::vector<int32_t> widths;  // the toolkit's centred boxes are one pixel wider than asked
    if (sramIsDamaged()) {
        asked.push_back(utf8(lookupText("MemoryCorruption")));
        widths.push_back(401);
    }
    asked.push_back(utf8(lookupText("TsNeedsCalibration")));
    widths.push_back(426);
    EXPECT_EQ(gAsked, asked);
    EXPECT_EQ(gBoxWidths, widths);
    EXPECT_FALSE(isMainStartupPending());
    systemStatusStep();
    EXPECT_EQ(gAsked, asked);
    EXPECT_EQ(mPort.services(), static_cast<int>(asked.size()) + 2);  // nested steps service them too
}

TEST_F(MainScreens, theStatusStepRefreshesTheDroRowsOfTheAxesPresentUnlessHelpIsOpen)
{
    start();
    systemStatusStep();
    for (bool help : {true, false}) {
        SCOPED_TRACE(help);
        gDesktop->setDirty(false);
        gHelpOpen = help;
        systemStatusStep();
        EXPECT_EQ(dirty(WID_DRO_X), !help);
        EXPECT_EQ(dirty(WID_DRO_Z), !help);
        EXPECT_FALSE(dirty(WID_DRO_Q));  // the Q axis is disabled
    }
    gHelpOpen = false;
}

TEST_F(MainScreens, withoutReferenceMarksTheChainGoesStraightToTeaching)
{
    start();
    raise(setMachineZeroEvent);
    EVT_ProcessEvents();  // "RefMarksComplete"
    // Qualify at start-up, no sphere search: the probe window opens and teaching starts inside it.
    EXPECT_EQ(gProbeWindowsRun, 1);
    EXPECT_EQ(gProbeWindow, nullptr) << "the operator closed it";
    EXPECT_EQ(gAsked, std::vector<std::string>{utf8(lookupText("TeachProbePrompt"))});
    ASSERT_TRUE(gProbeHolderManager.isValid()) << "the start makes the holder manager";
    EXPECT_TRUE(gCalibratingAtClose);
    EXPECT_FALSE(gQualifyAfterLocateAtClose);
}

TEST_F(MainScreens, locatingTheSphereBeginsAMeasurementAndWithoutDiameterNothingRuns)
{
    start();
    gProbeSettings.setFindQualSphereAtStartup(true);
    EXPECT_EQ(run(locateNowCommand, true, 1), 1);
    ASSERT_TRUE(gProbeHolderManager.isValid());
    EXPECT_TRUE(gProbeHolderManager->isLocatingSphere());
    EXPECT_FALSE(gProbeHolderManager->isCalibrating());
    EXPECT_TRUE(gMeasuredFeature.isValid());
    EVT_ProcessEvents();
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gProbeStateChanges, 1);
    EXPECT_EQ(gAsked, std::vector<std::string>{utf8(lookupText("LocateSpherePrompt"))});

    gAsked.clear();
    gProbeSettings.setQualificationSphereDiameter(0.0);
    EXPECT_EQ(run(locateNowCommand, true, 1), 0);  // prompting: silent
    EXPECT_TRUE(gAsked.empty());
    EXPECT_EQ(run(teachProbeCommand, true, 0), 0);  // the button: says why
    EXPECT_EQ(gAsked, std::vector<std::string>{utf8(lookupText("QualDiamNotSet"))});
}

TEST_F(MainScreens, teachProbeOpensTheWindowOnceAndAgainOnlyRestarts)
{
    start();
    EXPECT_EQ(run(teachProbeCommand, true, 0), 1);
    EXPECT_EQ(gProbeWindowsRun, 1);
    ASSERT_TRUE(gProbeHolderManager.isValid());
    EXPECT_TRUE(gCalibratingAtClose) << "teaching ran inside the window";
    // With a window open the command runs no second one: it restarts the teaching.
    const CountPtr<Control> open = openProbeWindow();
    ASSERT_TRUE(open.isValid());
    gProbeHolderManager->setCalibrating(false);
    gProbeHolderManager->setLocatingSphere(true);
    EXPECT_EQ(run(teachProbeCommand, true, 0), 1);
    EXPECT_EQ(gProbeWindowsRun, 1);
    EXPECT_EQ(gProbeWindow, &*open);
    EXPECT_TRUE(gProbeHolderManager->isCalibrating());
    EXPECT_FALSE(gProbeHolderManager->isLocatingSphere()) << "teaching replaces the sphere's location";
    EXPECT_TRUE(gAsked.empty());  // no prompt from the button
    gProbeWindow->close(true);
    EXPECT_EQ(gProbeWindow, nullptr);
}

TEST_F(MainScreens, viewEventsChooseTheRestingViewAndMarkThePanes)
{
    start();
    gSetupSettings->setProbingViewMode(4);
    gSetupSettings->setSingleDisplayMode(false);
    gDesktop->setDirty(false);
    raise(showDroEvent);
    EXPECT_EQ(gViewMode, 1);
    EXPECT_TRUE(dirty(WID_LEFT_SIDE));
    EXPECT_TRUE(dirty(WID_MAIN_TABS));

    // "Show Prog Event" twice: one switch, then only the centre area.
    raise(showProgEvent);
    EXPECT_EQ(gViewMode, 5);
    EXPECT_EQ(mainWindow()->currentTab(), 1);
    gDesktop->setDirty(false);
    raise(showProgEvent);
    EXPECT_TRUE(dirty(WID_CENTRE_AREA));
    EXPECT_FALSE(dirty(WID_LEFT_SIDE));

    // "Show DRO Event" leaves the program tab for a measure tab.
    raise(showDroEvent);
    EXPECT_EQ(mainWindow()->currentTab(), 0);
}

TEST_F(MainScreens, whileSetupIsShownBeginMeasurementOnlyChangesTheState)
{
    start();
    gSetupSettings->setProbingViewMode(0);
    gSetupSettings->setSingleDisplayMode(false);
    gPointsEntered = 5;
    gParentCount = 2;
    gMeasurement.setConstructionSelect(true);
    testUnit().setSetupActive(true);
    gDesktop->setDirty(false);
    raise(beginMeasurementEvent, 0);
    EXPECT_TRUE(gMeasuring);
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_EQ(gParentCount, 0);
    EXPECT_FALSE(gMeasurement.constructionSelect());
    ASSERT_TRUE(gMeasurement.points().isValid());
    EXPECT_EQ(gViewMode, 0);
    EXPECT_FALSE(dirty(WID_MAIN_TITLE));
    EXPECT_FALSE(dirty(WID_POINT_COUNT));

    // Keep flag 1 keeps the points and the selection.
    testUnit().setSetupActive(false);
    gPointsEntered = 3;
    gMeasurement.setConstructionSelect(true);
    raise(beginMeasurementEvent, 1);
    EXPECT_EQ(gPointsEntered, 3);
    EXPECT_TRUE(gMeasurement.constructionSelect());
    EXPECT_TRUE(dirty(WID_MAIN_TITLE));
}

TEST_F(MainScreens, aMissingPaneIsLoggedAndSkipped)
{
    start();
    CountPtr<Control> title;
    ASSERT_TRUE(gDesktop->findChildById(WID_MAIN_TITLE, title));
    ASSERT_NE(mainWindow()->topLeft(), nullptr);
    mainWindow()->topLeft()->removeChild(title);
    LogCapture log;
    raise(beginMeasurementEvent, 0);
    EXPECT_TRUE(log.contains("could not find WID_MAIN_TITLE window"));
    EXPECT_TRUE(dirty(WID_MAIN_CENTER));
}

TEST_F(MainScreens, aPointIsAddedBelowTheFeaturesMaximumAndBelowNinetyNine)
{
    EXPECT_FALSE(canAddPoint());  // no measured feature
    gMeasuredFeature = new Feature;
    gPointsEntered = 98;
    EXPECT_TRUE(canAddPoint());
    gPointsEntered = kMaxMeasurePoints;
    EXPECT_FALSE(canAddPoint());
}

TEST_F(MainScreens, aNewPartLeavesTheUnitAsAfterStartUp)
{
    start();
    for (bool full3d : {false, true}) {
        SCOPED_TRACE(full3d);
        gSystemConfig.setFull3D(full3d);
        gFeatureList->add(CountPtr<Feature>(new Feature));
        gMeasuredFeature = new Feature;
        gLastFeature = gMeasuredFeature;
        testUnit().setMeasuring(true);
        gRefFrames.insert(5L, CountPtr<RefFrame>(new RefFrame));
        gCurrentRefFrame = 5;
        pushUndo(new Undone);
        mainWindow()->selectTab(1);

        run(newPartUserCommand);
        EXPECT_EQ(gAsked, std::vector<std::string>{utf8(lookupText("NewPartOK"))});
        EXPECT_EQ(gFeatureList->getCount(), 1);  // No keeps the part
        gAnswer = MessageBoxWindow::kAnswerYes;
        gAsked.clear();
        run(newPartUserCommand);

        EXPECT_EQ(gFeatureList->getCount(), 0);
        EXPECT_FALSE(gMeasuredFeature.isValid());
        EXPECT_FALSE(gLastFeature.isValid());
        EXPECT_FALSE(gMeasuring);
        EXPECT_EQ(gCurrentRefFrame, 1);
        CountPtr<RefFrame> frame;
        EXPECT_TRUE(gRefFrames.find(0L, frame));
        EXPECT_TRUE(gRefFrames.find(1L, frame));
        EXPECT_FALSE(gRefFrames.find(5L, frame));
        EXPECT_EQ(gUndoStack.count(), 0u);
        EXPECT_STREQ(Projection::nameOf(gSystemProjection.getCode()), full3d ? "**" : "XY");
        EXPECT_EQ(mainWindow()->currentTab(), 0);
        EXPECT_EQ(gViewMode, restingViewMode());

        // An empty part is reset without asking.
        gAsked.clear();
        run(newPartUserCommand);
        EXPECT_TRUE(gAsked.empty());
        gAnswer = MessageBoxWindow::kAnswerNo;
    }
    gSystemConfig.setFull3D(false);
}

// Under the setup centre's cover a view event only keeps the view it would show: the main window
// is not laid out beneath the cover, nor a pane marked. Uncovered, the main window lays out.
TEST_F(MainScreens, aViewEventUnderTheSetupCoverKeepsOnlyTheMode)
{
    start();
    gSetupSettings->setSingleDisplayMode(false);
    struct Case {
        const char* name;
        int32_t (*event)(ParamList&, ParamList&);
        int32_t argument;
        int32_t coveredMode;
    };
    const Case cases[] = {
        {"Begin Measurement Event", beginMeasurementEvent, 0, 0},
        {"Show FL Event", showFlEvent, 1, 1},
        {"Show DRO Event", showDroEvent, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainWindow()->setViewMode(5, false);  // the program view, which no event asks for
        const int32_t laidOut = mainWindow()->modeWord();
        ASSERT_EQ(laidOut / 256, 5);
        // The main window keeps the views it shows as the stored ones: set them after it.
        gSetupSettings->setProbingViewMode(0);  // resting on the video
        gSetupSettings->setFeatureViewMode(1);  // the feature list in the part view
        testUnit().setSetupActive(true);
        markClean(WID_MAIN_TITLE);
        raise(c.event, c.argument);
        EXPECT_EQ(gViewMode, c.coveredMode);
        EXPECT_EQ(mainWindow()->modeWord(), laidOut);
        EXPECT_FALSE(dirty(WID_MAIN_TITLE));

        testUnit().setSetupActive(false);
        mainWindow()->setViewMode(5, false);
        markClean(WID_MAIN_TITLE);
        raise(c.event, c.argument);
        EXPECT_NE(gViewMode, 5);
        EXPECT_EQ(mainWindow()->modeWord() / 256, gViewMode);
        EXPECT_TRUE(dirty(WID_MAIN_TITLE));
    }
}

TEST_F(MainScreens, theEncoderPageTeachesOnlyWhileSetupShowsIt)
{
    start();
    const CountPtr<Control> held = makeEncodersPage();
    ASSERT_TRUE(held.isValid());
    auto& page = static_cast<SetupCenterEncodersWindow&>(*held);
    gDatum->setAxisCount(0, 1234.0);
    gSetupSettings->setMZCounts(0, 7);
    run(setMzPosCommand);  // setup not shown
    EXPECT_EQ(gSetupSettings->getMZCounts(0), 7);
    testUnit().setSetupActive(true);
    run(setMzPosCommand);
    EXPECT_EQ(gSetupSettings->getMZCounts(0), 1234);

    // Axis 2 on a unit without Z is the Q axis; a hostile count is refused.
    gSystemConfig.setZAxisEnabled(false);
    page.axisChoice()->setValueText(QuickString("2"));
    ASSERT_EQ(page.getSelectedAxis(), 3);
    gDatum->setAxisCount(3, 1e300);
    gSetupSettings->setMZCounts(3, 9);
    run(setMzPosCommand);
    EXPECT_EQ(gSetupSettings->getMZCounts(3), 9);
    gDatum->setAxisCount(3, -55.0);
    run(setMzPosCommand);
    EXPECT_EQ(gSetupSettings->getMZCounts(3), -55);
    EXPECT_EQ(gSetupSettings->getMZCounts(2), 0);
}
