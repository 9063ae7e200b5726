/*
 * Drives the extra menu at the foot of the screen, its configurator window and the commands that
 * tie both to the main window. Pages pass through the settings memory: storePages writes the keys,
 * load reads them and save writes them back. A touch is turned into a slot 80 pixels wide and the
 * slot into an icon type, which then acts through the serial, motion, send prompt or extra menu
 * client, where fakes record it. Which icons work depends on the global machine configuration, so
 * tests set that before they touch or paint.
 */
#include "ScreenFixture.h"
#include "support/ScopedUnitState.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "platform/host/PngDump.h"
#include "screens/core/ExtraMenu.h"
#include "screens/core/ExtraMenuClient.h"
#include "screens/core/MainBottomSideWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ToolBarIcons.h"
#include "screens/shell/ExtraMenuConfigurator.h"
#include "services/ScopedService.h"
#include "storage/SramApi.h"
#include "support/fakes/MotionFake.h"
#include "support/fakes/RecordingSerial.h"
#include "support/fakes/SendPromptFake.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The settings section of the menu. storePages and the direct reads in the tests must use the same
// one as load and save, or they miss each other's keys.
constexpr uint16_t kMenuSection = 12;

// Counts the runs of the Setup command. The command is a plain function with no test object to
// write to, hence a global, which SetUp sets back to 0.
int gSetupRuns = 0;
int32_t countSetup(ParamList&, ParamList&, ParamList&)
{
    ++gSetupRuns;
    return 1;
}

// Writes the number of pages, the number of icons of each page and each icon under a key of its
// own. For {{2, 1}, {27}} that is EM_nPages 2, EM_nIcons0 2, EM_icons0_0 2, EM_icons0_1 1,
// EM_nIcons1 1 and EM_icons1_0 27. Other keys are not touched, EM_userUpdated among them.
void storePages(const std::vector<std::vector<uint32_t>>& pages)
{
    sramWrite(kMenuSection, "EM_nPages", static_cast<uint32_t>(pages.size()));
    char key[64];
    for (size_t i = 0; i < pages.size(); ++i) {
        std::snprintf(key, sizeof key, "EM_nIcons%zu", i);
        sramWrite(kMenuSection, key, static_cast<uint32_t>(pages[i].size()));
        for (size_t j = 0; j < pages[i].size(); ++j) {
            std::snprintf(key, sizeof key, "EM_icons%zu_%zu", i, j);
            sramWrite(kMenuSection, key, pages[i][j]);
        }
    }
}

// Copies a page into a vector, so that a whole page can be compared in one check with its order.
std::vector<int32_t> types(const Array<int32_t>& page)
{
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < page.count(); ++i) {
        int32_t t = 0;
        page.get(i, t);
        out.push_back(t);
    }
    return out;
}

// The extra menu's client recording the optical edge's teach; the send prompt and the CNC switches
// go on to the client it found.
class RecordingTeach final : public ExtraMenuClient {
public:
    void openSendPrompt() override { mInstalled.previous().openSendPrompt(); }
    bool isCncSwitchOn(CncSwitch which) override { return mInstalled.previous().isCncSwitchOn(which); }
    void toggleCncSwitch(CncSwitch which) override { mInstalled.previous().toggleCncSwitch(which); }
    void teachOpticalEdge() override { ++teaches; }

    int teaches = 0;

private:
    // Puts this object in as the extra menu's client and keeps the one it replaced, to which the
    // calls above are passed on through previous.
    ScopedService<ExtraMenuClient> mInstalled{this, extraMenuClient, setExtraMenuClient};
};

class ExtraMenuTest : public ScreenTest {
protected:
    // Calls UiTest's setup directly and then takes the fonts and texts itself. A fatal check
    // inside that helper ends just the helper, so the failure has to be asked for here before
    // anything is built on it. The four keys put into the text list are the labels of the
    // configurator's buttons.
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        if (HasFatalFailure())
            return;
        CMD_Register("EmiConfigButton", emiConfigButtonCommand);
        CMD_Register("Setup", countSetup);
        for (const char* key : {"<Back", "Next>", "Remove", "Done"})
            gCurrentText->insert(key, String(key));
        gDisplaySettings = new DisplaySettings();
        gFeatureList = new FeatureList;
        gExtraMenu = new ExtraMenu;
        gDesktop->addChild(gExtraMenu);
        gSetupRuns = 0;
    }

    // The globals for the menu and the main window are cleared ahead of the base teardown. The
    // feature list and the display settings go after it, so they still exist while the base
    // fixture comes down.
    void TearDown() override
    {
        gExtraMenu = nullptr;
        gMainWindow = nullptr;
        gCurrentMainTab = 0;  // a test that chose the user tab
        UiTest::TearDown();
        gFeatureList = nullptr;
        gDisplaySettings = nullptr;
        giveBackFontsAndTexts();
    }

    static ExtraMenu& menu() { return *extraMenu(); }
    static std::vector<int32_t> page(uint32_t i) { return types(menu().page(i)); }
    // x counts from the menu's left edge at screen 136, and y 550 lies within its height, 509 to
    // 599. Slot n covers x from 80n to 80n + 79, so 10 hits the first slot and 100 the second.
    static void touch(int x) { menu().touchPress(ScrPoint(136 + x, 550), 0); }

    SendPromptFake mSendPrompt;
    RecordingSerial mSerial;
};

TEST_F(ExtraMenuTest, loadTakesTheStoredPagesOrTheDefault)
{
    // A fresh image: one Rotate Axis page on the three-dimensional class, none otherwise.
    menu().load();
    EXPECT_EQ(menu().pageCount(), 0u);
    gSystemConfig.setFull3D(true);
    menu().load();
    ASSERT_EQ(menu().pageCount(), 1u);
    EXPECT_EQ(page(0), (std::vector<int32_t>{19}));

    // Once the operator has emptied the menu the default does not come back.
    menu().removeLastIcon();
    // The page left without icons is dropped here and the user mark is stored. That mark tells
    // load that no pages is a choice, although the three-dimensional class, which brought the
    // default page before, is still set.
    menu().save();
    menu().load();
    EXPECT_EQ(menu().pageCount(), 0u);
    EXPECT_TRUE(menu().isUserUpdated());

    // A stored page of no icons is dropped; the following pages move up.
    storePages({{}, {2, 3}, {7}});
    menu().load();
    ASSERT_EQ(menu().pageCount(), 2u);
    EXPECT_EQ(page(0), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(page(1), (std::vector<int32_t>{7}));
    EXPECT_EQ(menu().currentPage(), 0);
}

// A settings image from the drive may claim billions of pages and icons.
TEST_F(ExtraMenuTest, hostileCountsAreBounded)
{
    // The counts are the largest that 32 bits hold. Pages 63 and 64 both claim one icon, yet two
    // pages come out: 0 and 63 are read, the empty ones between them are dropped, and 64 lies past
    // the limit.
    sramWrite(kMenuSection, "EM_nPages", 0xFFFFFFFFu);
    sramWrite(kMenuSection, "EM_nIcons0", 0xFFFFFFFFu);
    sramWrite(kMenuSection, "EM_icons0_0", 0xFFFFFFF0u);
    sramWrite(kMenuSection, "EM_icons0_1", 3u);
    sramWrite(kMenuSection, "EM_nIcons63", 1u);
    sramWrite(kMenuSection, "EM_nIcons64", 1u);
    menu().load();
    ASSERT_EQ(menu().pageCount(), 2u);
    EXPECT_EQ(menu().page(0).count(), ExtraMenu::kMaxIcons);
    EXPECT_EQ(menu().page(1).count(), 1u);
    // The unknown type takes no slot: Y sits in the first one.
    touch(10);
    EXPECT_EQ(mSerial.sentValues, "Y");
    // Painting has to pass over the unknown type as the touch did; 0xFFFFFFF0 is -16 once it is
    // read as a signed number.
    ScrContext context;
    menu().paint(context, 0, 0, 0);
}

// Takes the page turning through its cases. nextPage(true) adds a page after a last page that has
// icons, while nextPage(false) just moves round. Page 0 gets {2, 1}; the first call makes page 1,
// which is still empty, so the second call adds nothing and wraps to 0. previousPage then reaches
// page 1, which gets 27.
TEST_F(ExtraMenuTest, saveWritesThePagesBackWithoutEmptyOnes)
{
    menu().addIcon(2);
    menu().addIcon(1);
    menu().nextPage(true);
    menu().nextPage(true);
    ASSERT_EQ(menu().pageCount(), 2u) << "an empty last page adds no other";
    EXPECT_EQ(menu().currentPage(), 0);
    menu().previousPage(true);
    EXPECT_EQ(menu().currentPage(), 1);
    menu().addIcon(27);
    menu().previousPage(false);
    menu().previousPage(false);
    EXPECT_EQ(menu().currentPage(), 1) << "from page 0 to the last";
    menu().nextPage(false);
    EXPECT_EQ(menu().currentPage(), 0) << "wraps";
    // From page 0 the first call goes to page 1 and the second, as that page has an icon, makes
    // page 2. It stays empty, so save takes it out of the menu as well as leaving it out of the
    // stored count.
    menu().nextPage(true);
    menu().nextPage(true);
    ASSERT_EQ(menu().pageCount(), 3u);
    menu().save();
    EXPECT_EQ(menu().pageCount(), 2u);
    EXPECT_EQ(sramRead(kMenuSection, "EM_nPages", 0u), 2u);
    EXPECT_EQ(sramRead(kMenuSection, "EM_nIcons1", 0u), 1u);
    EXPECT_EQ(sramRead(kMenuSection, "EM_icons1_0", 0u), 27u);
    EXPECT_TRUE(sramRead(kMenuSection, "EM_userUpdated", false));
    menu().load();
    EXPECT_EQ(page(0), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(page(1), (std::vector<int32_t>{27}));
}

// The ten icons cycle through types 2, 3 and 4. The ninth and tenth are refused, as eight slots
// are taken. Type 1 is the separator, which takes no slot, so two of them still go in and the page
// counts 8 + 2 = 10.
TEST_F(ExtraMenuTest, aFullPageTakesEightSlotIconsAndAnySeparators)
{
    for (int i = 0; i < 10; ++i)
        menu().addIcon(2 + i % 3);
    EXPECT_EQ(menu().page(0).count(), 8u);
    menu().addIcon(1);
    menu().addIcon(1);
    EXPECT_EQ(menu().page(0).count(), 10u);
}

// A slot is 80 wide and its icon is centred at 40 + 80 * slot, so X stands at 40 and Y at 120. The
// separator stored between them takes no slot; otherwise Y would stand at 200.
TEST_F(ExtraMenuTest, separatorStandsBetweenTheSlotsAndTouchesFindTheirSlot)
{
    storePages({{2, 1, 3}});
    menu().load();
    fillScreen(0x1234);
    ScrContext context;
    menu().paint(context, 0, 0, 0);
    // The line 41 pixels left of Y's centre (136 + 120), from 16 below the top to 12 above the bottom.
    const int line = 136 + 120 - 41;
    for (int y : {509 + 16, 554, 599 - 12})
        for (int x = line; x <= line + 2; ++x)
            EXPECT_EQ(pixel(x, y), ExtraMenu::kSeparatorColour) << x << "," << y;
    EXPECT_NE(pixel(line - 1, 554), ExtraMenu::kSeparatorColour);
    EXPECT_NE(pixel(line, 509 + 15), ExtraMenu::kSeparatorColour);
    // X centred on (136 + 40, 554), Y on (136 + 120, 554): redrawn by hand they change nothing.
    std::vector<uint16_t> before;
    for (int y = 509; y <= 599; ++y)
        for (int x = 136; x <= 300; ++x)
            before.push_back(pixel(x, y));
    // The same picture at the same centre leaves every pixel as it was, while an icon the menu had
    // placed elsewhere would show up in the count of differences.
    drawBitmap(context, &gEmSendXBitmap, 176, 554, true, true, 0, false);
    drawBitmap(context, &gEmSendYBitmap, 256, 554, true, true, 0, false);
    size_t i = 0, differ = 0;
    for (int y = 509; y <= 599; ++y)
        for (int x = 136; x <= 300; ++x)
            differ += pixel(x, y) != before[i++];
    EXPECT_EQ(differ, 0u);

    // Touches the first and last x of both slots and then 160, the first x of the third slot,
    // which is empty and sends nothing.
    for (int x : {0, 79, 80, 159, 160})
        touch(x);
    EXPECT_EQ(mSerial.sentValues, "XXYY");
}

// Type 4 needs a Z axis. Unlike an unknown type, an icon that is known but not available keeps its
// place, so Y is still found in the second slot.
TEST_F(ExtraMenuTest, unavailableIconsKeepTheirSlotAndJogReleasesAreLogged)
{
    const SystemConfig kept = gSystemConfig;
    MotionFake motion;
    storePages({{4, 3, 24}});
    menu().load();
    touch(20);
    EXPECT_EQ(mSerial.sentValues, "") << "no Z axis: a blank slot";
    touch(100);
    EXPECT_EQ(mSerial.sentValues, "Y");

    LogCapture log;
    // No jog has been started yet: the release itself is logged all the same, but not as the end
    // of a jog.
    menu().touchRelease(ScrPoint(0, 0));
    EXPECT_TRUE(log.contains("Released Jog Button"));
    EXPECT_FALSE(log.contains("Button was jog"));

    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    ASSERT_TRUE(gSystemConfig.isZCncEnabled(true));
    touch(170);
    EXPECT_EQ(motion.asks, std::vector<std::string>{"jog up"});
    log.clear();
    menu().touchRelease(ScrPoint(0, 0));
    EXPECT_TRUE(log.contains("Released Jog Button"));
    EXPECT_TRUE(log.contains("Button was jog"));
    log.clear();
    // A second release without a new touch must not report a jog again, so the first one has to
    // use up the mark. The log is cleared in between, or the earlier line would still be found.
    menu().touchRelease(ScrPoint(0, 0));
    EXPECT_FALSE(log.contains("Button was jog"));
    gSystemConfig = kept;
}

// Each motion icon reaches the motion client, in the order touched, and the teach icon the extra
// menu's client; an icon the machine cannot use asks nothing.
TEST_F(ExtraMenuTest, theMotionAndTeachIconsAskTheirClients)
{
    const SystemConfig kept = gSystemConfig;
    MotionFake motion;
    RecordingTeach teach;
    storePages({{13, 18, 20, 21, 24, 25}});
    menu().load();
    for (int slot = 0; slot < 6; ++slot)
        touch(80 * slot + 10);
    EXPECT_EQ(motion.asks, std::vector<std::string>{}) << "no optical edge, video or CNC";
    EXPECT_EQ(teach.teaches, 0);

    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    gSystemConfig.setVideoPresent(true);
    gSystemConfig.setVedEnabled(true);
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    // The slots are touched out of order, so the list shows which type led to which request: 25 to
    // jog down, 21 to goto position, 18 to goto feature, 24 to jog up and 20 to auto focus. The
    // first slot, type 13, is the teach and is touched on its own below.
    for (int slot : {5, 3, 1, 4, 2})
        touch(80 * slot + 10);
    EXPECT_EQ(motion.asks,
              (std::vector<std::string>{"jog down", "goto position", "goto feature", "jog up", "auto focus"}));
    EXPECT_EQ(teach.teaches, 0);
    touch(10);
    EXPECT_EQ(teach.teaches, 1);
    EXPECT_EQ(motion.asks.size(), 5u) << "the teach moves nothing";
    gSystemConfig = kept;
}

// The same icon is touched without and with a current feature, and the fake counts the windows
// opened. The global feature is emptied again before the last checks, so that it does not pass on
// to another test.
TEST_F(ExtraMenuTest, theSendPromptIconOpensTheWindowOnlyOverACurrentFeature)
{
    storePages({{11}});
    menu().load();
    gLastFeature = CountPtr<Feature>();
    touch(10);
    EXPECT_EQ(mSendPrompt.windows, 0) << "no current feature";
    gLastFeature = CountPtr<Feature>(new Feature);
    touch(10);
    gLastFeature = CountPtr<Feature>();
    EXPECT_EQ(mSendPrompt.windows, 1);
    EXPECT_EQ(mSerial.sentValues, "") << "the window sends, not the icon";
}

// The extra menu's client with CNC switches of its own: each touch of a CNC icon is recorded and
// flips its switch. The send prompt goes on to the client it found.
class RecordingCncSwitches final : public ExtraMenuClient {
public:
    // The client in place is read in the initialiser, before the body installs this one. The other
    // way round mOuter would point to this object, and openSendPrompt would call itself without
    // end.
    RecordingCncSwitches() : mOuter(&extraMenuClient()) { setExtraMenuClient(this); }
    ~RecordingCncSwitches() override { setExtraMenuClient(mOuter); }
    // A copy would have a destructor of its own and put the old client back while the first object
    // is still meant to be installed.
    RecordingCncSwitches(const RecordingCncSwitches&) = delete;
    RecordingCncSwitches& operator=(const RecordingCncSwitches&) = delete;

    void openSendPrompt() override { mOuter->openSendPrompt(); }
    bool isCncSwitchOn(CncSwitch which) override { return on[static_cast<int>(which)]; }
    void toggleCncSwitch(CncSwitch which) override
    {
        on[static_cast<int>(which)] = !on[static_cast<int>(which)];
        toggled.push_back(which);
    }

    // One state per switch, indexed by its enum value and off at the start. The switches must
    // therefore have values from 0 to 3.
    bool on[4] = {};
    std::vector<CncSwitch> toggled;

private:
    ExtraMenuClient* mOuter;
};

// The table pairs each icon type with its switch and its two pictures. The page stores the types
// in another order, 16, 14, 17, 15, so the touches also show that a slot leads to its own type.
// The axis lock is not touched and must keep its off picture while the other three change.
TEST_F(ExtraMenuTest, theCncIconsShowTheirSwitchesAndATouchTogglesOne)
{
    using Switch = ExtraMenuClient::CncSwitch;
    const SystemConfig kept = gSystemConfig;
    RecordingCncSwitches switches;
    const struct {
        int32_t type;
        Switch which;
        ScrBitmap* off;
        ScrBitmap* on;
    } icons[] = {
        {14, Switch::FineSpeed, &gEmSpeedThreeBitmap, &gEmSpeedOneBitmap},
        {15, Switch::AxisLock, &gEmAxisLockOffBitmap, &gEmAxisLockOnBitmap},
        {16, Switch::PartFollow, &gEmPartFollowOffBitmap, &gEmPartFollowOnBitmap},
        {17, Switch::Motors, &gEmMotorsOffBitmap, &gEmMotorsOnBitmap},
    };
    // The picture is looked up against the configuration as it is at the call: the same types give
    // null with CNC off and their off pictures once CNC is enabled and its board present.
    gSystemConfig.setCncEnabled(false);
    for (const auto& icon : icons)
        EXPECT_EQ(ExtraMenu::getIconBitmap(icon.type), nullptr) << "no CNC, no icon " << icon.type;
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setFull3D(false);
    storePages({{16, 14, 17, 15}});
    menu().load();
    for (const auto& icon : icons)
        EXPECT_EQ(ExtraMenu::getIconBitmap(icon.type), icon.off) << icon.type;
    touch(10);        // part following
    touch(80 + 10);   // the fine speed
    touch(160 + 10);  // the motors
    EXPECT_EQ(switches.toggled, (std::vector<Switch>{Switch::PartFollow, Switch::FineSpeed, Switch::Motors}));
    for (const auto& icon : icons)
        EXPECT_EQ(ExtraMenu::getIconBitmap(icon.type), icon.which == Switch::AxisLock ? icon.off : icon.on)
            << icon.type;
    gSystemConfig = kept;
}

// getIconBitmap follows the current angle format, so the touch changes its answer.
// getFirstLookBitmap still gives the degrees picture after the switch.
TEST_F(ExtraMenuTest, angleFormatIconSwitchesAndShowsTheOtherLook)
{
    storePages({{26}});
    menu().load();
    ASSERT_TRUE(gDisplaySettings->isDms());
    EXPECT_EQ(ExtraMenu::getIconBitmap(26), &gEmAngleDmsBitmap);
    touch(5);
    EXPECT_FALSE(gDisplaySettings->isDms());
    EXPECT_EQ(ExtraMenu::getIconBitmap(26), &gEmAngleDecimalBitmap);
    EXPECT_EQ(ExtraMenu::getFirstLookBitmap(26), &gEmAngleDmsBitmap);
}

// The configurator on a machine without CNC, Z, Q, optical edge or laser pointer: the empty
// slot, the separator and the always-available icons, packed; a touch adds the cell's type.
TEST_F(ExtraMenuTest, configuratorGridAddsTheTouchedCellsType)
{
    // Fourteen types in a grid of eight columns: 0 to 3 and 6 to 9 fill the first row, 10, 11, 22,
    // 23, 26 and 27 the second.
    const int32_t shownTypes[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 22, 23, 26, 27};
    CountPtr<Control> window(new ExtraMenuConfigurator);
    gDesktop->addChild(window);
    auto* configurator = static_cast<ExtraMenuConfigurator*>(&*window);
    EXPECT_EQ(configurator->rowHeight(), 66u);
    EXPECT_EQ(configurator->columnWidth(), 93u);
    EXPECT_EQ(gExtraMenuConfigurator, configurator);
    ScrContext context;
    configurator->paint(context, 0, 0, 0);

    std::vector<int32_t> added;
    for (int k = 0; k < static_cast<int>(std::size(shownTypes)); ++k) {
        // A point in cell k, counted row by row: the first is at (80, 60), with 93 to the next
        // column and 66 to the next row. k = 9 gives (173, 126), the cell of type 11.
        const int x = 80 + (k % 8) * 93, y = 60 + (k / 8) * 66;
        configurator->touchPress(ScrPoint(x, y), 0);
        added.push_back(shownTypes[k]);
        // A page takes eight slot icons at most, so the page is turned after the eighth cell and
        // the other six types go to the second page.
        if (k == 7)
            menu().nextPage(true);
    }
    std::vector<int32_t> all = page(0);
    const std::vector<int32_t> second = page(1);
    all.insert(all.end(), second.begin(), second.end());
    EXPECT_EQ(all, added);

    // Left of or above the first half cell, and below the last drawn cell: nothing.
    const size_t before = page(1).size();
    configurator->touchPress(ScrPoint(40, 60), 0);
    configurator->touchPress(ScrPoint(80, 30), 0);
    configurator->touchPress(ScrPoint(80 + 6 * 93, 60 + 66), 0);
    configurator->touchPress(ScrPoint(80, 60 + 3 * 66), 0);
    EXPECT_EQ(page(1).size(), before);
    // The desktop still holds the window, so the plain pointer stays good for the close after this
    // reference is given up.
    window = nullptr;
    configurator->close(false);
}

// The configurator over a menu of every icon, for review.
TEST_F(ExtraMenuTest, screenshotOfTheConfigurator)
{
    gSystemConfig.setCncBoardPresent(true);
    gSystemConfig.setCncEnabled(true);
    gSystemConfig.setZAxisEnabled(true);
    gSystemConfig.setQAxisEnabled(true);
    gSystemConfig.setZCncEnabled(true);
    gSystemConfig.setLaserPointerEnabled(true);
    storePages({{2, 3, 1, 4, 5, 1, 22, 28, 26}});
    menu().load();
    fillScreen(0x5995);
    ScrContext context;
    menu().paint(context, 0, 0, 0);
    CountPtr<Control> window(new ExtraMenuConfigurator);
    gDesktop->addChild(window);
    window->paint(context, 0, 0, 0);
    // X and Y take the first two slots, so the separator stands before the third icon, which is
    // centred on 40 + 2 * 80 = 200; its line begins 41 to the left of that.
    EXPECT_EQ(pixel(136 + 200 - 41, 554), ExtraMenu::kSeparatorColour);
    // The four labels along the foot of the window, each in its button.
    std::vector<std::string> labels;
    // The buttons are told from other recorded texts by their place and size: top 416, 48 high and
    // 105 wide.
    for (const RecordingLinks::Text& t : mLinks.texts)
        if (t.top == 15 + 401 && t.bottom == 15 + 401 + 48 && t.right - t.left == 105)
            labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"<Back", "Next>", "Remove", "Done"}));
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    std::string folder = std::string(buildDir != nullptr ? buildDir : mHome.path().c_str()) + "/test-output";
    // The call fails when the folder already exists, which does not matter here, so its result is
    // not used. A folder that cannot be written to shows up in the assert on the picture file.
    mkdir(folder.c_str(), 0755);
    std::vector<uint32_t> pixels;
    // Collected line by line from the top, 800 pixels each; the width and height given to
    // writePngFile have to match.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(hostPixel(colorToRgb(pixel(x, y))));
    const std::string path = folder + "/extra-menu-configurator.png";
    ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), 800, 600));
    std::printf("extra menu screenshot: %s\n", path.c_str());
    static_cast<ModalWindow*>(&*window)->close(false);
}

// In the main window: the tool bar below the measure tab, the menu below the user tab, whose
// second touch turns the page.
TEST_F(ExtraMenuTest, userTabShowsTheMenuAndTurnsItsPages)
{
    storePages({{2}, {3}});
    // The pages are stored before this point because constructing the main window loads the menu.
    gMainWindow = new MainWindow;
    gDesktop->addChild(gMainWindow);
    ASSERT_NE(extraMenu(), nullptr);
    EXPECT_EQ(extraMenu()->pageCount(), 2u) << "loaded with the window";
    CountPtr<Control> bottom;
    ASSERT_TRUE(gMainWindow->findChildById(WID_MAIN_BOTTOM, bottom));
    EXPECT_NE(dynamic_cast<MainBottomSideWindow*>(&*bottom), nullptr);

    const int16_t user = tabIndexOfKind(kTabUser);
    ASSERT_LT(user, 5);
    // The test registers the handler for the tab change itself, before the first tab command, and
    // unregisters it at the end so that it does not stay behind for other tests.
    const uint32_t changed = EVT_Register("Main Active Tab Changed Event", 128, true, mainActiveTabChangedEvent);
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(user));
    ParamList output;
    selectMainTabCommand(input, output, output);
    // Looked up again because another control now answers to this id: the menu has taken the place
    // of the tool bar. The first command shows the user tab on page 0; a further command on the
    // tab already shown turns the page.
    ASSERT_TRUE(gMainWindow->findChildById(WID_MAIN_BOTTOM, bottom));
    EXPECT_EQ(&*bottom, static_cast<Control*>(extraMenu()));
    EXPECT_EQ(extraMenu()->currentPage(), 0);
    selectMainTabCommand(input, output, output);
    EXPECT_EQ(extraMenu()->currentPage(), 1);
    selectMainTabCommand(input, output, output);
    EXPECT_EQ(extraMenu()->currentPage(), 0) << "wraps";
    EVT_Unregister(changed);
}

TEST_F(ExtraMenuTest, configureCommandRunsTheWindowAndSavesWhenDone)
{
    // The command runs a modal window and returns after it is closed, so the clicks have to be
    // queued before the call. The main window is created but not added to the desktop, so it does
    // not count among the desktop's children at the end.
    gMainWindow = new MainWindow;
    // Remove on an empty menu, then Done; the panel's script answers the modal loop.
    const int left = 66 + 25, top = 168 + 15 + 401 + 24;
    mHost.pause(100);
    mHost.click(left + 412 + 53, top);
    // With the window's corner at (66, 168) this is the configurator's own point (80 + 2 * 93,
    // 60), where the cell of type 2 lies.
    mHost.click(left + 80 - 25 + 93 * 2, 168 + 60);  // the third cell: X
    mHost.click(left + 568 + 53, top);
    // Asked from the setup centre, which it leaves for the main screen and opens again after.
    testUnit().setSetupActive(true);
    ParamList input;
    ParamList output;
    configureExtraMenuCommand(input, output, output);
    EXPECT_FALSE(gSetupActive) << "setup left";
    EXPECT_EQ(gSetupRuns, 1);
    EXPECT_EQ(gExtraMenuConfigurator, nullptr);
    EXPECT_EQ(gDesktop->childCount(), 1) << "the menu alone";
    // One page whose first icon is type 2: the Remove on the empty menu changed nothing, and the
    // icon added after it was saved by Done.
    EXPECT_EQ(sramRead(kMenuSection, "EM_nPages", 0u), 1u);
    EXPECT_EQ(sramRead(kMenuSection, "EM_icons0_0", 0u), 2u);
    EXPECT_TRUE(sramRead(kMenuSection, "EM_userUpdated", false));
}

}  // namespace
