// The video edge detection and programming pages on the setup frame with the real video settings
// command, lamp settings and archive: their rows, the limits of what a save stores, the record
// passed through whole, the camera type's restart and the next image number.
#include "AnsweredBoxes.h"
#include "SetupCentreFixture.h"

#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "devices/AxisMotion.h"
#include "features/core/Feature.h"
#include "misc/LampSettings.h"
#include "setup/ProgrammingPage.h"
#include "setup/VedPage.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"
#include "ui/TextField.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <map>

namespace vedPageTest {

using Value = SetupCenterVedWindow::Value;

// Most keys the tests look up lie in this section, so stored() uses it by default. The light step
// delay (section 15), the camera type (section 0) and the stitch radius lie elsewhere and name
// their own.
constexpr uint16_t kVed = vedKeys::kSection;

// Each test seeds the settings memory or the globals, calls open() to start the setup centre on a
// video machine, works a control and calls leave(), whose Finish key saves the page. Only then
// does stored() show what the save wrote. Seeds must come before open() or show(), as the page
// shows what it finds when it is put up.
class VideoPages : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        // The result is dropped on purpose: a request left by an earlier test would otherwise be
        // taken for one made by this test.
        takeRestartRequest();
        mBoxes.install();
        // Boxes a test has no script for are answered with OK, so a limit message or the reboot
        // notice does not hold up the save.
        mBoxes.fallback = MessageBoxWindow::kAnswerOk;
        useTestPages("SetupVed");
        registerSetupPage("Programming", nullptr);
        gDisplaySettings = new DisplaySettings;
        // Angles show as plain decimal degrees, which lets the skew test type "1.5" and read the
        // painted text with std::stod.
        gDisplaySettings->setDms(false);
        // The image number test runs this command by its name, without pressing the page's button.
        CMD_Register("VA Set Image Number", setImageNumberCommand);
    }
    void TearDown() override
    {
        mBoxes.uninstall();
        takeRestartRequest();
        // The video edge settings are globals, such as gVedStitchRadius, and outlive the fixture;
        // the reset keeps one test's values out of the next.
        resetVedSettings();
        SetupCentreTest::TearDown();
    }

    // A video machine (with light control when asked) at level 1, the page of type T shown.
    template <class T = SetupCenterVedWindow>
    void open(bool lights = true)
    {
        // The machine's options are set before start(), because they decide which rows the page
        // gets: without light control the light step delay has none.
        gSystemConfig.setFull3D(false);
        gSystemConfig.setVideoPresent(true);
        gSystemConfig.setVedEnabled(true);
        gSystemConfig.setBottomLightEnabled(lights);
        gSystemConfig.setPasswordLevel(1);
        start();
        show<T>();
    }
    // Setup entered again at level 1 (leaving dropped the level), the page shown.
    template <class T = SetupCenterVedWindow>
    static void show()
    {
        if (!gSetupActive) {
            gSystemConfig.setPasswordLevel(1);
            CMD_Execute("Setup");
        }
        command("Select Setup Item", rowOf<T>());
        ASSERT_NE(pageOf<T>(), nullptr);
    }
    static SetupCenterVedWindow* page() { return pageOf<SetupCenterVedWindow>(); }
    // Only for rows the page has: control() gives null for an absent row, so a test for absence
    // must ask page() itself.
    static Control& control(Value value) { return *page()->control(value); }
    // Returned by value, so the rectangle can still be used after its page is gone. The cast is
    // needed because getRect() is not const.
    static ScrRect rect(const Control& control) { return *const_cast<Control&>(control).getRect(); }
    static void leave() { key(kKeyFinish); }
    // The texts the page paints inside the control's rectangle.
    std::vector<std::string> drawnIn(Control& control)
    {
        // The whole page is painted afresh and the recorded texts are then sorted by place.
        // Control rectangles count from the page's corner and texts from the screen's, hence
        // kPageX and kPageY. A small margin is allowed: a box from 265 to 384 across and 25 to 50
        // down takes texts from 265 to 385 and from 24 to 52, page offset aside.
        mLinks.texts.clear();
        ScrContext context;
        paintSetupPage(*page(), context, true);
        const ScrRect r = rect(control);
        std::vector<std::string> texts;
        for (const RecordingLinks::Text& t : mLinks.texts)
            if (t.left >= kPageX + r.getLeft() && t.right <= kPageX + r.getRight() + 1 &&
                t.top >= kPageY + r.getTop() - 1 && t.bottom <= kPageY + r.getBottom() + 2)
                texts.push_back(t.text);
        return texts;
    }
    // A key that was never written reads as -99, a value no test expects, so a missing entry
    // cannot pass for a stored one.
    static int32_t stored(const char* key, uint16_t section = kVed) { return sramRead(section, key, int32_t(-99)); }

    AnsweredBoxes mBoxes;
    KeepGlobal<LampSettings> mKeepLamps{gLampSettings};
    KeepGlobal<VideoArchive> mKeepArchive{gVideoArchive};
    KeepGlobal<VideoArchiveImageStore> mKeepStore{gVideoArchiveImageStore};
};

TEST_F(VideoPages, theRowsStandThirtyApartWithTheCameraTypeSixtyBelowTheSkew)
{
    for (const bool lights : {true, false}) {
        SCOPED_TRACE(lights);
        open(lights);
        // The tops with light control present. Rows follow 30 apart, except that the camera type
        // stands at 325, 60 below the skew at 265.
        const std::pair<Value, int> lines[] = {
            {Value::kMinCount, 25},      {Value::kLightStepDelay, 55},    {Value::kContrast, 85},
            {Value::kLockContrast, 115}, {Value::kDroZeroing, 145},       {Value::kUserTeach, 175},
            {Value::kImageControl, 205}, {Value::kFocusFilter, 235},      {Value::kCameraSkew, 265},
            {Value::kCameraType, 325},   {Value::kArchiveCrosshair, 355}, {Value::kJpegQuality, 385},
            {Value::kImageNumber, 415},  {Value::kCrosshairRadius, 445}};
        for (const auto& [value, line] : lines) {
            if (value == Value::kLightStepDelay && !lights) {
                EXPECT_EQ(page()->control(value), nullptr);
                continue;
            }
            const ScrRect r = rect(control(value));
            // Without light control the rows below the missing one move up by 30, the contrast
            // from 85 to 55 for example; the minimum count stands above the gap and stays at 25.
            EXPECT_EQ(r.getTop(), value == Value::kMinCount || lights ? line : line - 30) << value;
            EXPECT_EQ(r.getLeft(), 265) << value;
            // Rectangles include their last pixel, so a width of 120 from 265 ends at 384; the
            // height below is counted the same way.
            EXPECT_EQ(r.getRight() - r.getLeft() + 1, 120) << value;
            EXPECT_EQ(r.getBottom() - r.getTop() + 1, 26) << value;
        }
        // "%", "Cal" and "Set" beside their rows; a button whose label may shrink draws it past
        // the links, so its own label names it.
        std::map<std::string, ScrRect> beside;
        ControlList* children = page()->getChildren();
        CountPtr<Control> child;
        for (auto pos = children->firstPos(); pos != nullptr; pos = children->nextPos(pos)) {
            // The boxes start at 265; what stands beside them is found by its left edge at 400.
            if (!children->getPos(pos, child) || child->getRect()->getLeft() != 400)
                continue;
            std::vector<std::string> drawn = drawnIn(*child);
            char label[32] = "";
            if (auto* button = dynamic_cast<TextButtonIcon*>(&*child); drawn.empty() && button != nullptr)
                button->getText().getChars(label, sizeof label);
            // Keyed by label, so the checks below do not depend on the order of the page's
            // children.
            beside.emplace(drawn.empty() ? std::string(label) : drawn.front(), *child->getRect());
        }
        const int skew = lights ? 265 : 235, number = lights ? 415 : 385;
        // Each label is asserted before it is looked up, since the map's [] would add an empty
        // rectangle for a missing one.
        ASSERT_EQ(beside.count("%"), 1u);
        EXPECT_EQ(beside["%"].getTop(), 25);
        ASSERT_EQ(beside.count("Cal"), 1u);
        // The button reaches from 20 above its row's top to 40 below it: 245 to 305 with lights,
        // which fits in the wider gap before the camera type at 325.
        EXPECT_EQ(beside["Cal"].getTop(), skew - 20);
        EXPECT_EQ(beside["Cal"].getBottom(), skew + 40);
        EXPECT_EQ(beside["Cal"].getRight(), 440);
        ASSERT_EQ(beside.count("Set"), 1u);
        EXPECT_EQ(beside["Set"].getTop(), number - 20);
        EXPECT_EQ(beside["Set"].getBottom(), number + 40);
        leave();
        // The second pass needs a setup centre built anew for a machine without light control.
        forgetSetupCentre();
    }
}

// One entry, the page left: what is stored and which message the entry showed.
TEST_F(VideoPages, aSaveStoresOnlyWhatLiesWithinTheLimits)
{
    struct Case {
        Value box;
        const char* typed;
        const char* key;
        uint16_t section;
        int32_t storedAfter;
        const char* message;
    };
    const char* const none = nullptr;
    // Limits act in two ways. The minimum count is silently brought to the nearest bound: 10
    // becomes 25 and 150 becomes 100. The other limited boxes refuse the entry with a message and
    // the seeded value stays, so 120 leaves the contrast at 44. The bounds themselves are allowed,
    // as the contrast of 0 shows, an emptied box keeps the old value without a message, and 320.5
    // loses its fraction.
    const Case cases[] = {
        {Value::kLightStepDelay, "320.5", "LightStepDelay", 15, 320, none},
        {Value::kMinCount, "10", "minCount", kVed, 25, none},
        {Value::kMinCount, "150", "minCount", kVed, 100, none},
        {Value::kContrast, "120", "contrastThreshold", kVed, 44, "The value must be from 0 to 100"},
        {Value::kContrast, "0", "contrastThreshold", kVed, 0, none},
        {Value::kFocusFilter, "30", "focusThreshold", kVed, 12, "The value must be from 5 to 25"},
        {Value::kFocusFilter, "", "focusThreshold", kVed, 12, none},
        {Value::kCrosshairRadius, "50", "activeCrosshairRadius", kVed, 30, "The value must be from 20 to 40"},
        {Value::kJpegQuality, "101", "VA_JpegQuality", kVed, 80, "The value must be from 0 to 100"},
        {Value::kJpegQuality, "90", "VA_JpegQuality", kVed, 90, none},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.typed);
        // Seeded again for each case, so that a refused entry is measured against a known value
        // and not against what the case before it stored.
        sramWrite(kVed, "contrastThreshold", int32_t(44));
        sramWrite(kVed, "focusThreshold", int32_t(12));
        sramWrite(kVed, "activeCrosshairRadius", int32_t(30));
        gVideoArchive.setJpegQuality(80);
        show();
        // Cleared after the page is shown, so only boxes raised by the entry and the save are
        // counted.
        mBoxes.asked.clear();
        typeInto(control(c.box), c.typed);
        leave();
        EXPECT_EQ(stored(c.key, c.section), c.storedAfter);
        EXPECT_EQ(mBoxes.texts(),
                  c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The running lamp settings took up the first case's delay too, and the later saves left it
    // alone.
    EXPECT_EQ(gLampSettings.getLightStepDelay(), 320);
    EXPECT_FALSE(takeRestartRequest());
}

TEST_F(VideoPages, anUnchangedSaveWritesTheRecordBackAsReadAndKeepsRunning)
{
    // All values lie within their limits, so any change after the save comes from the page and not
    // from a correction.
    sramWrite(kVed, "minCount", int32_t(60));
    sramWrite(kVed, "contrastThreshold", int32_t(33));
    sramWrite(kVed, "focusThreshold", int32_t(7));
    sramWrite(kVed, "activeCrosshairRadius", int32_t(25));
    sramWrite(kVed, "cameraSkew", 0.125);
    sramWrite(kVed, "allowDroZeroing", uint8_t(0));
    sramWrite(kVed, "allowTeaching", uint8_t(1));
    sramWrite(kVed, "lockContrast", uint8_t(1));
    sramWrite(vedKeys::kStitchSection, "stitchRadius", int32_t(17));
    open();
    VedSetupRecord before;
    readVedSetup(before);
    // Puts the running values back to their defaults, so the radius of 17 and the teaching flag
    // checked below must have been set by the save.
    resetVedSettings();
    leave();
    const std::pair<const char*, int32_t> whole[] = {
        {"minCount", 60}, {"contrastThreshold", 33}, {"focusThreshold", 7}, {"activeCrosshairRadius", 25}};
    for (const auto& [key, value] : whole)
        EXPECT_EQ(stored(key), value) << key;
    EXPECT_DOUBLE_EQ(sramRead(kVed, "cameraSkew", 0.0), 0.125);
    // The default of 9 is neither flag value, so a flag missing from the memory would fail the
    // check.
    EXPECT_EQ(sramRead(kVed, "allowDroZeroing", uint8_t(9)), 0);
    EXPECT_EQ(sramRead(kVed, "allowTeaching", uint8_t(9)), 1);
    EXPECT_EQ(sramRead(kVed, "lockContrast", uint8_t(9)), 1);
    // This page has no box for the stitch radius; it survives only because the save writes the
    // whole record it read.
    EXPECT_EQ(stored("stitchRadius", vedKeys::kStitchSection), 17);
    EXPECT_EQ(before.mStitchRadius, 17);
    EXPECT_EQ(gVedStitchRadius, 17);
    EXPECT_TRUE(gVedAllowTeaching);
    EXPECT_FALSE(takeRestartRequest());
    EXPECT_TRUE(mBoxes.asked.empty());
}

TEST_F(VideoPages, anotherCameraTypeIsStoredAndEndsTheProgramForARestart)
{
    gSystemConfig.setCameraType(1);
    open();
    EXPECT_EQ(control(Value::kCameraType).getValueText(), QuickString("1"));
    // One touch steps to the next type in the list, here from 1 to 2.
    touchControl(control(Value::kCameraType));
    EXPECT_EQ(control(Value::kCameraType).getValueText(), QuickString("2"));
    leave();
    EXPECT_EQ(stored("CameraType", 0), 2);
    EXPECT_EQ(mBoxes.texts(), std::vector<std::string>({"The Tarvo will now be rebooted"}));
    EXPECT_TRUE(takeRestartRequest());
}

TEST_F(VideoPages, aStoredCameraTypeOutsideTheListShowsNtscAndStaysUntilStepped)
{
    // The list has no entry for 7, so the box falls back to 0. Leaving without a touch must not
    // write that 0: the 7 stays, and with no change of type there is no restart.
    gSystemConfig.setCameraType(7);
    open();
    EXPECT_EQ(control(Value::kCameraType).getValueText(), QuickString("0"));
    leave();
    EXPECT_EQ(stored("CameraType", 0), 7);
    EXPECT_FALSE(takeRestartRequest());
}

TEST_F(VideoPages, theSkewShowsWithinHalfACircleAndIsStoredInRadians)
{
    // A skew of -0.5 degrees is shown half a circle further on: -0.5 + 180 = 179.5.
    sramWrite(kVed, "cameraSkew", -0.5 * kRadiansPerDegree);
    open();
    const std::vector<std::string> shown = drawnIn(control(Value::kCameraSkew));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(std::stod(shown[0]), 179.5) << shown[0];
    // An angle has no length unit, so 1.5 degrees must be stored as about 0.02618 radians in both
    // inch and millimetre display.
    for (const bool inch : {false, true}) {
        SCOPED_TRACE(inch);
        gDisplaySettings->setInch(inch);
        show();
        typeInto(control(Value::kCameraSkew), "1.5");
        leave();
        EXPECT_NEAR(sramRead(kVed, "cameraSkew", 0.0), 1.5 * kRadiansPerDegree, 1e-12);
    }
    // An emptied box keeps the skew: the blank value never reaches the record.
    show();
    typeInto(control(Value::kCameraSkew), "");
    leave();
    EXPECT_NEAR(sramRead(kVed, "cameraSkew", 0.0), 1.5 * kRadiansPerDegree, 1e-12);
}

TEST_F(VideoPages, aLowerImageNumberIsSetOnlyAfterTheWarning)
{
    gVideoArchiveImageStore.setNextId(20);
    open();
    EXPECT_EQ(plainText(dynamic_cast<TextField&>(control(Value::kImageNumber)).getText()), "20");
    struct Case {
        const char* entry;
        int32_t warningAnswer;  // 0: none asked
        uint32_t next;
    };
    // The cases build on each other, each starting from the number the last one left. From 20, a 5
    // answered with No changes nothing; 30 is higher and needs no warning; 5 is then below 30 and
    // is set after Yes; 0 is also lower, and after Yes becomes 1.
    for (const Case& c : {Case{"5", MessageBoxWindow::kAnswerNo, 20}, Case{"30", 0, 30},
                          Case{"5", MessageBoxWindow::kAnswerYes, 5}, Case{"0", MessageBoxWindow::kAnswerYes, 1}}) {
        SCOPED_TRACE(c.entry);
        mBoxes.asked.clear();
        mBoxes.entryText = c.entry;
        // Answers are used in order: OK closes the entry box, and the warning's answer follows
        // only where a warning is expected.
        mBoxes.script = {MessageBoxWindow::kAnswerOk};
        if (c.warningAnswer != 0)
            mBoxes.script.push_back(c.warningAnswer);
        CMD_Execute("VA Set Image Number");
        std::vector<std::string> asked = {"Enter image number:"};
        if (c.warningAnswer != 0)
            asked.push_back("Existing image files may be overwritten. Continue?");
        EXPECT_EQ(mBoxes.texts(), asked);
        EXPECT_EQ(gVideoArchiveImageStore.getNextId(), c.next);
        // The open page's field follows the command at once, without the page being left.
        EXPECT_EQ(plainText(dynamic_cast<TextField&>(control(Value::kImageNumber)).getText()), std::to_string(c.next));
    }
    EXPECT_EQ(stored("VA_NextId"), 1);
    gVideoArchiveImageStore.setNextId(1);
}

TEST_F(VideoPages, theStitchRadiusIsStoredWithinTenToFiftyAndTheVideoTakesItUp)
{
    // A setting of the other page, seeded to show that a save here passes it through unchanged.
    sramWrite(kVed, "contrastThreshold", int32_t(33));
    open<SetupCenterProgrammingWindow>();
    auto* programming = pageOf<SetupCenterProgrammingWindow>();
    Control& box = *programming->radiusBox();
    EXPECT_EQ(rect(box).getLeft(), 265);
    EXPECT_EQ(rect(box).getTop(), 25);
    // The test has stored no radius yet, and the box shows 10, the lowest one allowed.
    EXPECT_EQ(box.getValueText(), QuickString("10"));
    struct Case {
        const char* typed;
        int32_t stored;
        const char* message;
    };
    // Order matters: the first case stores 35, and the refused 60 and 5 and the emptied box must
    // all leave that 35 in place.
    for (const Case& c : {Case{"35", 35, nullptr}, Case{"60", 35, "The value must be from 10 to 50"},
                          Case{"5", 35, "The value must be from 10 to 50"}, Case{"", 35, nullptr}}) {
        SCOPED_TRACE(c.typed);
        show<SetupCenterProgrammingWindow>();
        mBoxes.asked.clear();
        // The box is looked up again through the page now shown, as leave() ended the one before.
        typeInto(*pageOf<SetupCenterProgrammingWindow>()->radiusBox(), c.typed);
        leave();
        EXPECT_EQ(stored("stitchRadius", vedKeys::kStitchSection), c.stored);
        // The running value changes with the stored one, so the new radius applies without a
        // restart.
        EXPECT_EQ(gVedStitchRadius, c.stored);
        EXPECT_EQ(mBoxes.texts(),
                  c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(stored("contrastThreshold"), 33);
    }
}

}  // namespace vedPageTest
