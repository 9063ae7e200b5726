/*
 * Drives the main window through its real commands, events, touches and paints, and checks the
 * panes, the tab strip, the bottom bar and the pixels that result. The fixture registers the
 * commands and handlers, resets the global state that the tests share, and provides short helpers
 * that pack parameters the way a button would. A test sets the configuration first, because
 * build() settles the first view mode and the set of tabs from it, and then acts on the window.
 * Raised events wait in a queue, so tests that read the recorded names call EVT_ProcessEvents
 * first. Some tests also save the painted screen as a PNG.
 */
#include "ScreenFixture.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "misc/LampSettings.h"
#include "partprograms/ProgramControl.h"
#include "platform/host/PngDump.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/MainHandlers.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainTopRightWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadCommands.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/ArchiveFake.h"
#include "support/fakes/VideoFake.h"
#include "ui/ModalWindow.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The view events raised by the tab commands, in order.
std::vector<std::string> gShown;
// Filled in step with gShown, so that equal indexes describe the same event.
std::vector<int32_t> gShownArgument;

// One handler serves all three show events. The registered list carries the index given at
// registration, 0 to 2, which picks the name; the arguments list is what the raiser passed. An
// index outside 0 to 2 would read past kNames.
int32_t recordShow(ParamList& arguments, ParamList& registered)
{
    int32_t which = 0;
    registered.getInt(0, which);
    static const char* const kNames[] = {"Show FL Event", "Show Prog Event", "Show DRO Event"};
    gShown.push_back(kNames[which]);
    int32_t value = -1;
    arguments.getLong(0, value);
    gShownArgument.push_back(value);
    return 0;
}

// Fixture for the main window tests. Most of the state it handles is global, so whatever a test
// switches on has to be put back in SetUp or TearDown, or it would leak into the next test.
class MainWindowTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        takeFontsAndTexts();
        CMD_Register("Select Main Tab", selectMainTabCommand);
        CMD_Register("Get Tab Name", getTabNameCommand);
        CMD_Register("View Mode", viewModeCommand);
        CMD_Register("Update View Mode Buttons", updateViewModeButtonsCommand);
        EVT_Register("Main Active Tab Changed Event", 128, true, mainActiveTabChangedEvent);
        // The order must match kNames in recordShow: the loop index is stored as the registered
        // parameter, and the handler turns it back into a name. With i = 1, "Show Prog Event" is
        // registered and later recorded under that same name.
        const char* const names[] = {"Show FL Event", "Show Prog Event", "Show DRO Event"};
        for (int32_t i = 0; i < 3; ++i) {
            ParamList which;
            which.setInt(0, i);
            EVT_Register(names[i], 128, true, recordShow, which);
        }
        // The tab names are looked up by key, so the texts have to be there before a test builds
        // the window or asks for a name.
        for (const char* key : {"MeasureTab", "ProgramTab", "LightTab", "ImageTab", "VideoArchiveTab", "User"})
            gCurrentText->add(key, "", englishOf(key));
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        testUnit().setMeasuring(false);
        gMeasurement.setCreateMode(false);
        gCurrentMainTab = 0;
        gLightTabFace = 0;
        gMeasureTab3D = 0;
        gLampSettings.setAllowImageControl(false);
        gShown.clear();
        gShownArgument.clear();
        // With start-up pending a mode switch changes the panes without painting them, so the flag
        // is cleared here for the tests that read pixels. TearDown sets it again.
        testUnit().setMainStartupPending(false);
    }

    void TearDown() override
    {
        // The global reference to the window is dropped first, while the feature list, fonts and
        // texts still exist. The globals that the panes work with are reset only after that.
        gMainWindow = CountPtr<Control>();
        gCurrentMainTab = 0;
        gProgramStore.resetStore();  // a recording stopped half-way
        gProgramControl.resetRun();
        gLampSettings.setAllowImageControl(false);
        testUnit().setMainStartupPending(true);
        testUnit().setViewMode(0);
        gLastFeature = nullptr;
        gFeatureList = nullptr;
        UiTest::TearDown();
        giveBackFontsAndTexts();
    }

    // Gives the English text for a tab key. A key that matches none of the comparisons gets
    // "Extra", and that is how the "User" tab comes to be called "Extra" in the expectations.
    static const char* englishOf(const std::string& key)
    {
        if (key == "MeasureTab")
            return "Measure";
        if (key == "ProgramTab")
            return "Program";
        if (key == "LightTab")
            return "Light";
        if (key == "ImageTab")
            return "Image";
        if (key == "VideoArchiveTab")
            return "Archive";
        return "Extra";
    }

    // The main window as start-up builds it, switched to its first mode.
    MainWindow& build()
    {
        // The global has to be set before mainWindow() is used, since the helpers and the commands
        // reach the window through it. The first mode is 0, the camera, when video is enabled and
        // 1, the DRO, when it is not, so enableVideo() must come before build().
        gMainWindow = CountPtr<Control>(new MainWindow);
        gDesktop->addChild(gMainWindow);
        mainWindow()->setViewMode(gSystemConfig.isVedEnabled() ? 0 : 1, false);
        return *mainWindow();
    }

    // Call this before build(): the choice of the first mode and of the tabs is made from these
    // settings while the window is being set up.
    static void enableVideo()
    {
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(true);
    }

    // Finds whichever pane currently holds the centre id, or null if there is none. The counted
    // reference ends with the function, so the result is borrowed and is meant for comparing at
    // once, not for keeping.
    static Control* centre()
    {
        CountPtr<Control> pane;
        return mainWindow()->findChildById(WID_CENTRE_AREA, pane) ? &*pane : nullptr;
    }

    // Counts direct children only. The panes that can take one place share an id, so a count of 1
    // after a switch proves both that the new one was added and that the old one was removed.
    static int childrenWithId(int16_t id)
    {
        int count = 0;
        ControlIterator it(*mainWindow()->getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next())
            count += child->getId() == id ? 1 : 0;
        return count;
    }

    // Sends a view button press through the command. Unlike a direct setViewMode call, a press on
    // the mode already shown can toggle: 0 becomes 3, full screen, and the next press returns to
    // 0.
    static void pressView(int16_t mode)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(mode));
        ParamList output;
        ParamList registered;
        viewModeCommand(input, output, registered);
    }

    // Runs the tab command as a press on the tab at this position would. The low byte is the
    // position; 0x100 added to it marks a selection made by the program instead of a touch, which
    // does not act on the current tab again.
    static void selectTab(int16_t value)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(value));
        ParamList output;
        ParamList registered;
        selectMainTabCommand(input, output, registered);
    }

    // The command writes its answer through the pointer in slot 1, so the local text must outlive
    // the call. A position past the last tab gives an empty string.
    static std::string tabName(int16_t position)
    {
        String text;
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(position));
        input.setPointer(1, &text);
        ParamList output;
        ParamList registered;
        getTabNameCommand(input, output, registered);
        return plainText(text);
    }

    static void touch(int16_t x, int16_t y) { gDesktop->touchPress(ScrPoint(x, y), 0); }

    // Paints the whole desktop whether or not anything is marked dirty, in contrast to
    // paintIfNecessary.
    static void paintAll()
    {
        ScrContext context;
        gDesktop->paint(context, 0, 0, 0);
    }

    ArchiveFake mArchive;
    VideoFake mVideo;
};

// The screen as build/<tree>/screens/<file>, for review.
void writeScreen(const std::string& file)
{
    // Converts the 800 by 600 frame of 16-bit pixels to 8 bits per channel. The two bytes are
    // swapped first, and the cast drops what the left shift pushed above bit 15: 0x1F00 becomes
    // 0x001F. Red, green and blue have 5, 6 and 5 bits and are scaled so that a full channel gives
    // 255, here 31 * 255 / 31 for blue.
    std::vector<uint32_t> rgb(800 * 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint16_t c = UiTest::framePixel(x, y);
            const auto v = static_cast<uint16_t>(c << 8 | c >> 8);
            rgb[size_t(y) * 800 + x] = uint32_t((v >> 11 & 31) * 255 / 31) << 16 |
                                       uint32_t((v >> 5 & 63) * 255 / 63) << 8 | uint32_t((v & 31) * 255 / 31);
        }
    }
    // Without the environment variable the files go to "screens" under the current directory. The
    // directory is created first, as the file could not be opened without it.
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    const std::string dir = std::string(buildDir != nullptr ? buildDir : ".") + "/screens";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(writePngFile((dir + "/" + file).c_str(), rgb.data(), 800, 600));
}

}  // namespace

// Without video and lamps three tabs remain, of kinds 0, 1 and 4. The unused slots of
// gMainTabKinds hold 5, which is why five entries are compared although the count is 3.
TEST_F(MainWindowTest, withoutVideoTheWindowStartsOnTheDroWithTwoTabsAndTheUserTab)
{
    MainWindow& window = build();
    EXPECT_EQ(window.getId(), 750);
    EXPECT_EQ(gViewMode, 1);
    EXPECT_EQ(centre(), window.droCenterWindow());
    EXPECT_EQ(window.videoWindow(), nullptr);
    EXPECT_EQ(window.lightBar(), nullptr);
    EXPECT_EQ(window.archiveDataBar(), nullptr);
    EXPECT_FALSE(gFeatureList->getDisp());
    EXPECT_EQ(gMainTabs, window.tabsWindow());
    // Bottom bar, left side, top-right pane, pad strip, centre pane, top-left pane, tabs.
    std::vector<int16_t> ids;
    ControlIterator it(*window.getChildren());
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next())
        ids.push_back(child->getId());
    EXPECT_EQ(ids, (std::vector<int16_t>{1006, 1003, 1001, 1009, 1005, 0, 1000}));
    EXPECT_EQ(gMainTabCount, 3);
    EXPECT_EQ((std::vector<int16_t>(gMainTabKinds, gMainTabKinds + 5)), (std::vector<int16_t>{0, 1, 4, 5, 5}));
    EXPECT_EQ(tabName(0), "Measure");
    EXPECT_EQ(tabName(1), "Program");
    EXPECT_EQ(tabName(2), "Extra");
    EXPECT_EQ(tabName(3), "");
    // The strip from its leftmost tab to its right end is kept from the video pane.
    Stack<CountPtr<ScrRect>> exclusions = gVideoTouchExclusions;
    // The strip starts at screen x 136 and its leftmost tab at local x 300, which gives the left
    // edge of 436. The pop is made on the local variable, not on the global stack.
    CountPtr<ScrRect> top;
    ASSERT_TRUE(exclusions.pop(top));
    EXPECT_EQ(*top, ScrRect(436, 484, 799, 508));

    fillScreen(0x0000);
    paintAll();
    EXPECT_EQ(pixel(getTopRightPadX() - 5, 40), MainWindow::kBackground);  // between the top-left window and the pad
    writeScreen("main-measure-tab.png");
}

// The pixel just left of the pad belongs to no pane and gets the background only when the whole
// window is painted. After the frame is cleared to 0, that pixel tells a full repaint from a
// repaint of the centre alone.
TEST_F(MainWindowTest, videoTogglesFullScreenAndASwitchToTheSameModePaintsOnlyTheCentre)
{
    enableVideo();
    MainWindow& window = build();
    EXPECT_EQ(gViewMode, 0);
    EXPECT_EQ(centre(), window.videoWindow());
    EXPECT_EQ((std::vector<int16_t>(gMainTabKinds, gMainTabKinds + 5)), (std::vector<int16_t>{0, 1, 3, 4, 5}));

    std::vector<int32_t> modes;
    for (int i = 0; i < 2; ++i) {
        pressView(0);
        modes.push_back(gViewMode);
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(mVideo.areas, (std::vector<int>{0, 1, 0}));  // start, full screen, centre
    EXPECT_EQ(centre(), window.videoWindow());

    // The same mode again: the centre pane alone; another mode: the whole screen.
    pressView(1);
    fillScreen(0x0000);
    window.setViewMode(1, false);
    EXPECT_EQ(pixel(getTopRightPadX() - 5, 40), 0x0000);
    EXPECT_NE(pixel(300, 300), 0x0000);
    window.setViewMode(0, false);
    EXPECT_EQ(pixel(getTopRightPadX() - 5, 40), MainWindow::kBackground);

    // While start-up is pending the panes change but nothing is painted.
    testUnit().setMainStartupPending(true);
    fillScreen(0x0000);
    window.setViewMode(1, false);
    EXPECT_EQ(centre(), window.droCenterWindow());
    EXPECT_EQ(pixel(getTopRightPadX() - 5, 40), 0x0000);
    EXPECT_EQ(pixel(300, 300), 0x0000);
}

// The requested mode and the resulting one can differ, so both gViewMode and the pane are checked.
// Modes 2 and 4 need the feature list's display; without it they end in mode 1.
TEST_F(MainWindowTest, theCentrePaneFollowsTheModeAndTheFeatureListDisplay)
{
    enableVideo();
    MainWindow& window = build();
    gSetupSettings->setSingleDisplayMode(true);
    // Display off: the part view and the tolerance page fall back to the DRO.
    for (int32_t mode : {2, 4}) {
        SCOPED_TRACE(mode);
        window.setViewMode(mode, false);
        EXPECT_EQ(gViewMode, 1);
        EXPECT_EQ(centre(), window.droCenterWindow());
    }
    window.setViewMode(5, false);
    EXPECT_EQ(centre(), window.programOpenWindow());
    window.setViewMode(6, false);
    EXPECT_EQ(centre(), window.folderViewWindow());
    EXPECT_EQ(childrenWithId(WID_CENTRE_AREA), 1);

    // The first display of the list takes the stored mode once, whatever was asked.
    gSetupSettings->setFeatureViewMode(2);
    gFeatureList->setDisp(true);
    window.setViewMode(1, false);
    EXPECT_EQ(gViewMode, 1);  // 2 is shown as the DRO's place
    EXPECT_EQ(centre(), window.flCenterWindow());
    window.setViewMode(2, false);
    EXPECT_EQ(gViewMode, 2);
    EXPECT_EQ(gSetupSettings->getFeatureViewMode(), 2);
    // The program display shows the feature's data in place of the camera.
    gFeatureList->setDprog(true);
    window.setViewMode(0, false);
    EXPECT_EQ(gViewMode, 1);
    EXPECT_EQ(centre(), window.flCenterWindow());
    gFeatureList->setDprog(false);
    window.setViewMode(0, false);
    EXPECT_EQ(centre(), window.videoWindow());
}

// Here the stored probing mode is 4 and the request is 2, yet the first switch ends in mode 1. The
// stored mode is taken only once, so the second switch gets the 4 it asks for.
TEST_F(MainWindowTest, theFirstDisplayOfTheListTakesTheProbingModeOutsideSingleDisplay)
{
    MainWindow& window = build();
    gSetupSettings->setSingleDisplayMode(false);
    gSetupSettings->setProbingViewMode(4);
    gFeatureList->setDisp(true);
    window.setViewMode(2, false);
    EXPECT_EQ(gViewMode, 1);
    window.setViewMode(4, false);
    EXPECT_EQ(gViewMode, 4);
}

TEST_F(MainWindowTest, theModeWordCarriesMeasuringAndCreatingAndTheDroSelectsTheMeasureTab)
{
    MainWindow& window = build();
    testUnit().setMeasuring(true);
    gMeasurement.setCreateMode(true);
    window.setViewMode(1, false);
    // Measuring contributes 2 and creating contributes 1, so both together give 3 in the low part
    // of the word. The left side receives just that part, and it drops to 2 once creating is off.
    EXPECT_EQ(window.modeWord(), 256 + 3);
    EXPECT_EQ(window.leftSide()->getMode(), 3);
    gMeasurement.setCreateMode(false);
    window.setViewMode(1, false);
    EXPECT_EQ(window.leftSide()->getMode(), 2);

    // Measuring has to end first, because the program tab refuses to be selected while a
    // measurement runs.
    testUnit().setMeasuring(false);
    selectTab(1);
    ASSERT_EQ(gCurrentMainTab, 1);
    // The second argument makes the DRO mode select the measure tab as well; the earlier calls
    // pass false and leave the tab alone.
    window.setViewMode(1, true);
    EXPECT_EQ(gCurrentMainTab, 0);
    EXPECT_TRUE(window.tabsWindow()->tabAt(0)->isSelected());
    EXPECT_FALSE(window.tabsWindow()->tabAt(1)->isSelected());
}

TEST_F(MainWindowTest, theBottomBarFollowsTheKindOfTheCurrentTab)
{
    enableVideo();
    gSystemConfig.setBottomLightEnabled(true);
    gLampSettings.setAllowImageControl(true);
    MainWindow& window = build();
    // With lamps, image control and video all five kinds exist, so position and kind are the same
    // number. The cases below rely on this.
    ASSERT_EQ((std::vector<int16_t>(gMainTabKinds, gMainTabKinds + 5)), (std::vector<int16_t>{0, 1, 2, 3, 4}));
    struct Case {
        int16_t position;
        int16_t face;
        Control* shown;
    };
    const Case cases[] = {
        {0, 0, window.bottomSideWindow()}, {1, 0, window.bottomSideWindow()}, {2, 0, window.lightBar()},
        {2, 1, window.imageBar()},         {3, 0, window.bottomSideWindow()}, {4, 0, window.extraMenu()},
    };
    for (const Case& c : cases) {
        // Position and face together name the failing case: 21 is position 2 with face 1, the
        // image bar.
        SCOPED_TRACE(c.position * 10 + c.face);
        // The globals are set directly, so no tab command runs and the bar changes only through
        // the explicit updateBottomBar() call.
        gCurrentMainTab = c.position;
        gLightTabFace = c.face;
        window.updateBottomBar();
        EXPECT_EQ(childrenWithId(WID_MAIN_BOTTOM), 1);
        EXPECT_TRUE(window.hasChild(c.shown));
    }
    // The user tab again: the extra menu stays, once.
    window.updateBottomBar();
    EXPECT_EQ(childrenWithId(WID_MAIN_BOTTOM), 1);

    // The archive's image in its image mode takes the data bar.
    mArchive.mode = 6;
    mArchive.imageShown = true;
    gCurrentMainTab = 3;
    window.updateBottomBar();
    EXPECT_TRUE(window.hasChild(window.archiveDataBar()));
    EXPECT_EQ(childrenWithId(WID_MAIN_BOTTOM), 1);
    // The strip is not drawn over the archived image, but it is clean afterwards.
    fillScreen(0x0000);
    window.tabsWindow()->setDirty(true);
    ScrContext context;
    window.tabsWindow()->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(700, 500), 0x0000);
    EXPECT_FALSE(window.tabsWindow()->isDirty());
}

// Touches are given as 136, the strip's left edge on the screen, plus a local x. Local 527 lies in
// both tab 0 and tab 1 and goes to tab 0, even though tab 1 is current; 415 lies in tabs 1 and 2
// and goes to tab 1. In each overlap the lower position wins.
TEST_F(MainWindowTest, aTouchGoesToTheTabOnTopOfTheOverlapOrTheNearestOneWithinTheTouchZone)
{
    MainWindow& window = build();
    MainTabsWindow& tabs = *window.tabsWindow();
    // Tabs at local 520-644, 410-534 and 300-424: the overlaps are 14 pixels wide.
    touch(136 + 450, 496);
    EXPECT_EQ(gCurrentMainTab, 1);
    touch(136 + 527, 496);
    EXPECT_EQ(gCurrentMainTab, 0);
    touch(136 + 415, 496);
    EXPECT_EQ(gCurrentMainTab, 1);
    gSetupSettings->setTouchZone(5);
    touch(136 + 296, 496);  // 4 pixels left of the user tab
    EXPECT_EQ(gCurrentMainTab, 2);
    EXPECT_TRUE(tabs.tabAt(2)->isSelected());
    touch(136 + 450, 496);
    touch(136 + 290, 496);  // 10 pixels off: nothing
    EXPECT_EQ(gCurrentMainTab, 1);

    // While measuring the program tab's command refuses, and the look stays.
    touch(136 + 600, 496);
    testUnit().setMeasuring(true);
    touch(136 + 450, 496);
    EXPECT_EQ(gCurrentMainTab, 0);
    EXPECT_TRUE(tabs.tabAt(0)->isSelected());
    EXPECT_FALSE(tabs.tabAt(1)->isSelected());

    // A kind without a tab selects nothing and runs nothing.
    testUnit().setMeasuring(false);
    tabs.selectTab(kTabLight, true);
    EXPECT_EQ(gCurrentMainTab, 0);
    EXPECT_TRUE(tabs.tabAt(0)->isSelected());
}

// Colour 22933 is the fill of the selected tab and 6342 that of the others. Local 527 is in the
// overlap, 430 in tab 1 alone, and 600 and 636 in tab 0 alone, so the samples show both which tab
// is selected and which lies on top.
TEST_F(MainWindowTest, theCurrentTabIsDrawnRaisedOverItsNeighbours)
{
    build();
    fillScreen(0x0000);
    paintAll();
    // Tab 0 is selected: its fill shows in the overlap with tab 1, and its bottom row is open.
    EXPECT_EQ(pixel(136 + 527, 500), 22933);
    EXPECT_EQ(pixel(136 + 430, 500), 6342);
    EXPECT_EQ(pixel(136 + 600, 508), 22933);
    EXPECT_EQ(pixel(136 + 430, 508), 0);
    touch(136 + 450, 496);
    paintAll();
    // The colour is the same as before the touch but now comes from tab 1. The next check, on a
    // point of tab 0 alone, shows that tab 0 has lost the selection.
    EXPECT_EQ(pixel(136 + 527, 500), 22933);  // tab 1 now lies over the overlap
    EXPECT_EQ(pixel(136 + 636, 500), 6342);
    writeScreen("main-program-tab.png");
    touch(136 + 350, 496);
    paintAll();
    writeScreen("main-user-tab.png");
}

// The tab change is recorded at once, but the show events run only when the queue is processed.
// Recording and measuring hold back the show event without holding back the change of tab checked
// here.
TEST_F(MainWindowTest, selectingTheProgramTabShowsTheProgramsOrTheEditedListAndNothingWhileRecording)
{
    build();
    selectTab(1);
    EVT_ProcessEvents();
    EXPECT_EQ(gShown, std::vector<std::string>{"Show Prog Event"});
    selectTab(0);
    EVT_ProcessEvents();
    EXPECT_EQ(gShown, (std::vector<std::string>{"Show Prog Event", "Show DRO Event"}));

    gShown.clear();
    gProgramManager.beginRecording();
    selectTab(1);
    EVT_ProcessEvents();
    EXPECT_TRUE(gShown.empty());
    EXPECT_EQ(gCurrentMainTab, 1);
    // Ends the recording and runs the events still queued, so that they cannot be mistaken for
    // results of the next part.
    gProgramControl.stop();
    EVT_ProcessEvents();

    // From the user tab to the measure tab: the DRO, unless a measurement runs.
    selectTab(2);
    gShown.clear();
    testUnit().setMeasuring(true);
    selectTab(0);
    EVT_ProcessEvents();
    EXPECT_TRUE(gShown.empty());
    EXPECT_EQ(gCurrentMainTab, 0);
}

// Tab 0 is already current after build(), so even the first selectTab(0) counts as pressing it
// again, and gMeasureTab3D goes from 0 to 1 and back to 0. The swap also needs the full 3D
// setting.
TEST_F(MainWindowTest, pressingTheCurrentTabAgainActsByItsKind)
{
    gSystemConfig.setFull3D(true);
    MainWindow& window = build();
    // The measure tab swaps its feature set when touched, never when selected by the program.
    selectTab(0);
    EXPECT_EQ(gMeasureTab3D, 1);
    selectTab(0);
    EXPECT_EQ(gMeasureTab3D, 0);
    selectTab(0x100);
    EXPECT_EQ(gMeasureTab3D, 0);
    gSystemConfig.setFull3D(false);
    selectTab(0);
    EXPECT_EQ(gMeasureTab3D, 0);

    // The user tab again raises no tab change.
    selectTab(2);
    // The dirty mark serves as the probe: it is cleared after the first selection, and a tab
    // change raised by the second would set it again.
    window.tabsWindow()->setDirty(false);
    selectTab(2);
    EXPECT_FALSE(window.tabsWindow()->isDirty());
}

// The tab keeps its position while its face, its name and the bottom bar change together. Until
// image control is allowed a second press leaves face 0 in place.
TEST_F(MainWindowTest, theLightTabFlipsItsFaceOnlyWhenBothFacesAreAvailable)
{
    enableVideo();
    gSystemConfig.setBottomLightEnabled(true);
    MainWindow& window = build();
    selectTab(2);
    EXPECT_EQ(tabName(2), "Light");
    selectTab(2);
    EXPECT_EQ(gLightTabFace, 0);
    EXPECT_EQ(tabName(2), "Light");
    gLampSettings.setAllowImageControl(true);
    selectTab(2);
    EXPECT_EQ(tabName(2), "Image");
    EXPECT_TRUE(window.hasChild(window.imageBar()));
    selectTab(2);
    EXPECT_EQ(tabName(2), "Light");
    EXPECT_TRUE(window.hasChild(window.lightBar()));
    window.tabsWindow()->selectTab(kTabLight, false);  // the look, as a touch moves it
    fillScreen(0x0000);
    paintAll();
    writeScreen("main-light-tab.png");
    selectTab(3);
    window.tabsWindow()->selectTab(kTabArchive, false);
    paintAll();
    writeScreen("main-archive-tab.png");
}

TEST_F(MainWindowTest, aMissingStripOrBarIsLogged)
{
    build();
    // Without a main window to switch the bar, the bar that is gone stays gone.
    CountPtr<Control> held = gMainWindow;
    gMainWindow = CountPtr<Control>();
    // The inner scope ends the first log capture before the second one starts, so each message is
    // matched against its own capture.
    Window& window = static_cast<Window&>(*held);
    {
        LogCapture log;
        CountPtr<Control> bottom;
        ASSERT_TRUE(window.findChildById(WID_MAIN_BOTTOM, bottom));
        window.removeChild(bottom);
        selectTab(1);
        EXPECT_TRUE(log.contains("could not find WID_MAIN_BOTTOM window"));
    }
    LogCapture log;
    CountPtr<Control> strip;
    ASSERT_TRUE(window.findChildById(WID_MAIN_TABS, strip));
    window.removeChild(strip);
    selectTab(0);
    EXPECT_TRUE(log.contains("could not find WID_MAIN_TABS window"));
    EXPECT_EQ(gCurrentMainTab, 0);  // the change stays recorded
    // "Get Tab Name" without a text to fill does nothing.
    ParamList input;
    input.setShort(0, 0);
    input.setPointer(1, nullptr);
    ParamList output;
    ParamList registered;
    EXPECT_EQ(getTabNameCommand(input, output, registered), 1);
    gDesktop->removeChild(held);
}

// Removing kind 2 shifts the later tabs down by one, so position 2 would now be the archive. The
// current tab therefore moves back to 1 and does not stay at a number that means something else.
TEST_F(MainWindowTest, aLightTabThatLosesItsLampsIsRemovedAndTheCurrentTabMovesBack)
{
    enableVideo();
    gSystemConfig.setBottomLightEnabled(true);
    MainWindow& window = build();
    selectTab(2);
    ASSERT_TRUE(window.hasChild(window.lightBar()));
    gSystemConfig.setBottomLightEnabled(false);
    window.updateLightImageBars();
    EXPECT_FALSE(window.hasChild(window.lightBar()));
    EXPECT_EQ(gMainTabCount, 4);
    EXPECT_EQ(window.tabsWindow()->tabCount(), 4);
    EXPECT_EQ(gCurrentMainTab, 1);
    // A tab's id is its kind, so no remaining tab may have id 2, that of the light tab.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_NE(window.tabsWindow()->tabAt(i)->getId(), 2);
}

// The tab strip lies over the bottom edge of the centre panes: whichever pane a mode switch
// brought back, a repaint of the pane leaves the tabs drawn.
TEST_F(MainWindowTest, theTabsStayOverTheCentrePaneAfterItIsRepainted)
{
    MainWindow& window = build();
    // Each centre pane is brought in once before the loop, so the switches in the loop bring back
    // panes that have been shown already.
    gFeatureList->setDisp(true);
    window.setViewMode(1, false);
    ASSERT_EQ(centre(), window.flCenterWindow());
    gFeatureList->setDisp(false);
    window.setViewMode(1, false);
    ASSERT_EQ(centre(), window.droCenterWindow());
    for (bool display : {true, false}) {
        SCOPED_TRACE(display);
        gFeatureList->setDisp(display);
        window.setViewMode(1, false);
        paintAll();
        // Only the centre pane is marked after the full paint. Both sampled points lie at y 500,
        // inside the strip's rows 484 to 508, so they would show the pane's pixels if the repaint
        // did not bring the tabs back on top.
        markWindowDirty(WID_CENTRE_AREA);
        ScrContext context;
        gDesktop->paintIfNecessary(context, 0, 0, 0);
        EXPECT_EQ(pixel(136 + 527, 500), 22933);  // the selected measure tab
        EXPECT_EQ(pixel(136 + 430, 500), 6342);   // the program tab
    }
}
