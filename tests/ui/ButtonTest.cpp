/*
 * Checks ButtonControl's behaviour: when it counts as enabled, what a press, drag or release does,
 * how auto-repeat is timed, and how it looks on screen. Most tests build their button through one
 * helper, act on it, then compare the recorded commands, the fake clock's effect or screen pixels.
 * The recorded calls and the enabled-query answers and counters are shared state, so loops over
 * cases reset them before each check that relies on them.
 */
#include "UiFixture.h"

#include "ui/ButtonControl.h"

namespace {

// Builds a button over (100, 50) to (140, 70) with id 31, a white 0xFFFF face and a 0x00F8 border;
// the tests' expected pixels and ids rest on these values. Note that the parameter order differs
// from the constructor's.
CountPtr<Control> makeButton(const char* press, bool autoRepeat = false, const char* repeat = nullptr,
                             int32_t level = 0, const char* alt = nullptr, const char* enabled = nullptr,
                             bool disabled = false, int32_t radius = 0, bool showPressed = true,
                             const char* paint = nullptr)
{
    return CountPtr<Control>(new ButtonControl(ScrRect(100, 50, 140, 70), 31, press, 0xFFFF, 0x00F8, radius, autoRepeat,
                                               repeat, level, alt, enabled, disabled, paint, showPressed));
}

// The cast is unchecked, so pass only pointers that came from makeButton. The reference is good
// for as long as the button is held.
ButtonControl& asButton(CountPtr<Control>& c) { return static_cast<ButtonControl&>(*c); }

// One row of the enabled rule: the setup, the answers the two queries give, the expected result,
// and how often each query may be asked.
struct EnabledCase {
    const char* name;
    int32_t accessLevel;
    int32_t requiredLevel;
    const char* enabledQuery;
    const char* altQuery;
    bool disabled;
    int32_t enabledAnswer;
    int32_t altAnswer;
    bool expected;
    int enabledAsked;
    int altAsked;
};

TEST_F(UiTest, EnabledRuleFollowsLevelQueriesAndTheDisabledFlag)
{
    // With level 1 against a required 2, the normal query is skipped and the alternative alone
    // decides. With level 3 the normal query is asked first, and the alternative follows only if
    // it answers 0. The counts pin down this short-circuiting as well as the result.
    const EnabledCase cases[] = {
        {"level 0, no queries", 0, 0, nullptr, nullptr, false, 0, 0, true, 0, 0},
        {"level too low, no alternative", 1, 2, "Test Enabled", nullptr, false, 1, 0, false, 0, 0},
        {"level too low, alternative opens", 1, 2, "Test Enabled", "Test Alt Enabled", false, 1, 1, true, 0, 1},
        {"level enough, query closes", 3, 2, "Test Enabled", nullptr, false, 0, 0, false, 1, 0},
        {"query closes, alternative opens", 3, 2, "Test Enabled", "Test Alt Enabled", false, 0, 1, true, 1, 1},
        {"query opens, alternative not asked", 2, 2, "Test Enabled", "Test Alt Enabled", false, 1, 1, true, 1, 0},
        {"disabled asks nothing", 3, 0, "Test Enabled", "Test Alt Enabled", true, 1, 1, false, 0, 0},
        {"a query answering nothing counts as closed", 0, 0, "Test Silent", nullptr, false, 0, 0, false, 0, 0},
    };
    for (const EnabledCase& c : cases) {
        gSystemConfig.setPasswordLevel(static_cast<uint8_t>(c.accessLevel));
        sEnabledAnswer = c.enabledAnswer;
        sAltEnabledAnswer = c.altAnswer;
        // The counters are static, so they would otherwise carry over from the previous row.
        sEnabledAsked = sAltEnabledAsked = 0;
        ButtonControl button(ScrRect(0, 0, 10, 10), 1, "Test Press", 0, 0, 0, false, nullptr, c.requiredLevel,
                             c.altQuery, c.enabledQuery, c.disabled, nullptr, true);
        EXPECT_EQ(button.isEnabled(), c.expected) << c.name;
        // The counts are compared before the touch below, since a press may evaluate the enabled
        // rule again.
        EXPECT_EQ(sEnabledAsked, c.enabledAsked) << c.name;
        EXPECT_EQ(sAltEnabledAsked, c.altAsked) << c.name;
        calls().clear();
        EXPECT_EQ(button.touchPress(ScrPoint(5, 5), 0), c.expected) << c.name;
        // A refused press must run no command, not merely return false.
        EXPECT_EQ(calls().size(), c.expected ? 1u : 0u) << c.name;
    }
}

TEST_F(UiTest, PressExecutesWithTheIdAndReleaseUnpresses)
{
    CountPtr<Control> button = makeButton("Test Press");
    // The point (0, 0) lies outside the button's rectangle and the press still works: the button
    // does not test the position itself.
    EXPECT_TRUE(button->touchPress(ScrPoint(0, 0), 0));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Press");
    EXPECT_EQ(calls()[0].id, 31);
    EXPECT_TRUE(asButton(button).isPressed());
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 1);
    // Release far outside the button must still clear the pressed state, or a finger that slid off
    // would leave it stuck.
    button->touchRelease(ScrPoint(900, 900));
    EXPECT_FALSE(asButton(button).isPressed());

    CountPtr<Control> silent = makeButton(nullptr);
    EXPECT_FALSE(silent->touchPress(ScrPoint(0, 0), 0));
    EXPECT_TRUE(asButton(silent).isPressed()) << "shows pressed without a command";

    CountPtr<Control> hidden = makeButton("Test Press", true);
    hidden->setHidden(true);
    EXPECT_FALSE(hidden->touchPress(ScrPoint(0, 0), 0));
    EXPECT_FALSE(hidden->touchMove(ScrPoint(0, 0), 0));
}

// One step of the repeat timeline: move the clock on, send a drag, and compare. The command is
// null for steps that must not fire.
struct RepeatStep {
    uint32_t advanceMs;
    bool fires;
    const char* command;
};

// After the press, drags at 101, 202, 303 and 404 ms do nothing and the one at 454 ms fires. From
// then on the wait is shorter: 101 ms after a firing is too early, while 151 ms is enough. Each
// firing must run the repeat command in place of the press command.
TEST_F(UiTest, AutoRepeatWaitsThreeDelaysThenOneWithTheRepeatCommand)
{
    CountPtr<Control> button = makeButton("Test Press", true, "Test Repeat");
    ASSERT_TRUE(button->touchPress(ScrPoint(0, 0), 0));
    const RepeatStep steps[] = {
        {101, false, nullptr}, {101, false, nullptr},     {101, false, nullptr},
        {101, false, nullptr}, {50, true, "Test Repeat"},  // 454 ms after the press
        {101, false, nullptr}, {50, true, "Test Repeat"}, {151, true, "Test Repeat"},
    };
    uint32_t elapsed = 0;
    for (const RepeatStep& s : steps) {
        mHost.advanceClock(s.advanceMs);
        elapsed += s.advanceMs;
        // Cleared at each step so that the single call found below belongs to this drag.
        calls().clear();
        EXPECT_EQ(button->touchMove(ScrPoint(0, 0), 0), s.fires) << "at " << elapsed << " ms";
        if (s.fires) {
            ASSERT_EQ(calls().size(), 1u);
            EXPECT_EQ(calls()[0].name, s.command);
        }
    }

    // Without a repeat command the press command is repeated. This button was never pressed, so no
    // deadline is running and the first drag fires; that firing starts the short wait, which
    // blocks the immediate second drag.
    CountPtr<Control> pressOnly = makeButton("Test Press", true);
    EXPECT_TRUE(pressOnly->touchMove(ScrPoint(0, 0), 0)) << "a drag onto it fires at once";
    EXPECT_EQ(calls().back().name, "Test Press");
    EXPECT_FALSE(pressOnly->touchMove(ScrPoint(0, 0), 0));
    mHost.advanceClock(151);
    EXPECT_TRUE(pressOnly->touchMove(ScrPoint(0, 0), 0));

    CountPtr<Control> noRepeat = makeButton("Test Press");
    EXPECT_FALSE(noRepeat->touchMove(ScrPoint(0, 0), 0));
}

TEST_F(UiTest, ResizeCentredTakesEffectAtTheNextPaintAndErasesTheOldArea)
{
    CountPtr<Control> button = makeButton("Test Press");
    asButton(button).resizeCentred(10, 6);
    // The centre (120, 60) is kept: half of 10 and half of 6 on either side give 115 to 125 and 57
    // to 63. The current rectangle stays as it was until the paint.
    EXPECT_EQ(asButton(button).getPendingRect(), ScrRect(115, 57, 125, 63));
    EXPECT_EQ(*button->getRect(), ScrRect(100, 50, 140, 70));
    fillScreen(0x1111);
    ScrContext context;
    button->paint(context, 0, 0, 0);
    EXPECT_EQ(*button->getRect(), ScrRect(115, 57, 125, 63));
    // This pixel is inside the old rectangle but outside the new one, so it shows that the paint
    // erased the old area before drawing the smaller button.
    EXPECT_EQ(pixel(101, 51), context.getBackgroundColor());
    EXPECT_EQ(pixel(115, 57), 0x00F8);
    EXPECT_EQ(pixel(120, 60), 0xFFFF);
}

// One look: the button's state and the colours expected at its corners and in its middle.
struct LookCase {
    const char* name;
    bool disabled;
    bool pressed;
    bool showPressed;
    bool hidden;
    uint16_t edge;
    uint16_t inside;
};

TEST_F(UiTest, ButtonLooksByScreenPixels)
{
    const LookCase cases[] = {
        {"normal", false, false, true, false, 0x00F8, 0xFFFF},
        {"not enabled: grey border, same face", true, false, true, false, ButtonControl::kDisabledBorder, 0xFFFF},
        {"pressed: all border colour", false, true, true, false, 0x00F8, 0x00F8},
        {"pressed without the pressed look", false, true, false, false, 0x00F8, 0xFFFF},
        {"hidden: background", false, false, true, true, 0xFFFF, 0xFFFF},
    };
    for (const LookCase& c : cases) {
        CountPtr<Control> button = makeButton(c.disabled ? nullptr : "Test Press", false, nullptr, 0, nullptr, nullptr,
                                              c.disabled, 0, c.showPressed, "Test Paint");
        // The press records its own command, which is why the calls are cleared again before
        // painting.
        if (c.pressed)
            button->touchPress(ScrPoint(0, 0), 0);
        if (c.hidden)
            button->setHidden(true);
        fillScreen(0x1111);
        calls().clear();
        ScrContext context;
        // The offset (10, 20) moves the button to (110, 70) to (150, 90). The samples below are
        // two opposite corners, the middle, and the column just left of it, which must keep the
        // flood colour.
        button->paint(context, 10, 20, 0);
        EXPECT_EQ(pixel(110, 70), c.edge) << c.name;
        EXPECT_EQ(pixel(150, 90), c.edge) << c.name;
        EXPECT_EQ(pixel(130, 80), c.inside) << c.name;
        EXPECT_EQ(pixel(109, 70), 0x1111) << c.name;
        // The paint command also runs for a disabled button; hiding is what suppresses it.
        EXPECT_EQ(calls().size(), c.hidden ? 0u : 1u) << c.name << ": the paint command";
        EXPECT_FALSE(button->isDirty()) << c.name;
    }
}

TEST_F(UiTest, RoundedButtonsLeaveTheirCornersAndFillTheirFace)
{
    // With radius 8 the corner pixel keeps the flood colour, while the middle of the top edge
    // still has the border and the centre the face.
    CountPtr<Control> button = makeButton("Test Press", false, nullptr, 0, nullptr, nullptr, false, 8);
    fillScreen(0x1111);
    ScrContext context;
    button->paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(100, 50), 0x1111) << "the corner is rounded off";
    EXPECT_EQ(pixel(120, 50), 0x00F8);
    EXPECT_EQ(pixel(120, 60), 0xFFFF);
}

TEST_F(UiTest, CopiesStartWithoutARepeatDeadline)
{
    CountPtr<Control> button = makeButton("Test Press", true);
    button->touchPress(ScrPoint(0, 0), 0);
    ButtonControl copy(asButton(button));
    // The source must have a running deadline, otherwise the copy's zero would prove nothing. The
    // command and id are copied, the timing is not.
    EXPECT_NE(asButton(button).getNextRepeatTime(), 0u);
    EXPECT_EQ(copy.getNextRepeatTime(), 0u);
    EXPECT_EQ(std::string(copy.getPressCommand().c_str()), "Test Press");
    EXPECT_EQ(copy.getId(), 31);
}

}  // namespace
