/*
 * Drives the windows that edit a tolerance made of several axis parts, by touches, keys and
 * painted pixels. A case builds a window with make, makes a tolerance current with attachDistance
 * or attachSlot, lets the window load or paint it, and then compares boxes, stored parts and
 * fills. The Z axis setting is chosen before a window is built, because the layout is checked
 * straight after construction. The typed value reaches the tolerance with ENTER, so stored parts
 * are read only after that key.
 */
#include "WindowFixture.h"

#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/windows/BiDirPartsTolWindow.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace {

class PartsWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the two letters go in before a window exists, so the
        // size rows have something to paint.
        WindowTest::SetUp();
        gCurrentText->insert("TolLabelL", "L");
        gCurrentText->insert("TolLabelW", "W");
    }
    // The window at the rectangle the pane gives its type codes.
    template <class W>
    W& make()
    {
        // Five rows need the higher start: the last box ends at 185 + 27 = 212, which fits a
        // window from 80 to 300 but not the 200 left by a start at 100.
        const bool four = std::is_same_v<W, BiDir4TolWindow>;
        // mWindow is overwritten by each call, so a test that builds a second window no longer
        // uses the reference to the first.
        W* window = new W(four ? ScrRect(0, 80, 663, 300) : ScrRect(0, 100, 663, 300));
        mWindow = window;
        putUp(mWindow);
        return *window;
    }
    static BiDirTol part(int16_t axis, double act, double nom, double lower, double upper)
    {
        return BiDirTol(1, 8, axis, act, nom, lower, upper, 0);
    }
    // A slot's tolerance: width 10 with the zones given, the rest within theirs.
    BiDir4Tol* attachSlot(double widthAct, double lower, double upper, int16_t lengthAxis = 7, int16_t widthAxis = 8,
                          int32_t type = kTolTypeBiDir4)
    {
        // Every part but the width has its actual equal to its nominal, so only the width can make
        // this tolerance fail.
        auto* tol = new BiDir4Tol(1, 8, part(0, 1, 1, 0.1, 0.1), part(1, 2, 2, 0.1, 0.1), part(2, 3, 3, 0.5, 0.5),
                                  part(lengthAxis, 30, 30, 0.1, 0.1), part(widthAxis, widthAct, 10.0, lower, upper),
                                  type, type == kTolTypeBiDir4 ? kTolGroupPosition : kTolGroupDistance, 2);
        mFeature = makeCurrent(tol);
        return tol;
    }
    BiDir3Tol* attachDistance(int32_t type = kTolTypeBiDir3Distance)
    {
        auto* tol = new BiDir3Tol(1, 13, part(0, 1, 1, 0.1, 0.1), part(1, 2, 2, 0.1, 0.1), part(2, 3, 3, 0.5, 0.5),
                                  part(5, 20, 20, 0.1, 0.1), type,
                                  type == kTolTypeBiDir3Distance ? kTolGroupDistance : kTolGroupPosition, 1);
        mFeature = makeCurrent(tol);
        return tol;
    }
    static Control& entry(BiDirPartsTolWindow& w, int32_t row, int32_t column) { return *w.entryBox(row, column); }
    // The ink of a label at (left + 33, top + y) of the window.
    static std::string labelAt(Control& window, int32_t y)
    {
        // Measured from the window's own corner, so the ink of one letter can be compared between
        // windows whose tops differ.
        const int x = kPaneX + window.getRect()->getLeft() + 33;
        const int top = kPaneY + window.getRect()->getTop() + y;
        return inkAt(x - 8, top - 18, x + 8, top + 4);
    }
    void paintOn(Control& window)
    {
        // Cleared first, so that a label left by an earlier paint cannot be taken for one of this
        // paint.
        fillScreen(0x0000);
        paintAtPane(window);
    }
};

TEST_F(PartsWindowTest, theRowsStandWhereTheirKindPutsThem)
{
    struct Case {
        bool four, z;
        std::vector<int32_t> rows;
        int32_t buttonY;
    };
    // A row of -1 has no boxes. Without Z the row numbers stay as they are and the rows below move
    // up by 30, for example from 150 to 120.
    const Case cases[] = {
        {false, true, {30, 60, 90, 150}, -5},
        {false, false, {30, 60, -1, 120}, -5},
        {true, true, {35, 65, 95, 155, 185}, 0},
        {true, false, {35, 65, -1, 125, 155}, 0},
    };
    const int32_t xs[] = {65, 177, 289, 401, 513};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.four) + std::to_string(c.z));
        gSystemConfig.setZAxisEnabled(c.z);
        BiDirPartsTolWindow& w = c.four ? static_cast<BiDirPartsTolWindow&>(make<BiDir4TolWindow>())
                                        : static_cast<BiDirPartsTolWindow&>(make<BiDir3TolWindow>());
        EXPECT_EQ(w.getId(), 0);
        EXPECT_EQ(w.hasZRow(), c.z);
        EXPECT_EQ(*w.limitsButton()->getRect(), ScrRect(400, c.buttonY, 223, 27, ScrRect::kOriginSize));
        for (int32_t row = 0; row < int32_t(c.rows.size()); ++row) {
            for (int32_t column = 0; column < 5; ++column) {
                SCOPED_TRACE(row * 10 + column);
                CountPtr<Control> box = w.entryBox(row, column);
                // Asserted before the box is used, since an absent Z row gives an empty pointer.
                ASSERT_EQ(box.isValid(), c.rows[row] >= 0);
                if (!box.isValid())
                    continue;
                EXPECT_EQ(*box->getRect(), ScrRect(xs[column], c.rows[row], 110, 27, ScrRect::kOriginSize));
                // Columns 1 and 2 only show values; the nominal and the two zones or limits can be
                // typed.
                EXPECT_EQ(static_cast<TolEditBox&>(*box).isEditable(), column == 0 || column >= 3);
            }
        }
        EXPECT_FALSE(w.entryBox(int32_t(c.rows.size()), 0).isValid());
        // One limits button and five boxes a row: 1 + 5 * 4 = 21 for three parts with Z, 16
        // without.
        EXPECT_EQ(w.childCount(), 1 + 5 * (int32_t(c.rows.size()) - (c.z ? 0 : 1)));
    }
}

TEST_F(PartsWindowTest, theSizeRowsAreLabelledByTheirPartsAxis)
{
    BiDir3TolWindow& three = make<BiDir3TolWindow>();
    attachDistance();
    paintOn(three);
    const std::string l = labelAt(three, 169);
    EXPECT_TRUE(hasInk(l));
    // 139 is where this label would stand without the Z row, 30 higher, so ink there would mean
    // the wrong layout.
    EXPECT_FALSE(hasInk(labelAt(three, 139)));

    BiDir4TolWindow& four = make<BiDir4TolWindow>();
    struct Case {
        int16_t lengthAxis, widthAxis;
        const char* fourth;
        const char* fifth;
    };
    std::string w;
    // The two size rows do not label alike: axis 5 gives "L" in the fifth row and nothing in the
    // fourth, while 7 gives "L" and 8 gives "W" in both. Axis 0 leaves either row without a label.
    for (const Case& c : {Case{7, 8, "L", "W"}, Case{8, 5, "W", "L"}, Case{5, 7, "", "L"}, Case{0, 0, "", ""}}) {
        SCOPED_TRACE(std::to_string(c.lengthAxis) + "/" + std::to_string(c.widthAxis));
        attachSlot(10.0, 0.1, 0.1, c.lengthAxis, c.widthAxis);
        paintOn(four);
        const std::string fourth = labelAt(four, 176), fifth = labelAt(four, 206);
        // The first "W" painted becomes the pattern for the later cases; "L" is compared with the
        // ink of the three-part window.
        if (w.empty() && std::string(c.fifth) == "W")
            w = fifth;
        for (const auto& [ink, want] :
             {std::pair{fourth, std::string(c.fourth)}, std::pair{fifth, std::string(c.fifth)}}) {
            if (want.empty())
                EXPECT_FALSE(hasInk(ink));
            else
                EXPECT_EQ(ink, want == "L" ? l : w);
        }
    }
    // Without this, one and the same letter painted for both axes would satisfy the comparisons
    // above.
    EXPECT_NE(w, l);

    // Without the Z axis the size labels stand 30 higher.
    gSystemConfig.setZAxisEnabled(false);
    BiDir4TolWindow& flat = make<BiDir4TolWindow>();
    attachSlot(10.0, 0.1, 0.1);
    paintOn(flat);
    EXPECT_EQ(labelAt(flat, 146), l);
    EXPECT_EQ(labelAt(flat, 176), w);
}

TEST_F(PartsWindowTest, widthLimitsAreStoredAsZonesAndAFailingWidthColoursItsRowOnly)
{
    BiDir4TolWindow& w = make<BiDir4TolWindow>();
    BiDir4Tol* tol = attachSlot(10.0, kTolMissing, kTolMissing);
    w.load();
    // The mode must change before typing, or 9.9 would be taken as a zone instead of a limit.
    touchChild(w, *w.limitsButton());
    ASSERT_EQ(w.limitsMode(), 1);
    touchChild(w, entry(w, 4, 3));
    ASSERT_TRUE(entry(w, 4, 3).hasFocus());
    type(w, "9.9");
    // ENTER also moves the focus from the lower to the upper box, so the next number lands there.
    // With the nominal 10, the limits 9.9 and 10.1 become zones of 0.1 each.
    w.keyPress(kKeyEnter);
    type(w, "10.1");
    w.keyPress(kKeyEnter);
    EXPECT_NEAR(tol->getWidthTol().storedLowerZone(), 0.1, 1e-9);
    EXPECT_NEAR(tol->getWidthTol().storedUpperZone(), 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(tol->getLengthTol().storedLowerZone(), 0.1);
    EXPECT_EQ(tol->getProjection(), 2);
    touchChild(w, *w.limitsButton());
    EXPECT_NEAR(entry(w, 4, 3).getValue(), 0.1, 1e-9);
    EXPECT_NEAR(entry(w, 4, 4).getValue(), 0.1, 1e-9);

    // A width out of its zones fails the tolerance and marks only its own row.
    tol = attachSlot(10.3, 0.1, 0.1);
    w.load();
    EXPECT_EQ(tol->getResult(), kTolFail);
    // This colour is neither of the two fills expected below, so a box that was not painted cannot
    // pass.
    fillScreen(0x1234);
    paintAtPane(w);
    for (int32_t column = 0; column < 5; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(boxFill(w, entry(w, 4, column)), 0x79FE);
        for (int32_t row = 0; row < 4; ++row)
            EXPECT_EQ(boxFill(w, entry(w, row, column)), 0xF7BF) << row;
    }
}

TEST_F(PartsWindowTest, withoutZTheZPartAndTheProjectionStay)
{
    gSystemConfig.setZAxisEnabled(false);
    BiDir3TolWindow& w = make<BiDir3TolWindow>();
    BiDir3Tol* tol = attachDistance();
    w.load();
    // Row 3 is still the length although row 2 has no boxes.
    touchChild(w, entry(w, 3, 0));
    type(w, "21");
    w.keyPress(kKeyEnter);
    EXPECT_DOUBLE_EQ(tol->getLengthTol().storedNom(), 21.0);
    EXPECT_EQ(tol->getLengthTol().getAxisId(), 5);
    EXPECT_DOUBLE_EQ(tol->getZTol().storedNom(), 3.0);
    EXPECT_DOUBLE_EQ(tol->getZTol().storedLowerZone(), 0.5);
    EXPECT_EQ(tol->getProjection(), 1);
    // The actual 20 now lies 1 below the nominal 21, far outside the zone of 0.1.
    EXPECT_EQ(tol->getResult(), kTolFail);

    // The position code of the same class is the window's too.
    BiDir3Tol* position = attachDistance(kTolTypeBiDir3);
    w.load();
    EXPECT_DOUBLE_EQ(entry(w, 3, 0).getValue(), 20.0);
    EXPECT_TRUE(&*w.shownTolerance() == position);
}

TEST_F(PartsWindowTest, eachLeavesTheOthersCodesAlone)
{
    BiDir4TolWindow& four = make<BiDir4TolWindow>();
    BiDir3Tol* distance = attachDistance();
    // Set by hand so that an evaluation started by the wrong window would show as a changed
    // result.
    distance->setResult(kTolNotEvaluated);
    const double before = entry(four, 0, 0).getValue();
    four.load();
    EXPECT_EQ(entry(four, 0, 0).getValue(), before);
    // The number is typed and saved in a window that shows nothing of this tolerance; the length
    // must stay 20.
    touchChild(four, entry(four, 3, 0));
    type(four, "5");
    four.keyPress(kKeyEnter);
    four.save();
    EXPECT_DOUBLE_EQ(distance->getLengthTol().storedNom(), 20.0);
    EXPECT_EQ(distance->getResult(), kTolNotEvaluated);
    EXPECT_TRUE(four.accepts(kTolTypeBiDir4Distance));
    EXPECT_FALSE(four.accepts(kTolTypeBiDir3Distance));

    BiDir3TolWindow& three = make<BiDir3TolWindow>();
    BiDir4Tol* slot = attachSlot(10.0, 0.1, 0.1);
    slot->setResult(kTolNotEvaluated);
    const double shown = entry(three, 0, 0).getValue();
    three.load();
    three.save();
    EXPECT_EQ(slot->getResult(), kTolNotEvaluated);
    EXPECT_EQ(entry(three, 0, 0).getValue(), shown);
    EXPECT_TRUE(three.accepts(kTolTypeBiDir3));
    EXPECT_FALSE(three.accepts(kTolTypeBiDir4));
}

}  // namespace
