/*
 * Drives the windows for tolerances that refer to another feature: parallelism, concentricity,
 * runout and perpendicularity. They hold a read-only actual, a zone and a box for the reference's
 * id, and ENTER stores the zone and id together while the reference type is kept. The cases follow
 * the id from the tolerance to the box and back, and check what reaches the window outside the
 * tolerance view.
 */
#include "WindowFixture.h"

#include "support/ScopedUnitState.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RunoutTol.h"
#include "tolerances/core/TolFeatureView.h"
#include "tolerances/windows/ReferenceTolWindows.h"

namespace {

class ReferenceWindowTest : public WindowTest {
protected:
    static std::string text(Control& box)
    {
        // A text without characters can give a null pointer, from which a std::string must not be
        // built.
        const QuickString t = box.getValueText();
        return t.c_str() != nullptr ? t.c_str() : "";
    }
};

TEST_F(ReferenceWindowTest, holdsActualZoneAndReferenceBoxesWithTheirLabels)
{
    ReferenceToleranceWindow& window = build<ParallelismTolWindow>();
    EXPECT_EQ(window.acceptedType(), 12);
    ASSERT_EQ(window.childCount(), 3);
    auto& actual = static_cast<TolEditBox&>(*window.actualBox());
    auto& zone = static_cast<TolEditBox&>(*window.zoneBox());
    auto& reference = static_cast<TolEditBox&>(*window.referenceBox());
    EXPECT_EQ(*actual.getRect(), ScrRect(65, 29, 110, 27, ScrRect::kOriginSize));
    EXPECT_EQ(*zone.getRect(), ScrRect(175, 29, 110, 27, ScrRect::kOriginSize));
    EXPECT_EQ(*reference.getRect(), ScrRect(175, 87, 50, 27, ScrRect::kOriginSize));
    EXPECT_EQ(reference.getMode(), 0);
    EXPECT_FALSE(actual.isEditable());
    EXPECT_TRUE(reference.isEditable());

    mFeature = makeCurrent(new ParallelismTol(1, 1, 0.05, 1, 7));
    window.load();
    EXPECT_EQ(text(reference), "7");
    fillScreen(0x0000);
    paintAtPane(window);
    const int left = kPaneX, top = kPaneY + 100;
    // This strip ends at x 100, left of the reference box at 175, so the ink is the label's and
    // not the id's.
    EXPECT_TRUE(hasInk(inkAt(left + 70 - 30, top + 106 - 14, left + 70 + 30, top + 106 + 2)));
    EXPECT_TRUE(hasInk(inkAt(left + 80 - 20, top + 15 - 14, left + 80 + 20, top + 15 + 2)));
    EXPECT_FALSE(touchChild(window, actual));
    EXPECT_FALSE(actual.hasFocus());
}

// No feature has the typed id: concentricity fails, and the id is stored as typed.
TEST_F(ReferenceWindowTest, enterStoresZoneAndTypedIdAndRecoloursAllThree)
{
    ReferenceToleranceWindow& window = build<ConcentricityTolWindow>();
    ConcentricityTol* tol = new ConcentricityTol(1, 1, kTolMissing, 2, 7);
    mFeature = makeCurrent(tol);
    window.load();
    // Without a zone the tolerance passes even though its reference is not found.
    EXPECT_EQ(tol->getResult(), kTolPass);
    touchChild(window, *window.zoneBox());
    type(window, "0.5");
    window.keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.5);
    // The id was in its box from the load, so saving the zone stores the same 7 again.
    EXPECT_EQ(tol->getRefId(), 7);
    EXPECT_EQ(tol->getRefType(), 2);
    EXPECT_EQ(tol->getResult(), kTolFail);

    // ENTER moved the focus on to the reference box.
    ASSERT_TRUE(window.referenceBox()->hasFocus());
    // The box takes three digits, so the fourth 9 is dropped.
    type(window, "9999");
    window.keyPress(kKeyEnter);
    EXPECT_EQ(tol->getRefId(), 999);
    EXPECT_EQ(text(*window.referenceBox()), "999");
    window.clearChildFocus();
    paintAtPane(window);
    for (Control* box : {&*window.actualBox(), &*window.zoneBox(), &*window.referenceBox()})
        EXPECT_EQ(boxFill(window, *box), 0x79FE);
}

// An id of 1000 and more is shown as stored, but only three digits can be typed.
TEST_F(ReferenceWindowTest, aLongIdIsShownButCannotBeTyped)
{
    ReferenceToleranceWindow& window = build<RunoutTolWindow>();
    RunoutTol* tol = new RunoutTol(1, 1, 0.1, 2, 1000);
    mFeature = makeCurrent(tol);
    window.load();
    EXPECT_EQ(text(*window.referenceBox()), "1000");
    // Nothing was typed, so the four-digit id survives the save.
    window.keyPress(kKeyEnter);
    EXPECT_EQ(tol->getRefId(), 1000);
    touchChild(window, *window.referenceBox());
    type(window, "1000");
    window.keyPress(kKeyEnter);
    // The first three digits typed are 1, 0 and 0; the last 0 is refused.
    EXPECT_EQ(tol->getRefId(), 100);
}

TEST_F(ReferenceWindowTest, outsideTheToleranceViewOnlyTouchesReachTheBoxes)
{
    ReferenceToleranceWindow& window = build<PerpendicularityTolWindow>();
    PerpendicularityTol* tol = new PerpendicularityTol(1, 1, 0.1, 2, 3);
    mFeature = makeCurrent(tol);
    window.load();
    // Changed after the load, so the boxes already hold values when the keys are refused.
    testUnit().setViewMode(1);
    EXPECT_TRUE(touchChild(window, *window.zoneBox()));
    EXPECT_TRUE(window.zoneBox()->hasFocus());
    EXPECT_FALSE(window.keyPress(kKeyDigit0 + 5));
    EXPECT_FALSE(window.keyPress(kKeyEnter));
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.1);
    fillScreen(0x1234);
    paintAtPane(window);
    // The point is (100, 50) of the window, inside the actual box, so painting would have changed
    // it.
    EXPECT_EQ(pixel(kPaneX + 100, kPaneY + 150), 0x1234);
}

}  // namespace
