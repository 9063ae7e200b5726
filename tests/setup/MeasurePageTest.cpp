// The measure page on the setup frame with the real settings and the video edge tools' point
// counts: the rows each machine gets, what each entry stores, and the entries that keep their
// settings.
#include "SetupCentreFixture.h"

#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "setup/MeasurePage.h"
#include "storage/SramApi.h"
#include "video/core/VideoSettings.h"

#include <string>

namespace {

using MeasureW = SetupCenterMeasureWindow;
// The page's top left corner on the screen. The rectangles of the controls are relative to the
// page, so each touch adds these two: a box with its top at 131 is touched at y = 95 + 131 + 10 =
// 236.
constexpr int kMeasureX = 165, kMeasureY = 95;

// Each test follows the same order: machine() describes the hardware, open() brings the page up on
// it, typeInto() or a touch fills it in, and FINISH saves it. The settings object and the storage
// are then read directly, not through the page.
class MeasurePage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        // A new object for each test, so that the inch or comma setting of one test does not reach
        // the next.
        gDisplaySettings = new DisplaySettings;
        // Held by value: machine() and open() write to the global itself, and TearDown puts this
        // copy back.
        mConfig = gSystemConfig;
        useTestPages("SetupMeasure");
    }
    void TearDown() override
    {
        gSystemConfig = mConfig;
        SetupCentreTest::TearDown();
    }

    // Call it before open(), which builds the page from these flags. The one oe argument sets both
    // the enabled and the present flag, so these tests see the optical edge either fully there or
    // not at all.
    static void machine(bool full3d, bool z, bool oe, bool debug)
    {
        gSystemConfig.setFull3D(full3d);
        gSystemConfig.setZAxisEnabled(z);
        gSystemConfig.setOeEnabled(oe);
        gSystemConfig.setOePresent(oe);
        gSystemConfig.setDebugEnabled(debug);
    }
    // The password level is set before the setup starts; level 0 is the one whose entries are
    // refused. The page comes back as a bare pointer that callers check for null before use, and
    // each further call fetches it anew.
    MeasureW* open(int32_t level = 1)
    {
        gSystemConfig.setPasswordLevel(level);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<MeasureW>());
        return pageOf<MeasureW>();
    }
    // Gives -1 for a row the machine does not have, so a missing row shows up as a failed
    // comparison and not as a crash.
    static int top(MeasureW* page, MeasureW::Value which)
    {
        Control* control = page->value(which);
        return control != nullptr ? control->getRect()->getTop() : -1;
    }
    // Types into a value box of the page; an empty text empties it.
    static void typeInto(MeasureW* page, MeasureW::Value which, const char* text)
    {
        // A failed assertion here leaves this helper but not the test that called it, which then
        // goes on with its next entry.
        Control* box = page->value(which);
        ASSERT_NE(box, nullptr);
        const ScrRect& r = *box->getRect();
        touch(kMeasureX + r.getLeft() + 10, kMeasureY + r.getTop() + 10);
        // The loop below sends nothing for an empty text, and ENTER alone would leave the old
        // number in place. So a digit opens an entry first and the cancel key then takes it away.
        if (*text == '\0') {
            key(kKeyDigit0);
            key(kKeyCancel);
        }
        // Point and comma both send the one decimal key, so "2.5" and "2,5" are the same key
        // presses and the radix setting decides how they are shown and read. All other characters
        // must be digits, since the key is found by adding the digit's value to that of the 0 key.
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' || *c == ',' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'));
        key(kKeyEnter);
    }

    SystemConfig mConfig;
};

}  // namespace

TEST_F(MeasurePage, rowsFollowTheMachine)
{
    // Two-dimensional with Z, optical edge and debug: every left row, the NIST row pulled up
    // onto the page.
    machine(false, true, true, true);
    MeasureW* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(top(page, MeasureW::kAnnotation), 11);
    // The arc row is the last of the point counts before the level row, which takes the next place
    // 30 pixels down, at 161.
    EXPECT_EQ(top(page, MeasureW::kMinArc), 131);
    EXPECT_EQ(top(page, MeasureW::kMinLevel), 161);
    EXPECT_EQ(top(page, MeasureW::kMinSkew), 191);
    EXPECT_EQ(top(page, MeasureW::kLockFeatures), 222);
    EXPECT_EQ(top(page, MeasureW::kDistances), 251);
    EXPECT_EQ(top(page, MeasureW::kPointFiltration), 278);
    EXPECT_EQ(top(page, MeasureW::kCrosshairDistance), 431);
    EXPECT_EQ(top(page, MeasureW::kNist), 460);
    for (MeasureW::Value absent : {MeasureW::kMagic, MeasureW::kAutoSave, MeasureW::kMinSphere, MeasureW::kMinPlane,
                                   MeasureW::kMinCone, MeasureW::kMinCylinder})
        EXPECT_EQ(page->value(absent), nullptr);
    // Leaves the setup, so that the next open() builds the page for the other machine.
    key(kKeyFinish);

    // Full 3D without Z, optical edge or debug: the right column, the Magic and Auto save rows.
    machine(true, false, false, false);
    // The full 3D machine shows no level row. The 42 is stored beforehand to prove, after FINISH,
    // that a save leaves the setting of an absent row alone.
    sramWrite(11, "MinLevelPts", int32_t(42));
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(top(page, MeasureW::kMinSphere), 41);
    EXPECT_EQ(page->value(MeasureW::kMinSphere)->getRect()->getLeft(), 460);
    EXPECT_EQ(top(page, MeasureW::kMinCylinder), 131);
    // Without the level row the skew row moves up one step of 30, from 191 on the first machine to
    // 161.
    EXPECT_EQ(top(page, MeasureW::kMinSkew), 161);
    EXPECT_EQ(top(page, MeasureW::kMagic), 192);
    EXPECT_EQ(top(page, MeasureW::kAutoSave), 222);
    for (MeasureW::Value absent : {MeasureW::kMinLevel, MeasureW::kLockFeatures, MeasureW::kCrosshairTimeout,
                                   MeasureW::kCrosshairDistance, MeasureW::kNist})
        EXPECT_EQ(page->value(absent), nullptr);
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(sramRead(11, "MinLevelPts", int32_t(0)), 42);
}

TEST_F(MeasurePage, entriesAreClampedOrRefused)
{
    SetupSettings& s = *gSetupSettings;
    // Saves one after another, the settings kept between them; the crosshair rows exist on the
    // two-dimensional optical-edge machine only, the cone and sphere rows on the full 3D one.
    struct Save {
        // What the machine and the display are for this save. With inch set, the distance is typed
        // in inches but still expected in millimetres.
        bool full3d, euroRadix, inch;
        std::vector<std::pair<MeasureW::Value, const char*>> typed;
        // The full state expected after the save, including the settings that were not typed. As
        // nothing is reset between saves, those repeat the row before.
        int line, skew, point, circle, cone, sphere;
        double quantization, sigma, proportion, timeout, distance;
    };
    // Counts are moved to the nearest limit: point 0 becomes 1, circle 2 becomes 3, cone 5 becomes
    // 6, sphere 100 becomes 99. Skew may not fall below the line count, so 3 becomes 7 beside a
    // line count of 7, and 1 becomes 4 beside 4. Factors out of range are refused and the old
    // value stays: quantization 1.5 leaves 0.003, sigma 4.5 leaves 4.0, proportion 0.2 leaves
    // 0.75, timeout 0.2 leaves 1.5. The limits 1, 4, 0.25 and 0.25 themselves are taken. In
    // inches, 0.01 is stored as 0.01 x 25.4 = 0.254.
    const Save saves[] = {
        {true,
         false,
         false,
         {{MeasureW::kMinLine, "7"},
          {MeasureW::kMinSkew, "3"},
          {MeasureW::kMinPoint, "0"},
          {MeasureW::kMinCircle, "2"},
          {MeasureW::kMinCone, "5"},
          {MeasureW::kMinSphere, "100"},
          {MeasureW::kQuantization, "1.5"},
          {MeasureW::kSigma, "4"},
          {MeasureW::kProportion, "0.2"}},
         7,
         7,
         1,
         3,
         6,
         99,
         0.003,
         4.0,
         0.75,
         1.5,
         0.001},
        {true,
         false,
         false,
         {{MeasureW::kMinLine, "4"},
          {MeasureW::kMinSkew, "1"},
          {MeasureW::kQuantization, "1"},
          {MeasureW::kSigma, "4.5"},
          {MeasureW::kProportion, "0.25"}},
         4,
         4,
         1,
         3,
         6,
         99,
         1.0,
         4.0,
         0.25,
         1.5,
         0.001},
        {false,
         false,
         false,
         {{MeasureW::kMinSkew, "150"},
          {MeasureW::kQuantization, "0"},
          {MeasureW::kCrosshairTimeout, "0.2"},
          {MeasureW::kCrosshairDistance, "0"}},
         4,
         99,
         1,
         3,
         6,
         99,
         0.0,
         4.0,
         0.25,
         1.5,
         0.001},
        {false,
         false,
         true,
         {{MeasureW::kCrosshairTimeout, "0.25"}, {MeasureW::kCrosshairDistance, "0.01"}},
         4,
         99,
         1,
         3,
         6,
         99,
         0.0,
         4.0,
         0.25,
         0.25,
         0.254},
        {false, true, false, {{MeasureW::kSigma, "2,5"}}, 4, 99, 1, 3, 6, 99, 0.0, 2.5, 0.25, 0.25, 0.254},
    };
    // The order of the table matters, because each save starts from what the one before it stored.
    for (size_t i = 0; i < std::size(saves); ++i) {
        SCOPED_TRACE(i);
        const Save& e = saves[i];
        // The optical edge is present exactly when the machine is not full 3D, which gives the
        // last three saves their crosshair rows.
        machine(e.full3d, true, !e.full3d, false);
        gDisplaySettings->setEuroRadix(e.euroRadix);
        gDisplaySettings->setInch(e.inch);
        MeasureW* page = open();
        ASSERT_NE(page, nullptr);
        for (const auto& [box, text] : e.typed)
            typeInto(page, box, text);
        key(kKeyFinish);
        EXPECT_EQ(s.getFwdLine(), e.line);
        EXPECT_EQ(sramRead(11, "MinSkewPts", int32_t(0)), e.skew);
        EXPECT_EQ(s.getFwdPoint(), e.point);
        EXPECT_EQ(s.getFwdCircle(), e.circle);
        EXPECT_EQ(s.getFwdCone(), e.cone);
        EXPECT_EQ(s.getFwdSphere(), e.sphere);
        EXPECT_DOUBLE_EQ(s.getQuantizationFactor(), e.quantization);
        EXPECT_DOUBLE_EQ(s.getSigmaFactor(), e.sigma);
        EXPECT_DOUBLE_EQ(s.getProportionFactor(), e.proportion);
        EXPECT_DOUBLE_EQ(s.getCrosshairTimeout(), e.timeout);
        // The inch entry goes through a conversion, so a tiny rounding error is allowed here; the
        // other numbers must match exactly.
        EXPECT_NEAR(s.getCrosshairDistance(), e.distance, 1e-9);
    }
}

TEST_F(MeasurePage, emptiedBoxesKeepTheirSettings)
{
    machine(false, true, true, false);
    // Set to 5 and 7 so that a zero or a minimum written by the save would be noticed.
    gSetupSettings->setFwdPoint(5);
    gSetupSettings->setFwdArc(7);
    MeasureW* page = open();
    ASSERT_NE(page, nullptr);
    typeInto(page, MeasureW::kMinPoint, "");
    typeInto(page, MeasureW::kMinArc, "");
    typeInto(page, MeasureW::kSigma, "");
    typeInto(page, MeasureW::kCrosshairDistance, "");
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getFwdPoint(), 5);
    EXPECT_EQ(gSetupSettings->getFwdArc(), 7);
    // This test never sets sigma or the crosshair distance, so both must still have the values
    // they started with.
    EXPECT_DOUBLE_EQ(gSetupSettings->getSigmaFactor(), 2.0);
    EXPECT_DOUBLE_EQ(gSetupSettings->getCrosshairDistance(), 0.001);
}

// Saving a minimum of 8 raises the edge tool's own count from 5 to 8 but leaves 20 as it is: the
// save never lowers that count.
TEST_F(MeasurePage, savingRaisesTheEdgeToolCircleCount)
{
    machine(false, false, false, false);
    for (int32_t stored : {5, 20}) {
        SCOPED_TRACE(stored);
        // Written before the page opens, so that the save finds it as the tool's current count.
        sramWrite(14, "circlePoints", stored);
        MeasureW* page = open();
        ASSERT_NE(page, nullptr);
        typeInto(page, MeasureW::kMinCircle, "8");
        key(kKeyFinish);
        EXPECT_EQ(getCirclePoints(), stored < 8 ? 8 : stored);
    }
}

TEST_F(MeasurePage, switchesAndNistAreStoredAndRefusedAtLevelZero)
{
    machine(false, false, false, true);
    // Starts the NIST switch at off, so that a single press must store 1.
    sramWrite(11, "NistTest", uint8_t(0));
    MeasureW* page = open();
    ASSERT_NE(page, nullptr);
    // Captures page by reference, so after the second open() below the same lambda touches the new
    // page.
    const auto press = [&](MeasureW::Value which) {
        const ScrRect& r = *page->value(which)->getRect();
        touch(kMeasureX + r.getLeft() + 10, kMeasureY + r.getTop() + 10);
    };
    press(MeasureW::kAnnotation);
    press(MeasureW::kLockFeatures);
    press(MeasureW::kNist);
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getAnnotation(), 0);
    EXPECT_FALSE(gSetupSettings->isLockFeatures());
    EXPECT_EQ(sramRead(11, "NistTest", uint8_t(0)), 1);

    // The same three presses again, now at level 0. Had they been taken, the switches would have
    // flipped back from the values stored above.
    page = open(0);
    ASSERT_NE(page, nullptr);
    press(MeasureW::kAnnotation);
    press(MeasureW::kLockFeatures);
    press(MeasureW::kNist);
    typeInto(page, MeasureW::kMinPoint, "9");
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getAnnotation(), 0);
    EXPECT_FALSE(gSetupSettings->isLockFeatures());
    EXPECT_EQ(sramRead(11, "NistTest", uint8_t(0)), 1);
    // The 9 was refused too, and the point count keeps its 1.
    EXPECT_EQ(gSetupSettings->getFwdPoint(), 1);
}
