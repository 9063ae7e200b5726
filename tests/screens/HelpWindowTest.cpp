/*
 * Exercises the help window from opening to closing: which buttons it offers, when Setup asks for
 * a code, what blocks the window, and what it paints. Input goes in two ways. Some tests queue
 * clicks and keys first and then run the Help command, which opens, answers and closes the window
 * within that one call; others build the window directly and drive it by key presses, AboutButton
 * or paint. Results are read from shared globals such as gHelpOpen, gHelpWindow and gSetupEntered,
 * so a test has to leave the window closed for the next one.
 */
#include "EditBoxFixture.h"
#include "partprograms/ProgramControl.h"
#include "support/ScreensListening.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/ProgramFiles.h"
#include "support/fakes/RecordingMeasurementListener.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/LineFeature.h"
#include "measure/MeasureState.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainHelpWindow.h"
#include "screens/core/MainState.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "text/EnglishText.h"
#include "ui/ButtonControl.h"
#include "ui/FillControl.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The window at (100, 75); its Setup and Exit buttons at y 360 inside it, Ok in setup mode.
constexpr int kSetupX = 100 + 110 + 66;
// The middle term is the button's left edge inside the window, the same number buttonLabels
// reports: 100 + 360 + 66 = 526 on the screen.
constexpr int kExitX = 100 + 360 + 66;
constexpr int kOkX = 100 + 235 + 66;
constexpr int kButtonY = 75 + 360 + 33;

int gSetupEntered = 0;
// Takes the place of the Setup command, so a test can count entries into setup without building
// the setup screens.
int32_t recordSetup(ParamList&, ParamList&, ParamList&)
{
    ++gSetupEntered;
    return 0;
}

class HelpWindow : public EntryTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;

protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        CMD_Register("Help", helpCommand);
        CMD_Register("AboutButton", aboutButtonCommand);
        CMD_Register("Setup", recordSetup);
        for (const char* key : {"Setup", "Exit", "SetupPassword", "SetupProhibited"})
            gCurrentText->insert(key, key);
        // The # is the placeholder that titleText fills with the model number; the title test
        // depends on it.
        gCurrentText->insert("About", "About KT #");
        gSystemConfig = SystemConfig();
        gSetupEntered = 0;
        testUnit().setSetupActive(false);
        testUnit().setMeasuring(false);
    }

    // Undoes the global state the tests change, before the base fixture goes down. gHelpOpen is
    // not among it, so a test that opens a window itself must also close it.
    void TearDown() override
    {
        testUnit().setSetupActive(false);
        testUnit().setMeasuring(false);
        gSystemConfig = SystemConfig();
        gSetupSettings->setLockSetup("0");
        sramWrite(11, "NistTest", uint8_t(0));
        gMeasuredFeature = nullptr;
        gMeasurement.takePoints(nullptr);
        gPointsEntered = 0;
        EntryTest::TearDown();
    }

    // Input must be scripted before this call, since the window has already closed again when the
    // command returns.
    static void help()
    {
        ParamList input;
        ParamList output;
        EXPECT_EQ(CMD_Execute("Help", input, output), 0);
    }

    // The labels of the window's buttons, left to right.
    static std::vector<std::string> buttonLabels(MainHelpWindow& window)
    {
        // Each entry is a child's left edge, a colon and its id, in the order of the child list: a
        // button at 360 with id 1 gives "360:1".
        std::vector<std::string> out;
        ControlIterator it(*window.getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next())
            out.push_back(std::to_string(child->getRect()->getLeft()) + ":" + std::to_string(child->getId()));
        return out;
    }

    // The screens hear the measurement as in the unit; what it tells them is recorded on the way.
    ScreensListening mScreens;
    RecordingMeasurementListener mListener;
};

TEST_F(HelpWindow, twoPressesOfSetupEnterSetupWithoutAPasswordWhenUnlocked)
{
    gSetupSettings->setLockSetup("0");
    // The first press only shows the setup explanation; the second one enters setup.
    scriptClick(kSetupX, kButtonY);
    scriptClick(kSetupX, kButtonY);
    help();
    EXPECT_EQ(gSetupEntered, 1);
    EXPECT_FALSE(gHelpOpen);
    EXPECT_EQ(gHelpWindow, nullptr);
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(HelpWindow, aLockedSetupAsksTheLevelOneCode)
{
    gSetupSettings->setLockSetup("1");
    // Guards the rows below: if "1" did not read back as a lock, even the wrong code would get
    // into setup.
    ASSERT_NE(gSetupSettings->getLockSetup(), 0);
    gSystemConfig.setPasswordLevel(0);
    struct Row {
        const char* name;
        const char* typed;
        int entered;
    };
    for (const Row& row : {Row{"wrong", "1234F", 0}, Row{"empty", "F", 0}, Row{"the code", "291746F", 1}}) {
        SCOPED_TRACE(row.name);
        // The counter adds up over presses, so it starts again at 0 for each row.
        gSetupEntered = 0;
        scriptClick(kSetupX, kButtonY);
        scriptClick(kSetupX, kButtonY);
        mHost.pause(100);
        script(row.typed);
        // A refused entry leaves the window open for Exit.
        if (row.entered == 0)
            scriptClick(kExitX, kButtonY);
        help();
        EXPECT_EQ(gSetupEntered, row.entered);
        EXPECT_FALSE(gHelpOpen);
        EXPECT_FALSE(mHost.limitHit());
    }

    // From access level 1 on no password is asked.
    gSystemConfig.setPasswordLevel(1);
    gSetupEntered = 0;
    scriptClick(kSetupX, kButtonY);
    scriptClick(kSetupX, kButtonY);
    help();
    EXPECT_EQ(gSetupEntered, 1);
}

TEST_F(HelpWindow, quitExitsOtherKeysAreSwallowed)
{
    CountPtr<Control> held(new MainHelpWindow);
    auto& window = static_cast<MainHelpWindow&>(*held);
    gDesktop->addChild(held);
    EXPECT_TRUE(gHelpOpen);
    EXPECT_EQ(gHelpWindow, &window);
    EXPECT_EQ(buttonLabels(window), (std::vector<std::string>{"110:0", "360:1"}));
    EXPECT_EQ(*window.getRect(), ScrRect(100, 75, 700, 525));
    // Key 16 is reported as handled although the window keeps running and shows nothing new.
    EXPECT_TRUE(window.keyPress(16));
    EXPECT_TRUE(window.isRunning());
    EXPECT_FALSE(window.isSetupInfoShown());
    ParamList input;
    // Value 0 is the id of the Setup button, so the command acts as a press on it.
    input.setShort(0, 0);
    ParamList output;
    CMD_Execute("AboutButton", input, output);
    EXPECT_TRUE(window.isSetupInfoShown()) << "the first Setup explains";
    EXPECT_TRUE(window.isRunning());
    EXPECT_TRUE(window.keyPress(19));
    EXPECT_FALSE(window.isRunning());
    EXPECT_FALSE(gHelpOpen);
    held = nullptr;
    EXPECT_EQ(gHelpWindow, nullptr);
    // With the window still there this would be the second Setup press, the one that enters setup;
    // the count staying 0 shows it had no effect.
    CMD_Execute("AboutButton", input, output);  // no window: nothing
    EXPECT_EQ(gSetupEntered, 0);
}

TEST_F(HelpWindow, inSetupOnlyOkWhichCloses)
{
    testUnit().setSetupActive(true);
    CountPtr<Control> held(new MainHelpWindow);
    auto& window = static_cast<MainHelpWindow&>(*held);
    gDesktop->addChild(held);
    EXPECT_EQ(buttonLabels(window), (std::vector<std::string>{"235:0"}));
    held = nullptr;
    // The window has to be closed before help(), which opens nothing while gHelpOpen is set.
    window.close(false);

    scriptClick(kOkX, kButtonY);
    help();
    EXPECT_FALSE(gHelpOpen);
    EXPECT_EQ(gSetupEntered, 0);
}

TEST_F(HelpWindow, nothingOpensWhileAProgramRunsOrTheWindowIsOpen)
{
    KeybdNameScope typist{"HelpRun"};
    gProgramControl.record();
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    help();
    EXPECT_EQ(gHelpWindow, nullptr);
    // The run is ended and the store emptied so that the next check is blocked by gHelpOpen alone,
    // not by a running program.
    gProgramControl.stopIfRunning();
    gProgramStore.resetStore();
    gProgramControl.resetRun();

    // Set by hand with no window present: the flag by itself is enough to stop the command.
    gHelpOpen = true;
    help();
    EXPECT_EQ(gHelpWindow, nullptr);
    gHelpOpen = false;

    // While measuring the test data comes first; a chosen file feeds the measurement and ends the
    // command.
    gSystemConfig.setDebugEnabled(true);
    sramWrite(11, "NistTest", uint8_t(1));
    mListener.chosenFile = mHome.path() + "/line.ds";
    {
        std::ofstream file(mListener.chosenFile);
        // Only the second line counts as a point, so gPointsEntered is expected to be 1.
        file << "header\n1 0 0\n";
    }
    gMeasuredFeature = new LineFeature;
    startNewPointList();
    testUnit().setMeasuring(true);
    help();
    EXPECT_EQ(mListener.fileQuestions, 1);
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_EQ(gHelpWindow, nullptr);
    EXPECT_FALSE(mHost.limitHit());
}

TEST_F(HelpWindow, theTitleNamesTheModelOfTheMachineClass)
{
    EXPECT_EQ(text(MainHelpWindow::titleText()), "About KT 7310");
    gSystemConfig.setFull3D(true);
    EXPECT_EQ(text(MainHelpWindow::titleText()), "About KT 7410");
}

}  // namespace

namespace {

// Setup while setup is not built: the screen under the closed box is the screen below again.
TEST_F(HelpWindow, theScreenUnderTheBoxIsRepaintedWhenSetupIsEntered)
{
    constexpr uint16_t kBelow = 0x07E0;
    // Covers the whole screen in one colour, so a pixel left over from the help window stands out.
    gDesktop->addChild(CountPtr<Control>(new FillControl(ScrRect(0, 0, 799, 599), 0, kBelow, kBelow)));
    gSetupSettings->setLockSetup("0");
    scriptClick(kSetupX, kButtonY);
    scriptClick(kSetupX, kButtonY);
    help();
    ASSERT_EQ(gSetupEntered, 1);
    int covered = 0;
    // Both ends are included, so the window's edges are sampled too: 91 rows of 121 points, 11011
    // in all.
    for (int y = 75; y <= 525; y += 5)
        for (int x = 100; x <= 700; x += 5)
            covered += pixel(x, y) != kBelow ? 1 : 0;
    EXPECT_EQ(covered, 0);
}

// The About page's copyright band holds the English table's text.
TEST_F(HelpWindow, theAboutPageShowsTheCopyrightInEnglish)
{
    CountPtr<TextList> fixtureText = gCurrentText;
    CountPtr<TextList> savedEnglish = gEnglishText;
    // The new list is put in place before loading, and then made current as well, because the
    // fixture's own list holds test texts instead of the real ones.
    gEnglishText = new TextList;
    loadEnglishText();
    gCurrentText = gEnglishText;
    {
        CountPtr<Control> held(new MainHelpWindow);
        fillScreen(0x0000);
        ScrContext context;
        held->paint(context, 0, 0, 0);
        const uint16_t panel = pixel(400, 75 + 160);
        int ink = 0;
        // The band is 39 rows of 599 pixels; a pixel counts as ink when it differs from the one
        // sampled at (400, 235).
        for (int y = 75 + 141; y < 75 + 180; ++y)
            for (int x = 101; x < 700; ++x)
                ink += pixel(x, y) != panel ? 1 : 0;
        EXPECT_GT(ink, 100);
        // No Help command runs this window, so it is closed here to clear gHelpOpen.
        static_cast<MainHelpWindow&>(*held).close(false);
    }
    // The checks above are EXPECTs, which do not leave the test on failure, so both lists are put
    // back either way.
    gCurrentText = fixtureText;
    gEnglishText = savedEnglish;
}

}  // namespace
