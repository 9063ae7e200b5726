#include "ChoiceFixture.h"

#include "graphicsapi/ScreenColor.h"
#include "ui/Dimple.h"

namespace {

const uint16_t kIconPixels[16] = {0x00F8, 0x00F8, 0x00F8, 0x00F8, 0x00F8, 0x0001, 0x0001, 0x00F8,
                                  0x00F8, 0x0001, 0x0001, 0x00F8, 0x00F8, 0x00F8, 0x00F8, 0x00F8};
ScrBitmap gIcon = {4, 4, 0x0001, kIconPixels};
ScrBitmap* gAnswered = &gIcon;

int32_t answerBitmap(ParamList&, ParamList& output, ParamList&)
{
    output.setPointer(0, gAnswered);
    output.setPointer(1, nullptr);
    return 0;
}

constexpr uint16_t kFace = 0x8C01;
constexpr uint16_t kScreen = 0x1111;
const ScrRect kBox(50, 50, 109, 99);
constexpr int kLeft = 150;
constexpr int kRight = 209;
constexpr int kTop = 100;
constexpr int kBottom = 149;

class DimpleTest : public ChoiceTest {
protected:
    void SetUp() override
    {
        ChoiceTest::SetUp();
        static bool registered = false;
        if (!registered)
            registered = CMD_Register("Dimple Bitmap", answerBitmap);
        gAnswered = &gIcon;
    }
    static void paintNow(Control* c, int32_t scheme = 0)
    {
        ScrContext context;
        context.setColor(scheme);
        c->paint(context, c->getOriginX(), c->getOriginY(), 0);
    }
    // Pixels of the tail's rows below the box that hold the colour.
    static int tailPixels(uint16_t color) { return countColor(kLeft, kRight, kBottom + 1, kBottom + 7, color); }
};

TEST_F(DimpleTest, DimpleDrawsAWhiteRoundedShapeWithATailUnderTheIcon)
{
    Dimple* dimple = place(new Dimple(kBox, 40, "Test Press", "Dimple Bitmap", kFace));
    fillScreen(kScreen);
    paintNow(dimple);
    EXPECT_EQ(pixel(kLeft + 3, kTop + 3), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kLeft + 30, kTop), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kLeft, kTop), kScreen) << "the corners are rounded";
    EXPECT_EQ(pixel(kRight, kBottom), kScreen);
    // Rows of 13, 11, .. 1 pixels below the bottom edge, centred on right - 20.
    EXPECT_EQ(tailPixels(Dimple::kDimpleColor), 13 + 11 + 9 + 7 + 5 + 3 + 1);
    EXPECT_EQ(pixel(kRight - 20, kBottom + 7), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kRight - 21, kBottom + 7), kScreen);
    EXPECT_EQ(pixel(kRight - 26, kBottom + 1), Dimple::kDimpleColor);
    EXPECT_EQ(pixel(kRight - 27, kBottom + 1), kScreen);
    EXPECT_EQ(pixel(kRight - 20, kBottom + 8), kScreen);
    // The icon is centred and colour-keyed over the dimple.
    int cx = (kLeft + kRight) / 2;
    int cy = (kTop + kBottom) / 2;
    EXPECT_EQ(pixel(cx - 2, cy - 2), 0x00F8);
    EXPECT_EQ(pixel(cx, cy), Dimple::kDimpleColor);
    EXPECT_FALSE(dimple->isDirty());

    dimple->setHidden(true);
    fillScreen(kScreen);
    paintNow(dimple, 5);
    EXPECT_EQ(tailPixels(kColorSchemes[5].background), 49) << "a hidden dimple erases its tail too";
    EXPECT_EQ(pixel(kLeft + 3, kTop + 3), kColorSchemes[5].background);
}

TEST_F(DimpleTest, NoDimpleFillsItsBoxWithTheFaceAndHasNoTail)
{
    NoDimple* plain = place(new NoDimple(kBox, 41, "Test Press", "Dimple Bitmap", kFace));
    fillScreen(kScreen);
    paintNow(plain);
    int box = (kRight - kLeft + 1) * (kBottom - kTop + 1);
    EXPECT_EQ(countColor(kLeft, kRight, kTop, kBottom, kFace), box - 12) << "all but the icon's pixels";
    EXPECT_EQ(tailPixels(kScreen), (kRight - kLeft + 1) * 7);
    EXPECT_EQ(pixel(kLeft - 1, kTop), kScreen);

    plain->setHidden(true);
    fillScreen(kScreen);
    paintNow(plain, 5);
    EXPECT_EQ(pixel(kLeft, kTop), kColorSchemes[5].background);
    EXPECT_EQ(pixel(kRight, kBottom), kColorSchemes[5].background);
    EXPECT_EQ(tailPixels(kScreen), (kRight - kLeft + 1) * 7);
}

TEST_F(DimpleTest, WithoutABitmapNeitherDrawsAnything)
{
    gAnswered = nullptr;
    Dimple* dimple = place(new Dimple(kBox, 40, "Test Press", "Dimple Bitmap", kFace));
    NoDimple* plain = place(new NoDimple(ScrRect(200, 50, 259, 99), 41, "Test Press", "Dimple Bitmap", kFace));
    fillScreen(kScreen);
    paintNow(dimple);
    paintNow(plain);
    EXPECT_EQ(countColor(kLeft, 359, kTop, kBottom + 7, kScreen), (359 - kLeft + 1) * (kBottom + 7 - kTop + 1));
}

TEST_F(DimpleTest, ATouchRunsThePressCommandWithTheId)
{
    place(new NoDimple(kBox, 41, "Test Press", "Dimple Bitmap", kFace));
    touchAt(kBox.getLeft() + 10, kBox.getTop() + 10);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Press");
    EXPECT_EQ(calls()[0].id, 41);
    EXPECT_EQ(clicks(), 1);
}

}  // namespace
