// The supervisor page on the setup frame: the password and the access levels it grants, the
// switches that need level 1, and the settings buttons that need a drive.
#include "SetupCentreFixture.h"

#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "setup/SupervisorPage.h"
#include "ui/EditBox.h"

namespace {

bool gDrive = false;
std::vector<std::string> gRun;

int32_t driveInstalled(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, gDrive ? 1 : 0);
    return 1;
}

int32_t recordSave(ParamList&, ParamList&, ParamList&)
{
    gRun.push_back("Save Settings");
    return 0;
}

int32_t recordLoad(ParamList&, ParamList&, ParamList&)
{
    gRun.push_back("Load Settings");
    return 0;
}

int32_t recordCrosshairCalibration(ParamList& input, ParamList&, ParamList&)
{
    int32_t stage = -1;
    input.getLong(0, stage);
    gRun.push_back("VedXhairCal " + std::to_string(stage));
    return 1;
}

// The page's controls on the screen: the page starts at (165,95).
constexpr int kKeepPrivilegesX = kPageX + 260 + 40, kKeepPrivilegesY = kPageY + 200 + 15;
constexpr int kSaveX = kPageX + 160 + 45, kSaveY = kPageY + 300 + 25;
constexpr int kLoadX = kPageX + 275 + 45;

class SupervisorPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gDrive = false;
        gRun.clear();
        mWasLocked = gProgramManager.isLocked();
        CMD_Register("UsbDriveInstalled", driveInstalled);
        CMD_Register("Save Settings", recordSave);
        CMD_Register("Load Settings", recordLoad);
        CMD_Register("VedXhairCal", recordCrosshairCalibration);
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(true);
        mLinks.drawing = true;  // the boxes' texts reach the screen
        useTestPages("SetupSupervisor");
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterSupervisorWindow>());
    }

    void TearDown() override
    {
        gProgramManager.setLocked(mWasLocked);
        SetupCentreTest::TearDown();
    }

    static SetupCenterSupervisorWindow* page() { return pageOf<SetupCenterSupervisorWindow>(); }
    static std::vector<uint16_t> boxPixels()
    {
        std::vector<uint16_t> box;
        for (int y = kPageY + 170; y < kPageY + 200; ++y)
            for (int x = kPageX + 260; x < kPageX + 404; ++x)
                box.push_back(pixel(x, y));
        return box;
    }
    static int keepPrivileges() { return static_cast<int>(gSetupSettings->getKeepPrivs()); }

    bool mWasLocked = false;
};

}  // namespace

TEST_F(SupervisorPage, atLevelZeroOnlyThePasswordBoxAnswersAndTheCodesGrantTheirLevels)
{
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(gSystemConfig.getPasswordLevel(), 0);
    touch(kKeepPrivilegesX, kKeepPrivilegesY);
    key(16);
    EXPECT_EQ(keepPrivileges(), 0);
    gDrive = true;
    touch(kSaveX, kSaveY);
    EXPECT_TRUE(gRun.empty());

    struct Case {
        const char* typed;
        int level;
        bool rebuilt;
        size_t items;
    };
    for (const Case& c : {Case{"291746", 1, true, 19}, Case{"291746", 1, false, 19}, Case{"614392", 2, true, 21},
                          Case{"837261", 3, true, 21}, Case{"1234", 0, true, 19}}) {
        SCOPED_TRACE(c.typed);
        // The box loads empty: each case types into a freshly loaded page.
        command("Select Setup Item", rowOf<SetupCenterSupervisorWindow>());
        Control* before = page();
        ASSERT_NE(before, nullptr);
        typeDigits(c.typed);
        gSetupFrame->setDirty(false);
        key(16);
        EXPECT_EQ(gSystemConfig.getPasswordLevel(), c.level);
        EXPECT_EQ(page() != before, c.rebuilt);
        EXPECT_EQ(gSetupItems.count(), c.items);
        CountPtr<Control> pane;
        ASSERT_TRUE(gSetupFrame->findChildById(1004, pane));
        EXPECT_TRUE(pane->isDirty());
        ASSERT_TRUE(gSetupFrame->findChildById(1025, pane));
        EXPECT_TRUE(pane->isDirty());
        // The new page shows the empty box, and a visit of it stores nothing.
        if (c.rebuilt) {
            EXPECT_EQ(page()->passwordBox()->getValueText().length(), 0u);
            // The screen shows the new page's empty box, not the typed one of the page replaced.
            const std::vector<uint16_t> shown = boxPixels();
            {
                ScrContext context;
                page()->paint(context, 0, 0, 0);
            }
            EXPECT_EQ(boxPixels(), shown);
            command("Select Setup Item", rowOf<SetupCenterSupervisorWindow>());
            EXPECT_EQ(gSystemConfig.getPasswordLevel(), c.level);
        }
    }
}

TEST_F(SupervisorPage, atLevelOneTheSwitchesStepAndAreStoredAndTheButtonsNeedADrive)
{
    typeDigits("291746");
    key(16);
    ASSERT_EQ(gSystemConfig.getPasswordLevel(), 1);
    for (bool drive : {false, true}) {
        gDrive = drive;
        gRun.clear();
        touch(kSaveX, kSaveY);
        touch(kLoadX, kSaveY);
        EXPECT_EQ(gRun,
                  drive ? (std::vector<std::string>{"Save Settings", "Load Settings"}) : std::vector<std::string>{});
    }
    // Keep Privileges, Lock Setup, Lock Programs: each a No/Yes choice stored by the page.
    for (int row = 0; row < 3; ++row)
        touch(kKeepPrivilegesX, kKeepPrivilegesY + 30 * row);
    key(16);
    EXPECT_EQ(keepPrivileges(), 1);
    EXPECT_EQ(gSetupSettings->getLockSetup(), 1);
    EXPECT_TRUE(gProgramManager.isLocked());
    // Kept privileges survive leaving.
    key(17);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 1);
}

// Selecting another item saves the supervisor page first; the wrong password it stores drops the
// level and rebuilds a shorter list, in which the item asked for no longer exists.
TEST_F(SupervisorPage, aSelectionWhoseSaveShortensTheListStopsWhenItsItemIsGone)
{
    typeDigits("614392");
    key(16);
    ASSERT_EQ(gSetupItems.count(), 21u);
    typeDigits("1");
    gSetupTopItem = 9;
    gSetupPaintedTop = 9;
    gPageEvents.clear();
    command("Select Setup Item", 111);  // "Memory", item 20
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 0);
    EXPECT_EQ(gSetupItems.count(), 19u);
    EXPECT_EQ(gSetupCurrentItem, 1);
    EXPECT_TRUE(gPageEvents.empty());
    gSetupTopItem = 0;
    gSetupPaintedTop = 0;
}

TEST_F(SupervisorPage, leavingFromThePageWithoutKeptPrivilegesEndsAtLevelZeroAtTheTop)
{
    typeDigits("291746");
    key(16);
    ASSERT_EQ(gSystemConfig.getPasswordLevel(), 1);
    key(17);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 0);
    EXPECT_EQ(gSetupSelectedRow, 100);
    EXPECT_EQ(gSetupCurrentItem, 0);
}

// A stored index outside a choice's list shows the first entry and is stored unchanged.
TEST_F(SupervisorPage, aStoredIndexOutsideTheChoiceStaysWhileTheChoiceIsNotStepped)
{
    gSetupSettings->setLockSetup(QuickString(5));
    command("Select Setup Item", rowOf<SetupCenterSupervisorWindow>());
    key(16);
    EXPECT_EQ(gSetupSettings->getLockSetup(), 5);
}

// The crosshair calibration's code runs the calibration from its first stage (which leaves setup for
// its pad) and leaves the password and its level as they were.
TEST_F(SupervisorPage, theCrosshairCodeRunsTheCalibrationAndKeepsTheLevel)
{
    typeDigits("614392");
    key(16);
    ASSERT_EQ(gSystemConfig.getPasswordLevel(), 2);
    command("Select Setup Item", rowOf<SetupCenterSupervisorWindow>());
    gRun.clear();
    typeDigits("205938");
    key(16);
    // Setup is left at once; the pad's stage waits for the next main-loop step.
    EXPECT_FALSE(gSetupActive);
    EXPECT_TRUE(gRun.empty());
    CMD_ProcessPosted();
    EXPECT_EQ(gRun, std::vector<std::string>{"VedXhairCal 1"});
    EXPECT_EQ(gSystemConfig.getPasswordLevel(), 2);
}
