// The machine configuration page on the setup frame: its rows by the hardware found, the switches
// a save writes (only those the operator changed), the restart it asks for and the list rebuilt.
#include "AnsweredBoxes.h"
#include "SetupCentreFixture.h"

#include "devices/AxisMotion.h"
#include "setup/OemPage.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

#include <initializer_list>
#include <map>

namespace oemPageTest {

using Row = SetupCenterOemWindow::Row;

// The names of the commands run, in the order they ran. SetUp empties it, and tests empty it again
// midway to look at one step alone.
std::vector<std::string> gRun;

// One function serves both commands. The number registered with each tells them apart: 0 is
// recorded as "VideoDisable", 1 as "OeDisable". Nothing is really switched off.
int32_t recordDisable(ParamList&, ParamList&, ParamList& registered)
{
    int32_t which = 0;
    registered.getInt(0, which);
    gRun.push_back(which == 0 ? "VideoDisable" : "OeDisable");
    return 0;
}

// The hardware open() reports as found. The defaults describe a two-dimensional machine with
// everything present, so a test names just what differs, as in {.full3D = true}.
struct Machine {
    bool full3D = false;
    bool video = true;
    bool oe = true;
    bool cncBoard = true;
};

// Restart requests and message boxes are caught here, so a save that asks for a restart can be
// checked without one taking place.
class OemPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gRun.clear();
        // The result is dropped on purpose: a request left over from earlier must not count as
        // this test's.
        takeRestartRequest();
        for (int32_t i = 0; i < 2; ++i) {
            ParamList registered;
            registered.setInt(0, i);
            CMD_Register(i == 0 ? "VideoDisable" : "OeDisable", recordDisable, registered);
        }
        mBoxes.install();
        // The answer for boxes a test has not prepared, which lets the restart notice close by
        // itself.
        mBoxes.fallback = MessageBoxWindow::kAnswerOk;
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        takeRestartRequest();
        SetupCentreTest::TearDown();
    }

    // Level 2 on the machine given; the page is the second item (after the supervisor's).
    void open(const Machine& machine = {})
    {
        // Sets what hardware is present, not what is enabled. Tests that need a switch enabled
        // must set it, or store it and load the configuration, before calling this.
        SystemConfig& config = gSystemConfig;
        config.setFull3D(machine.full3D);
        config.setVideoPresent(machine.video);
        config.setOePresent(machine.oe);
        config.setCncBoardPresent(machine.cncBoard);
        config.setPasswordLevel(2);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterOemWindow>());
        // Leaves this helper alone when it fails; the test itself carries on.
        ASSERT_NE(page(), nullptr);
    }

    // Looked up at every call and not kept, because a save rebuilds the list and replaces the page
    // object.
    static SetupCenterOemWindow* page() { return pageOf<SetupCenterOemWindow>(); }
    static ScrRect boxRect(Row row)
    {
        // A row the machine lacks gives the rectangle of -1s, which no expected position matches.
        Control* box = page() != nullptr ? page()->box(row) : nullptr;
        return box != nullptr ? *box->getRect() : ScrRect(-1, -1, -1, -1);
    }
    // A touch in the middle of the row's box on the screen.
    static void tick(Row row)
    {
        const ScrRect rect = boxRect(row);
        // The boxes are 25 pixels wide, so 12 from the left edge is the middle one.
        touch(kPageX + rect.getLeft() + 12, kPageY + rect.getTop() + 12);
    }
    // The row must exist on the machine at hand; unlike boxRect() this does not test for null.
    static bool checked(Row row) { return page()->box(row)->isChecked(); }
    // The fallback 9 is neither on nor off, so reading it back means the key was never written.
    static int stored(const char* key) { return sramRead(0, key, uint8_t(9)); }
    std::vector<std::string> boxTexts() const { return mBoxes.texts(); }
    static std::string rebooting() { return plainText(currentText("RebootingSystem")); }

    AnsweredBoxes mBoxes;
};

TEST_F(OemPage, everyRowStandsInItsPlaceAndTheOpticalEdgeRowRightOfTheFirst)
{
    // Both are enabled before the page is built, so that the list below can expect their rows.
    gSystemConfig.setVedEnabled(true);
    gSystemConfig.setZAxisEnabled(true);
    open();
    // Fifteen rows, 30 pixels apart: the first at 20, the last at 20 + 14 x 30 = 440.
    const std::map<Row, int> tops = {{Row::kZAxis, 20},        {Row::kQAxis, 50},      {Row::kVed, 80},
                                     {Row::kSmallFov, 110},    {Row::kCnc, 140},       {Row::kXyManual, 170},
                                     {Row::kZCnc, 200},        {Row::kLaser, 230},     {Row::kBottomLight, 260},
                                     {Row::kTopLight, 290},    {Row::kQuadLight, 320}, {Row::kLorun, 350},
                                     {Row::kJoystickPid, 380}, {Row::kInverted, 410},  {Row::kDebug, 440}};
    for (const auto& [row, top] : tops) {
        const ScrRect rect = boxRect(row);
        EXPECT_EQ(rect.getLeft(), 265) << row;
        EXPECT_EQ(rect.getTop(), top) << row;
        // The right edge belongs to the box, hence the 1 added to get its width.
        EXPECT_EQ(rect.getRight() - rect.getLeft() + 1, 25) << row;
    }
    EXPECT_EQ(boxRect(Row::kOe).getLeft(), 515);
    EXPECT_EQ(boxRect(Row::kOe).getTop(), 20);
    EXPECT_TRUE(page()->box(Row::kZAxis)->hasFocus());

    // The report button at (450,430), 90 x 49, open to level 0: its press runs "Dump Sram".
    CMD_Register("Dump Sram", [](ParamList&, ParamList&, ParamList&) -> int32_t {
        gRun.push_back("Dump Sram");
        return 1;
    });
    // Lowered after the page was opened at level 2, so the press below is judged at level 0.
    gSystemConfig.setPasswordLevel(0);
    touch(kPageX + 450 + 45, kPageY + 430 + 24);
    EXPECT_EQ(gRun, std::vector<std::string>({"Dump Sram"}));
    gRun.clear();
    // The button is 90 wide, so 95 from its left edge is just outside it and must run nothing.
    touch(kPageX + 450 + 95, kPageY + 430 + 24);
    EXPECT_TRUE(gRun.empty());
}

TEST_F(OemPage, aThreeDimensionalMachineHasNoZOpticalEdgeVideoOrLightRows)
{
    // Enabled all the same, to show that it is the 3D machine that removes the row and not a
    // switch that is off.
    gSystemConfig.setVedEnabled(true);
    open({.full3D = true});
    for (Row row : {Row::kZAxis, Row::kOe, Row::kVed, Row::kSmallFov, Row::kBottomLight, Row::kTopLight,
                    Row::kQuadLight, Row::kLorun})
        EXPECT_EQ(page()->box(row), nullptr) << row;
    // With the Z axis row gone the others close up: the Q axis takes its place at 20 and CNC
    // follows at 50.
    EXPECT_EQ(boxRect(Row::kQAxis).getTop(), 20);
    EXPECT_EQ(boxRect(Row::kCnc).getTop(), 50);
    EXPECT_TRUE(page()->box(Row::kQAxis)->hasFocus());
    EXPECT_FALSE(checked(Row::kCnc));
}

// What one save after the touches given stores, whether it asks for the restart and the disable
// commands it runs.
struct SaveCase {
    const char* name;
    Machine machine;
    // Written to storage before the configuration is loaded, so the page opens with these values.
    // Keys not listed stay unwritten.
    std::vector<std::pair<const char*, bool>> storedBefore;  // section 0 keys
    // Touched in this order; a row listed twice is switched and switched back.
    std::vector<Row> touched;
    std::vector<std::pair<const char*, int>> storedAfter;  // 9: never written
    bool restart;
};

// Makes GoogleTest print a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// A checked XY manual box stores 0, since its key holds the opposite. The field of view is stored
// without a restart, while the axis and CNC switches ask for one. CNC ticked twice ends where it
// began, so it keeps its 1 and needs no restart.
const SaveCase kSaveCases[] = {
    // Untouched: nothing written, not even the boxes that show an effect other than the stored
    // value (XY manual loads checked while CNC is off).
    {"untouched",
     {},
     {{"Cnc Enabled", false}},
     {},
     {{"XY Cnc Enabled", 9}, {"Cnc Enabled", 0}, {"Q Axis Enabled", 9}},
     false},
    {"untouchedOn3D", {.full3D = true}, {}, {}, {{"Cnc Enabled", 9}, {"XY Cnc Enabled", 9}}, false},
    {"fieldOfViewAlone", {}, {}, {Row::kSmallFov}, {{"SmallOpticFOV", 1}}, false},
    {"qAxis", {}, {}, {Row::kQAxis}, {{"Q Axis Enabled", 1}}, true},
    {"xyManualChecked", {}, {}, {Row::kXyManual}, {{"XY Cnc Enabled", 0}, {"Cnc Enabled", 9}}, true},
    {"cncAndZCncTogether",
     {},
     {{"Cnc Enabled", false}, {"Z Axis Enabled", true}},
     {Row::kCnc, Row::kZCnc},
     {{"Cnc Enabled", 1}, {"Z Cnc Enabled", 1}},
     true},
    {"cncTickedBackOn3D",
     {.full3D = true},
     {{"Cnc Enabled", true}},
     {Row::kCnc, Row::kCnc},
     {{"Cnc Enabled", 1}},
     false},
    {"cncCheckedOn3D", {.full3D = true}, {{"Cnc Enabled", false}}, {Row::kCnc}, {{"Cnc Enabled", 1}}, true},
};

class OemSave : public OemPage, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(OemSave, storesTheChangedSwitchesAndRestartsOnlyForAStoredChange)
{
    const SaveCase& c = GetParam();
    for (const auto& [key, value] : c.storedBefore)
        ASSERT_TRUE(sramWrite(0, key, value));
    // Storage first, then the load, then the page: in another order the boxes would not show the
    // stored values.
    gSystemConfig.load();
    open(c.machine);
    for (Row row : c.touched)
        tick(row);
    // Kept just to compare addresses after the save; it is not to be used as a page by then.
    Control* before = page();
    key(kKeyFinish);
    for (const auto& [key, value] : c.storedAfter)
        EXPECT_EQ(stored(key), value) << key;
    EXPECT_EQ(takeRestartRequest(), c.restart);
    EXPECT_EQ(boxTexts(), c.restart ? std::vector<std::string>{rebooting()} : std::vector<std::string>{});
    // The expectation above does not stop the test, so an empty list must be ruled out before its
    // first entry is read.
    if (c.restart && !mBoxes.asked.empty()) {
        EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kOk);
    }
    EXPECT_NE(static_cast<Control*>(page()), before);  // the list was rebuilt
}

// GoogleTest builds the test names from these, so each must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OemSave, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_F(OemPage, uncheckedVideoAndOpticalEdgeBoxesDisableThemAtEverySave)
{
    // The optical edge key is not written at all, and its box is unchecked as well.
    ASSERT_TRUE(sramWrite(0, "Ved Enabled", false));
    gSystemConfig.load();
    open();
    ASSERT_FALSE(checked(Row::kVed));
    ASSERT_FALSE(checked(Row::kOe));
    // Drops whatever opening the page may have run, so that what follows comes from the save
    // alone.
    gRun.clear();
    page()->save();
    // No box was touched, yet both commands run: they follow the state of the boxes, whereas the
    // restart follows a change.
    EXPECT_EQ(gRun, std::vector<std::string>({"VideoDisable", "OeDisable"}));
    EXPECT_FALSE(takeRestartRequest());
    // The list pane and the title pane wait for their repaint.
    for (int16_t id : {SetupLeftSideWindow::kId, SetupTopLeftWindow::kId}) {
        CountPtr<Control> pane;
        ASSERT_TRUE(gSetupFrame->findChildById(id, pane)) << id;
        EXPECT_TRUE(pane->isDirty()) << id;
    }
    // The rebuilt page: the optical edge switched on.
    tick(Row::kOe);
    gRun.clear();
    page()->save();
    // With the optical edge now checked its disable command is left out, while the video row,
    // still unchecked, runs its own again.
    EXPECT_EQ(gRun, std::vector<std::string>({"VideoDisable"}));
    EXPECT_EQ(stored("Oe Enabled"), 1);
    EXPECT_TRUE(takeRestartRequest());
}

}  // namespace oemPageTest
