/*
 * Drives the windows for circularity, straightness, cylindricity and flatness, which share one
 * layout: a read-only actual beside an editable zone. Each case makes a tolerance current and then
 * touches, types or paints, checking the stored zone, the result and the fill of the boxes. A
 * window acts only on a tolerance of its own kind, and saving must also cope with no current
 * feature. Change events are queued, so their count is read after dispatch.
 */
#include "WindowFixture.h"

#include "tolerances/core/FormTol.h"
#include "tolerances/windows/FormTolWindows.h"

#include <functional>

namespace {

class FormWindowTest : public WindowTest {};

TEST_F(FormWindowTest, showsTheActualBesideTheZoneWithTheirLabels)
{
    FormToleranceWindow& window = build<FormTolWindow>();
    EXPECT_EQ(window.getId(), 0);
    ASSERT_EQ(window.childCount(), 2);
    auto& actual = static_cast<TolEditBox&>(*window.actualBox());
    auto& zone = static_cast<TolEditBox&>(*window.zoneBox());
    EXPECT_EQ(*actual.getRect(), ScrRect(65, 29, 110, 27, ScrRect::kOriginSize));
    EXPECT_EQ(*zone.getRect(), ScrRect(175, 29, 110, 27, ScrRect::kOriginSize));
    EXPECT_FALSE(actual.isEditable());
    EXPECT_TRUE(zone.isEditable());
    EXPECT_EQ(actual.getMode(), 10);
    EXPECT_EQ(zone.getMode(), 11);

    mFeature = makeCurrent(new FormTol(1, 1, 0.02, 0.05));
    fillScreen(0x0000);
    paintAtPane(window);
    const int left = kPaneX, top = kPaneY + 100;
    // The strips searched lie clear of the boxes: the headings end at y 17 above boxes that start
    // at 29, and the row label ends at x 38 left of 65. Ink found there must come from the labels.
    EXPECT_TRUE(hasInk(inkAt(left + 80 - 20, top + 15 - 14, left + 80 + 20, top + 15 + 2)));
    EXPECT_TRUE(hasInk(inkAt(left + 190 - 20, top + 15 - 14, left + 190 + 20, top + 15 + 2)));
    EXPECT_TRUE(hasInk(inkAt(left + 33 - 5, top + 49 - 14, left + 33 + 5, top + 49 + 2)));
    EXPECT_EQ(boxFill(window, actual), 0xF7BF);

    // The actual box takes no touch; the zone box takes the focus.
    EXPECT_FALSE(touchChild(window, actual));
    EXPECT_FALSE(actual.hasFocus());
    EXPECT_TRUE(touchChild(window, zone));
    EXPECT_TRUE(zone.hasFocus());
}

TEST_F(FormWindowTest, enterStoresTheZoneAndRecoloursBothBoxes)
{
    FormToleranceWindow& window = build<StraightnessTolWindow>();
    StraightnessTol* tol = new StraightnessTol(1, 1, 0.02, 0.05);
    mFeature = makeCurrent(tol);
    window.load();
    touchChild(window, *window.zoneBox());
    type(window, "0.01");
    window.keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.01);
    EXPECT_DOUBLE_EQ(tol->storedAct(), 0.02);
    // The actual 0.02 now exceeds the zone of 0.01.
    EXPECT_EQ(tol->getResult(), kTolFail);
    // The fills are compared without a focused box, so the focus is dropped before painting.
    window.clearChildFocus();
    paintAtPane(window);
    EXPECT_EQ(boxFill(window, *window.actualBox()), 0x79FE);
    EXPECT_EQ(boxFill(window, *window.zoneBox()), 0x79FE);

    // Another kind's tolerance, or no feature: nothing changes.
    CountPtr<Tol> other(new FlatnessTol(1, 1, 0.02, 0.3));
    // Its zone of 0.3 differs from the 0.01 still in the box, so a save that ignored the kind
    // would be noticed.
    mFeature->tolerances().addClearingUndo(other);
    window.save();
    EXPECT_DOUBLE_EQ(tolAs<FlatnessTol>(other)->storedZone(), 0.3);
    // With no feature, save and refresh have nothing to work on; the check is that both return.
    gLastFeature = nullptr;
    window.save();
    window.refresh();
}

// Circularity refuses the sign key; the other kinds take a negative zone, which fails.
TEST_F(FormWindowTest, onlyCircularityRefusesTheSignKey)
{
    struct Case {
        const char* name;
        std::function<FormToleranceWindow&()> make;
        FormZoneTol* tol;
        double zone;
    };
    // The windows are made through functions because each goes up on the pane, so only the case
    // being run builds one.
    Case cases[] = {
        {"circularity", [&]() -> FormToleranceWindow& { return build<FormTolWindow>(); }, new FormTol(1, 1, 0.02, 0.05),
         0.04},
        {"straightness", [&]() -> FormToleranceWindow& { return build<StraightnessTolWindow>(); },
         new StraightnessTol(1, 1, 0.02, 0.05), -0.04},
        {"cylindricity", [&]() -> FormToleranceWindow& { return build<CylindricityTolWindow>(); },
         new CylindricityTol(1, 1, 0.02, 0.05), -0.04},
        {"flatness", [&]() -> FormToleranceWindow& { return build<FlatnessTolWindow>(); },
         new FlatnessTol(1, 1, 0.02, 0.05), -0.04},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormToleranceWindow& window = c.make();
        mFeature = makeCurrent(c.tol);
        EXPECT_EQ(window.acceptedType(), c.tol->getToleranceType());
        window.load();
        touchChild(window, *window.zoneBox());
        type(window, "-0.04");
        window.keyPress(kKeyEnter);
        // Circularity drops the minus and stores 0.04, which the actual 0.02 passes. The others
        // store -0.04 and fail.
        EXPECT_NEAR(c.tol->storedZone(), c.zone, 1e-12);
        EXPECT_EQ(c.tol->getResult(), c.zone < 0 ? kTolFail : kTolPass);
    }
}

TEST_F(FormWindowTest, aUnitChangeRepaintsInTheNewUnitAndRaisesTheEventOnce)
{
    FormToleranceWindow& window = build<FormTolWindow>();
    FormTol* tol = new FormTol(1, 1, 0.0123, 0.05);
    mFeature = makeCurrent(tol);
    paintAtPane(window);
    dispatch();
    EXPECT_EQ(sChanged, 1);
    gDisplaySettings->setInch(true);
    paintAtPane(window);
    // The second paint finds the unit unchanged and must not raise another event.
    paintAtPane(window);
    dispatch();
    EXPECT_EQ(sChanged, 2);
    // 0.0123 mm is 0.000484 inch, shown with five decimals as 0.00048; the box holds that rounded
    // value turned back into millimetres.
    EXPECT_NEAR(window.actualBox()->getValue(), 0.00048 * 25.4, 1e-9);
    // ENTER with nothing typed must not write the rounded values back, or the actual would become
    // 0.012192.
    window.keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->storedAct(), 0.0123);
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.05);
}

}  // namespace
