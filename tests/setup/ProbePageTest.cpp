// The touch-probe page on the setup frame with the real probe settings and holder manager: its
// rows, the holder kinds a save applies, the hard probe a crosshair holder forces, the direction
// threshold in the display unit and on the board, and the times it refuses.
#include "AnsweredBoxes.h"
#include "SetupCentreFixture.h"

#include "axisbd/core/AxisBd.h"
#include "misc/SetupSettings.h"
#include "probes/core/FixedProbeHolders.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "setup/ProbePage.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "ui/EditBox.h"

#include <cmath>

namespace probePageTest {

using Value = SetupCenterProbeWindow::Value;

// Records the three probe values that reach the board, each as a word and a number. std::to_string
// writes six decimals, so 203.2 is recorded as "203.200000", and expected texts must have that
// form.
struct TimingBoard : AxisBd {
    std::vector<std::string> calls;
    void setDebounceTime(double seconds) override { calls.push_back("debounce " + std::to_string(seconds)); }
    void setProbeDelayTime(double seconds) override { calls.push_back("delay " + std::to_string(seconds)); }
    void setProbeDirectionThreshold(double counts) override { calls.push_back("threshold " + std::to_string(counts)); }
};

// The tests set gProbeSettings, show the page, work its controls by touch and key, and leave setup
// to save. They then compare the stored entries, the live settings and the calls that reached
// TimingBoard.
class ProbePage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        mBoxes.install();
        // A message box for which a test has set no answer is answered with OK, so a save is not
        // held up by it.
        mBoxes.fallback = MessageBoxWindow::kAnswerOk;
        useTestPages("SetupProbe");
        // A fresh object, so the inch and radix changes stay within the test. The base class puts
        // the old one back in its TearDown.
        gDisplaySettings = new DisplaySettings;
        gAxisBd = &mBoard;
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        SetupCentreTest::TearDown();
    }

    // A three-dimensional machine at the level given, the probe page shown.
    void open(int32_t level = 1)
    {
        // Set before start(), as the list holds only the pages built and the probe page must be
        // among them.
        gSystemConfig.setFull3D(true);
        gSystemConfig.setPasswordLevel(level);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<SetupCenterProbeWindow>());
        ASSERT_NE(page(), nullptr);
    }
    // Setup entered again at level 1 (leaving dropped the level), the page shown.
    static void reopen()
    {
        // While setup is still active the level has not been dropped, so selecting the item again
        // is enough. start() is not repeated, which means open() must have run before.
        if (!gSetupActive) {
            gSystemConfig.setPasswordLevel(1);
            CMD_Execute("Setup");
        }
        command("Select Setup Item", rowOf<SetupCenterProbeWindow>());
    }
    static SetupCenterProbeWindow* page() { return pageOf<SetupCenterProbeWindow>(); }
    static Control& control(Value value) { return *page()->control(value); }
    static ScrRect rect(Value value) { return *control(value).getRect(); }
    static void touchValue(Value value) { touchControl(control(value)); }
    // Works through the real touch and key handling, so the password level and the box's own key
    // rules apply. The old text is erased first, and an empty text therefore leaves the box empty.
    static void type(Value value, const char* text) { typeInto(control(value), text); }
    // Leaves setup, which saves the page.
    static void leave() { key(kKeyFinish); }

    static CountPtr<ProbeHolder> firstHolder()
    {
        CountPtr<ProbeHolder> holder;
        gProbeHolderManager->getFirstHolder(holder);
        return holder;
    }

    AnsweredBoxes mBoxes;
    TimingBoard mBoard;
    // Declared after mBoard and so destroyed before it: gAxisBd gets its old value back while the
    // board it points to still exists.
    KeepGlobal<AxisBd*> mKeepBoard{gAxisBd};
    // The tests change the global settings object itself, so the whole object is kept and put
    // back.
    KeepGlobal<ProbeSettings> mKeepSettings{gProbeSettings};
    KeepGlobal<CountPtr<ProbeHolderManager>> mKeepManager{gProbeHolderManager};
};

TEST_F(ProbePage, everyRowStandsOnItsLineWithItsControlKind)
{
    open();
    // The tops are relative to the page. The loop below finds the kind of each control and expects
    // a box of 120 x 26 at x 265, a check of 25 x 25 at x 260, or a choice of 200 x 30 at x 260.
    const std::pair<Value, int> lines[] = {{Value::kHolder, 20},          {Value::kHardProbe, 50},
                                           {Value::kActiveLevel, 110},    {Value::kDebounce, 140},
                                           {Value::kDelay, 170},          {Value::kThreshold, 200},
                                           {Value::kSphereDiameter, 245}, {Value::kQualifyAtStartup, 275},
                                           {Value::kAutoSensing, 320},    {Value::kAutoSensingDistance, 350},
                                           {Value::kFindSphere, 380},     {Value::kStackLength, 410},
                                           {Value::kMaxForm, 440}};
    for (const auto& [value, line] : lines) {
        const ScrRect r = rect(value);
        const bool box = dynamic_cast<EditBox*>(&control(value)) != nullptr;
        const bool check = value == Value::kHardProbe;
        EXPECT_EQ(r.getTop(), line) << value;
        EXPECT_EQ(r.getLeft(), box ? 265 : 260) << value;
        // The right and bottom edges belong to the control, hence the + 1: a box from 265 to 384
        // is 120 wide.
        EXPECT_EQ(r.getRight() - r.getLeft() + 1, box ? 120 : check ? 25 : 200) << value;
        EXPECT_EQ(r.getBottom() - r.getTop() + 1, box ? 26 : check ? 25 : 30) << value;
    }
    // The labels: 250 x 30 at x 10 on the row line, right of the background.
    ControlList* children = page()->getChildren();
    CountPtr<Control> child;
    int labels = 0;
    for (auto pos = children->firstPos(); pos != nullptr; pos = children->nextPos(pos)) {
        // Labels are told from the other children by their left edge at 10, since the value
        // controls begin at 260 or 265. A label ends at 259, just before them.
        if (!children->getPos(pos, child) || child->getRect()->getLeft() != 10)
            continue;
        ++labels;
        EXPECT_EQ(child->getRect()->getRight() - 10 + 1, 250);
        EXPECT_EQ(child->getRect()->getBottom() - child->getRect()->getTop() + 1, 30);
    }
    // Each of the 13 values has one label.
    EXPECT_EQ(labels, static_cast<int>(std::size(lines)));
}

TEST_F(ProbePage, aNewHolderKindReplacesTheHoldersAndAnUnchangedOneLeavesThem)
{
    gProbeHolderManager = new ProbeHolderManager;
    gProbeHolderManager->createHolder(0);
    // Holding this reference keeps the first holder alive, so a later holder cannot appear at the
    // same address and pass for it.
    const CountPtr<ProbeHolder> single = firstHolder();
    ASSERT_NE(dynamic_cast<SingleProbeHolder*>(&*single), nullptr);
    open();
    // A 9 is put into the stored entry so that the save can be seen: it must write 0 over it even
    // though the holder kind is unchanged and the holder object stays.
    ASSERT_TRUE(sramWrite(ProbeSettings::kSection, "mProbeHolder", int32_t(9)));
    leave();
    EXPECT_EQ(&*firstHolder(), &*single);
    EXPECT_EQ(sramRead(ProbeSettings::kSection, "mProbeHolder", int32_t(9)), 0);

    reopen();
    // One touch moves the choice on by one, from kind 0 to kind 1, the star holder.
    touchValue(Value::kHolder);
    leave();
    EXPECT_EQ(sramRead(ProbeSettings::kSection, "mProbeHolder", int32_t(9)), 1);
    EXPECT_NE(dynamic_cast<StarProbeHolder*>(&*firstHolder()), nullptr);
}

TEST_F(ProbePage, aCrosshairHolderStoresTheHardProbeOnWhateverTheBoxSaid)
{
    gProbeSettings.setHardProbe(false);
    // Kind 5 does not force the hard probe, so the box starts unchecked. One touch then gives 6,
    // the crosshair holder.
    gProbeSettings.setProbeHolder(5);
    open();
    EXPECT_FALSE(control(Value::kHardProbe).isChecked());
    touchValue(Value::kHolder);
    EXPECT_EQ(control(Value::kHolder).getValueText().toLong(), 6);
    leave();
    EXPECT_EQ(sramRead(ProbeSettings::kSection, "mHardProbe", uint8_t(9)), 1);
    EXPECT_EQ(gProbeSettings.getProbeHolder(), 6);

    // The setting is turned off behind the page's back while the holder is still 6. The box must
    // come up checked, so loading applies the rule as well as saving.
    gProbeSettings.setHardProbe(false);
    reopen();
    EXPECT_TRUE(control(Value::kHardProbe).isChecked());
}

TEST_F(ProbePage, theThresholdIsTypedInInchesStoredInMillimetresAndSentInCounts)
{
    gDisplaySettings->setInch(true);
    // 0.004 inch is 0.1016 mm, and 0.1016 / 0.0005 gives 203.2 counts, sent unrounded. A
    // resolution of 0 allows no such division, so the threshold is stored but not sent.
    for (const double resolution : {0.0005, 0.0}) {
        SCOPED_TRACE(resolution);
        gSetupSettings->setEncoderResolution(0, resolution);
        // The first pass has no page yet and starts the unit. The second finds the page in the
        // list and only enters setup again.
        if (page() == nullptr)
            open();
        else
            reopen();
        mBoard.calls.clear();
        type(Value::kThreshold, ".004");
        leave();
        EXPECT_NEAR(sramRead(ProbeSettings::kSection, "mDirectionThreshold", 0.0), 0.1016, 1e-12);
        // rfind from position 0 matches only at the start of the text, so this finds the first
        // threshold call among the others.
        const auto sent = std::find_if(mBoard.calls.begin(), mBoard.calls.end(),
                                       [](const std::string& c) { return c.rfind("threshold", 0) == 0; });
        if (resolution > 0.0) {
            ASSERT_NE(sent, mBoard.calls.end());
            EXPECT_EQ(*sent, "threshold 203.200000");
        } else {
            EXPECT_EQ(sent, mBoard.calls.end());
        }
    }
}

// The times: what the box shows, what a save stores, and what it keeps (an emptied box, a time
// outside 0 to 60 s, which the board must never get).
TEST_F(ProbePage, aTimeIsStoredOnlyWithinItsLimitsAndAnEmptiedBoxKeepsIt)
{
    gProbeSettings.setDebounceTime(0.02);
    open();
    EXPECT_EQ(control(Value::kDebounce).getValueText(), QuickString("0.02"));
    struct Case {
        const char* typed;
        bool euro;
        double stored;
    };
    // 60 is still accepted while 61 and -1 are refused. The first case types the radix key with
    // the European radix on, so the box shows 0,05 and the save must still read it as 0.05.
    for (const Case& c : {Case{"0.05", true, 0.05}, Case{"61", false, 0.02}, Case{"-1", false, 0.02},
                          Case{"", false, 0.02}, Case{"60", false, 60.0}}) {
        SCOPED_TRACE(c.typed);
        // Each case starts from 0.02 again, so a kept time cannot be mistaken for one stored by
        // the case before.
        gProbeSettings.setDebounceTime(0.02);
        gDisplaySettings->setEuroRadix(c.euro);
        reopen();
        type(Value::kDebounce, c.typed);
        if (c.euro) {
            EXPECT_EQ(plainText(String(control(Value::kDebounce).getValueText().c_str())), "0,05");
        }
        mBoard.calls.clear();
        leave();
        EXPECT_DOUBLE_EQ(sramRead(ProbeSettings::kSection, "mDebounceTime", 0.0), c.stored);
        EXPECT_DOUBLE_EQ(gProbeSettings.getDebounceTime(), c.stored);
        // A debounce call is not required here, but one that is made must carry the stored time:
        // after 61 is typed, only 0.02 may be sent.
        for (const std::string& call : mBoard.calls) {
            if (call.rfind("debounce", 0) == 0) {
                EXPECT_EQ(call, "debounce " + std::to_string(c.stored));
            }
        }
    }
    gDisplaySettings->setEuroRadix(false);
}

TEST_F(ProbePage, atLevelZeroTheControlsRefuseEveryChange)
{
    gProbeSettings.setProbeHolder(0);
    gProbeSettings.setActiveLevel(true);
    gProbeSettings.setHardProbe(false);
    // The values are set so that each action below would change one: the holder to 1, the active
    // level and hard probe to their opposites, the length to 7.
    gProbeSettings.setStackLength(12.5);
    open(0);
    touchValue(Value::kHolder);
    touchValue(Value::kActiveLevel);
    touchValue(Value::kHardProbe);
    type(Value::kStackLength, "7");
    // Leaving still runs the page's save, so the unchanged settings show that the controls
    // themselves took nothing.
    leave();
    EXPECT_EQ(gProbeSettings.getProbeHolder(), 0);
    EXPECT_TRUE(gProbeSettings.getActiveLevel());
    EXPECT_FALSE(gProbeSettings.getHardProbe());
    EXPECT_DOUBLE_EQ(gProbeSettings.getStackLength(), 12.5);
}

}  // namespace probePageTest
