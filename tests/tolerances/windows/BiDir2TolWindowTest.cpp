/*
 * Tests the window that edits a position tolerance as rows of five boxes, one row for each of the
 * parts x, y and, if the Z axis is enabled, z. A test attaches a tolerance to the current feature,
 * loads or paints the window, then drives it by touches and keys and compares the boxes with the
 * stored parts. Stored values and shown values are kept apart throughout: boxes hold rounded
 * figures, or limits in limits mode, while the tolerance holds nominals and zones. Painting is
 * checked through single pixels over a known background.
 */
#include "WindowFixture.h"

#include "geometry/core/MathPoint.h"
#include "support/ScopedUnitState.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/windows/BiDir2TolWindow.h"

#include <cmath>

namespace {

class BiDir2WindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before a window can be built in it.
        WindowTest::SetUp();
        build();
    }
    // Tests that switch the Z axis off call this again, so that the window under test is built
    // under the new setting.
    void build() { WindowTest::build<BiDir2TolWindow>(); }
    BiDir2TolWindow& window() { return static_cast<BiDir2TolWindow&>(*mWindow); }
    // Dereferences the box directly, so row 2 must not be asked for when the window has no Z row.
    Control& entry(int32_t row, int32_t column) { return *window().entryBox(row, column); }
    // A tolerance whose parts hold actual, nominal and zones; the z part a marker.
    BiDir2Tol* attach(const BiDirTol& x, const BiDirTol& y)
    {
        // The z nominal of 5.0 and zones of 0.5 differ from the values the tests use for x and y,
        // so a change to the third part is easy to see.
        BiDir2Tol* tol = new BiDir2Tol(1, 1, x, y, BiDirTol(1, 1, 2, 5.0, 5.0, 0.5, 0.5, 0), 3);
        mFeature = makeCurrent(tol);
        return tol;
    }
    static BiDirTol part(int16_t axis, double act, double nom, double lower, double upper)
    {
        return BiDirTol(1, 1, axis, act, nom, lower, upper, 0);
    }
};

TEST_F(BiDir2WindowTest, isBuiltWithItsBoxesAndTheLimitsButtonInOrder)
{
    EXPECT_EQ(window().getId(), 1028);
    ASSERT_EQ(window().childCount(), 16);
    ControlList* children = window().getChildren();
    CountPtr<Control> expected[16];
    int32_t n = 0;
    for (int32_t column : {0, 1, 2})
        expected[n++] = window().entryBox(0, column);
    // The button comes after the third box of the first row in the child list; the later rows have
    // their five boxes in sequence. That makes 3 * 5 + 1 = 16 children, or 11 without the Z row.
    expected[n++] = window().limitsButton();
    for (int32_t column : {3, 4})
        expected[n++] = window().entryBox(0, column);
    for (int32_t row : {1, 2})
        for (int32_t column = 0; column < 5; ++column)
            expected[n++] = window().entryBox(row, column);
    ControlIterator it(*children);
    CountPtr<Control> child;
    int32_t i = 0;
    for (it.first(); it.get(child) && i < 16; it.next(), ++i)
        EXPECT_TRUE(&*child == &*expected[i]) << i;
    // Columns are 112 apart with boxes 110 wide, and rows 30 apart with boxes 27 high, which
    // leaves small gaps.
    const int32_t xs[] = {65, 177, 289, 401, 513};
    const int32_t ys[] = {30, 60, 90};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 5; ++column) {
            SCOPED_TRACE(row * 10 + column);
            auto& box = static_cast<TolEditBox&>(entry(row, column));
            EXPECT_EQ(*box.getRect(), ScrRect(xs[column], ys[row], 110, 27, ScrRect::kOriginSize));
            EXPECT_EQ(box.getMode(), 10);
            EXPECT_EQ(box.isEditable(), column == 0 || column >= 3);
            // No tolerance is attached here, so this is the state a box has from the start.
            EXPECT_TRUE(box.isPass());
        }
    }
    EXPECT_EQ(*window().limitsButton()->getRect(), ScrRect(396, -5, 223, 27, ScrRect::kOriginSize));

    gSystemConfig.setZAxisEnabled(false);
    build();
    EXPECT_FALSE(window().hasZRow());
    EXPECT_EQ(window().childCount(), 11);
    EXPECT_FALSE(window().entryBox(2, 0).isValid());
}

TEST_F(BiDir2WindowTest, limitsModeTakesLimitsAndStoresZones)
{
    // With a nominal of 10.0 and a lower zone of 0.05, the lower limit shown is 9.95.
    BiDir2Tol* tol = attach(part(0, 10.0, 10.0, 0.05, 0.05), part(1, 1.0, 1.0, 0.1, 0.1));
    window().load();
    EXPECT_EQ(window().limitsMode(), 0);
    touchChild(window(), *window().limitsButton());
    EXPECT_EQ(window().limitsMode(), 1);
    EXPECT_NEAR(entry(0, 3).getValue(), 9.95, 1e-9);

    // ENTER moves the focus on to the upper limit.
    touchChild(window(), entry(0, 3));
    ASSERT_TRUE(entry(0, 3).hasFocus());
    type(window(), "9.9");
    window().keyPress(kKeyEnter);
    ASSERT_TRUE(entry(0, 4).hasFocus());
    type(window(), "10.2");
    window().keyPress(kKeyEnter);
    // Typed limits are turned back into distances from the nominal: 10.0 - 9.9 = 0.1 and 10.2 -
    // 10.0 = 0.2.
    EXPECT_NEAR(tol->getXTol().storedLowerZone(), 0.1, 1e-9);
    EXPECT_NEAR(tol->getXTol().storedUpperZone(), 0.2, 1e-9);

    // Toggling back with a box still focused (ENTER moved the focus on) stores its entry first.
    ASSERT_TRUE(entry(1, 0).hasFocus());
    // No ENTER follows, so the touch on the button is what has to store this entry.
    type(window(), "2");
    touchChild(window(), *window().limitsButton());
    EXPECT_EQ(window().limitsMode(), 0);
    EXPECT_DOUBLE_EQ(tol->getYTol().storedNom(), 2.0);
    EXPECT_FALSE(entry(1, 0).hasFocus());
    // Back in zone mode the boxes show the distances again, not the limits typed before.
    EXPECT_NEAR(entry(0, 3).getValue(), 0.1, 1e-9);
    EXPECT_NEAR(entry(0, 4).getValue(), 0.2, 1e-9);
}

TEST_F(BiDir2WindowTest, eachRowShowsItsOwnPartsResult)
{
    // x is on its nominal and passes; y measures 3.0 against 1.0 with zones of 0.1 and fails.
    attach(part(0, 10.0, 10.0, 0.1, 0.1), part(1, 3.0, 1.0, 0.1, 0.1));
    window().load();
    // The fill is a marker colour, so a pixel the window did not paint can be recognised.
    fillScreen(0x1234);
    paintAtPane(window());
    for (int32_t column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(boxFill(window(), entry(0, column)), 0xF7BF);
        EXPECT_EQ(boxFill(window(), entry(1, column)), 0x79FE);
    }
    touchChild(window(), entry(1, 0));
    paintAtPane(window());
    // Focus changes the fill of the touched box alone; its neighbour keeps the colour of the
    // failed row.
    EXPECT_EQ(boxFill(window(), entry(1, 0)), 0x5995);
    EXPECT_EQ(boxFill(window(), entry(1, 1)), 0x79FE);
    // The white background from (10, 10) of the window.
    EXPECT_EQ(pixel(kPaneX + 12, kPaneY + 100 + 12), 0xFFFF);
    EXPECT_EQ(pixel(kPaneX + 5, kPaneY + 100 + 5), 0x1234);
}

TEST_F(BiDir2WindowTest, withoutZTheThirdPartKeepsItsValues)
{
    gSystemConfig.setZAxisEnabled(false);
    build();
    BiDir2Tol* tol = attach(part(0, 10.0, 10.0, 0.1, 0.1), part(1, 1.0, 1.0, 0.1, 0.1));
    window().load();
    touchChild(window(), entry(0, 0));
    type(window(), "11");
    window().keyPress(kKeyEnter);
    touchChild(window(), entry(1, 0));
    type(window(), "2");
    window().keyPress(kKeyEnter);
    // Both visible rows are edited to show that saving them works while the hidden part stays
    // untouched.
    EXPECT_DOUBLE_EQ(tol->getXTol().storedNom(), 11.0);
    EXPECT_DOUBLE_EQ(tol->getYTol().storedNom(), 2.0);
    EXPECT_DOUBLE_EQ(tol->getZTol().storedNom(), 5.0);
    EXPECT_DOUBLE_EQ(tol->getZTol().storedLowerZone(), 0.5);
    // The actual is still 10.0, a whole unit below the new nominal of 11.0, so the x part is
    // judged again and fails.
    EXPECT_EQ(tol->getXTol().getResult(), kTolFail);
}

// A value shown in inch and not typed again keeps what was stored: switching the display back
// and forth with ENTER between changes nothing.
TEST_F(BiDir2WindowTest, aUnitChangeShowsTheNewUnitOnceAndChangesNoStoredValue)
{
    // The y value is small enough for inch rounding to matter: 0.005 mm is 0.000197 inch, shown as
    // 0.00020, which would come back as 0.00508 mm if the shown figure were stored.
    BiDir2Tol* tol = attach(part(0, 10.0, 10.0, 0.1, 0.1), part(1, 0.005, 0.005, 0.1, 0.1));
    paintAtPane(window());
    dispatch();
    EXPECT_EQ(sChanged, 1);
    // Painting again in the same unit must not announce another change.
    paintAtPane(window());
    dispatch();
    EXPECT_EQ(sChanged, 1);

    gDisplaySettings->setInch(true);
    paintAtPane(window());
    dispatch();
    EXPECT_EQ(sChanged, 2);
    // The box keeps its value in millimetres even in inch display, but rounded: 0.39370 inch is
    // 9.99998 mm, while the tolerance still holds 10.0.
    EXPECT_NEAR(entry(0, 0).getValue(), 0.39370 * 25.4, 1e-9);
    EXPECT_NE(std::string(static_cast<EditBox&>(entry(0, 0)).getText().c_str()).find("0.39370"), std::string::npos);
    window().keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->getXTol().storedNom(), 10.0);

    gDisplaySettings->setInch(false);
    paintAtPane(window());
    window().keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->getYTol().storedNom(), 0.005);
    EXPECT_NEAR(entry(1, 0).getValue(), 0.0050, 1e-12);
    EXPECT_DOUBLE_EQ(tol->getXTol().storedNom(), 10.0);
}

TEST_F(BiDir2WindowTest, rowsAreLabelledInTheFeaturesProjection)
{
    attach(part(0, 1.0, 1.0, 0.1, 0.1), part(1, 1.0, 1.0, 0.1, 0.1));
    // Paints over black and cuts out a small area around the label position of each row, so labels
    // can be compared by their ink without knowing the letters.
    auto labels = [&]() {
        fillScreen(0x0000);
        paintAtPane(window());
        std::string rows[3];
        for (int32_t row = 0; row < 3; ++row) {
            const int x = kPaneX + 33, y = kPaneY + 100 + 49 + 30 * row;
            rows[row] = inkAt(x - 8, y - 18, x + 8, y + 4);
        }
        return std::vector<std::string>(rows, rows + 3);
    };
    const std::vector<std::string> xy = labels();
    for (const std::string& row : xy)
        EXPECT_TRUE(hasInk(row));
    EXPECT_NE(xy[0], xy[1]);

    MathPoint* yz = new MathPoint;
    yz->setProjection(Projection::kYZ);
    // The feature takes the point through a counted pointer; the raw pointer is kept to change the
    // projection later.
    mFeature->setMathFeat(CountPtr<MathFeat>(yz));
    const std::vector<std::string> shifted = labels();
    // In this projection the labels move up by one row and the first one goes to the bottom.
    EXPECT_EQ(shifted[0], xy[1]);
    EXPECT_EQ(shifted[1], xy[2]);
    EXPECT_EQ(shifted[2], xy[0]);

    yz->setProjection(Projection::kNone);
    // Confirms that the projection code really is beyond 3, the case in which the rows have no
    // label.
    ASSERT_GT(mFeature->values().getProjectionCode(), 3);
    for (const std::string& row : labels())
        EXPECT_FALSE(hasInk(row));
}

TEST_F(BiDir2WindowTest, enterSavesWithNothingFocusedAndOnlyTheToleranceViewTakesKeys)
{
    BiDir2Tol* tol = attach(part(0, 10.0, 10.0, 0.1, 0.1), part(1, 1.0, 1.0, 0.1, 0.1));
    window().load();
    // Clearing the result makes sure that the pass below comes from ENTER. The key press returns
    // false although the values were saved.
    tol->setResult(kTolNotEvaluated);
    EXPECT_FALSE(window().keyPress(kKeyEnter));
    EXPECT_EQ(tol->getResult(), kTolPass);

    // In another view mode the window must take no focus, leave the tolerance unjudged on ENTER
    // and paint nothing.
    testUnit().setViewMode(1);
    touchChild(window(), entry(0, 0));
    EXPECT_FALSE(entry(0, 0).hasFocus());
    tol->setResult(kTolNotEvaluated);
    EXPECT_FALSE(window().keyPress(kKeyDigit0 + 5));
    EXPECT_FALSE(window().keyPress(kKeyEnter));
    EXPECT_EQ(tol->getResult(), kTolNotEvaluated);
    fillScreen(0x1234);
    paintAtPane(window());
    // The point is 100 across and 50 down in the window, inside the first box, so a painted window
    // would have covered the marker colour.
    EXPECT_EQ(pixel(kPaneX + 100, kPaneY + 150), 0x1234);
}

}  // namespace
