/*
 * Tests the one-row windows for the three angle tolerance kinds: how they are built, how they
 * judge a measured angle and how they show limits. The behaviour tests attach a tolerance to the
 * current feature, call load() and then read both the boxes and the tolerance, since loading fills
 * the row and also sets the result. Angles are passed and read in radians whatever notation is
 * displayed.
 */
#include "WindowFixture.h"

#include "tolerances/core/BiDirTol.h"
#include "tolerances/windows/AngleTolWindows.h"

#include <cmath>

namespace {

constexpr double kDegree = M_PI / 180.0;
constexpr double kSecond = kDegree / 3600.0;

class AngleWindowTest : public WindowTest {};

TEST_F(AngleWindowTest, oneRowWithTheEditTypesOfItsKind)
{
    struct Case {
        int32_t type;
        int32_t editTypes[5];
    };
    // The last two kinds share one set of edit types; the first differs from them in every column
    // but the middle one.
    const Case cases[] = {
        {18, {3, 3, 16, 3, 3}},
        {19, {6, 6, 16, 17, 17}},
        {22, {6, 6, 16, 17, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The casts give the branches of the conditional a common reference type, because the
        // three window classes are different types.
        AngleToleranceWindow& window = c.type == 18   ? static_cast<AngleToleranceWindow&>(build<AngleTolWindow>())
                                       : c.type == 19 ? static_cast<AngleToleranceWindow&>(build<LineAngleTolWindow>())
                                                      : build<ConeAngleTolWindow>();
        EXPECT_EQ(window.acceptedType(), c.type);
        EXPECT_EQ(window.getId(), 0);
        ASSERT_EQ(window.childCount(), 6);
        // The boxes are 110 wide and 110 apart, so they touch: 65 + 110 = 175.
        const int32_t xs[] = {65, 175, 285, 395, 505};
        for (int32_t column = 0; column < 5; ++column) {
            auto& box = static_cast<TolEditBox&>(*window.entryBox(column));
            EXPECT_EQ(*box.getRect(), ScrRect(xs[column], 29, 110, 27, ScrRect::kOriginSize));
            EXPECT_EQ(box.getMode(), c.editTypes[column]);
            // The second and third boxes are display only; the nominal and the two zones can be
            // typed.
            EXPECT_EQ(box.isEditable(), column == 0 || column >= 3);
        }
        EXPECT_EQ(*window.limitsButton()->getRect(), ScrRect(390, -5, 223, 27, ScrRect::kOriginSize));
        ControlIterator it(*window.getChildren());
        CountPtr<Control> child;
        // The limits button sits between the third and fourth boxes in the child list, although it
        // is drawn above the row.
        const Control* expected[] = {&*window.entryBox(0),    &*window.entryBox(1), &*window.entryBox(2),
                                     &*window.limitsButton(), &*window.entryBox(3), &*window.entryBox(4)};
        int32_t i = 0;
        for (it.first(); it.get(child) && i < 6; it.next(), ++i)
            EXPECT_EQ(&*child, expected[i]) << i;
    }
}

// Degrees, minutes and seconds to the second: the actual is judged as shown.
TEST_F(AngleWindowTest, passOrFailFollowsTheShownSeconds)
{
    gDisplaySettings->setDms(true);
    // The display step equals the zones given below, one second, so rounding alone decides the
    // outcome.
    gDisplaySettings->setDmsDisplayRes(kSecond);
    AngleToleranceWindow& window = build<AngleTolWindow>();
    struct Case {
        double actualSeconds;
        int32_t result;
        double shownSeconds;
    };
    // 1.4 seconds lies outside the zone of one second but is shown as 1 and passes; 1.6 is shown
    // as 2 and fails.
    for (const Case& c : {Case{1.4, kTolPass, 1.0}, Case{1.6, kTolFail, 2.0}}) {
        SCOPED_TRACE(c.actualSeconds);
        AngleTol* tol =
            new AngleTol(1, 0, 6, 10 * kDegree + c.actualSeconds * kSecond, 10 * kDegree, kSecond, kSecond, 0);
        mFeature = makeCurrent(tol);
        window.load();
        EXPECT_EQ(tol->getResult(), c.result);
        // The box holds the rounded angle, not the measured one.
        EXPECT_NEAR(window.entryBox(1)->getValue(), 10 * kDegree + c.shownSeconds * kSecond, 1e-12);
        const std::string shown(static_cast<EditBox&>(*window.entryBox(1)).getText().c_str());
        EXPECT_NE(shown.find(c.shownSeconds == 2.0 ? "2\"" : "1\""), std::string::npos) << shown;
    }
}

TEST_F(AngleWindowTest, aConeAngleShowsSignedLimitsInLimitsMode)
{
    AngleToleranceWindow& window = build<ConeAngleTolWindow>();
    // Actual and nominal are 1 degree, the lower zone 2 and the upper 1. The limits are therefore
    // 1 - 2 = -1 and 1 + 1 = 2 degrees, which puts the lower one below zero.
    ConeAngleTol* tol = new ConeAngleTol(1, 0, 6, 1 * kDegree, 1 * kDegree, 2 * kDegree, 1 * kDegree, 0);
    mFeature = makeCurrent(tol);
    window.load();
    EXPECT_NEAR(window.entryBox(3)->getValue(), 2 * kDegree, 1e-9);
    touchChild(window, *window.limitsButton());
    EXPECT_EQ(window.limitsMode(), 1);
    EXPECT_NEAR(window.entryBox(3)->getValue(), -1 * kDegree, 1e-9);
    EXPECT_NEAR(window.entryBox(4)->getValue(), 2 * kDegree, 1e-9);
    // The minus sign has to survive into the text as well, not just into the value.
    const std::string lower(static_cast<EditBox&>(*window.entryBox(3)).getText().c_str());
    EXPECT_NE(lower.find('-'), std::string::npos) << lower;
    // Nothing typed: ENTER leaves the zones as stored.
    window.keyPress(kKeyEnter);
    // Taking the displayed limit of -1 degree for a zone would change this value.
    EXPECT_DOUBLE_EQ(tol->storedLowerZone(), 2 * kDegree);
    touchChild(window, *window.limitsButton());
    EXPECT_EQ(window.limitsMode(), 0);
    EXPECT_NEAR(window.entryBox(3)->getValue(), 2 * kDegree, 1e-9);
}

}  // namespace
