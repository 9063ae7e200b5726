// The servo PID page on the real setup frame with the CNC settings and the board on the stage:
// its layout, the per-axis test moves, saving before every selector change and button, the drift
// test, the live values and their averaging, and the access level.
#include "CncPageFixture.h"

#include "cnc/CncPidSetupPage.h"
#include "cnc/CncTestSetupPage.h"
#include "geometry/core/Datum.h"
#include "misc/DisplaySettings.h"
#include "support/TestSupport.h"
#include "ui/EditBox.h"
#include "ui/TextEditBox.h"

namespace {

using Pid = CncPidSetupWindow;

// Gives a datagram's payload as a plain vector, so a test can compare it with a word list in one
// expectation.
std::vector<uint16_t> words(const bd::DspModel::Command& c) { return c.words; }

// Yields "?" for a null control or one of another type, since the cast then gives null. A missing
// field thus fails the text comparison instead of crashing the test.
std::string text(Control* field)
{
    auto* box = dynamic_cast<TextEditBox*>(field);
    return box != nullptr ? plainText(box->getText()) : "?";
}

// The CNC data reply: drive volts, velocity, maximum velocity, following error, maximum error.
std::vector<uint16_t> cncData(float volts, float velocity, float maxVelocity, int32_t error, int32_t maxError)
{
    // Each 32-bit value is sent as two words, low word first, the order floatAt reads back. The
    // five values make ten words: 0.25F, which is 0x3E800000, becomes 0x0000, 0x3E80.
    std::vector<uint16_t> out;
    for (float f : {volts, velocity, maxVelocity}) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        out.push_back(uint16_t(v));
        out.push_back(uint16_t(v >> 16));
    }
    for (int32_t i : {error, maxError}) {
        // The cast to unsigned keeps the two's complement bits of a negative error, so -1 goes out
        // as 0xFFFF, 0xFFFF.
        out.push_back(uint16_t(uint32_t(i)));
        out.push_back(uint16_t(uint32_t(i) >> 16));
    }
    return out;
}

class CncPidPage : public CncStagePageTest {
protected:
    // The page's controls on the screen: the page starts at (165,95).
    static void touchPage(int x, int y) { touch(165 + x, 95 + y); }
    // Takes the button's left edge and touches a point inside it. Test at 30 gives page point (75,
    // 325), which is (240, 420) on the screen.
    static void pressPid(int left) { touchPage(left + 45, 300 + 25); }
    static constexpr int kPidTest = 30, kPidSetHome = 140, kPidDrift = 250, kPidStop = 445;
    static void touchSelector() { touchPage(335 + 100, 10 + 25); }
    // Collects the targets, in counts, of the moves sent to one axis. Word 0 holds the axis and
    // words 1 and 2 the float target; the size check comes first because floatAt reads both words
    // unchecked.
    static std::vector<float> axisTargets(const std::vector<bd::DspModel::Command>& moves, uint16_t axis)
    {
        std::vector<float> out;
        for (const auto& c : moves)
            if (c.words.size() >= 3 && c.words[0] == axis)
                out.push_back(floatAt(c.words, 1));
        return out;
    }
    Pid* openPid(int level = 1) { return open<Pid>(level); }
};

}  // namespace

TEST_F(CncPidPage, controlsStandWhereTheTechnicianLooksForThem)
{
    Pid* page = openPid();
    ASSERT_NE(page, nullptr);
    struct Place {
        Control* control;
        int left, top, width, height;
    };
    // The rectangles are relative to the page, not the screen; touchPage adds the page's origin.
    // The touch offsets used in the tests below rest on these places, so a moved control has to be
    // changed in both.
    const Place places[] = {
        {page->selector(), 335, 10, 200, 50},
        {page->linearBox(Pid::kVelocity), 195, 70, 100, 26},
        {page->linearBox(Pid::kConZone), 195, 190, 100, 26},
        {page->driftBox(), 195, 220, 100, 26},
        {page->linearBox(Pid::kTestDistance), 195, 250, 100, 26},
        {page->gainBox(Pid::kProportional), 515, 70, 100, 26},
        {page->gainBox(Pid::kIntegralLimit), 515, 160, 100, 26},
        {page->checkBox(Pid::kReverse), 515, 190, 25, 25},
        {page->checkBox(Pid::kEnable), 515, 250, 25, 25},
        {page->liveField(kLivePosition), 195, 370, 100, 26},
        {page->liveField(kLiveVelocity), 515, 370, 100, 26},
        {page->liveField(kLiveVoltage), 195, 460, 100, 26},
    };
    for (const Place& p : places) {
        ASSERT_NE(p.control, nullptr);
        const ScrRect& r = *p.control->getRect();
        EXPECT_EQ(std::vector<int>({r.getLeft(), r.getTop(), r.getWidth(), r.getHeight()}),
                  std::vector<int>({p.left, p.top, p.width, p.height}));
    }
    // The four buttons in their row: STOP! at the right switches CNC off.
    pressPid(kPidStop);
    // The first word of this datagram is CNC on or off and the second a mask of the axes, so {0,
    // 0} is everything off.
    ASSERT_FALSE(sent(0x07A0).empty());
    EXPECT_EQ(words(sent(0x07A0).back()), std::vector<uint16_t>({0, 0}));
}

TEST_F(CncPidPage, testMovesTheShownAxisAloneBetweenHomeAndHomePlusDistance)
{
    struct Case {
        double distance;
        std::vector<float> targets;  // counts after three Tests
    };
    // At 0.001 mm a count, 25 mm is 25000 counts. The targets alternate between the far end and
    // home, and a negative distance mirrors the far end. In the second round the first Test on the
    // newly opened page is expected to go out again, not home.
    for (const Case& c : {Case{25.0, {25000.0F, 0.0F, 25000.0F}}, Case{-25.0, {-25000.0F, 0.0F, -25000.0F}}}) {
        SCOPED_TRACE(c.distance);
        gCncSettings.setTestDistance(0, c.distance);
        Pid* page = openPid();
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < 3; ++i)
            pressPid(kPidTest);
        EXPECT_EQ(axisTargets(sent(0x0F60), 0), c.targets);
        // Each Test switches CNC on for X alone after the save has switched on both axes.
        const auto enables = sent(0x07A0);
        // Opening the page clears the command log, so only the three presses count, with two
        // datagrams each. In the mask bit 0 is X and bit 1 is Y: 3 from the save is both axes, 1
        // from the Test is X alone.
        ASSERT_EQ(enables.size(), 6u);
        for (size_t i = 0; i < enables.size(); ++i)
            EXPECT_EQ(words(enables[i]), std::vector<uint16_t>({1, uint16_t(i % 2 == 0 ? 3 : 1)}));
    }
    // Y keeps a direction of its own.
    Pid* page = pageOf<Pid>();
    // Remembered here and compared after Y's Test, to show that the direction is kept per axis and
    // that a move of Y does not flip X's.
    const bool xDirection = page->testDirection(0);
    gCncSettings.setTestDistance(1, 10.0);
    touchSelector();
    ASSERT_EQ(page->shownAxis(), 1);
    // The log still holds X's moves from the rounds above. Without clearing it, the check that X
    // gets no target would fail.
    mSim.dsp->clearCommands();
    pressPid(kPidTest);
    EXPECT_EQ(axisTargets(sent(0x0F60), 1), std::vector<float>({10000.0F}));
    EXPECT_TRUE(axisTargets(sent(0x0F60), 0).empty());
    EXPECT_EQ(words(sent(0x07A0).back()), std::vector<uint16_t>({1, 2}));
    EXPECT_EQ(page->testDirection(0), xDirection);
}

TEST_F(CncPidPage, theShownAxisIsStoredBeforeTheSelectorOrAButtonActs)
{
    Pid* page = openPid();
    ASSERT_NE(page, nullptr);
    // Y gets a velocity unlike the one typed for X, so the box shows which axis was loaded after
    // the change. The test presses no Enter after typing: the selector itself has to take over the
    // open entry.
    gCncSettings.setVelocity(1, 40.0);
    touchPage(195 + 50, 70 + 13);
    typeDigits("55");
    touchSelector();
    EXPECT_DOUBLE_EQ(gCncSettings.getVelocity(0), 55.0) << "X's typed value stored on the way to Y";
    EXPECT_DOUBLE_EQ(page->linearBox(Pid::kVelocity)->getValue(), 40.0) << "Y's value shown";
    touchPage(515 + 50, 70 + 13);
    typeDigits("7");
    pressPid(kPidSetHome);
    EXPECT_EQ(gCncSettings.getProportional(1), 7);
    // An emptied box keeps the stored value.
    page->gainBox(Pid::kProportional)->setValueText("");
    // With X and Y under CNC the selector goes from Y back round to X. The change saves Y on the
    // way, and the empty box must not be stored as zero.
    touchSelector();
    EXPECT_EQ(gCncSettings.getProportional(1), 7);
    EXPECT_EQ(page->shownAxis(), 0);
}

TEST_F(CncPidPage, driftTestPutsOutZeroVoltsUntilTheNextSave)
{
    gCncSettings.setDriftOffset(0, 1.5);
    openPid();
    pressPid(kPidDrift);
    ASSERT_EQ(sent(0x0840).size(), 3u) << "the save's stored drift of X and Y, then the test's";
    // Copied, not held by reference: sent() returns a vector by value, and a reference into it
    // would dangle after this statement.
    const auto test = sent(0x0840).back();
    EXPECT_EQ(test.words.at(0), 0);
    EXPECT_EQ(floatAt(test.words, 1), 0.0F);
    ASSERT_EQ(mBoxes.asked.size(), 1u);
    // A result of 0 from rfind with start position 0 means the text begins with this sentence; the
    // rest of the message is left open.
    EXPECT_EQ(mBoxes.asked[0].text.rfind("The Tarvo is now outputting zero volts to this axis.", 0), 0u);
    EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kNoButtons);
    // The zero goes to the board only. The setting keeps 1.5, which is what lets a later save end
    // the test.
    EXPECT_DOUBLE_EQ(gCncSettings.getDriftOffset(0), 1.5);
    // Cleared so that front() below is the first drift datagram of the STOP! press, X's from its
    // save, and not one left from the drift test.
    mSim.dsp->clearCommands();
    pressPid(kPidStop);
    ASSERT_FALSE(sent(0x0840).empty());
    EXPECT_EQ(floatAt(sent(0x0840).front().words, 1), 1.5F) << "the save sends the stored drift again";
    EXPECT_EQ(words(sent(0x07A0).back()), std::vector<uint16_t>({0, 0}));
    mSim.dsp->clearCommands();
    pressPid(kPidTest);
    EXPECT_EQ(words(sent(0x07A0).back()), std::vector<uint16_t>({1, 1}));
}

TEST_F(CncPidPage, liveValuesShowTheBoardsReadingsInTheDisplayUnit)
{
    // Set before the page opens. At 0.01 mm a count, 2540 counts a second are 25.4 mm, or 1 inch,
    // and 5080 are 2 inches; the maximum error of 20 counts is 0.2 mm.
    gSetupSettings->setEncoderResolution(0, 0.01);
    Pid* page = openPid();
    ASSERT_NE(page, nullptr);
    const bool wasInch = gDisplaySettings->isInch();
    gDisplaySettings->setInch(true);
    mSim.dsp->setReply(0xECC0, cncData(0.25F, 2540.0F, 5080.0F, 10, 20));
    idle();
    EXPECT_EQ(text(page->liveField(kLiveVelocity)), "   1.00000") << "25.4 mm a second, in inches to five decimals";
    EXPECT_NE(text(page->liveField(kLiveVelocity)).find("1.0"), std::string::npos) << "1 inch a second";
    EXPECT_EQ(text(page->liveField(kLiveMaxVelocity)), "   2.00000");
    EXPECT_EQ(text(page->liveField(kLiveMaxFollowError)), "   0.00787") << "0.2 mm = 0.007874 inch";
    EXPECT_EQ(text(page->liveField(kLiveVoltage)), "   0.250000000000000") << "0.25 V to fifteen decimals";
    // Put back before the average is checked, because the expected texts from here on are worked
    // out in millimetres.
    gDisplaySettings->setInch(wasInch);

    // The average of the velocities seen: 2540 from above, then 4, 9 give 851.
    for (float v : {4.0F, 9.0F}) {
        // Each idle tick adds one velocity to the average: (2540 + 4 + 9) / 3 = 851 counts, or
        // 8.51 mm. An extra tick anywhere above would add a sample and change the result.
        mSim.dsp->setReply(0xECC0, cncData(0.0F, v, 0.0F, 0, 0));
        idle();
    }
    EXPECT_EQ(text(page->liveField(kLiveAverage)), defaultLinearText(8.51)) << "851 counts of 0.01 mm";

    // A silent board keeps the readings; the position still follows the stage.
    const std::string velocity = text(page->liveField(kLiveVelocity));
    // The position comes from the datum and not from the board's data reply, so it moves to 300 *
    // 0.01 = 3 mm although the board does not answer.
    gDatum->setAxisCount(0, 300.0);
    mSim.dsp->injectReplyFault(0xECC0, bd::DspModel::ReplyFault::NoReply);
    idle();
    EXPECT_EQ(text(page->liveField(kLiveVelocity)), velocity);
    EXPECT_EQ(text(page->liveField(kLivePosition)), defaultLinearText(3.0)) << "300 counts of 0.01 mm";
}

TEST_F(CncPidPage, liveValuesRestWhileThePageIsNotOnShow)
{
    Pid* page = openPid();
    ASSERT_NE(page, nullptr);
    // One tick on the visible page fills the position field. The stage then moves to 5000 counts,
    // and the old text must stay for as long as the page is away.
    idle();
    const std::string shown = text(page->liveField(kLivePosition));
    gDatum->setAxisCount(0, 5000.0);
    struct Case {
        const char* name;
        void (*away)();
        void (*back)();
    };
    const Case cases[] = {
        {"display off", [] { gPaintScheduler.displayOff(); }, [] { gPaintScheduler.displayOn(); }},
        {"setup left", [] { SetupCentreTest::key(kKeyFinish); }, [] { CMD_Execute("Setup"); }},
        {"another page", [] { SetupCentreTest::command("Select Setup Item", 100); },
         [] { SetupCentreTest::command("Select Setup Item", SetupCentreTest::rowOf<Pid>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        idle();
        EXPECT_EQ(text(page->liveField(kLivePosition)), shown);
        // No idle tick follows the return on purpose: it would write the new position, and the
        // next case would then compare against an outdated text. The pointer check makes sure that
        // the page object used by the following cases is still the one in the list.
        c.back();
        ASSERT_EQ(pageOf<Pid>(), page);
    }
    idle();
    EXPECT_EQ(text(page->liveField(kLivePosition)), defaultLinearText(5.0));
}

TEST_F(CncPidPage, atLevelZeroOnlyTheSelectorAnswers)
{
    // A distance other than zero gives a Test that got through a real move to send, so the empty
    // log below means that the press was refused.
    gCncSettings.setTestDistance(0, 5.0);
    Pid* page = openPid(0);
    ASSERT_NE(page, nullptr);
    touchPage(195 + 50, 70 + 13);
    typeDigits("9");
    pressPid(kPidTest);
    pressPid(kPidStop);
    touchPage(515 + 12, 250 + 12);
    EXPECT_TRUE(sent(0x0F60).empty());
    EXPECT_TRUE(sent(0x07A0).empty());
    // Touched last, so that the logs checked above hold only what the refused touches could have
    // sent. The enable setting, still true at the end, shows that the touch on its check box did
    // nothing.
    touchSelector();
    EXPECT_EQ(page->shownAxis(), 1);
    EXPECT_NE(gCncSettings.getVelocity(0), 9.0);
    EXPECT_TRUE(gCncSettings.getCncEnable(0));
}

// A window of 32 averages 31 samples. Of the 40 values added in all, the last 31 are 10 to 40,
// with the mean 25. A reset empties the count but leaves the last average readable until a new
// sample arrives.
TEST(MovingAverage, meansTheLastSamplesOneFewerThanItsWindow)
{
    MovingAverage average;
    average.setSize(32);
    for (double v : {2.0, 4.0, 9.0})
        average.add(v);
    EXPECT_DOUBLE_EQ(average.average(), 5.0);
    for (int i = 4; i <= 40; ++i)
        average.add(i);
    EXPECT_EQ(average.count(), 31);
    EXPECT_DOUBLE_EQ(average.average(), 25.0) << "the mean of 10 .. 40";
    average.reset();
    EXPECT_EQ(average.count(), 0);
    EXPECT_DOUBLE_EQ(average.average(), 25.0);
    average.setSize(1);
    average.add(3.0);
    EXPECT_DOUBLE_EQ(average.average(), 3.0) << "a window below 2 is 2";
}
