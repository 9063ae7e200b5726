/*
 * Paints icon, text and dynamic buttons on the test screen and checks the resulting pixels,
 * recorded label texts and recorded commands. Tests first flood the screen with a colour the
 * button does not use, so an untouched pixel can be told from a painted one. Labels and pictures
 * that come from commands are answered by small functions here, and the label one reads file-level
 * variables that a test sets before painting. The toolkit's built-in icons are checked as plain
 * data, without a screen.
 */
#include "UiFixture.h"

#include "graphicsapi/core/ScrBitmap.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/ToolkitIcons.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A 4 x 4 picture: red with a key-coloured centre column.
const uint16_t kSmallPixels[16] = {0x00F8, 0x00F8, 0x0001, 0x00F8, 0x00F8, 0x00F8, 0x0001, 0x00F8,
                                   0x00F8, 0x00F8, 0x0001, 0x00F8, 0x00F8, 0x00F8, 0x0001, 0x00F8};
ScrBitmap gSmall = {4, 4, 0x0001, kSmallPixels};

// What answerLabel gives at the next paint. The values persist between paints and tests, so a test
// sets all three before painting.
ScrBitmap* gLabelBitmap = nullptr;
int32_t gLabelMarker = 0;
const char* gLabelText = "";

// The caller passes in the string to fill as input 1, and the label is written through that
// pointer. The bitmap goes to output 0 even when null, while the marker is output 1 and is left
// unset for 0.
int32_t answerLabel(ParamList& input, ParamList& output, ParamList&)
{
    String* label = nullptr;
    input.getPointer(1, label);
    *label = gLabelText;
    output.setPointer(0, gLabelBitmap);
    if (gLabelMarker != 0)
        output.setLong(1, gLabelMarker);
    return 0;
}

// Counts the marker-coloured pixels in a rectangle whose four bounds are inclusive; each
// comparison adds 0 or 1.
int markerPixels(int left, int right, int top, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x)
            n += UiTest::framePixel(x, y) == TextButtonIcon::kMarkerColor;
    }
    return n;
}

// Output 0 is the bitmap, here none, and output 1 names the command that does the drawing. The
// test expects that command to run with the button's own id.
int32_t answerDynamic(ParamList&, ParamList& output, ParamList&)
{
    output.setLong(0, 0);
    output.setPointer(1, "Test Paint");
    return 0;
}

TEST_F(UiTest, ButtonIconDrawsNothingWithoutABitmapAndItsFaceWithOne)
{
    fillScreen(0x1111);
    ScrContext context;
    ButtonIcon empty(ScrRect(10, 10, 30, 30), 1, "Test Press", nullptr, true, 0x2222, false, nullptr, 0, nullptr,
                     nullptr, false);
    empty.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(20, 20), 0x1111);
    EXPECT_FALSE(empty.isDirty());

    ButtonIcon icon(ScrRect(10, 10, 30, 30), 1, "Test Press", &gSmall, true, 0x2222, false, nullptr, 0, nullptr,
                    nullptr, false);
    icon.paint(context, 0, 0, 0);
    // The button's centre is (20, 20), so the 4 x 4 picture covers 18 to 21 both ways. Its
    // key-coloured column is index 2, which lands on x = 20, while (11, 11) lies outside the
    // picture and shows the face.
    EXPECT_EQ(pixel(11, 11), 0x2222);
    EXPECT_EQ(pixel(18, 18), 0x00F8) << "centred on (20, 20)";
    EXPECT_EQ(pixel(20, 19), 0x2222) << "the key colour shows the face";

    icon.setHidden(true);
    // Flooding again removes the earlier face and picture, so background colour at both points can
    // come only from the hidden paint.
    fillScreen(0x1111);
    icon.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(11, 11), context.getBackgroundColor());
    EXPECT_EQ(pixel(18, 18), context.getBackgroundColor());

    // The face colour of the base is not drawn.
    icon.setHidden(false);
    icon.setFaceColor(0x3333);
    icon.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(11, 11), 0x2222);
}

TEST_F(UiTest, TextButtonLabelsByFormAndEnabledState)
{
    gCurrentText = new TextList();
    ScrContext context;
    ScrRect box(5, 5, 40, 20);

    TextButtonIcon literal(ScrRect(100, 100, 150, 130), 1, "Test Press", nullptr, "Go", 0, 12, 8, 0x2222, &box, false,
                           false, 0, nullptr, nullptr, false, true);
    fillScreen(0x1111);
    literal.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(110, 110), 0x1111) << "a key form without a bitmap draws only its label";
    ASSERT_EQ(mLinks.texts.size(), 1u);
    EXPECT_EQ(mLinks.texts[0].text, "Go");
    EXPECT_EQ(mLinks.texts[0].scheme, 8);
    // The label box is relative to the button: left is 100 + 5 = 105 and bottom is 100 + 20 = 120.
    EXPECT_EQ(mLinks.texts[0].left, 105);
    EXPECT_EQ(mLinks.texts[0].bottom, 120);

    // Same label and scheme 8 as before, but disabled, multiline and without a box. The disabled
    // scheme must replace the one passed in.
    TextButtonIcon locked(ScrRect(100, 100, 150, 130), 1, "Test Press", nullptr, "Go", 0, 12, 8, 0x2222, nullptr, true,
                          false, 0, nullptr, nullptr, true, true);
    // Recorded texts accumulate over paints, so the earlier entry has to go before the count of
    // one means anything.
    mLinks.texts.clear();
    locked.paint(context, 0, 0, 0);
    ASSERT_EQ(mLinks.texts.size(), 1u);
    EXPECT_EQ(mLinks.texts[0].scheme, TextButtonIcon::kDisabledLabelScheme);
    EXPECT_TRUE(mLinks.texts[0].multiline);
    EXPECT_EQ(mLinks.texts[0].right, 150) << "a null box is the whole button";
    EXPECT_EQ(context.getColor(), 0) << "the drawing state is restored";

    TextButtonIcon plain(ScrRect(100, 100, 150, 130), 1, "Test Press", nullptr, String("Plain"), 2, 12, 0, 0x2222,
                         nullptr, false);
    fillScreen(0x1111);
    plain.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(110, 110), 0x2222) << "the String form fills its face";

    plain.setHidden(true);
    fillScreen(0x1111);
    plain.paint(context, 0, 0, 0);
    // The button starts at x = 100, so this samples the column just outside it. Unlike the hidden
    // ButtonIcon above, which shows the background, this one is filled with its face colour.
    EXPECT_EQ(pixel(99, 110), 0x2222) << "hidden: face colour, one pixel wider on the left";
    // The text list is global; dropping it keeps it from reaching later tests.
    gCurrentText = nullptr;
}

// Paints one button twice with different answers. The second half depends on the label and bitmap
// that the first paint stored in the button, so both paints must use the same object.
TEST_F(UiTest, TextButtonLabelCommandSuppliesLabelBitmapAndMarker)
{
    CMD_Register("Test Label", answerLabel);
    ScrContext context;
    ScrRect box(0, 0, 40, 30);
    TextButtonIcon button(ScrRect(200, 200, 260, 240), 4, "Test Press", nullptr, "Test Label", 0, 12, 0, 0x2222, &box,
                          false, true, 0, nullptr, nullptr, false, false);
    gLabelText = "First";
    gLabelBitmap = &gSmall;
    gLabelMarker = 1;
    fillScreen(0x1111);
    button.paint(context, 0, 0, 0);
    EXPECT_EQ(std::string(QuickString(button.getText()).c_str()), "First");
    EXPECT_EQ(button.getBitmap(), &gSmall);
    // The circle spans 205 to 215, and the counted square is one pixel larger on each side. The
    // loose bound of 10 avoids depending on the exact outline.
    EXPECT_GT(markerPixels(204, 216, 204, 216), 10) << "a circle of radius 5 about (210, 210)";
    EXPECT_NE(pixel(210, 210), TextButtonIcon::kMarkerColor) << "an outline only";

    gLabelText = "";
    gLabelBitmap = nullptr;
    gLabelMarker = 2;
    fillScreen(0x1111);
    button.paint(context, 0, 0, 0);
    EXPECT_EQ(std::string(QuickString(button.getText()).c_str()), "First") << "an empty answer keeps the label";
    EXPECT_EQ(button.getBitmap(), &gSmall) << "a null bitmap keeps the bitmap";
    // The square also reaches 5 pixels from (210, 210), which puts its corner at (205, 205). A
    // circle of that radius would not touch this pixel.
    EXPECT_EQ(pixel(205, 205), TextButtonIcon::kMarkerColor) << "the square's corner";
}

// There is no paint call here, so a recorded text can come only from setText itself. The change
// from A to B draws once; setting B again, and setting C while hidden, must leave the count at
// one.
TEST_F(UiTest, SetTextRepaintsAtOnceOnlyWhenItChanges)
{
    TextButtonIcon button(ScrRect(10, 10, 60, 40), 1, "Test Press", nullptr, String("A"), 2, 12, 0, 0x2222, nullptr,
                          false);
    button.setText(String("B"));
    ASSERT_EQ(mLinks.texts.size(), 1u);
    EXPECT_EQ(mLinks.texts[0].text, "B");
    button.setText(String("B"));
    button.setHidden(true);
    button.setText(String("C"));
    EXPECT_EQ(mLinks.texts.size(), 1u);
}

TEST_F(UiTest, DynamicButtonPaintsWhatItsCommandsAnswer)
{
    CMD_Register("Test Dynamic", answerDynamic);
    DynamicButtonIcon button(ScrRect(10, 10, 60, 40), 6, "Test Press", "Test Dynamic", 0x2222);
    fillScreen(0x1111);
    ScrContext context;
    button.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(20, 20), 0x1111) << "no bitmap: only the draw command paints";
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Paint");
    EXPECT_EQ(calls()[0].id, 6);

    // Here the command gives no usable answer. Painting must get through that and leave the bitmap
    // null.
    DynamicButtonIcon faulty(ScrRect(10, 10, 60, 40), 6, "Test Press", "Test Silent", 0x2222);
    faulty.paint(context, 0, 0, 0);
    EXPECT_EQ(faulty.getBitmap(), nullptr);
}

// Needs no fixture, since it reads constant bitmap data and paints nothing.
TEST(ToolkitIcons, HaveTheSizesAndKeyColoursTheScreensRelyOn)
{
    struct Expected {
        const char* name;
        const ScrBitmap* bitmap;
        uint32_t width, height, key;
    };
    const Expected icons[] = {
        {"message box button", &gMessageBoxButtonBitmap, 90, 49, 0xFFFF},
        {"scroll up", &gScrollUpIcon, 13, 14, 0x7FE7},
        {"scroll thumb", &gScrollThumbIcon, 13, 45, 0x7FE7},
        {"scroll down", &gScrollDownIcon, 13, 14, 0x7FE7},
        {"parent mark", &gParentMarkIcon, 8, 16, 0xFFFF},
    };
    for (const Expected& e : icons) {
        EXPECT_EQ(e.bitmap->width, e.width) << e.name;
        EXPECT_EQ(e.bitmap->height, e.height) << e.name;
        EXPECT_EQ(e.bitmap->keyColor, e.key) << e.name;
        // Must stop the test on failure, because the loop below reads through this pointer.
        ASSERT_NE(e.bitmap->pixels, nullptr) << e.name;
        // Counts pixels that differ from the key colour, so a blank icon fails. A 13 x 14 icon has
        // 182 pixels and needs more than 45 drawn.
        uint32_t drawn = 0;
        for (uint32_t i = 0; i < e.width * e.height; ++i)
            drawn += e.bitmap->pixels[i] != e.key;
        EXPECT_GT(drawn, e.width * e.height / 4) << e.name << " has a picture";
    }
}

}  // namespace

namespace {

// Where a solid picture lands in its button: in the middle, and inside a button of its own size.
TEST_F(UiTest, APictureStandsInTheMiddleOfItsButton)
{
    struct Case {
        int boxWidth, boxHeight, width, height;
        int left, top;  // the picture's first column and row, the button being at (100, 200)
    };
    // Where the spare space is odd, the offset rounds down. A 21 wide button with a 10 wide
    // picture leaves 11, giving 5 and column 105; a 63 wide button with a 64 wide picture leaves
    // -1, giving -1 and column 99.
    const Case cases[] = {
        {56, 49, 56, 49, 100, 200},  // the size of the button, even by odd
        {61, 66, 61, 66, 100, 200},  // odd by even
        {64, 70, 64, 70, 100, 200},  // even by even
        {63, 70, 64, 70, 99, 200},   // one wider than the button: overhangs on the left
        {20, 21, 10, 11, 105, 205},  // smaller
        {21, 20, 10, 10, 105, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.boxWidth) + "x" + std::to_string(c.boxHeight) + " " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        // The picture is solid and free of the key colour 0x0001, so its full extent is visible.
        // The bitmap only points at this storage, which therefore has to live until the paint is
        // done.
        std::vector<uint16_t> pixels(static_cast<size_t>(c.width * c.height), 0x00F8);
        ScrBitmap picture = {static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height), 0x0001, pixels.data()};
        fillScreen(0x0000);
        ScrContext context;
        // kOriginSize makes the last two numbers a width and height instead of a right and bottom
        // edge.
        ButtonIcon button(ScrRect(100, 200, c.boxWidth, c.boxHeight, ScrRect::kOriginSize), 1, "Test Press", &picture,
                          true, 0x2222, false, nullptr, 0, nullptr, nullptr, false);
        button.paint(context, 0, 0, 0);
        // The bounds start inside out, so the first matching pixel sets all four. If nothing was
        // drawn they keep these values and the checks fail.
        int left = 800, top = 600, right = -1, bottom = -1;
        // The scan starts 10 pixels before the button on both axes and runs well past the largest
        // case, which ends at column 163 and row 269, so an overhanging picture is measured in
        // full.
        for (int y = 190; y < 300; ++y)
            for (int x = 90; x < 200; ++x)
                if (pixel(x, y) == 0x00F8) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        // Bounds are inclusive, hence the -1: a 56 wide picture from column 100 ends at 155.
        EXPECT_EQ(right, c.left + c.width - 1);
        EXPECT_EQ(bottom, c.top + c.height - 1);
    }
}

}  // namespace
