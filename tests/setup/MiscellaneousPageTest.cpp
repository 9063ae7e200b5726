// The miscellaneous page on the setup frame with the real settings, the touch-screen calibration
// window and the image controller's backlight: the layout and access levels, what each entry
// stores, and the calibration it starts by itself, by its button, by WIDE2 and from a FINISH.
#include "SetupCentreFixture.h"

#include "AnsweredBoxes.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "setup/MiscellaneousPage.h"
#include "setup/TouchScreenCalibration.h"
#include "storage/SramApi.h"
#include "video/core/ImageController.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using MiscW = SetupCenterMiscellaneousWindow;
constexpr int kMiscX = 165, kMiscY = 95;
// Compared with the whole text of the recorded boxes, so it must match the page's wording letter
// for letter.
const std::string kCalNeeded = "The touch screen will now be calibrated because the grid size has changed";

// The calibration button's command counted on its way to the real one.
int gCalibrations = 0;
// Stands in under the real command's name and passes on the same lists and result, so the
// calibration still runs in full while the count shows that the button went through the command.
int32_t countedCalibration(ParamList& in, ParamList& out, ParamList& registered)
{
    ++gCalibrations;
    return calibrateTouchScreenCommand(in, out, registered);
}

// The page reaches into several globals: the configuration, the image controller, the end message
// flag and the calibration flag. SetUp keeps or clears each of them and TearDown puts them back,
// so the tests do not depend on their order.
class MiscellaneousPage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        gDisplaySettings = new DisplaySettings;
        mConfig = gSystemConfig;
        // A copy of the whole controller, since saving the page changes its backlight.
        mImage = gImageController;
        mEndMessage = gProgramManager.isShowEndMessage();
        // From here on the message boxes are answered and recorded without an operator; the tests
        // compare the recorded texts.
        mBoxes.install();
        // Must come after the base set-up and before a test presses the button, so that the button
        // finds the counting version.
        CMD_Register("Calibrate Touch Screen", countedCalibration);
        gCalibrations = 0;
        gTsCalibrating = false;
        useTestPages("SetupMiscellaneous");
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        gTsCalibrating = false;
        gProgramManager.setShowEndMessage(mEndMessage);
        gImageController = mImage;
        gSystemConfig = mConfig;
        SetupCentreTest::TearDown();
    }

    // As on the other pages, the level is set before the setup starts, and the pointer must be
    // checked for null. A second call in the same test opens the setup afresh after a FINISH.
    MiscW* open(int32_t level = 1)
    {
        gSystemConfig.setPasswordLevel(level);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<MiscW>());
        return pageOf<MiscW>();
    }
    // Serves boxes, switches and the calibration button alike. The control must exist, as its
    // rectangle is read without a check.
    static void press(MiscW* page, MiscW::Value which)
    {
        const ScrRect& r = *page->value(which)->getRect();
        touch(kMiscX + r.getLeft() + 10, kMiscY + r.getTop() + 10);
    }
    // Types into a box of the page; an empty text empties it.
    static void typeInto(MiscW* page, MiscW::Value which, const char* text)
    {
        press(page, which);
        // With no characters to send, the loop below would leave the box untouched, so a digit is
        // entered and cancelled to empty it.
        if (*text == '\0') {
            key(kKeyDigit0);
            key(kKeyCancel);
        }
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' || *c == ',' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
        key(kKeyEnter);
    }
    static std::string shown(MiscW* page, MiscW::Value which) { return page->value(which)->getValueText().c_str(); }
    // The calibration window that opens next is quit with ESC.
    void quitNextCalibration()
    {
        // Only queues the input, so it must be called before the action that starts the
        // calibration: that action does not return to the test until the window has closed. The
        // pause comes ahead of the ESC to let the window open first.
        mHost.pause(100);
        mHost.keyDown(0x1B);
    }
    // The notices that the changed grid needs a calibration, each shown before one runs.
    size_t calibrationNotices() { return std::ranges::count(mBoxes.texts(), kCalNeeded); }
    // The calibration took the quit that quitNextCalibration queued.
    bool calibrationRan() const { return mHost.scriptDone(); }
    // Leaves the page for another item, which saves it.
    static void selectOtherItem() { command("Select Setup Item", rowOf<MiscW>() == 100 ? 101 : 100); }

    AnsweredBoxes mBoxes;
    SystemConfig mConfig;
    ImageController mImage;
    bool mEndMessage = true;
};

}  // namespace

TEST_F(MiscellaneousPage, layoutAndLevelZero)
{
    MiscW* page = open(0);
    ASSERT_NE(page, nullptr);
    struct Place {
        MiscW::Value value;
        int top;
    };
    for (const Place& p : {Place{MiscW::kAutoDroThreshold, 30}, Place{MiscW::kGridRows, 90},
                           Place{MiscW::kGridCols, 120}, Place{MiscW::kCursor, 148}, Place{MiscW::kRepeatDelay, 210},
                           Place{MiscW::kPressure, 240}, Place{MiscW::kTouchZone, 270}, Place{MiscW::kBrightness, 330},
                           Place{MiscW::kExtraTab, 358}, Place{MiscW::kEndMessage, 388}})
        EXPECT_EQ(page->value(p.value)->getRect()->getTop(), p.top) << p.value;
    // The button stands beside the two grid rows and spans both, from the top of the rows box at
    // 90 to 150.
    const ScrRect& cal = *page->value(MiscW::kCalibrate)->getRect();
    EXPECT_EQ(cal.getLeft(), 355);
    EXPECT_EQ(cal.getTop(), 90);
    EXPECT_EQ(cal.getRight(), 395);
    EXPECT_EQ(cal.getBottom(), 150);

    // Level 0: only the brightness and the calibration button respond.
    SetupSettings& s = *gSetupSettings;
    // Read from the settings and not written as a number, so the test holds for whatever pressure
    // they start with.
    const int32_t pressure = s.getTsPressure();
    typeInto(page, MiscW::kPressure, "1234");
    typeInto(page, MiscW::kGridRows, "4");
    press(page, MiscW::kCursor);
    typeInto(page, MiscW::kBrightness, "60");
    quitNextCalibration();
    press(page, MiscW::kCalibrate);
    EXPECT_EQ(gCalibrations, 1);
    EXPECT_FALSE(gTsCalibrating);
    // Checked before FINISH, so the 60 can only have come from the save that goes with the
    // calibration.
    EXPECT_EQ(gImageController.getBacklight(), 60) << "the calibration saves the page first";
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(s.getTsPressure(), pressure);
    // The 4 typed at level 0 was refused. With the grid still at 3 there is no reason for a
    // calibration notice either.
    EXPECT_EQ(s.getTsGridRows(), 3);
    EXPECT_FALSE(s.isShowTsCursor());
    EXPECT_EQ(calibrationNotices(), 0u);
}

TEST_F(MiscellaneousPage, aChangedGridCalibratesFromSetupAndSetupStays)
{
    MiscW* page = open();
    ASSERT_NE(page, nullptr);
    // The grid starts at 3 rows, so 4 is a real change. It is saved when another item is selected,
    // and that save brings the notice and then the calibration.
    typeInto(page, MiscW::kGridRows, "4");
    quitNextCalibration();
    selectOtherItem();
    EXPECT_EQ(gSetupSettings->getTsGridRows(), 4);
    EXPECT_EQ(sramRead(1, "TsGridRows", int32_t(0)), 4);
    EXPECT_EQ(calibrationNotices(), 1u);
    EXPECT_TRUE(calibrationRan());
    // The whole list is compared, which also proves that no other message came up.
    EXPECT_EQ(mBoxes.texts(), std::vector<std::string>{kCalNeeded});
    EXPECT_TRUE(gSetupActive);
    EXPECT_FALSE(gTsCalibrating);

    // The same grid again: nothing runs.
    command("Select Setup Item", rowOf<MiscW>());
    // Leaving the page saves again, but 4 rows are already stored, so the number of notices stays
    // at 1.
    selectOtherItem();
    EXPECT_EQ(calibrationNotices(), 1u);

    // Five rows: the limits message, nothing stored, no calibration.
    command("Select Setup Item", rowOf<MiscW>());
    typeInto(page, MiscW::kGridRows, "5");
    // The message is there before the page is left: the limits are tested as the entry is made,
    // not at the save.
    EXPECT_EQ(mBoxes.texts(), (std::vector<std::string>{kCalNeeded, "The value must be from 3 to 4"}));
    selectOtherItem();
    EXPECT_EQ(gSetupSettings->getTsGridRows(), 4);
    EXPECT_EQ(calibrationNotices(), 1u);
    EXPECT_TRUE(gSetupActive);
}

// Unlike a change of item, FINISH must still leave the setup once the calibration is over.
TEST_F(MiscellaneousPage, finishWithAChangedGridLeavesSetupOnceAfterTheCalibration)
{
    MiscW* page = open();
    ASSERT_NE(page, nullptr);
    typeInto(page, MiscW::kGridCols, "4");
    quitNextCalibration();
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getTsGridCols(), 4);
    EXPECT_EQ(calibrationNotices(), 1u);
    EXPECT_TRUE(calibrationRan());
    EXPECT_EQ(mBoxes.texts(), std::vector<std::string>{kCalNeeded});
    EXPECT_FALSE(gSetupActive);
    // Checks both halves of the exchange: the main window is back on the desktop and the setup
    // frame is off it.
    EXPECT_TRUE(gDesktop->hasChild(gMainWindow));
    EXPECT_FALSE(gDesktop->hasChild(gSetupFrame));
}

TEST_F(MiscellaneousPage, entriesAreStoredAndEmptiedBoxesKeepTheirSettings)
{
    SetupSettings& s = *gSetupSettings;
    struct Case {
        bool euroRadix, inch;
        const char *delay, *threshold;
        int32_t delayMs;
        double thresholdMm;
    };
    // The delay is typed in seconds and stored in milliseconds, 0.25 giving 250, with a point or a
    // comma. The threshold is stored in millimetres, so 0.1 inch gives 2.54. The empty texts rely
    // on the case before: the second keeps its threshold of 5.0 and the third its delay of 250.
    for (const Case& c : {Case{false, false, "0.25", "5", 250, 5.0}, Case{true, false, "0,25", "", 250, 5.0},
                          Case{false, true, "", "0.1", 250, 2.54}}) {
        SCOPED_TRACE(c.delay);
        gDisplaySettings->setEuroRadix(c.euroRadix);
        gDisplaySettings->setInch(c.inch);
        MiscW* page = open();
        ASSERT_NE(page, nullptr);
        typeInto(page, MiscW::kRepeatDelay, c.delay);
        typeInto(page, MiscW::kAutoDroThreshold, c.threshold);
        key(kKeyFinish);
        EXPECT_EQ(s.getTsRepeatDelay(), c.delayMs);
        EXPECT_NEAR(s.getAutoDroThreshold(), c.thresholdMm, 1e-9);
    }

    // Brightness above 100 is stored as entered, applied and shown as 100.
    MiscW* page = open();
    ASSERT_NE(page, nullptr);
    typeInto(page, MiscW::kBrightness, "150");
    typeInto(page, MiscW::kPressure, "2500");
    typeInto(page, MiscW::kTouchZone, "8");
    press(page, MiscW::kEndMessage);
    key(kKeyFinish);
    // Three places, two values: the settings keep 150, while the controller and the reopened box
    // have 100.
    EXPECT_EQ(s.getBacklight(), 150);
    EXPECT_EQ(gImageController.getBacklight(), 100);
    EXPECT_EQ(s.getTsPressure(), 2500);
    EXPECT_EQ(s.getTouchZone(), 8);
    EXPECT_FALSE(gProgramManager.isShowEndMessage());
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(shown(page, MiscW::kBrightness), "100");

    // Emptied boxes keep their settings. (Selecting the page again saved the level shown.)
    gSetupSettings->setBacklight(70);
    // The values expected below are those stored earlier in this test, and 70 for the brightness,
    // set behind the page's back. The grid was never changed, so its 3 rows stay and no
    // calibration is asked for.
    for (MiscW::Value box :
         {MiscW::kBrightness, MiscW::kPressure, MiscW::kTouchZone, MiscW::kRepeatDelay, MiscW::kGridRows})
        typeInto(page, box, "");
    key(kKeyFinish);
    EXPECT_EQ(s.getBacklight(), 70);
    EXPECT_EQ(s.getTsPressure(), 2500);
    EXPECT_EQ(s.getTouchZone(), 8);
    EXPECT_EQ(s.getTsRepeatDelay(), 250);
    EXPECT_EQ(s.getTsGridRows(), 3);
    EXPECT_EQ(calibrationNotices(), 0u);
}

TEST_F(MiscellaneousPage, aCalibrationInSetupStoresTheGridAndShowsThePressure)
{
    MiscW* page = open();
    ASSERT_NE(page, nullptr);
    const int32_t pressure = gSetupSettings->getTsPressure();
    // Filled with one value other than zero, so that offsets which were never copied would not
    // pass for these.
    std::vector<uint8_t> grid(SetupSettings::kTsOffsetsSize, 7);
    page->applyTouchCalibration(grid.data(), 4321);
    EXPECT_TRUE(sramRead(1, "TsCalibrated", false));
    ASSERT_NE(gSetupSettings->getTsOffsets(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(gSetupSettings->getTsOffsets(),
                                   gSetupSettings->getTsOffsets() + SetupSettings::kTsOffsetsSize),
              grid);
    EXPECT_EQ(shown(page, MiscW::kPressure), "4321");
    // The offsets are stored at once, but the new pressure is so far just shown in its box; FINISH
    // stores it.
    EXPECT_EQ(gSetupSettings->getTsPressure(), pressure);
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getTsPressure(), 4321);
}

TEST_F(MiscellaneousPage, wide2CalibratesAlsoWhileABoxHasTheFocus)
{
    MiscW* page = open();
    ASSERT_NE(page, nullptr);
    press(page, MiscW::kPressure);
    // No ENTER follows, so the entry is still open in the box when WIDE2 arrives.
    key(kKeyDigit0 + 5);
    quitNextCalibration();
    // Given straight to the frame, which must act on it even though a box of the page has the
    // focus.
    gSetupFrame->keyPress(kKeyWide2);
    EXPECT_TRUE(calibrationRan());
    EXPECT_FALSE(gTsCalibrating);
    EXPECT_TRUE(gSetupActive);
}
