/*
 * Drives the windows for true position, with or without a size, and for coordinate tolerances with
 * a size. A case builds a window with tall, makes a tolerance current through attach, attachSized
 * or by hand, and loads it before touching boxes or buttons. Entries and conversions go from the
 * boxes into the tolerance, whose evaluation then decides the fills. Position and size are
 * coloured by separate verdicts, so one row may show a failure beside the other's pass. As the
 * layout depends on the Z axis setting, a case changes it before building the next window.
 */
#include "WindowFixture.h"

#include "geometry/core/MathCylinder.h"
#include "geometry/core/RefFrame.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/PartModelFake.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/TolFeatureView.h"
#include "tolerances/windows/BiDir2TolWindow.h"
#include "tolerances/windows/TruePositionTolWindows.h"
#include "ui/ButtonFace.h"

#include <functional>
#include <vector>

namespace {

constexpr double kNoSize = kTolMissing;
constexpr uint16_t kPassFill = 0xF7BF;
constexpr uint16_t kFailFill = 0x79FE;

std::string shown(const QuickString& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

// A cylinder in "3D" whose axis runs across XY: its ends lie 0.010 and 0.020 (as diameters) from
// the nominal centre (0, 0).
TolFeatureView cylinderAcrossXY()
{
    // The end (0.003, 0.004) is 0.005 from the centre, a diameter of 0.010; the end (0.006, 0.008)
    // gives 0.020.
    MathCylinder* cylinder = new MathCylinder;
    cylinder->setStartPos(PosVec(0.003, 0.004, 0));
    cylinder->setEndPos(PosVec(0.006, 0.008, 50));
    CountPtr<RefFrame> frame(new RefFrame);
    // One frame serves both purposes, so the axis ends keep the coordinates given here.
    cylinder->setMeasureFrame(frame);
    cylinder->setRefFrame(frame);
    TolFeatureView out;
    // The id and type agree with the first two arguments of the tolerance that looks this feature
    // up.
    out.id = 4;
    out.type = 3;
    out.hasAxisProjection = true;
    out.axisProjection = Projection::kXY;
    out.result = CountPtr<MathFeat>(cylinder);
    return out;
}

// The windows of the position tolerances with a size, at the rectangle the pane gives them (to
// bottom 300), with the English texts of their labels and buttons.
class SizeWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const char* const texts[][2] = {
            {"TolRadDia1", "r"},
            {"TolRadDia2", "D"},
            {"TolLabelErrorDia", "Error Dia"},
            {"TolLabelTolDia", "Tol Dia"},
            {"TolLabelTolPlusBonus", "Tol + Bonus"},
            {"BossBore", "Material Side:"},
            {"ListBore", "Bore"},
            {"ListBoss", "Boss"},
        };
        for (const auto& t : texts)
            gCurrentText->insert(t[0], t[1]);
    }
    template <class W>
    W& tall()
    {
        // Each call replaces what mWindow holds, so a test reads nothing more from the earlier
        // window once it has built another.
        W* window = new W(ScrRect(0, 100, 663, 300));
        mWindow = window;
        putUp(mWindow);
        return *window;
    }
    static ScrRect at(int16_t x, int16_t y, int16_t w = 110, int16_t h = 27)
    {
        return ScrRect(x, y, w, h, ScrRect::kOriginSize);
    }
    // The diameter 10 with zones 0.02 and 0.03 (limits 9.98 and 10.03), the actual as given.
    static BiDirTol diameter(double actual, double lower = 0.02, double upper = 0.03, double nominal = 10.0)
    {
        return BiDirTol(1, 1, 4, actual, nominal, lower, upper, 0);
    }
    // A size-dependent tolerance in "XY": centre (0.01, 0) against (0, 0), a true position of 0.02.
    template <class T>
    T* attach(const BiDirTol& size, bool boss, double zone = 0.05, bool radius = false)
    {
        // The actual and nominal differ in X alone, by 0.01, and the true position is twice that
        // distance.
        T* tol = new T(1, 1, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0, zone, size, boss, radius, 3);
        mFeature = makeCurrent(tol);
        return tol;
    }
    static std::string label(const CountPtr<Control>& button)
    {
        return shown(QuickString(static_cast<TextButtonIcon&>(*button).getText()));
    }
    // Each box's fill as painted, with nothing focused.
    std::vector<uint16_t> fills(Control& window, const std::vector<CountPtr<Control>>& boxes)
    {
        window.clearChildFocus();
        paintAtPane(window);
        std::vector<uint16_t> out;
        for (const CountPtr<Control>& b : boxes)
            out.push_back(boxFill(window, *b));
        return out;
    }
    // Gathers the boxes that share the position's verdict: two for each coordinate row, then the
    // error and the zone. That makes eight with a Z row and six without.
    static std::vector<CountPtr<Control>> positionBoxes(const PositionBoxes& p)
    {
        std::vector<CountPtr<Control>> out;
        for (int32_t row = 0; row < 3; ++row)
            if (p.nominal(row).isValid()) {
                out.push_back(p.nominal(row));
                out.push_back(p.actual(row));
            }
        out.push_back(p.error());
        out.push_back(p.zone());
        return out;
    }
    // Takes a function instead of a window, so it serves the different window classes that have
    // size boxes.
    static std::vector<CountPtr<Control>> sizeRow(const std::function<CountPtr<Control>(int32_t)>& box)
    {
        std::vector<CountPtr<Control>> out;
        for (int32_t column = 0; column < 5; ++column)
            out.push_back(box(column));
        return out;
    }
    // The children of the window in order, as their rectangles.
    static std::vector<ScrRect> childRects(Window& window)
    {
        std::vector<ScrRect> rects;
        ControlIterator it(*window.getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next())
            rects.push_back(*child->getRect());
        return rects;
    }
    // Holds the features a tolerance can look up by id; the cylinder test puts one under id 4, the
    // others leave it empty.
    PartModelFake mFeatures;
};

TEST_F(SizeWindowTest, truePositionBoxesLieByTheZAxisAndWithoutItTheThirdCoordinateSavesAsZero)
{
    RFSTolWindow& window = tall<RFSTolWindow>();
    EXPECT_EQ(window.getId(), 0);
    // The error and the zone stand beside the middle row, at 60. Without Z they stand halfway
    // between the two rows, at 45.
    const std::vector<ScrRect> withZ = {at(65, 30), at(177, 30), at(65, 60),  at(177, 60),
                                        at(65, 90), at(177, 90), at(289, 60), at(401, 60)};
    EXPECT_EQ(childRects(window), withZ);
    EXPECT_TRUE(static_cast<TolEditBox&>(*window.position().zone()).isEditable());
    EXPECT_FALSE(static_cast<TolEditBox&>(*window.position().error()).isEditable());
    EXPECT_FALSE(static_cast<TolEditBox&>(*window.position().actual(0)).isEditable());

    gSystemConfig.setZAxisEnabled(false);
    RFSTolWindow& flat = tall<RFSTolWindow>();
    const std::vector<ScrRect> withoutZ = {at(65, 30), at(177, 30), at(65, 60), at(177, 60), at(289, 45), at(401, 45)};
    EXPECT_EQ(childRects(flat), withoutZ);
    // The Z values 5 and 7 are not zero, so the zeros checked after the save must come from the
    // window.
    RFSTol* tol = new RFSTol(1, 1, 10.003, 20.004, 5.0, 10.0, 20.0, 7.0, 0.02, 3);
    mFeature = makeCurrent(tol);
    flat.load();
    EXPECT_EQ(flat.keptProjection(), 3);
    touchChild(flat, *flat.position().nominal(0));
    type(flat, "11");
    flat.keyPress(kKeyEnter);
    // ENTER saves the whole position: X takes the typed 11 and Y keeps its 20. Z, which has no box
    // here, is stored as 0 for nominal and actual alike.
    EXPECT_DOUBLE_EQ(tol->storedXNom(), 11.0);
    EXPECT_DOUBLE_EQ(tol->storedYNom(), 20.0);
    EXPECT_EQ(tol->storedZNom(), 0.0);
    EXPECT_EQ(tol->storedZAct(), 0.0);
    EXPECT_EQ(tol->getProjection(), 3);
}

TEST_F(SizeWindowTest, enterStoresTheTruePositionZoneAndColoursEveryBoxByTheResult)
{
    RFSTolWindow& window = tall<RFSTolWindow>();
    // A true position of 0.010 in "XY".
    RFSTol* tol = new RFSTol(1, 1, 10.003, 20.004, 5.0, 10.0, 20.0, 0.0, 0.02, 3);
    mFeature = makeCurrent(tol);
    window.load();
    EXPECT_NEAR(window.position().error()->getValue(), 0.010, 1e-12);
    const std::vector<CountPtr<Control>> boxes = positionBoxes(window.position());
    // Three rows of two boxes, the error and the zone make eight; 0.010 lies within 0.02, so they
    // all show the pass colour.
    EXPECT_EQ(fills(window, boxes), std::vector<uint16_t>(8, kPassFill));

    touchChild(window, *window.position().zone());
    type(window, "0.009");
    window.keyPress(kKeyEnter);
    // The zone 0.009 is just below the true position of 0.010, so one typed value turns the whole
    // position.
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.009);
    EXPECT_EQ(tol->getResult(), kTolFail);
    EXPECT_EQ(fills(window, boxes), std::vector<uint16_t>(8, kFailFill));

    // Touches reach the boxes in every view; keys only in the tolerance view.
    testUnit().setViewMode(1);
    EXPECT_TRUE(touchChild(window, *window.position().nominal(1)));
    EXPECT_TRUE(window.position().nominal(1)->hasFocus());
    EXPECT_FALSE(window.keyPress(kKeyDigit0 + 1));
}

TEST_F(SizeWindowTest, withSizeTheSizeRowLiesBelowThePositionAndOnlyItShowsAFailingSize)
{
    RFSWithSizeTolWindow& window = tall<RFSWithSizeTolWindow>();
    // The limits button and the radius/diameter button come between the third and fourth size
    // boxes in the order of children.
    const std::vector<ScrRect> withZ = {
        at(65, 20),   at(177, 20),           at(65, 50),          at(177, 50),  at(65, 80),
        at(177, 80),  at(289, 50),           at(401, 50),         at(65, 140),  at(177, 140),
        at(289, 140), at(400, 105, 223, 27), at(30, 142, 23, 23), at(401, 140), at(513, 140),
    };
    EXPECT_EQ(childRects(window), withZ);
    EXPECT_FALSE(window.bonusBox().isValid());
    EXPECT_FALSE(window.materialSide().isValid());

    // The size 10.05 beyond its upper limit; the position 0.02 within 0.05.
    RFSWithSizeTol* tol = attach<RFSWithSizeTol>(diameter(10.05), true);
    window.load();
    EXPECT_EQ(tol->getResult(), kTolFail);
    // The tolerance as a whole fails, yet the position boxes keep the pass colour because they
    // follow the position's verdict.
    EXPECT_EQ(fills(window, positionBoxes(window.position())), std::vector<uint16_t>(8, kPassFill));
    EXPECT_EQ(fills(window, sizeRow([&](int32_t c) { return window.sizeBox(c); })),
              std::vector<uint16_t>(5, kFailFill));
    // The third size box shows the deviation, 10.05 - 10 = 0.05, against an upper zone of 0.03.
    EXPECT_NEAR(window.sizeBox(2)->getValue(), 0.05, 1e-12);

    gSystemConfig.setZAxisEnabled(false);
    RFSWithSizeTolWindow& flat = tall<RFSWithSizeTolWindow>();
    // Without Z the size row and both buttons move up by 15, half a row step, for example from 140
    // to 125.
    EXPECT_EQ(*flat.sizeBox(0)->getRect(), at(65, 125));
    EXPECT_EQ(*flat.limitsButton()->getRect(), at(400, 90, 223, 27));
    EXPECT_EQ(*flat.radiusDiameterButton()->getRect(), at(30, 127, 23, 23));
    EXPECT_EQ(*flat.position().zone()->getRect(), at(401, 35));
}

// The size is converted from what its boxes hold: the zones stay, limits follow the size.
TEST_F(SizeWindowTest, theRadiusDiameterButtonConvertsTheSizeInZonesAndInLimits)
{
    RFSWithSizeTolWindow& window = tall<RFSWithSizeTolWindow>();
    RFSWithSizeTol* tol = attach<RFSWithSizeTol>(diameter(10.0), true);
    window.load();
    paintAtPane(window);
    EXPECT_EQ(label(window.radiusDiameterButton()), "D");
    EXPECT_TRUE(touchChild(window, *window.radiusDiameterButton()));
    EXPECT_TRUE(tol->isRadius());
    // Only the nominal and the actual are halved; in zones mode 0.02 and 0.03 are carried over
    // unchanged.
    EXPECT_NEAR(tol->getSizeTol().getNom(), 5.0, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getAct(), 5.0, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getLowerZone(), 0.02, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getUpperZone(), 0.03, 1e-12);
    // The conversion builds on the existing size part, so its axis id has to survive.
    EXPECT_EQ(tol->getSizeTol().getAxisId(), 4);
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.05) << "the position zone is a diameter whatever the size";
    paintAtPane(window);
    EXPECT_EQ(label(window.radiusDiameterButton()), "r");
    EXPECT_NEAR(window.sizeBox(0)->getValue(), 5.0, 1e-12);

    RFSWithSizeTol* limits = attach<RFSWithSizeTol>(diameter(10.0), true);
    window.load();
    // Limits mode makes the fourth and fifth boxes hold 10 - 0.02 = 9.98 and 10 + 0.03 = 10.03.
    touchChild(window, *window.limitsButton());
    ASSERT_EQ(window.limitsMode(), 1);
    EXPECT_NEAR(window.sizeBox(3)->getValue(), 9.98, 1e-12);
    EXPECT_NEAR(window.sizeBox(4)->getValue(), 10.03, 1e-12);
    touchChild(window, *window.radiusDiameterButton());
    EXPECT_NEAR(window.sizeBox(3)->getValue(), 4.99, 1e-12);
    EXPECT_NEAR(window.sizeBox(4)->getValue(), 5.015, 1e-12);
    // The limits are halved with the size, to 4.99 and 5.015. Around the nominal 5 that leaves
    // zones of 0.01 and 0.015, half of what they were.
    EXPECT_NEAR(limits->getSizeTol().getLowerZone(), 0.01, 1e-12);
    EXPECT_NEAR(limits->getSizeTol().getUpperZone(), 0.015, 1e-12);
}

TEST_F(SizeWindowTest, theMaterialWindowsShowTheZoneWithItsBonusAndTheMaterialSide)
{
    MMCTolWindow& window = tall<MMCTolWindow>();
    const std::vector<ScrRect> withZ = {
        at(65, 20),
        at(177, 20),
        at(65, 50),
        at(177, 50),
        at(65, 80),
        at(177, 80),
        at(289, 50),
        at(401, 50),
        at(513, 50),
        at(65, 140),
        at(177, 140),
        at(289, 140),
        at(400, 105, 223, 27),
        at(30, 142, 23, 23),
        at(401, 140),
        at(513, 140),
        at(345, 180, 220, 27),
        at(569, 180),
    };
    EXPECT_EQ(childRects(window), withZ);

    // As a bore, the actual size 10 lies 0.02 from the lower limit, its maximum material size.
    MMCTol* tol = attach<MMCTol>(diameter(10.0), false);
    window.load();
    // The zone 0.05 grows by the distance from the maximum material size: 10 - 9.98 = 0.02, which
    // gives 0.07.
    EXPECT_NEAR(window.bonusBox()->getValue(), 0.07, 1e-12);
    // The material side box holds an index: "0" for a bore, "1" for a boss.
    EXPECT_EQ(shown(window.materialSide()->getValueText()), "0");
    fillScreen(0xFFFF);
    paintAtPane(window);
    // Together with the offsets below this gives the point (520, 5) of the window, above the bonus
    // box that starts at x 513.
    const int b = kPaneX + 40, c = kPaneY + 100 + 10;
    const std::string heading = inkAt(b + 480 - 30, c - 5 - 12, b + 480 + 30, c - 5 + 2);
    EXPECT_TRUE(hasInk(heading)) << "Tol + Bonus";
    EXPECT_EQ(label(window.radiusDiameterButton()), "D");

    // Stepping the side to "Boss" saves at once: the upper limit is now the maximum material size.
    EXPECT_TRUE(touchChild(window, *window.materialSide()));
    EXPECT_TRUE(tol->isBoss());
    // For a boss the distance counts from the upper limit: 10.03 - 10 = 0.03, and 0.05 + 0.03 =
    // 0.08.
    EXPECT_NEAR(window.bonusBox()->getValue(), 0.08, 1e-12);
    EXPECT_NEAR(tol->getAllowedZone(), 0.08, 1e-12);

    // The window regardless of size has no such heading.
    fillScreen(0xFFFF);
    RFSWithSizeTolWindow& plain = tall<RFSWithSizeTolWindow>();
    attach<RFSWithSizeTol>(diameter(10.0), false);
    paintAtPane(plain);
    // Both windows stand at the same rectangle, so the same strip of the screen can be searched
    // again.
    EXPECT_FALSE(hasInk(inkAt(b + 480 - 30, c - 5 - 12, b + 480 + 30, c - 5 + 2)));

    gSystemConfig.setZAxisEnabled(false);
    MMCTolWindow& flat = tall<MMCTolWindow>();
    // The material side, the bonus and the size row each stand 15 higher than with a Z row.
    EXPECT_EQ(*flat.materialSide()->getRect(), at(569, 165));
    EXPECT_EQ(*flat.bonusBox()->getRect(), at(513, 35));
    EXPECT_EQ(*flat.sizeBox(4)->getRect(), at(513, 125));
}

TEST_F(SizeWindowTest, aFailingPositionColoursThePositionAndLeavesThePassingSizeRow)
{
    LMCTolWindow& window = tall<LMCTolWindow>();
    // A true position of 0.02 against a zone of 0.01 with no bonus (a boss at its lower limit).
    LMCTol* tol = attach<LMCTol>(diameter(9.98), true, 0.01);
    window.load();
    EXPECT_EQ(tol->getResult(), kTolFail);
    std::vector<CountPtr<Control>> position = positionBoxes(window.position());
    // The bonus box follows the position's verdict, which makes nine boxes.
    position.push_back(window.bonusBox());
    EXPECT_EQ(fills(window, position), std::vector<uint16_t>(9, kFailFill));
    // The size 9.98 sits on its lower limit and still passes, so its row stays in the pass colour.
    EXPECT_EQ(fills(window, sizeRow([&](int32_t c) { return window.sizeBox(c); })),
              std::vector<uint16_t>(5, kPassFill));
    EXPECT_EQ(shown(window.materialSide()->getValueText()), "1");
}

TEST_F(SizeWindowTest, aMaterialWindowLeavesTheOtherConditionAloneAndConvertsOnlyTheSize)
{
    MMCTolWindow& window = tall<MMCTolWindow>();
    // The tolerance has the other material condition, so loading, ENTER and saving must neither
    // evaluate nor change it.
    LMCTol* other = attach<LMCTol>(diameter(10.0), true);
    window.load();
    window.keyPress(kKeyEnter);
    window.save();
    EXPECT_EQ(other->getResult(), kTolNotEvaluated);
    // The touch is made in any case. Whether the button accepts it is left open; what counts is
    // that the tolerance does not become a radius.
    EXPECT_FALSE(touchChild(window, *window.radiusDiameterButton()) && other->isRadius());
    EXPECT_FALSE(other->isRadius());
    EXPECT_EQ(window.sizeBox(0)->getValue(), 0.0) << "nothing was shown";

    // A radius to begin with, so the button converts the other way: 5.0 and 5.004 double to 10.0
    // and 10.008 while the zones stay.
    MMCTol* tol = attach<MMCTol>(BiDirTol(1, 1, 6, 5.004, 5.0, 0.01, 0.015, 0), true, 0.05, true);
    window.load();
    paintAtPane(window);
    EXPECT_EQ(label(window.radiusDiameterButton()), "r");
    touchChild(window, *window.radiusDiameterButton());
    EXPECT_FALSE(tol->isRadius());
    EXPECT_NEAR(tol->getSizeTol().getNom(), 10.0, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getAct(), 10.008, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getLowerZone(), 0.01, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getUpperZone(), 0.015, 1e-12);
    EXPECT_DOUBLE_EQ(tol->storedZone(), 0.05);
    EXPECT_TRUE(tol->isBoss());

    // Outside the tolerance view the window takes no touch.
    testUnit().setViewMode(1);
    // This differs from the plain true position window, whose boxes take touches in every view.
    EXPECT_FALSE(touchChild(window, *window.radiusDiameterButton()));
    EXPECT_FALSE(tol->isRadius());
}

// A cylinder judged in space moves its actual to an axis end inside the evaluation, which runs the
// whole tolerance again; the position boxes still show the position's own verdict.
TEST_F(SizeWindowTest, aCylinderInSpaceWithinItsZoneShowsThePositionPassedBesideAFailingSize)
{
    // Registered before the tolerance is loaded, since the evaluation takes the axis ends from
    // this view.
    mFeatures.views[4] = cylinderAcrossXY();
    MMCTolWindow& window = tall<MMCTolWindow>();
    // The actual (1, 1) alone would give a true position of about 2.83, so an error of 0.020
    // proves that the farther axis end was used. The zone of 0.03 admits it, while the size 10.5
    // exceeds its limit of 10.03.
    MMCTol* tol = new MMCTol(4, 3, 1.0, 1.0, 25.0, 0.0, 0.0, 0.0, 0.03, diameter(10.5), true, false, 0);
    mFeature = makeCurrent(tol);
    window.load();
    EXPECT_EQ(tol->getResult(), kTolFail);
    // The position is evaluated alone here; the refresh after it must bring the whole tolerance
    // back to its failing result.
    EXPECT_EQ(tol->evaluatePositionPart(), kTolPass);
    window.refresh();
    EXPECT_EQ(tol->getResult(), kTolFail);
    EXPECT_NEAR(window.position().error()->getValue(), 0.020, 1e-12);
    EXPECT_EQ(fills(window, positionBoxes(window.position())), std::vector<uint16_t>(8, kPassFill));
    EXPECT_EQ(fills(window, sizeRow([&](int32_t c) { return window.sizeBox(c); })),
              std::vector<uint16_t>(5, kFailFill));
}

class SizedBiDirWindowTest : public SizeWindowTest {
protected:
    BiDir2WithSizeTol* attachSized(const BiDirTol& size, bool radius = false)
    {
        // The coordinates lie exactly on their nominals, so the verdict depends on the size passed
        // in.
        const BiDirTol x(1, 1, 0, 1.0, 1.0, 0.1, 0.1, 0), y(1, 1, 1, 2.0, 2.0, 0.1, 0.1, 0),
            z(1, 1, 2, 3.0, 3.0, 0.1, 0.1, 0);
        BiDir2WithSizeTol* tol = new BiDir2WithSizeTol(1, 1, x, y, z, size, radius, 3);
        mFeature = makeCurrent(tol);
        return tol;
    }
};

TEST_F(SizedBiDirWindowTest, theSizeRowAndItsButtonFollowTheCoordinateRows)
{
    BiDir2WithSizeTolWindow& window = tall<BiDir2WithSizeTolWindow>();
    EXPECT_EQ(window.getId(), 0);
    // Sixteen children come first, three rows of five boxes and the limits button, then the size
    // button and its five boxes.
    ASSERT_EQ(window.childCount(), 22);
    const std::vector<ScrRect> rects = childRects(window);
    EXPECT_EQ(rects[16], at(30, 152, 23, 23));
    for (int32_t column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        // The columns stand 112 apart, so the last one is at 65 + 112 * 4 = 513.
        EXPECT_EQ(rects[17 + column], at(int16_t(65 + 112 * column), 150));
        EXPECT_EQ(static_cast<TolEditBox&>(*window.sizeBox(column)).isEditable(), column == 0 || column >= 3);
    }
    // The size row is coloured by the size alone.
    attachSized(diameter(10.2, 0.1, 0.1));
    window.load();
    EXPECT_EQ(fills(window, sizeRow([&](int32_t c) { return window.sizeBox(c); })),
              std::vector<uint16_t>(5, kFailFill));
    // The coordinates are on their nominals, so this box passes although the size 10.2 is beyond
    // its zone of 0.1.
    EXPECT_EQ(boxFill(window, *window.entryBox(0, 0)), kPassFill);

    gSystemConfig.setZAxisEnabled(false);
    BiDir2WithSizeTolWindow& flat = tall<BiDir2WithSizeTolWindow>();
    // Here the size row moves up by a full row of 30, from 150 to 120, not by 15 as below a true
    // position.
    EXPECT_EQ(*flat.sizeBox(0)->getRect(), at(65, 120));
    EXPECT_EQ(*flat.radiusDiameterButton()->getRect(), at(30, 122, 23, 23));
    BiDir2WithSizeTol* tol = attachSized(diameter(10.0, 0.1, 0.1));
    flat.load();
    touchChild(flat, *flat.sizeBox(0));
    type(flat, "10.2");
    flat.keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->getSizeTol().storedNom(), 10.2);
    EXPECT_DOUBLE_EQ(tol->getZTol().storedNom(), 3.0) << "without a Z row the third part stays";
}

TEST_F(SizedBiDirWindowTest, theSizeConvertsBetweenDiameterAndRadiusAndBack)
{
    BiDir2WithSizeTolWindow& window = tall<BiDir2WithSizeTolWindow>();
    BiDir2WithSizeTol* tol = attachSized(diameter(10.02, 0.1, 0.1));
    window.load();
    touchChild(window, *window.radiusDiameterButton());
    EXPECT_TRUE(tol->isRadius());
    EXPECT_NEAR(tol->getSizeTol().getNom(), 5.0, 1e-12);
    // The actual follows the nominal: 10.02 / 2 = 5.01, with both zones still 0.1.
    EXPECT_NEAR(tol->getSizeTol().getAct(), 5.01, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getLowerZone(), 0.1, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getUpperZone(), 0.1, 1e-12);
    EXPECT_EQ(tol->getSizeTol().getAxisId(), 4);
    paintAtPane(window);
    EXPECT_EQ(label(window.radiusDiameterButton()), "r");
    // The second touch has to undo the first exactly, within rounding, and leave the coordinates
    // alone.
    touchChild(window, *window.radiusDiameterButton());
    EXPECT_FALSE(tol->isRadius());
    EXPECT_NEAR(tol->getSizeTol().getNom(), 10.0, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getAct(), 10.02, 1e-12);
    EXPECT_NEAR(tol->getSizeTol().getUpperZone(), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(tol->getXTol().storedNom(), 1.0);

    // In limits mode the limits follow the size; a missing value stays missing.
    BiDir2WithSizeTol* limits = attachSized(diameter(10.0, 0.1, kNoSize));
    window.load();
    touchChild(window, *window.limitsButton());
    ASSERT_EQ(window.limitsMode(), 1);
    EXPECT_NEAR(window.sizeBox(3)->getValue(), 9.9, 1e-12);
    touchChild(window, *window.radiusDiameterButton());
    EXPECT_NEAR(window.sizeBox(3)->getValue(), 4.95, 1e-12);
    // The lower limit 9.9 becomes 4.95, so the zone is 5 - 4.95 = 0.05.
    EXPECT_NEAR(limits->getSizeTol().getLowerZone(), 0.05, 1e-12);
    // Compared exactly: halving the marker for a missing value would turn it into an ordinary
    // number.
    EXPECT_EQ(limits->getSizeTol().storedUpperZone(), kNoSize);
    // The window is still in limits mode from the touch above, so a single touch of the size
    // button is enough here.
    BiDir2WithSizeTol* both = attachSized(diameter(10.0, 0.1, 0.1));
    window.load();
    touchChild(window, *window.radiusDiameterButton());
    EXPECT_NEAR(window.sizeBox(3)->getValue(), 4.95, 1e-12);
    EXPECT_NEAR(window.sizeBox(4)->getValue(), 5.05, 1e-12);
    EXPECT_NEAR(both->getSizeTol().getUpperZone(), 0.05, 1e-12);

    // The plus-minus position tolerance is its own window's.
    const BiDirTol part(1, 1, 0, 1.0, 1.0, 0.1, 0.1, 0);
    BiDir2Tol* plain = new BiDir2Tol(1, 1, part, part, part, 3);
    mFeature = makeCurrent(plain);
    window.load();
    window.keyPress(kKeyEnter);
    // The button takes the touch, but with another kind of tolerance current there is nothing to
    // convert.
    EXPECT_TRUE(touchChild(window, *window.radiusDiameterButton()));
    EXPECT_EQ(plain->getResult(), kTolNotEvaluated);
    EXPECT_NEAR(window.sizeBox(4)->getValue(), 5.05, 1e-12) << "the boxes keep what they showed";
}

// Unlike the limits button, the size button converts what the boxes held before the entry under
// way: the typed size is not taken.
TEST_F(SizedBiDirWindowTest, theButtonConvertsTheSizeWithoutTakingTheTypedEntry)
{
    BiDir2WithSizeTolWindow& window = tall<BiDir2WithSizeTolWindow>();
    BiDir2WithSizeTol* tol = attachSized(diameter(10.0, 0.1, 0.1));
    window.load();
    touchChild(window, *window.sizeBox(0));
    ASSERT_TRUE(window.sizeBox(0)->hasFocus());
    // The entry is left open without ENTER, so the box still counts as holding 10.
    type(window, "10.5");
    touchChild(window, *window.radiusDiameterButton());
    // The result is 10 / 2 = 5; taking the typed 10.5 would have given 5.25.
    EXPECT_NEAR(tol->getSizeTol().getNom(), 5.0, 1e-12);
    EXPECT_NEAR(window.sizeBox(0)->getValue(), 5.0, 1e-12);
}

}  // namespace
