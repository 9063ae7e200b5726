/*
 * Paints the two icon buttons, the rounded one with a tail and the plain filled one, and checks
 * shape and colours by counting pixels. The icon comes from a registered command that answers with
 * whatever gAnswered points to, so a test can swap the bitmap or take it away. SetUp registers the
 * command after the base fixture is up and restores the pointer, which a test may have left null.
 * Hidden, missing-bitmap and touch behaviour are checked on the same boxes.
 */
#include "ChoiceFixture.h"

#include "graphicsapi/core/ScreenColor.h"
#include "ui/Dimple.h"

namespace {

// The four middle pixels hold 0x0001, the key colour given to gIcon, so 12 of the 16 pixels are
// drawn.
const uint16_t kIconPixels[16] = {0x00F8, 0x00F8, 0x00F8, 0x00F8, 0x00F8, 0x0001, 0x0001, 0x00F8,
                                  0x00F8, 0x0001, 0x0001, 0x00F8, 0x00F8, 0x00F8, 0x00F8, 0x00F8};
ScrBitmap gIcon = {4, 4, 0x0001, kIconPixels};
ScrBitmap* gAnswered = &gIcon;

// Answers the bitmap in slot 0 and null in slot 1; with gAnswered null both slots are null.
int32_t answerDimpleBitmap(ParamList&, ParamList& output, ParamList&)
{
    output.setPointer(0, gAnswered);
    output.setPointer(1, nullptr);
    return 0;
}

constexpr uint16_t kFace = 0x8C01;
constexpr uint16_t kDimpleScreen = 0x1111;
const ScrRect kDimpleBox(50, 50, 109, 99);
// The box's place on the screen, which is its rectangle moved by (100, 50): 50 + 100 = 150 and 109
// + 100 = 209 across, 50 + 50 = 100 and 99 + 50 = 149 down.
constexpr int kDimpleLeft = 150;
constexpr int kDimpleRight = 209;
constexpr int kDimpleTop = 100;
constexpr int kDimpleBottom = 149;

class DimpleTest : public ChoiceTest {
protected:
    void SetUp() override
    {
        ChoiceTest::SetUp();
        CMD_Register("Dimple Bitmap", answerDimpleBitmap);
        // The pointer is global and outlives a test, so it is reset here.
        gAnswered = &gIcon;
    }
    // The scheme matters for hidden controls, which are erased in the background colour of the
    // context.
    static void paintNow(Control* c, int32_t scheme = 0)
    {
        ScrContext context;
        context.setColor(scheme);
        c->paint(context, c->getOriginX(), c->getOriginY(), 0);
    }
    // Pixels of the tail's rows below the box that hold the colour.
    static int tailPixels(uint16_t color)
    {
        // Looks at seven rows over the full width of the box, the height of the tail.
        return countColor(kDimpleLeft, kDimpleRight, kDimpleBottom + 1, kDimpleBottom + 7, color);
    }
};

TEST_F(DimpleTest, DimpleDrawsAWhiteRoundedShapeWithATailUnderTheIcon)
{
    Dimple* dimple = place(new Dimple(kDimpleBox, 40, "Test Press", "Dimple Bitmap", kFace));
    fillScreen(kDimpleScreen);
    paintNow(dimple);
    EXPECT_EQ(pixel(kDimpleLeft + 3, kDimpleTop + 3), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kDimpleLeft + 30, kDimpleTop), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kDimpleLeft, kDimpleTop), kDimpleScreen) << "the corners are rounded";
    EXPECT_EQ(pixel(kDimpleRight, kDimpleBottom), kDimpleScreen);
    // Rows of 13, 11, .. 1 pixels below the bottom edge, centred on right - 20.
    EXPECT_EQ(tailPixels(Dimple::kDimpleColor), 13 + 11 + 9 + 7 + 5 + 3 + 1);
    // The tail is centred on column 189. Its last row is that one pixel, and its first row of 13
    // runs from 183 to 195, so 182 is already outside.
    EXPECT_EQ(pixel(kDimpleRight - 20, kDimpleBottom + 7), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kDimpleRight - 21, kDimpleBottom + 7), kDimpleScreen);
    EXPECT_EQ(pixel(kDimpleRight - 26, kDimpleBottom + 1), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kDimpleRight - 27, kDimpleBottom + 1), kDimpleScreen);
    EXPECT_EQ(pixel(kDimpleRight - 20, kDimpleBottom + 8), kDimpleScreen);
    // The icon is centred and colour-keyed over the dimple: the middle of the even box is the first
    // column and row of its second half.
    int cx = kDimpleLeft + (kDimpleRight - kDimpleLeft + 1) / 2;
    // For this box the centre is (180, 125), so the 4 x 4 icon covers 178..181 by 123..126. Its
    // first pixel is drawn, while (180, 125) falls on a keyed pixel and shows the dimple.
    int cy = kDimpleTop + (kDimpleBottom - kDimpleTop + 1) / 2;
    EXPECT_EQ(pixel(cx - 2, cy - 2), 0x00F8);
    EXPECT_EQ(pixel(cx, cy), Dimple::kDimpleColor);
    EXPECT_FALSE(dimple->isDirty());

    dimple->setHidden(true);
    fillScreen(kDimpleScreen);
    paintNow(dimple, 5);
    EXPECT_EQ(tailPixels(kColorSchemes[5].background), 49) << "a hidden dimple erases its tail too";
    EXPECT_EQ(pixel(kDimpleLeft + 3, kDimpleTop + 3), kColorSchemes[5].background);
}

TEST_F(DimpleTest, NoDimpleFillsItsBoxWithTheFaceAndHasNoTail)
{
    NoDimple* plain = place(new NoDimple(kDimpleBox, 41, "Test Press", "Dimple Bitmap", kFace));
    fillScreen(kDimpleScreen);
    paintNow(plain);
    // 60 columns by 50 rows make 3000 pixels, of which the icon hides 12.
    int box = (kDimpleRight - kDimpleLeft + 1) * (kDimpleBottom - kDimpleTop + 1);
    EXPECT_EQ(countColor(kDimpleLeft, kDimpleRight, kDimpleTop, kDimpleBottom, kFace), box - 12)
        << "all but the icon's pixels";
    EXPECT_EQ(tailPixels(kDimpleScreen), (kDimpleRight - kDimpleLeft + 1) * 7);
    EXPECT_EQ(pixel(kDimpleLeft - 1, kDimpleTop), kDimpleScreen);

    plain->setHidden(true);
    fillScreen(kDimpleScreen);
    paintNow(plain, 5);
    EXPECT_EQ(pixel(kDimpleLeft, kDimpleTop), kColorSchemes[5].background);
    EXPECT_EQ(pixel(kDimpleRight, kDimpleBottom), kColorSchemes[5].background);
    // The plain button has no tail, so even erasing it must leave the 60 x 7 pixels below the box
    // as they were.
    EXPECT_EQ(tailPixels(kDimpleScreen), (kDimpleRight - kDimpleLeft + 1) * 7);
}

TEST_F(DimpleTest, WithoutABitmapNeitherDrawsAnything)
{
    gAnswered = nullptr;
    Dimple* dimple = place(new Dimple(kDimpleBox, 40, "Test Press", "Dimple Bitmap", kFace));
    // Stands to the right of the first button, at columns 300..359 on the screen, so the single
    // count below, up to column 359, covers both boxes and the tail's rows.
    NoDimple* plain = place(new NoDimple(ScrRect(200, 50, 259, 99), 41, "Test Press", "Dimple Bitmap", kFace));
    fillScreen(kDimpleScreen);
    paintNow(dimple);
    paintNow(plain);
    EXPECT_EQ(countColor(kDimpleLeft, 359, kDimpleTop, kDimpleBottom + 7, kDimpleScreen),
              (359 - kDimpleLeft + 1) * (kDimpleBottom + 7 - kDimpleTop + 1));
}

TEST_F(DimpleTest, ATouchRunsThePressCommandWithTheId)
{
    place(new NoDimple(kDimpleBox, 41, "Test Press", "Dimple Bitmap", kFace));
    // The touch is given in the window's coordinates, without the (100, 50) by which the screen
    // constants are moved.
    touchAt(kDimpleBox.getLeft() + 10, kDimpleBox.getTop() + 10);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Press");
    EXPECT_EQ(calls()[0].id, 41);
    EXPECT_EQ(clicks(), 1);
}

}  // namespace
