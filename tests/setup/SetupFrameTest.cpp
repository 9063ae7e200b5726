// Entering and leaving setup, and when the frame saves and loads its pages.
#include "SetupCentreFixture.h"

#include "features/core/Feature.h"
#include "misc/SetupSettings.h"
#include "screens/core/MainTabsWindow.h"
#include "support/ScopedUnitState.h"

#include <filesystem>

namespace {

int gDroShown = 0;
int gMagChanges = 0;

int32_t countDro(ParamList&, ParamList&)
{
    ++gDroShown;
    return 0;
}

int32_t countMagChange(ParamList&, ParamList&)
{
    ++gMagChanges;
    return 0;
}

class SetupFrame : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gDroShown = 0;
        gMagChanges = 0;
        EVT_Register("Show DRO Event", 128, true, countDro);
        EVT_Register("MagChangeEvent", 128, true, countMagChange);
        useTestPages();
        start();
    }

    static bool onMainScreen()
    {
        return !gSetupActive && gDesktop->childCount() == 1 && gDesktop->hasChild(gMainWindow);
    }
};

}  // namespace

TEST_F(SetupFrame, enteringShowsTheFrameOnTheSelectedRowAndLoadsItsPage)
{
    ASSERT_TRUE(gSetupFrame.isValid());
    EXPECT_TRUE(onMainScreen());
    // The pages exist from the start, each built once.
    EXPECT_EQ(gSetupItems.count(), 16u);
    EXPECT_EQ(command("Setup", 0), 0);
    EXPECT_TRUE(gSetupActive);
    EXPECT_EQ(gDesktop->childCount(), 1);
    EXPECT_TRUE(gDesktop->hasChild(gSetupFrame));
    EXPECT_EQ(gSetupSelectedRow, 100);
    EXPECT_EQ(gPageEvents, std::vector<std::string>{"load SetupLanguage"});  // not saved on entry
    EXPECT_EQ(gDroShown, 0);
    // The background is the frame's colour where no pane lies.
    EXPECT_EQ(pixel(160, 590), 22933);
}

// A procedure a page starts (the crosshair calibration's live picture) shows the main screen
// without leaving setup: the cover lifts with it, the page stays unsaved.
TEST_F(SetupFrame, theMainScreenShownFromBelowLiftsTheCover)
{
    EXPECT_EQ(command("Setup", 0), 0);
    ASSERT_TRUE(gSetupActive);
    gPageEvents.clear();
    showMainScreen();
    EXPECT_TRUE(onMainScreen());
    EXPECT_TRUE(gPageEvents.empty());
}

TEST_F(SetupFrame, enteringWhileMeasuringShowsTheDroAndLeavingEndsTheMeasuringFlag)
{
    gFeatureList->add(CountPtr<Feature>(new Feature));
    CountPtr<Feature> current;
    for (bool measuring : {true, false}) {
        SCOPED_TRACE(measuring);
        gDroShown = 0;
        testUnit().setMeasuring(measuring);
        gFeatureList->setDisp(true);
        ASSERT_TRUE(gFeatureList->setCur(0, current));
        CMD_Execute("Setup");
        EXPECT_EQ(gDroShown, measuring ? 1 : 0);
        // Without a measurement the feature shown is let go.
        EXPECT_EQ(gFeatureList->getCur(), measuring ? 0 : -1);
        CMD_Execute("Setup");
        EXPECT_FALSE(gMeasuring);
        EXPECT_TRUE(onMainScreen());
    }
    current = CountPtr<Feature>();
    gFeatureList->clear();
}

TEST_F(SetupFrame, finishSavesTwiceQuitAndTheToggleOnceAndARefusingPageKeepsSetupOpen)
{
    struct Case {
        const char* name;
        bool refuse;
        int32_t key;  // 0: the "Setup" command
        int saves;
        bool left;
    };
    for (const Case& c : {Case{"FINISH", false, 17, 2, true}, Case{"FINISH refused", true, 17, 1, false},
                          Case{"QUIT", false, 19, 1, true}, Case{"QUIT on a refusing page", true, 19, 1, true},
                          Case{"the toggle", false, 0, 1, true}, Case{"the toggle, refusing", true, 0, 1, true}}) {
        SCOPED_TRACE(c.name);
        if (!gSetupActive)
            CMD_Execute("Setup");
        ASSERT_TRUE(gSetupActive);
        gPageEvents.clear();
        gMagChanges = 0;
        gPagesRefuseFinish = c.refuse;
        if (c.key != 0)
            key(c.key);
        else
            CMD_Execute("Setup");
        gPagesRefuseFinish = false;
        EXPECT_EQ(count("save SetupLanguage"), c.saves);
        EXPECT_EQ(onMainScreen(), c.left);
        EXPECT_EQ(gMagChanges, c.left ? 1 : 0);
        // A key the page does not take reaches it after the panes.
        EXPECT_EQ(count("key SetupLanguage " + std::to_string(c.key)), c.key != 0 ? 1 : 0);
    }
}

TEST_F(SetupFrame, leavingDropsTheLevelAndAChangedPasswordRebuildsTheListAtTheTop)
{
    struct Case {
        const char* name;
        const char* password;
        int32_t keepPrivileges;
        int wantLevel;
        bool rebuilt;
    };
    for (const Case& c :
         {Case{"level 1, privileges not kept", "291746", 0, 0, true}, Case{"no password", "", 0, 0, false},
          Case{"level 1, privileges kept", "291746", 1, 1, false}}) {
        SCOPED_TRACE(c.name);
        gSetupSettings->setKeepPrivs(QuickString(c.keepPrivileges));
        gSetupSettings->setPassword(String(c.password));
        CMD_Execute("Setup");
        command("Select Setup Item", 104);
        Control* before = pageAt(4);
        const std::string sram = mHome.path() + "/sram.bin";
        std::filesystem::remove(sram);
        key(17);
        EXPECT_TRUE(std::filesystem::exists(sram));
        EXPECT_EQ(gSystemConfig.getPasswordLevel(), c.wantLevel);
        EXPECT_EQ(pageAt(4) != before, c.rebuilt);
        EXPECT_EQ(gSetupSelectedRow, c.rebuilt ? 100 : 104);
        EXPECT_EQ(gSetupCurrentItem, c.rebuilt ? 0 : 4);
        // The next entry reopens the row the leaving left selected.
        gPageEvents.clear();
        CMD_Execute("Setup");
        EXPECT_EQ(gPageEvents, std::vector<std::string>{c.rebuilt ? "load SetupLanguage" : "load SetupSLEC"});
        CMD_Execute("Setup");
        gSetupSelectedRow = 100;
        gSetupCurrentItem = 0;
    }
}

TEST_F(SetupFrame, selectingSavesTheItemLeftOnlyWhileSetupIsActive)
{
    command("Select Setup Item", 102);
    EXPECT_EQ(gPageEvents, std::vector<std::string>{"load SetupEncoders"});
    CMD_Execute("Setup");
    gPageEvents.clear();
    command("Select Setup Item", 103);
    EXPECT_EQ(gPageEvents, (std::vector<std::string>{"save SetupEncoders", "load SetupSquareness"}));
    // The same row again saves and reloads; a row past the list changes nothing.
    gPageEvents.clear();
    command("Select Setup Item", 103);
    EXPECT_EQ(gPageEvents, (std::vector<std::string>{"save SetupSquareness", "load SetupSquareness"}));
    gPageEvents.clear();
    for (int16_t id : {99, 112})
        command("Select Setup Item", id);
    EXPECT_TRUE(gPageEvents.empty());
    EXPECT_EQ(gSetupCurrentItem, 3);
    // The page on show and the routines' way out of setup.
    CountPtr<Control> shown;
    SetupWindow::getCurrentPage(shown);
    EXPECT_EQ(&*shown, pageAt(3));
    EXPECT_TRUE(isShownSetupPage(pageAt(3)));
    EXPECT_FALSE(isShownSetupPage(pageAt(2)));
    gPageEvents.clear();
    leaveSetupCentre();
    // FINISH saves twice; the direct leaving after it finds the main window on the desktop.
    EXPECT_EQ(count("save SetupSquareness"), 2);
    EXPECT_TRUE(onMainScreen());
    EXPECT_FALSE(isShownSetupPage(pageAt(3)));
}

// A page that rebuilds the list from inside its own save dies after its replacement is made: the
// replacement keeps the pointer its commands reach it through.
TEST_F(SetupFrame, aPageRebuiltFromItsOwnSaveLeavesTheNewPagesPointerSet)
{
    CMD_Execute("Setup");
    Control* old = pageAt(0);
    ASSERT_EQ(gLanguagePage, old);
    gPagesRebuildOnSave = true;
    command("Select Setup Item", 100);
    gPagesRebuildOnSave = false;
    ASSERT_NE(pageAt(0), old);
    EXPECT_EQ(gLanguagePage, pageAt(0));
}

TEST_F(SetupFrame, leavingTakesTheMainScreenBackToItsFirstTab)
{
    const int16_t keptTab = gCurrentMainTab;
    ASSERT_NE(gMainTabs, nullptr);
    int32_t other = 0;
    while (other < gMainTabCount && gMainTabKinds[other] == gMainTabKinds[0])
        ++other;
    ASSERT_LT(other, gMainTabCount);
    CMD_Register("Select Main Tab", selectMainTabCommand);
    gMainTabs->selectTab(gMainTabKinds[other], true);
    ASSERT_EQ(gCurrentMainTab, other);
    CMD_Execute("Setup");
    CMD_Execute("Setup");
    EXPECT_EQ(gCurrentMainTab, 0);
    gCurrentMainTab = keptTab;
}
