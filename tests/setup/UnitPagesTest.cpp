// The display, language, clock and sound pages on the setup frame with the real settings and a
// clock chip of the test's own: the rows each machine gets, what each entry stores, and the
// entries that keep their settings.
#include "SetupCentreFixture.h"

#include "AnsweredBoxes.h"
#include "devices/Clock.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "setup/ClockPage.h"
#include "setup/DisplayPage.h"
#include "setup/LanguagePage.h"
#include "setup/SoundPage.h"
#include "ui/EditBox.h"

#include <map>

namespace {

constexpr int kUnitPageX = 165, kUnitPageY = 95;

// Reading a register that was never set creates it with 0, so a test fills in only the registers
// it needs.
std::map<int32_t, uint8_t> gChip;
// Counts writes even when the value stays the same, so a clock set again to its own time is
// noticed too.
int gChipWrites = 0;
uint8_t readChipRegister(int32_t reg) { return gChip[reg]; }
void writeChipRegister(int32_t reg, uint8_t value)
{
    gChip[reg] = value;
    ++gChipWrites;
}
// One decimal digit in each half of the byte: 59 becomes 0x59. Holds for 0 to 99.
uint8_t bcdOf(int v) { return uint8_t((v / 10) << 4 | (v % 10)); }

class UnitPages : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gDisplaySettings = new DisplaySettings;
        // Taken before a test changes the axes, the video or the password level, and put back by
        // TearDown.
        mConfig = gSystemConfig;
        mBoxes.install();
        CMD_Register("Language Type Change", languageTypeChangeCommand);
        useTestPages();
        // Comes after useTestPages(), so that these four keys end up with nullptr; the tests then
        // find the real windows behind them.
        for (const char* key : {"SetupLanguage", "SetupDisplay", "SetupClock", "SetupSound"})
            registerSetupPage(key, nullptr);
        gChip.clear();
        gChipWrites = 0;
        setClockChip(readChipRegister, writeChipRegister);
    }
    void TearDown() override
    {
        // Detaches the test's registers before the rest is taken down.
        setClockChip(nullptr, nullptr);
        mBoxes.uninstall();
        gSystemConfig = mConfig;
        SetupCentreTest::TearDown();
    }

    template <class Page>
    Page* open()
    {
        // Set on every call, because leaving setup can drop the level and the tests open a page
        // again after FINISH. The result can be null, so the tests check it before they use it.
        gSystemConfig.setPasswordLevel(1);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<Page>());
        return pageOf<Page>();
    }
    static void typeText(const char* text)
    {
        // Takes digits and the decimal point only, since any other character would be turned into
        // some unrelated key code.
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
    }
    // Types into the box at a page point; an empty text empties the box.
    static void typeAt(int x, int y, const char* text)
    {
        touch(kUnitPageX + x, kUnitPageY + y);
        if (*text == '\0') {
            // A digit followed by CANCEL leaves the box empty, so the Enter below confirms an
            // empty entry.
            key(kKeyDigit0);
            key(kKeyCancel);
        }
        typeText(text);
        key(kKeyEnter);
    }

    AnsweredBoxes mBoxes;
    SystemConfig mConfig;
};

}  // namespace

TEST_F(UnitPages, displayRowsFollowTheMachine)
{
    struct Case {
        bool ved, z, q, extra;
        bool alpha, lastFeat;
        int extraTop;  // -1: no button
    };
    // The alpha blend row comes with the video. The last feature row is there only in the first
    // case, with video and without Z and Q. Without these two rows the extra button moves up from
    // 420 to 390.
    for (const Case& c :
         {Case{true, false, false, true, true, true, 420}, Case{false, true, true, true, false, false, 390},
          Case{true, true, true, false, true, false, -1}}) {
        SCOPED_TRACE(std::to_string(c.ved) + std::to_string(c.z) + std::to_string(c.q));
        gSystemConfig.setVedEnabled(c.ved);
        gSystemConfig.setVideoPresent(c.ved);
        gSystemConfig.setZAxisEnabled(c.z);
        gSystemConfig.setQAxisEnabled(c.q);
        gSetupSettings->setShowExtraTab(c.extra);
        // Both start values differ from what the entries below would store, so a row that is
        // missing shows as 60 and true.
        gSetupSettings->setAlphaBlendValue(60);
        gSetupSettings->setDisplayLastFeat(true);
        auto* page = open<SetupCenterDisplayWindow>();
        ASSERT_NE(page, nullptr);
        using D = SetupCenterDisplayWindow;
        EXPECT_EQ(page->value(D::kMetricRes)->getRect()->getTop(), 30);
        EXPECT_EQ(page->value(D::kDisplayMode)->getRect()->getTop(), 300);
        EXPECT_EQ(page->value(D::kAlphaBlend) != nullptr, c.alpha);
        EXPECT_EQ(page->value(D::kLastFeat) != nullptr, c.lastFeat);
        Control* extra = page->value(D::kExtraMenu);
        EXPECT_EQ(extra != nullptr ? extra->getRect()->getTop() : -1, c.extraTop);
        if (c.alpha)
            typeAt(285 + 24, 330 + 13, "80");
        // One touch steps the choice from Yes to No, so the setting turns false exactly where the
        // row exists.
        if (c.lastFeat)
            touch(kUnitPageX + 285 + 100, kUnitPageY + 360 + 15);
        key(kKeyFinish);
        // A row that is not built leaves its setting as it was.
        EXPECT_EQ(gSetupSettings->getAlphaBlendValue(), c.alpha ? 80 : 60);
        EXPECT_EQ(gSetupSettings->isDisplayLastFeat(), !c.lastFeat);
    }
}

TEST_F(UnitPages, displayResolutionsAreLimitedAndAnglesStoredInRadians)
{
    struct Case {
        int row;
        const char* typed;
        double (DisplaySettings::*stored)() const;
        double want;
    };
    // Millimetres are held within 0.000001 and 1. Degrees are turned into radians before the limit
    // applies: 90 degrees are 1.57 rad and are cut to 1. The smallest resolution in row 3 is one
    // second of arc, 0.0174532925199433 / 3600.
    const Case cases[] = {
        {1, "0", &DisplaySettings::getMmDisplayRes, 0.000001},
        {1, "5", &DisplaySettings::getMmDisplayRes, 1.0},
        {2, "0.001", &DisplaySettings::getInchDisplayRes, 0.001},
        {4, "0.0001", &DisplaySettings::getDdDisplayRes, 0.0001 * 0.0174532925199433},
        {4, "90", &DisplaySettings::getDdDisplayRes, 1.0},
        {3, "0", &DisplaySettings::getDmsDisplayRes, 4.848136811095361e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        auto* page = open<SetupCenterDisplayWindow>();
        ASSERT_NE(page, nullptr);
        typeAt(285 + 60, 30 * c.row + 13, c.typed);
        key(kKeyFinish);
        // The parentheses are needed, because a call binds tighter than the member pointer
        // operator.
        EXPECT_DOUBLE_EQ(((*gDisplaySettings).*c.stored)(), c.want);
    }
    // Shown again in degrees; 1 rad is 57.29578 degrees.
    auto* page = open<SetupCenterDisplayWindow>();
    // Relies on the loop above: its entry of 90 degrees left this resolution at 1 rad, and the
    // last case changed another row.
    EXPECT_NEAR(page->value(SetupCenterDisplayWindow::kDdRes)->getValue(), 57.29578, 1e-5);
    // The resolution makes the linear format; an emptied box keeps its resolution.
    typeAt(285 + 60, 43, "0.0005");
    key(kKeyFinish);
    // 0.0005 has four decimals, and so has the format.
    EXPECT_STREQ(gDisplaySettings->getLinearFormat(), "%10.4lf");
    page = open<SetupCenterDisplayWindow>();
    typeAt(285 + 60, 43, "");
    key(kKeyFinish);
    EXPECT_DOUBLE_EQ(gDisplaySettings->getMmDisplayRes(), 0.0005);
}

TEST_F(UnitPages, languagePressedIsTheOnlyYesAndAnUnofferedCodeIsKept)
{
    auto* page = open<SetupCenterLanguageWindow>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->choice(0)->getRect()->getTop(), 70);
    EXPECT_EQ(page->choice(9)->getRect()->getTop(), 340);
    // The tenth choice has the id 11, so an id is not the choice's index.
    EXPECT_EQ(page->choice(9)->getId(), 11);
    // The choices are 30 apart from 70 on, so y 100 is choice 1, which stores language 1.
    touch(kUnitPageX + 260 + 100, kUnitPageY + 100 + 15);
    for (int k = 0; k < SetupCenterLanguageWindow::kChoices; ++k)
        EXPECT_EQ(page->choice(k)->getValueText().toLong(), k == 1 ? 1 : 0) << k;
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getLanguage(), 1);
    EXPECT_EQ(mBoxes.texts(),
              std::vector<std::string>{"Any language changes will take effect after the next power cycle."});

    // Korean, which the page does not offer: no Yes, and leaving keeps it without a message.
    gSetupSettings->setLanguage(9);
    // Drops the message of the first half, so that the check at the end sees only what this visit
    // brings up.
    mBoxes.asked.clear();
    page = open<SetupCenterLanguageWindow>();
    for (int k = 0; k < SetupCenterLanguageWindow::kChoices; ++k)
        EXPECT_EQ(page->choice(k)->getValueText().toLong(), 0) << k;
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getLanguage(), 9);
    EXPECT_TRUE(mBoxes.asked.empty());
}

TEST_F(UnitPages, clockIsSetOnlyWhenAnEntryChangedAndToValidValues)
{
    // 3 July 2009, 14:05:09.
    gChip = {{0, 0x09}, {1, 0x05}, {2, 0x62}, {4, 0x03}, {5, 0x07}, {6, 0x09}};
    // The registers hold seconds, minutes, hours, day, month and year at 0, 1, 2, 4, 5 and 6. The
    // month choice counts from 0, so July is 6, while the register holds 7.
    auto* page = open<SetupCenterClockWindow>();
    ASSERT_NE(page, nullptr);
    using C = SetupCenterClockWindow;
    EXPECT_EQ(page->field(C::kYear)->getValueText().toLong(), 2009);
    EXPECT_EQ(page->field(C::kMonth)->getValueText().toLong(), 6);
    EXPECT_EQ(page->field(C::kHours)->getValueText().toLong(), 14);
    // Leaving untouched sets nothing: the clock runs on.
    key(kKeyFinish);
    EXPECT_EQ(gChipWrites, 0);

    struct Case {
        const char* hours;
        uint8_t hourRegister;
    };
    // The hour register is in 12-hour form: 0x40 marks the form, 0x20 the afternoon, and the rest
    // is the hour in BCD. So 0 is 12 at night, 0x40 + 0x12 = 0x52, and 13 is 0x40 + 0x20 + 0x01 =
    // 0x61. 25 is cut to 23.
    for (const Case& c :
         {Case{"0", 0x52}, Case{"11", 0x51}, Case{"12", 0x72}, Case{"13", 0x61}, Case{"23", 0x71}, Case{"25", 0x71}}) {
        SCOPED_TRACE(c.hours);
        page = open<SetupCenterClockWindow>();
        typeAt(260 + 20, 190 + 13, c.hours);
        key(kKeyFinish);
        EXPECT_EQ(gChip[2], c.hourRegister);
        EXPECT_EQ(gChip[0], 0x09);
        EXPECT_EQ(gChip[6], 0x09);
        // Back to 14 hours, so every case starts from the same time.
        gChip[2] = 0x62;
    }
    // Each field to the nearest valid value; an emptied box keeps what it showed.
    page = open<SetupCenterClockWindow>();
    // Nine steps from July, index 6: five reach December, the sixth wraps to January and the last
    // three end at April, index 3.
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    touch(kUnitPageX + 260 + 100, kUnitPageY + 130 + 15);
    EXPECT_EQ(page->field(C::kMonth)->getValueText().toLong(), 3);  // April
    typeAt(260 + 35, 100 + 13, "2005");
    typeAt(260 + 20, 160 + 13, "31");
    typeAt(260 + 20, 220 + 13, "75");
    typeAt(260 + 20, 250 + 13, "");
    key(kKeyFinish);
    // 2005 is raised to 2006, and 75 minutes are cut to 59. Day 31 becomes 30 because the month
    // entered with it is April, so the day's limit depends on the new month and not on July.
    EXPECT_EQ(gChip[6], bcdOf(6));
    EXPECT_EQ(gChip[5], bcdOf(4));
    EXPECT_EQ(gChip[4], bcdOf(30));
    EXPECT_EQ(gChip[1], bcdOf(59));
    EXPECT_EQ(gChip[0], bcdOf(9));
}

TEST_F(UnitPages, soundVolumeOutsideZeroToTenIsRefusedAndKept)
{
    gSetupSettings->setVolume(5);
    auto* page = open<SetupCenterSoundWindow>();
    ASSERT_NE(page, nullptr);
    typeAt(260 + 18, 70 + 13, "11");
    // The message comes up at Enter, before FINISH is pressed.
    EXPECT_EQ(mBoxes.texts(), std::vector<std::string>{"The value must be from 0 to 10"});
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getVolume(), 5);
    // An emptied box keeps the volume.
    for (const char* typed : {"0", "10", ""}) {
        SCOPED_TRACE(typed);
        open<SetupCenterSoundWindow>();
        typeAt(260 + 18, 70 + 13, typed);
        key(kKeyFinish);
        // The order of the cases matters: the empty entry expects 10 because the case before it
        // stored 10.
        EXPECT_EQ(gSetupSettings->getVolume(), *typed == '0' ? 0 : 10);
    }
}
