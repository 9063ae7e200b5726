/*
 * Drives the program list window with key codes, touches, paints and commands, and checks what it
 * draws, asks and posts; related events and commands are called directly. The fixture puts the
 * window on gDesktop, answers the name keyboard and the message boxes from queues the tests fill,
 * and writes the two view events into gPaneEvents. Posted events show up there after
 * EVT_ProcessEvents has run, which key() and recordPrograms() do themselves and touch tests must
 * do by hand. The program store, run state and name queue are globals, so SetUp clears them before
 * the window is made.
 */
#include "AnsweredBoxes.h"
#include "KeybdAnswer.h"
#include "ScreenFixture.h"
#include "ScreenShot.h"
#include "partprograms/ProgramControl.h"
#include "support/fakes/ArchiveFake.h"
#include "support/fakes/ProgramFiles.h"
#include "support/fakes/RecordingMeasurementListener.h"
#include "support/fakes/RecordingSerial.h"
#include "support/fakes/RecordingSerialPort.h"

#include "archive/VideoArchive.h"
#include "clientex/UsbDrive.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "misc/DisplaySettings.h"
#include "module/LogHistory.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ProgramOpenWindow.h"
#include "screens/shell/ProgramListCommands.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "ui/ListButtons.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Global because the event handler is a plain function without a fixture to write to. Holds the
// events in the order they ran.
std::vector<std::string> gPaneEvents;

// Serves both view events: the number registered with it, 0 or 1, tells them apart. A row is added
// when the event carries one, so row 8 gives "Show Prog Event 8" and an event without arguments
// the bare name.
int32_t recordPaneEvent(ParamList& arguments, ParamList& registered)
{
    int32_t which = 0;
    registered.getInt(0, which);
    std::string seen = which == 0 ? "Show DRO Event" : "Show Prog Event";
    int16_t row = -1;
    if (arguments.count() > 0 && arguments.getShort(0, row))
        seen += " " + std::to_string(row);
    gPaneEvents.push_back(seen);
    return 0;
}

// Stands on the desktop to count how often a repaint reaches it, then paints as a plain control.
struct PanePaintCounter : Control {
    int paints = 0;
    PanePaintCounter() : Control(ScrRect(0, 0, 9, 9), 77) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override
    {
        ++paints;
        Control::paint(context, x, y, mode);
    }
};

// The scopes, listener, archive and serial fakes are members, so they are in place before SetUp
// and go after TearDown.
class ProgramPane : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;
    KeybdAnswerScope mTypist{answerKeybdName};

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        if (HasFatalFailure())
            return;
        // These texts are their own keys, so a test can compare a box's text with the key it was
        // looked up by.
        for (const char* key : {"RecordProgram", "DeleteProgramWarning", "ProgLockedWarn"})
            gCurrentText->insert(key, key);
        // The program's name takes the place of the #: for P0 the box asks "Run P0?".
        gCurrentText->insert("RunProgram", "Run #?");
        gCurrentText->insert("NoPrograms", "No Programs");
        CMD_Register("Get Program Info", getProgramInfoCommand);
        CMD_Register("Select Program", selectProgramCommand);
        ParamList dro;
        dro.setInt(0, 0);
        EVT_Register("Show DRO Event", 128, true, recordPaneEvent, dro);
        ParamList prog;
        prog.setInt(0, 1);
        EVT_Register("Show Prog Event", 128, true, recordPaneEvent, prog);
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        gProgramManager.setLocked(false);
        gPaneEvents.clear();
        queuedKeybdNames().clear();
        mBoxes.install();
        // Held here as well as by the desktop, so that tests can send keys straight to the pane;
        // TearDown lets go of it before the UI goes down.
        mPane = CountPtr<Control>(new ProgramOpenWindow);
        gDesktop->addChild(mPane);
    }
    void TearDown() override
    {
        // Undoes what measureCircleEvent leaves in the globals: a measured feature and a last type
        // of 1.
        gMeasuredFeature = nullptr;
        gMeasurement.setLastType(15);
        mBoxes.uninstall();
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        mPane = CountPtr<Control>();
        giveBackFontsAndTexts();
        UiTest::TearDown();
    }

    // Records programs through the real recorder, numbering on from those already stored: with
    // three there, nineteen more become P3 to P21. The last one recorded ends up selected.
    static void recordPrograms(int count)
    {
        const int first = gProgramStore.getProgramCount();
        for (int i = 0; i < count; ++i) {
            // assign() replaces the queue, so a name left over from an earlier recording cannot
            // shift the numbering.
            queuedKeybdNames().assign({"P" + std::to_string(first + i)});
            gProgramControl.record();
            gProgramControl.finishRecording(false);
        }
        // Runs the events still waiting from the recordings and then forgets them, so that a
        // test's expected list holds just what the test itself caused.
        EVT_ProcessEvents();
        gPaneEvents.clear();
    }
    void paintAll()
    {
        ScrContext context;
        gDesktop->paint(context, 0, 0, 0);
    }
    // Runs the posted events before returning, so gPaneEvents is up to date for the next check.
    // The result tells whether the pane took the key.
    bool key(int32_t code)
    {
        const bool taken = mPane->keyPress(code);
        EVT_ProcessEvents();
        return taken;
    }
    // Returns the command's selected flag, 1 or 0, and puts the row's name into name. The command
    // writes the name through the pointer in input, not into output.
    static int32_t info(int16_t row, std::string& name)
    {
        ParamList input;
        String text;
        input.setShort(0, static_cast<uint16_t>(row));
        input.setPointer(1, &text);
        ParamList output;
        CMD_Execute("Get Program Info", input, output);
        name = plainText(text);
        // Neither of the two valid answers, so an output left empty cannot pass for "not
        // selected".
        int32_t selected = -1;
        output.getLong(0, selected);
        return selected;
    }

    AnsweredBoxes mBoxes;
    // What the measurement tells the screens, recorded on the way.
    RecordingMeasurementListener mListener;
    ArchiveFake mArchive;
    RecordingSerial mSerial;
    CountPtr<Control> mPane;
};

using Texts = std::vector<std::string>;

TEST_F(ProgramPane, isAGridOfTwentyOneButtonsNumberedDownEachColumnWithTwoRules)
{
    EXPECT_EQ(*mPane->getRect(), ScrRect(10, 95, 799, 508));
    EXPECT_EQ(mPane->getId(), WID_CENTRE_AREA);
    ControlList* children = mPane->getChildren();
    // One ground control over the whole pane, the 21 buttons, then the two rules; the loop relies
    // on this order.
    ASSERT_EQ(children->count(), 1 + 21 + 2);
    int index = 0;
    std::vector<int> ruleLefts;
    for (auto* node = children->firstPos(); node != nullptr; node = children->nextPos(node), ++index) {
        CountPtr<Control> child;
        children->getPos(node, child);
        const ScrRect& r = *child->getRect();
        if (index == 0) {
            EXPECT_EQ(r, ScrRect(0, 0, 789, 413));
        } else if (index <= 21) {
            // Child 9, for example, is column 1, row 1: id 8, at left 285 and top 75 within the
            // pane.
            const int column = (index - 1) / 7, row = (index - 1) % 7;
            SCOPED_TRACE(index);
            EXPECT_NE(dynamic_cast<TextListButton*>(&*child), nullptr);
            EXPECT_EQ(child->getId(), 7 * column + row);
            EXPECT_EQ(r, ScrRect(10 + 275 * column, 25 + 50 * row, 225, 30, ScrRect::kOriginSize));
        } else {
            ruleLefts.push_back(r.getLeft());
            EXPECT_EQ(r.getWidth(), 2);
            EXPECT_EQ(r.getHeight(), 373);
        }
    }
    // Each rule lies in a gap between columns: the first column ends at 234 and the second starts
    // at 285, the second ends at 509 and the third starts at 560.
    EXPECT_EQ(ruleLefts, std::vector<int>({250, 525}));
}

TEST_F(ProgramPane, withoutProgramsShowsOnlyNoProgramsAndEnterOffersARecording)
{
    paintAll();
    // Inside the pane but above the first button's place, which starts at y 120, so this is bare
    // ground.
    const uint16_t background = pixel(20, 110);
    int textPixels = 0;
    for (int x = 200; x < 600; ++x)
        for (int y = 280; y < 330; ++y)
            textPixels += pixel(x, y) != background ? 1 : 0;
    // The message is looked for by its pixels because it does not go into mLinks.texts, as the
    // next check shows.
    EXPECT_GT(textPixels, 300);
    EXPECT_TRUE(mLinks.texts.empty());  // no button painted

    // No answer is scripted, and the box then counts as answered No: it was asked, but no program
    // came of it.
    EXPECT_TRUE(key(16));
    EXPECT_EQ(mBoxes.texts(), Texts({"RecordProgram"}));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kYesNo);
    EXPECT_EQ(gProgramStore.getProgramCount(), 0);  // No
    mBoxes.asked.clear();
    EXPECT_TRUE(key(18));  // nothing to delete, nothing asked
    EXPECT_TRUE(mBoxes.asked.empty());

    mBoxes.script = {MessageBoxWindow::kAnswerYes};
    key(16);
    EXPECT_TRUE(gProgramManager.isRecording());
    // The program is in the store as soon as recording starts, not first when it is finished.
    EXPECT_EQ(gProgramStore.getProgramCount(), 1);
}

TEST_F(ProgramPane, showsTheNamesOfTheFirstShownRowsWithTheSelectedOneHighlighted)
{
    recordPrograms(3);
    gProgramStore.selectListRow(1);
    paintAll();
    // Each sum is the pane's corner, the button's place in the pane, the row's step of 50 and 5
    // pixels into the button: here (25, 175).
    EXPECT_EQ(pixel(10 + 10 + 5, 95 + 25 + 50 + 5), 0xF1FF);  // row 1, selected
    EXPECT_EQ(pixel(10 + 10 + 5, 95 + 25 + 5), 0xFFFF);       // row 0
    EXPECT_EQ(pixel(10 + 285 + 5, 95 + 25 + 5), 0xFFFF);      // an empty button: a white box
    EXPECT_EQ(pixel(10 + 250, 95 + 100), 0x18C6);             // the rules
    // The second of the rule's two pixel columns, as it starts at 525.
    EXPECT_EQ(pixel(10 + 526, 95 + 300), 0x18C6);
    Texts drawn;
    for (const RecordingLinks::Text& t : mLinks.texts)
        drawn.push_back(t.text);
    // Empty buttons paint their box but no text, so three programs give three texts.
    EXPECT_EQ(drawn, Texts({"P0", "P1", "P2"}));
    ASSERT_EQ(mLinks.texts.size(), 3u);
    EXPECT_EQ(mLinks.texts[0].scheme, 0);
    EXPECT_EQ(mLinks.texts[1].scheme, 4);  // the selected program
    // The button's last column on the screen is 244, and the text ends 10 pixels before it.
    EXPECT_EQ(mLinks.texts[1].right, 10 + 10 + 224 - 10);

    // For review, with the names drawn.
    setUiLinks(nullptr);
    fillScreen(0x5995);
    paintAll();
    EXPECT_FALSE(writeScreenShot("program-list").empty());
    // The recorder has to be back before the count of the 22 programs' names below.
    setUiLinks(&mLinks);

    // Of 22 names, 21 buttons show 21.
    recordPrograms(19);
    mLinks.texts.clear();
    paintAll();
    EXPECT_EQ(gProgramStore.getProgramCount(), 22);
    EXPECT_EQ(mLinks.texts.size(), 21u);
}

TEST_F(ProgramPane, programInfoAndSelectionFollowTheRowsShown)
{
    std::string name;
    EXPECT_EQ(info(0, name), 1);  // the selected row, even with no program
    EXPECT_EQ(name, "");
    EXPECT_EQ(info(3, name), 0);
    recordPrograms(3);
    // Recording leaves the newest program selected, here the third, in row 2.
    EXPECT_EQ(info(2, name), 1);
    EXPECT_EQ(name, "P2");
    EXPECT_EQ(info(0, name), 0);
    EXPECT_EQ(name, "P0");
    EXPECT_EQ(info(7, name), 0);
    EXPECT_EQ(name, "");
    // Without a pointer for the name the command still has to answer the selection. selected
    // starts at 0, so the 1 can come from nowhere else.
    ParamList noText;
    noText.setShort(0, 2);
    ParamList output;
    CMD_Execute("Get Program Info", noText, output);
    int32_t selected = 0;
    output.getLong(0, selected);
    EXPECT_EQ(selected, 1);

    // A touch on a button selects its program; an empty row keeps the selection; both show the
    // program view with the command's arguments.
    gDesktop->touchPress(ScrPoint(10 + 10 + 20, 95 + 25 + 10), 0);
    EVT_ProcessEvents();
    EXPECT_EQ(gProgramStore.getSelectedProgramRow(), 0);
    gDesktop->touchPress(ScrPoint(10 + 285 + 20, 95 + 25 + 50 + 10), 0);  // id 8: no program
    EVT_ProcessEvents();
    EXPECT_EQ(gProgramStore.getSelectedProgramRow(), 0);
    EXPECT_EQ(gPaneEvents, Texts({"Show Prog Event 0", "Show Prog Event 8"}));
}

TEST_F(ProgramPane, hardKeysRunDeleteOrLeaveAndOnlyPowerPassesThrough)
{
    recordPrograms(2);
    // recordPrograms left the second program selected, so the first is chosen by hand.
    gProgramStore.selectListRow(0);
    EXPECT_TRUE(key(16));  // No: nothing runs
    EXPECT_EQ(mBoxes.texts(), Texts({"Run P0?"}));
    EXPECT_FALSE(gProgramManager.isRunning());

    mBoxes.asked.clear();
    EXPECT_TRUE(key(18));
    EXPECT_EQ(mBoxes.texts(), Texts({"DeleteProgramWarning"}));
    EXPECT_EQ(gProgramStore.getProgramCount(), 2);
    mBoxes.script = {MessageBoxWindow::kAnswerYes};
    key(18);
    EXPECT_EQ(gProgramStore.getProgramCount(), 1);
    std::string name;
    info(0, name);
    // The rows close up after a deletion: P1 has moved into row 0.
    EXPECT_EQ(name, "P1");
    EXPECT_EQ(gPaneEvents, Texts({"Show Prog Event"})) << "the list shows the deletion";
    EXPECT_EQ(gUndoStack.count(), 1u) << "the deletion can be undone";
    gPaneEvents.clear();
    // Takes the deletion off the global undo stack again.
    clearUndo();

    gProgramManager.setLocked(true);
    mBoxes.asked.clear();
    // A Yes stands ready, so the unchanged count shows that the lock stops the deletion and not a
    // No.
    mBoxes.script = {MessageBoxWindow::kAnswerYes};
    key(18);
    EXPECT_EQ(mBoxes.texts(), Texts({"ProgLockedWarn"}));
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kNoButtons);
    EXPECT_EQ(gProgramStore.getProgramCount(), 1);
    gProgramManager.setLocked(false);

    mBoxes.asked.clear();
    EXPECT_TRUE(key(17));
    EXPECT_TRUE(key(19));
    EXPECT_EQ(gPaneEvents, Texts({"Show DRO Event", "Show DRO Event"}));
    // The one key tried here that the pane hands on; 7 and 1 are taken without a box being asked.
    EXPECT_FALSE(key(20));
    EXPECT_TRUE(key(7));
    EXPECT_TRUE(key(1));
    EXPECT_TRUE(mBoxes.asked.empty());
}

TEST_F(ProgramPane, quickActionsStartACircleOnlyWhenNothingElseIsGoingOn)
{
    ParamList none;
    ParamList registered;
    struct Case {
        // Each of the three states blocks the measurement by itself; with none set, one begins.
        bool measuring, setup, modal;
        size_t begun;
    } cases[] = {{false, false, false, 1}, {true, false, false, 0}, {false, true, false, 0}, {false, false, true, 0}};
    for (const Case& c : cases) {
        mListener.measurementsBegun = 0;
        testUnit().setMeasuring(c.measuring);
        testUnit().setSetupActive(c.setup);
        testUnit().setModalActive(c.modal);
        measureCircleEvent(none, registered);
        EXPECT_EQ(size_t(mListener.measurementsBegun), c.begun);
    }
    testUnit().setMeasuring(false);
    testUnit().setSetupActive(false);
    testUnit().setModalActive(false);
    mListener.measurementsBegun = 0;
    // Emptied so that the feature checked below can come from this one event and not from the
    // cases before.
    gMeasuredFeature = nullptr;
    ParamList none2;
    measureCircleEvent(none2, registered);
    EXPECT_EQ(mListener.measurementsBegun, 1);
    // An ASSERT, because the next lines reach through the pointer.
    ASSERT_TRUE(gMeasuredFeature.isValid());
    EXPECT_EQ(gMeasuredFeature->getType(), 1);  // a circle, not the create window
    EXPECT_FALSE(gMeasuredFeature->flags().isHeightFeature());
    EXPECT_EQ(gMeasurement.lastType(), 1);
    // "Send All" sends the marked feature down port 0; with nothing marked, current or listed,
    // nothing goes.
    KeepGlobal<CountPtr<FeatureList>> keepList{gFeatureList};
    KeepGlobal<Array<long>> keepMarked{gMarkedFeatureIds};
    // An empty list, so the first send has nothing to fall back on and the port stays silent.
    gFeatureList = new FeatureList;
    RecordingSerialPort port;
    sendAllEvent(none, registered);
    EXPECT_EQ(port.sent(), "");
    CountPtr<Feature> point(new PointFeature);
    point->setMarked(true);
    gFeatureList->add(point);
    sendAllEvent(none, registered);
    const std::string sent = port.sent();
    // Leaves the report's layout open: the name heading and the point's label must be in it
    // somewhere.
    EXPECT_NE(sent.find(plainText(lookupText("Name"))), std::string::npos) << sent;
    EXPECT_NE(sent.find(plainText(point->getLabel())), std::string::npos) << sent;
}

TEST_F(ProgramPane, thePositionDisplayTogglesBetweenCartesianAndPolarAndSavesAtOnce)
{
    gDisplaySettings = new DisplaySettings();
    // Mode before and after: 0 and 1 change places, 2 goes to 0, and 3 stays as it is.
    const int32_t cases[][2] = {{0, 1}, {1, 0}, {2, 0}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        gDisplaySettings->setDisplayMode(c[0]);
        ParamList none, output, registered;
        togglePositionDisplayModeCommand(none, output, registered);
        EXPECT_EQ(gDisplaySettings->getDisplayMode(), c[1]);
        // Read back with no save call in between, so the command itself must have stored it. The
        // default of -1 is none of the expected modes, so a missing entry fails.
        EXPECT_EQ(sramRead(12, "DisplayMode", int32_t(-1)), c[1]);
    }
    gDisplaySettings = nullptr;
}

TEST_F(ProgramPane, theDriveChangeClosesTheDrivesImagesAndRepaintsTheProgramView)
{
    PanePaintCounter* counter = new PanePaintCounter;
    gDesktop->addChild(CountPtr<Control>(counter));
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    const uint32_t drive = gUsbDriveInstalled;
    // closes is 1 where the archive must return to the internal images, which takes a drive that
    // is gone and VED enabled. paints is 1 in views 5 and 6 and 0 in view 1.
    struct Case {
        uint32_t drive;
        bool ved;
        int32_t view;
        int closes;
        int paints;
    } cases[] = {{0, true, 1, 1, 0}, {1, true, 1, 0, 0}, {0, false, 1, 0, 0}, {1, true, 5, 0, 1}, {1, true, 6, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view * 10 + c.closes);
        // The archive shows the drive's images, then the drive comes or goes.
        gUsbDriveInstalled = 1;
        gVideoArchive.selectUsbDrive();
        // The archive must really be on the drive first, or finding it on the internal images
        // later would prove nothing.
        ASSERT_TRUE(gVideoArchive.isUsbDrive());
        gUsbDriveInstalled = c.drive;
        gSystemConfig.setVedEnabled(c.ved);
        testUnit().setViewMode(c.view);
        // Cleared after the view mode is set, so that what is counted is the event's own repaint.
        counter->paints = 0;
        // Set anew in each case: the event must take the store off the drive even when a drive is
        // present.
        gProgramStore.setUsbStore(true);
        ParamList none, registered;
        usbDriveInstalledEvent(none, registered);
        EXPECT_FALSE(gProgramStore.isUsbStore()) << "the store goes back to the settings image";
        EXPECT_EQ(gVideoArchive.isUsbDrive() ? 0 : 1, c.closes) << "the internal images shown again";
        EXPECT_EQ(counter->paints, c.paints);
        gVideoArchive.selectInternalDrive();
    }
    gUsbDriveInstalled = drive;
    testUnit().setViewMode(1);

    counter->paints = 0;
    ParamList none, output, registered;
    EXPECT_EQ(repaintAllCommand(none, output, registered), 1);
    EXPECT_EQ(counter->paints, 1);
}

TEST_F(ProgramPane, theDebugCommandsAnswerTheSettingAndEmptyTheHistory)
{
    ParamList none, output, registered;
    gSystemConfig.setDebugEnabled(true);
    isDebugEnabledCommand(none, output, registered);
    // Starts at the opposite of the expected answer, so the 1 must come from the command.
    int32_t on = 0;
    output.getLong(0, on);
    EXPECT_EQ(on, 1);
    {
        // The block ends the lock before the clearing command runs, as a std::mutex must not be
        // locked twice by one thread. The line added gives the command something to clear.
        std::lock_guard<std::mutex> lock(gLogHistoryLock);
        gLogHistory.append(CountPtr<String>(new String("1: line")));
    }
    clearDebugWindowCommand(none, output, registered);
    EXPECT_EQ(logHistoryCount(), 0u);
}

}  // namespace
