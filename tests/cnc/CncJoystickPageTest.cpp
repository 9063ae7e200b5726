// The joystick page on the real setup frame with the CNC board on the stage: its columns for the
// machine's CNC axes, the share selectors, what a save stores, the live voltages and the
// calibration with its message boxes answered from the main loop's idle tick.
#include "CncPageFixture.h"

#include "cnc/CncJoystickPage.h"
#include "storage/SramApi.h"
#include "ui/TextEditBox.h"

namespace {

using Joystick = CncJoystickSetupWindow;

// Used both to count the voltage queries the board received and to pick the command whose reply is
// made to fail.
constexpr uint16_t kReadJoystickVoltages = 0xED60;

// Voltages set in the DSP model reach the page only through a query to the board, so the tests can
// check both the resulting values and whether a query was sent.
class CncJoystickPage : public CncPageTest {
protected:
    Joystick* openJoystick(int level = 1) { return open<Joystick>("Joystick", makeCncJoystickPage, level); }
    // Sets all four axes on each call, and an axis left out goes to 0. After setVolts(1.234,
    // -0.5), setVolts(2.0) therefore also returns axis 1 to 0.
    void setVolts(double x, double y = 0.0, double z = 0.0, double q = 0.0)
    {
        const double volts[4] = {x, y, z, q};
        mSim.dsp->setJoystickVoltages(volts);
    }
    // Gives "(none)" when the axis has no column or the control is not a text box, so a comparison
    // fails instead of a null pointer being used. Returning std::string copies the text before the
    // temporary QuickString is gone.
    static std::string currentText(Joystick* page, int32_t axis)
    {
        auto* box = dynamic_cast<TextEditBox*>(page->control(Joystick::kCurrent, axis));
        return box != nullptr ? QuickString(box->getText()).c_str() : "(none)";
    }
    // A removed callback can still be linked in the list with its flag set, so such nodes are
    // skipped and only live ones counted.
    static int idleCallbacks()
    {
        int n = 0;
        for (const TimerCmdNode* node = getFirstIdleCallback(); node != nullptr; node = node->next)
            n += node->removed ? 0 : 1;
        return n;
    }
    // Counts from the last clearCommands(), so a test clears the log just before the stretch it
    // wants to measure.
    size_t voltageQueries() const { return sent(kReadJoystickVoltages).size(); }
    // Reads the settings image directly, because the number stored for the Q share can differ from
    // the one the selector shows.
    static int32_t storedQShare() { return sramRead(21, "mQJoyShare", int32_t(-1)); }
};

}  // namespace

// Columns close up from the left, so an axis has no fixed place: axis 2 alone stands at 165, where
// axis 0 stands otherwise. Z or Q brings in the share row, which pushes the rows from Reversed
// downwards by 30, from 95 to 125.
TEST_F(CncJoystickPage, columnsFollowTheCncAxes)
{
    struct Case {
        bool xy, z, q;
        std::vector<int32_t> axes;  // the columns from the left
        bool shares;
        int reversedTop;
    };
    for (const Case& c :
         {Case{true, false, false, {0, 1}, false, 95}, Case{false, true, false, {2}, true, 125},
          Case{true, false, true, {0, 1, 3}, true, 125}, Case{true, true, true, {0, 1, 2, 3}, true, 125}}) {
        SCOPED_TRACE(std::to_string(c.xy) + std::to_string(c.z) + std::to_string(c.q));
        cncAxes(c.xy, c.z, c.q);
        Joystick* page = openJoystick();
        ASSERT_NE(page, nullptr);
        for (int32_t axis = 0; axis < 4; ++axis) {
            SCOPED_TRACE(axis);
            const auto at = std::find(c.axes.begin(), c.axes.end(), axis);
            if (at == c.axes.end()) {
                EXPECT_EQ(page->control(Joystick::kDeadband, axis), nullptr);
                EXPECT_EQ(page->control(Joystick::kCurrent, axis), nullptr);
                continue;
            }
            // The position counts the shown axes only. With axes 0, 1 and 3, axis 3 has index 2,
            // so its column starts at 165 + 220 = 385 and its enable box at 415.
            const int left = 165 + 110 * int(at - c.axes.begin());
            EXPECT_EQ(*page->control(Joystick::kEnable, axis)->getRect(),
                      ScrRect(left + 30, 20, 25, 25, ScrRect::kOriginSize));
            EXPECT_EQ(*page->control(Joystick::kDeadband, axis)->getRect(),
                      ScrRect(left, 50, 60, 26, ScrRect::kOriginSize));
            EXPECT_EQ(page->control(Joystick::kReversed, axis)->getRect()->getTop(), c.reversedTop);
            // The offsets add up the rows between. With Reversed at 95, Max stands at 320 and
            // Current at 425; with the share row they stand at 350 and 455.
            EXPECT_EQ(page->control(Joystick::kMax, axis)->getRect()->getTop(), c.reversedTop + 90 + 60 + 75);
            EXPECT_EQ(page->control(Joystick::kCurrent, axis)->getRect()->getTop(), c.reversedTop + 90 + 60 + 75 + 105);
        }
        // The focus goes to the first column shown, which is axis 2 when only Z is under CNC.
        EXPECT_TRUE(page->control(Joystick::kDeadband, c.axes.front())->hasFocus());
        EXPECT_EQ(*page->teachButton()->getRect(), ScrRect(250, c.reversedTop + 150, 90, 49, ScrRect::kOriginSize));
        EXPECT_EQ(page->shareChoice(2) != nullptr, c.z);
        EXPECT_EQ(page->shareChoice(3) != nullptr, c.q);
        if (c.z) {
            // X, Y, None.
            Control* share = page->shareChoice(2);
            // Setting 0 first gives a known value, so the refusal of 3 shows as an unchanged "0".
            // The last valid choice, 2, is then accepted.
            share->setValueText(QuickString(0));
            share->setValueText(QuickString(3));
            EXPECT_EQ(textOf(share), "0");
            share->setValueText(QuickString(2));
            EXPECT_EQ(textOf(share), "2");
        }
    }
}

// Axes 2 and 3 get values of their own before the page opens, and these must survive the save.
// Among the shown axes a valid entry is stored while a refused one beside it is skipped, so one
// bad box does not stop the rest.
TEST_F(CncJoystickPage, saveStoresOnlyTheShownAxes)
{
    gCncSettings.setJoyDeadband(2, 7);
    gCncSettings.setJoyNormalPercent(3, 9);
    Joystick* page = openJoystick();
    ASSERT_NE(page, nullptr);
    touchControl(page->control(Joystick::kEnable, 1));
    typeInto(page->control(Joystick::kDeadband, 0), "12");
    // An emptied box is below the limits: the box warns, and the setting keeps its value.
    mScript.push_back({MessageBoxWindow::kAnswerOk, {}, nullptr});
    typeInto(page->control(Joystick::kExpo, 1), "");
    // Typing alone does not store anything, so this still reads the value from before the edit.
    const int32_t expo = gCncSettings.getJoyExpoPercent(1);
    selectOtherItem();
    EXPECT_TRUE(gCncSettings.getEnableJoyAxis(1));
    EXPECT_EQ(gCncSettings.getJoyDeadband(0), 12);
    EXPECT_EQ(gCncSettings.getJoyExpoPercent(1), expo);
    EXPECT_EQ(gCncSettings.getJoyDeadband(2), 7);
    EXPECT_EQ(gCncSettings.getJoyNormalPercent(3), 9);
    EXPECT_FALSE(mSim.dsp->commands().empty());
}

// With no Z column the Q selector has the choices 0, 1 and 2, and its 2 is stored as 3. Two
// touches lead from 0 to 2, stored as 3; reopened, the page turns 3 back into 2; two more touches
// go 2, 0, 1, and 1 is stored unchanged. Both directions of the mapping have to agree, or
// reopening and saving would alter the setting.
TEST_F(CncJoystickPage, theQShareWithoutZStoresItsOwnChannelAsThree)
{
    cncAxes(true, false, true);
    gCncSettings.setQJoyShare(0);
    Joystick* page = openJoystick();
    ASSERT_NE(page, nullptr);
    Control* q = page->shareChoice(3);
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 2; ++i)
        touchControl(q);
    EXPECT_EQ(textOf(q), "2");
    selectOtherItem();
    EXPECT_EQ(storedQShare(), 3);
    page = open<Joystick>("Joystick", makeCncJoystickPage);
    q = page->shareChoice(3);
    EXPECT_EQ(textOf(q), "2");
    for (int i = 0; i < 2; ++i)
        touchControl(q);
    EXPECT_EQ(textOf(q), "1");
    selectOtherItem();
    EXPECT_EQ(storedQShare(), 1);
}

TEST_F(CncJoystickPage, aDeadbandBeyondItsLimitsIsWarnedAndNotStored)
{
    const int32_t stored = gCncSettings.getJoyDeadband(0);
    Joystick* page = openJoystick();
    ASSERT_NE(page, nullptr);
    // The answer has to be queued before the typing, because the message box opens while typeInto
    // runs.
    mScript.push_back({MessageBoxWindow::kAnswerOk, {}, nullptr});
    typeInto(page->control(Joystick::kDeadband, 0), "150");
    EXPECT_EQ(mBoxTexts, std::vector<std::string>{"The value must be from 1 to 100"});
    // The refused text stays in the box for the user to correct; only the save leaves it out.
    EXPECT_EQ(textOf(page->control(Joystick::kDeadband, 0)), "150");
    selectOtherItem();
    EXPECT_EQ(gCncSettings.getJoyDeadband(0), stored);
}

TEST_F(CncJoystickPage, theLiveRowReadsOnlyWhileThePageIsOnShow)
{
    Joystick* page = openJoystick();
    ASSERT_NE(page, nullptr);
    setVolts(1.234, -0.5);
    runIdleCallbacks();
    EXPECT_EQ(currentText(page, 0), "1.23");
    EXPECT_EQ(currentText(page, 1), "-0.5");
    // The model now holds a new voltage that the page has not read. As long as the text stays
    // "1.23", no reading has reached the row.
    setVolts(2.0);
    const struct {
        const char* name;
        std::function<void()> away, back;
    } ways[] = {
        {"another item", [] { selectOtherItem(); }, [] { command("Select Setup Item", rowOf<Joystick>()); }},
        {"display off", [] { gPaintScheduler.displayOff(); }, [] { gPaintScheduler.displayOn(); }},
        {"setup left", [] { key(kKeyFinish); }, [] { CMD_Execute("Setup"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.away();
        // Cleared after going away, since leaving the page can itself send commands, and before
        // the idle callbacks, whose queries are the ones counted.
        mSim.dsp->clearCommands();
        runIdleCallbacks();
        EXPECT_EQ(voltageQueries(), 0u);
        EXPECT_EQ(currentText(page, 0), "1.23");
        way.back();
        // The page is looked up again because leaving setup and entering it anew may give another
        // object. No idle callbacks are run here after coming back, so the next round still
        // expects "1.23".
        page = pageOf<Joystick>();
        ASSERT_NE(page, nullptr);
    }
    runIdleCallbacks();
    EXPECT_EQ(currentText(page, 0), "2");
}

// Runs the whole calibration, once with CNC on and once with it off. Teaching switches CNC off
// while the stick is moved and afterwards restores the state it found, so it must not turn CNC on
// for a machine that had it off.
TEST_F(CncJoystickPage, teachStoresTheCentreAndTheExtremesSeen)
{
    struct Case {
        bool cncOn;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.cncOn);
        Joystick* page = openJoystick();
        ASSERT_NE(page, nullptr);
        gCncSettings.enableCnc(c.cncOn);
        setVolts(0.0);
        // Each entry holds an answer, the voltages to apply and an optional check; kNoAnswer
        // leaves the box open while the voltages change. Axis 0 is centred at 1.2 when the first
        // box is answered, then goes to -2.1, 4.8 and 0.5, which gives a minimum of -2.1 and a
        // maximum of 4.8. The final 0.5 lies between them and changes nothing. Axis 1 stays at
        // 0.25, so its minimum and maximum are equal.
        mScript = {{MessageBoxWindow::kAnswerOk, {1.2, 0.25, 0.0, 0.0}, nullptr},
                   {kNoAnswer, {-2.1, 0.25, 0.0, 0.0}, [] { EXPECT_FALSE(gCncSettings.isCncEnabled()); }},
                   {kNoAnswer, {4.8, 0.25, 0.0, 0.0}, nullptr},
                   {MessageBoxWindow::kAnswerOk, {0.5, 0.25, 0.0, 0.0}, nullptr}};
        // The texts are compared as a complete list, so those of the previous pass have to go.
        mBoxTexts.clear();
        touchControl(page->teachButton());
        EXPECT_EQ(mBoxTexts, (std::vector<std::string>{"Center the joystick, then press OK to continue.",
                                                       "Move the joystick to all extremes, then press OK to finish."}));
        EXPECT_NEAR(gCncSettings.getJoyCalMin(0), -2.1, 1e-6);
        EXPECT_NEAR(gCncSettings.getJoyCalMax(0), 4.8, 1e-6);
        EXPECT_NEAR(gCncSettings.getJoyCalCenter(0), 1.2, 1e-6);
        EXPECT_NEAR(gCncSettings.getJoyCalMin(1), 0.25, 1e-6);
        EXPECT_NEAR(gCncSettings.getJoyCalMax(1), 0.25, 1e-6);
        // The page was loaded again.
        EXPECT_EQ(textOf(page->control(Joystick::kMax, 0)), QuickString(gCncSettings.getJoyCalMax(0)).c_str());
        EXPECT_EQ(gCncSettings.isCncEnabled(), c.cncOn);
    }
}

// Each early end must undo what teaching set up: CNC is on again, the number of idle callbacks is
// back to the one before, and the stored maximum is unchanged although the stick stood at 3.0.
TEST_F(CncJoystickPage, teachEndsWithoutStoringWhenItIsNotFinished)
{
    const double max = gCncSettings.getJoyCalMax(0);
    Joystick* page = openJoystick();
    ASSERT_NE(page, nullptr);
    gCncSettings.enableCnc(true);
    // Off the page, whose live row would read the voltages too.
    selectOtherItem();
    // Taken after leaving the page, so that the count compared below belongs to the same state as
    // the one in which teaching runs.
    const int callbacks = idleCallbacks();
    struct Case {
        const char* name;
        std::vector<int32_t> answers;
        // Whether a voltage query is expected. Sampling starts only once the first box is answered
        // with OK, so a cancel there sends none.
        bool reads;
    };
    // A quit of the host is the last case: the host stays quitting.
    for (const Case& c : {Case{"cancel first", {MessageBoxWindow::kAnswerCancel}, false},
                          Case{"cancel second", {MessageBoxWindow::kAnswerOk, MessageBoxWindow::kAnswerCancel}, true},
                          Case{"quit in the second", {MessageBoxWindow::kAnswerOk, kQuit}, true}}) {
        SCOPED_TRACE(c.name);
        mSim.dsp->clearCommands();
        mScript.clear();
        for (int32_t answer : c.answers)
            mScript.push_back({answer, {3.0, 3.0, 3.0, 3.0}, nullptr});
        ParamList none;
        ParamList out;
        // The command is called directly, as the page with its teach button is not on show here.
        teachJoystickCommand(none, out, none);
        EXPECT_EQ(voltageQueries() > 0, c.reads);
        EXPECT_TRUE(gCncSettings.isCncEnabled());
        EXPECT_EQ(idleCallbacks(), callbacks);
        EXPECT_DOUBLE_EQ(gCncSettings.getJoyCalMax(0), max);
    }
}

// Both boxes are still shown and answered, but no usable reading arrives. The old limits must then
// stay instead of being replaced by start values, and the log names the axis. Axis 2 is the one
// checked.
TEST_F(CncJoystickPage, aSilentBoardLeavesTheCalibration)
{
    const double max = gCncSettings.getJoyCalMax(2), min = gCncSettings.getJoyCalMin(2);
    Joystick* page = openJoystick();
    ASSERT_NE(page, nullptr);
    // Set after the page is open and before the button is touched, so that teaching meets the
    // short replies from its first query.
    mSim.dsp->injectReplyFault(kReadJoystickVoltages, bd::DspModel::ReplyFault::ShortReply, -1);
    mScript = {{MessageBoxWindow::kAnswerOk, {}, nullptr}, {MessageBoxWindow::kAnswerOk, {}, nullptr}};
    LogCapture log;
    touchControl(page->teachButton());
    EXPECT_EQ(mBoxTexts.size(), 2u);
    EXPECT_DOUBLE_EQ(gCncSettings.getJoyCalMax(2), max);
    EXPECT_DOUBLE_EQ(gCncSettings.getJoyCalMin(2), min);
    EXPECT_TRUE(log.contains("Joystick teach: no readings for axis 2, calibration kept"));
    mSim.dsp->clearReplyFaults();
}

// The typed 44 lies within the limits of 1 to 100, so it is the access level that keeps it out and
// not the range check. An empty list of box texts shows that the teach button did not open its
// first message box.
TEST_F(CncJoystickPage, belowLevelOneNothingReacts)
{
    gCncSettings.setJoyDeadband(0, 33);
    Joystick* page = openJoystick(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->control(Joystick::kDeadband, 0)), "33");
    touchControl(page->control(Joystick::kEnable, 0));
    touchControl(page->teachButton());
    typeInto(page->control(Joystick::kDeadband, 0), "44");
    EXPECT_TRUE(mBoxTexts.empty());
    selectOtherItem();
    EXPECT_FALSE(gCncSettings.getEnableJoyAxis(0));
    EXPECT_EQ(gCncSettings.getJoyDeadband(0), 33);
}
