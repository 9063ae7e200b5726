// The probe path, limit switch and joystick PID pages on the real setup frame with the CNC
// settings and the board on the stage: their layout, fresh values, typed values in the display's
// unit and decimal separator, refused values, what a save sends, and the access level.
#include "CncPageFixture.h"

#include "cnc/CncJoystickPidPage.h"
#include "cnc/CncLimitSwitchPage.h"
#include "cnc/CncProbePathPage.h"
#include "misc/DisplaySettings.h"
#include "support/TestSupport.h"
#include "ui/EditBox.h"

namespace {

using ProbePath = CncProbePathSetupWindow;
using LimitSwitch = CncLimitSwitchSetupWindow;
using JoystickPid = CncJoystickPidSetupWindow;

// Puts the three settings pages into the item list and switches on the options they need. X gets a
// resolution of its own, 0.0005 mm against 0.001 for Y and Z, so a distance converted with the
// wrong axis shows up as a wrong count.
class CncSettingsPages : public CncStagePageTest {
protected:
    void SetUp() override
    {
        // The base goes first: it clears the item keys of kItemKeys and sets X, Y and Z to 0.001
        // mm, so registering the pages or setting X's resolution before it could be undone.
        CncStagePageTest::SetUp();
        registerSetupPage("ProbePath", makeCncProbePathPage);
        registerSetupPage("LimitSwitch", makeCncLimitSwitchPage);
        registerSetupPage("JoystickPid", makeCncJoystickPidPage);
        gSystemConfig.setOePresent(true);
        gSystemConfig.setOeEnabled(true);
        gSystemConfig.setJoystickPidEnabled(true);
        gSetupSettings->setEncoderResolution(0, 0.0005);
    }
    void TearDown() override
    {
        // Tests switch the unit and the radix without restoring them, and a failed ASSERT leaves a
        // test early, so both are reset here. This comes before the base's TearDown, and only
        // while the settings object exists.
        if (gDisplaySettings.isValid()) {
            gDisplaySettings->setInch(false);
            gDisplaySettings->setEuroRadix(false);
        }
        CncStagePageTest::TearDown();
    }
    static void touchPage(int x, int y) { touch(165 + x, 95 + y); }
    // Gives "?" for a null control or one that is not an edit box, and an empty string for a null
    // text pointer, from which a std::string must not be built.
    static std::string shown(Control* box)
    {
        auto* edit = dynamic_cast<EditBox*>(box);
        return edit != nullptr ? std::string(edit->getText().c_str() != nullptr ? edit->getText().c_str() : "") : "?";
    }
    // Another item: the page saves once.
    static void leavePage() { command("Select Setup Item", 100); }
    // The control is used unchecked, so it must not be null. The order is left, top, width,
    // height, relative to the page.
    static std::vector<int> rectOf(Control* control)
    {
        const ScrRect& r = *control->getRect();
        return {r.getLeft(), r.getTop(), r.getWidth(), r.getHeight()};
    }
    // Types into the box at the page point: digits, '.' for the decimal key.
    static void typeAt(int x, int y, const char* text)
    {
        touchPage(x, y);
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
    }
};

}  // namespace

TEST_F(CncSettingsPages, probePathShowsItsDefaultsInTheDisplayUnitAndStoresMillimetres)
{
    ProbePath* page = open<ProbePath>();
    ASSERT_NE(page, nullptr);
    // The boxes stand in one column, 30 pixels apart: row 2 starts at 90 and row 3 at 120, the
    // heights the typing below aims at.
    for (int32_t row = 0; row < ProbePath::kBoxCount; ++row)
        EXPECT_EQ(rectOf(page->box(ProbePath::Box(row))), std::vector<int>({215, 30 + 30 * row, 100, 26}));
    EXPECT_EQ(shown(page->box(ProbePath::kProbingVelocity)), "50");
    EXPECT_EQ(shown(page->box(ProbePath::kNonProbingVelocity)), "100");
    EXPECT_EQ(shown(page->box(ProbePath::kApproach)), defaultLinearText(0.25));
    EXPECT_EQ(shown(page->box(ProbePath::kSearch)), defaultLinearText(1.0));

    gDisplaySettings->setInch(true);
    // The boxes are filled by load(), so the page is loaded again to show its values in the new
    // unit.
    page->load();
    EXPECT_EQ(shown(page->box(ProbePath::kSearch)), "   0.03937") << "1 mm in inches to five decimals";
    // Half an inch typed into the approach box is stored as 0.5 * 25.4 = 12.7 mm. The entry is
    // taken over when the page is left, without an Enter.
    typeAt(215 + 50, 90 + 13, "0.5");
    typeAt(215 + 50, 120 + 13, "12345");
    EXPECT_EQ(shown(page->box(ProbePath::kSearch)), "1234") << "a fifth character is refused";
    leavePage();
    EXPECT_DOUBLE_EQ(gCncSettings.getApproachDistance(), 12.7);
    // The save sends the retract distance alone, in X counts.
    ASSERT_EQ(sent(0x0DC0).size(), 1u);
    // 4000 counts at X's 0.0005 mm are a retract distance of 2 mm; with Y's resolution it would be
    // 2000.
    EXPECT_EQ(floatAt(sent(0x0DC0)[0].words, 0), 4000.0F);
}

TEST_F(CncSettingsPages, probePathRefusesAVelocityAbove100)
{
    ASSERT_NE(open<ProbePath>(), nullptr);
    typeAt(215 + 50, 30 + 13, "150");
    // Enter makes the page judge the value at once and show the range message. Finish then leaves
    // setup, and the refused 150 must not reach the settings on that way either.
    key(kKeyEnter);
    ASSERT_EQ(mBoxes.asked.size(), 1u);
    EXPECT_EQ(mBoxes.asked[0].text, "The value must be from 1 to 100");
    key(kKeyFinish);
    EXPECT_EQ(gCncSettings.getProbingSpeed(), 50);
}

TEST_F(CncSettingsPages, limitSwitchColumnsAreTheCncAxesAndSaveSendsEverySwitch)
{
    // X and Z both start two-sided and Z with an unusual debounce time. After the save X must have
    // changed and Z must not, which shows that only axes with a column on the page are stored.
    gCncSettings.setLimitOneSided(0, false);
    gCncSettings.setLimitOneSided(2, false);
    gCncSettings.setLimitDebounceTime(2, 5.0);
    LimitSwitch* page = open<LimitSwitch>(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rectOf(page->checkBox(LimitSwitch::kEnable, 1)), std::vector<int>({340, 20, 25, 25}));
    EXPECT_EQ(rectOf(page->debounceBox(1)), std::vector<int>({305, 140, 75, 26}));
    // An axis that is not under CNC has no box, and the accessor returns null for it.
    EXPECT_EQ(page->debounceBox(2), nullptr);
    EXPECT_FALSE(page->checkBox(LimitSwitch::kEnable, 0)->isChecked());
    EXPECT_FALSE(page->checkBox(LimitSwitch::kActiveHigh, 0)->isChecked());
    EXPECT_FALSE(page->checkBox(LimitSwitch::kReversed, 0)->isChecked());
    EXPECT_EQ(shown(page->debounceBox(0)), "0.001000000000000");
    EXPECT_TRUE(page->debounceBox(0)->hasFocus());

    touchPage(230 + 12, 20 + 12);   // X enabled
    touchPage(340 + 12, 110 + 12);  // Y reversed
    // 150 is typed without Enter, so the refusal happens during the save itself. The stored 0.001
    // stays, and no more than that one value is dropped: X's enable and Y's reverse are still
    // saved.
    typeAt(195 + 37, 140 + 13, "150");
    leavePage();
    EXPECT_TRUE(gCncSettings.getLimitEnable(0));
    EXPECT_TRUE(gCncSettings.getLimitReverse(1));
    EXPECT_TRUE(gCncSettings.getLimitOneSided(0)) << "every save stores one-sided switches";
    EXPECT_FALSE(gCncSettings.getLimitOneSided(2)) << "nothing is stored for Z";
    EXPECT_DOUBLE_EQ(gCncSettings.getLimitDebounceTime(2), 5.0);
    EXPECT_DOUBLE_EQ(gCncSettings.getLimitDebounceTime(0), 0.001) << "150 s is refused";
    const auto switches = sent(0x0500);
    ASSERT_EQ(switches.size(), 8u);
    ASSERT_EQ(sent(0x0B00).size(), 8u);
    // Two switches an axis, four axes, so switch i belongs to axis i / 2. Enabling X gives 8 on
    // switches 0 and 1, reversing Y gives 2 on switches 2 and 3, and the other two axes send 0
    // although they have no column.
    const std::vector<uint16_t> flags = {8, 8, 2, 2, 0, 0, 0, 0};
    for (size_t i = 0; i < switches.size(); ++i)
        EXPECT_EQ(switches[i].words, std::vector<uint16_t>({uint16_t(i), flags[i]}));
    page->load();
    EXPECT_EQ(shown(page->debounceBox(0)), "0.001000000000000") << "the old value again";
}

TEST_F(CncSettingsPages, limitSwitchOfZAloneStandsInTheFirstColumnAndReadsTheDecimalComma)
{
    // Set before opening, because the item list and the page are built for the machine as it is
    // then. Columns are counted over the CNC axes, so Z takes the first one while its controls are
    // still asked for by axis number 2.
    cncOnZ(false);
    LimitSwitch* page = open<LimitSwitch>(3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rectOf(page->checkBox(LimitSwitch::kActiveHigh, 2)), std::vector<int>({230, 80, 25, 25}));
    EXPECT_EQ(rectOf(page->debounceBox(2)), std::vector<int>({195, 140, 75, 26}));
    EXPECT_EQ(page->debounceBox(0), nullptr);
    page->load();
    EXPECT_TRUE(page->debounceBox(2)->hasFocus());
    gDisplaySettings->setEuroRadix(true);
    // The decimal key is the same in both notations. The box shows it as a comma, and the save has
    // to read "0,5" back as 0.5 and not stop at the comma.
    typeAt(195 + 37, 140 + 13, "0.5");
    EXPECT_EQ(shown(page->debounceBox(2)), "0,5");
    key(kKeyFinish);
    EXPECT_DOUBLE_EQ(gCncSettings.getLimitDebounceTime(2), 0.5);
}

TEST_F(CncSettingsPages, limitSwitchIsOfferedFromLevelTwo)
{
    // Below level 2 the page is not in the list, so looking it up gives null. The second call
    // builds the list again at the higher level.
    EXPECT_EQ(open<LimitSwitch>(1), nullptr);
    EXPECT_NE(open<LimitSwitch>(2), nullptr);
}

TEST_F(CncSettingsPages, joystickPidTestStoresAndSendsFirstThenSwitchesTheEnabledAxesOn)
{
    JoystickPid* page = open<JoystickPid>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rectOf(page->valueBox(JoystickPid::kProportional, 1)), std::vector<int>({305, 80, 75, 26}));
    EXPECT_EQ(rectOf(page->valueBox(JoystickPid::kDrift, 0)), std::vector<int>({195, 200, 75, 26}));
    EXPECT_FALSE(page->enableBox(0)->isChecked());
    EXPECT_EQ(shown(page->valueBox(JoystickPid::kProportional, 0)), "10");
    EXPECT_EQ(shown(page->valueBox(JoystickPid::kIntegralLimit, 1)), "0");
    EXPECT_DOUBLE_EQ(std::stod(shown(page->valueBox(JoystickPid::kDrift, 0))), 0.0);
    EXPECT_TRUE(page->valueBox(JoystickPid::kProportional, 0)->hasFocus());

    // With Y switched off in the settings, the Test may switch on X alone, which is the mask 1
    // expected below. The overall CNC state is remembered because Test and the off button are to
    // command the board without changing that setting.
    gCncSettings.setCncEnable(1, false);
    const bool cncOn = gCncSettings.isCncEnabled();
    touchPage(235 + 12, 20 + 12);  // X's joystick PID on
    // Emptied first, so that the 77 cannot be mixed with the 10 the box shows.
    page->valueBox(JoystickPid::kProportional, 0)->setValueText("");
    typeAt(195 + 37, 80 + 13, "77");
    typeAt(195 + 37, 200 + 13, "12.5");
    touchPage(200 + 45, 260 + 25);
    EXPECT_EQ(gCncSettings.getJoyProportional(0), 77);
    EXPECT_DOUBLE_EQ(gCncSettings.getDriftOffset(0), 12.5);
    EXPECT_TRUE(sent(0x0840).empty()) << "the drift goes with the motion settings";
    ASSERT_FALSE(sent(0x1100).empty());
    EXPECT_EQ(floatAt(sent(0x1100).back().words, 0), 77.0F);
    const auto enables = sent(0x07A0);
    ASSERT_FALSE(enables.empty());
    EXPECT_EQ(enables.back().words, std::vector<uint16_t>({1, 1}));
    touchPage(390 + 45, 260 + 25);
    EXPECT_EQ(sent(0x07A0).back().words, std::vector<uint16_t>({0, 0}));
    EXPECT_EQ(gCncSettings.isCncEnabled(), cncOn);
}

TEST_F(CncSettingsPages, joystickPidOfZAloneTestsZ)
{
    cncOnZ(false);
    JoystickPid* page = open<JoystickPid>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rectOf(page->valueBox(JoystickPid::kProportional, 2)), std::vector<int>({195, 80, 75, 26}));
    EXPECT_TRUE(page->valueBox(JoystickPid::kProportional, 2)->hasFocus());
    // The handler is run by button id, with no touch involved. cncOnZ has enabled all four axes in
    // the CNC settings, yet the mask is 4, bit 2 for Z alone, because X and Y are not under CNC on
    // this machine.
    command("Joystick Pid Button Handler", JoystickPid::kTest);
    EXPECT_EQ(sent(0x07A0).back().words, std::vector<uint16_t>({1, 4}));
}

TEST_F(CncSettingsPages, atLevelZeroThePagesShowTheirValuesAndTakeNoTouch)
{
    struct Case {
        const char* name;
        bool probePath;
        int x, y;  // a control of the page
    };
    const Case cases[] = {
        {"probe path box", true, 215 + 50, 30 + 13},
        {"joystick PID test", false, 200 + 45, 260 + 25},
        {"joystick PID enable", false, 235 + 12, 20 + 12},
        {"joystick PID box", false, 195 + 37, 80 + 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two page types have no common type for the conditional operator, so one side is cast
        // to Control* and the other converts to it.
        Control* page = c.probePath ? static_cast<Control*>(open<ProbePath>(0)) : open<JoystickPid>(0);
        ASSERT_NE(page, nullptr);
        // typeAt touches the point before it types, so the same call tries buttons, check boxes
        // and edit boxes alike. Opening the page has cleared the log, so the check that follows
        // sees this case alone.
        typeAt(c.x, c.y, "7");
        EXPECT_TRUE(sent(0x07A0).empty());
        // Leaving the page is what would store a value that had got in, so the settings are
        // compared only after it. The expected 50, off and 10 are the fresh values.
        command("Select Setup Item", 100);
        EXPECT_EQ(gCncSettings.getProbingSpeed(), 50);
        EXPECT_FALSE(gCncSettings.getJoyPidEnable(0));
        EXPECT_EQ(gCncSettings.getJoyProportional(0), 10);
    }
}
