/*
 * Checks how the font manager measures, wraps, justifies and updates text, by drawing it and then
 * looking for ink in the frame layer. Expected positions are built from widths measured in the
 * same context, so they do not depend on the exact glyph sizes of the face. The fixture gives each
 * test a new font manager and a white screen. Because ink is whatever is not white, a test that
 * draws several times must clear in between or keep its drawings in separate regions.
 */
#include "TextFixture.h"
#include "support/TestSupport.h"

#include "graphicsapi/core/DrawPrimitives.h"

#include <gtest/gtest.h>

#include <string>

using namespace texttest;

namespace {

class TextLayoutTest : public TextTest {
protected:
    // A box whose width less the margins is exactly `available`.
    int32_t rightFor(DeviceContext& dc, int32_t left, int32_t available)
    {
        // One margin is taken off at each end, hence twice the margin. Width here means right -
        // left, without the extra one of an inclusive pixel count.
        return left + available + 2 * dc.getMargin();
    }
};

TEST_F(TextLayoutTest, measuringSkipsLineEnds)
{
    ScrContext dc;
    TextExtent a = gFontManager->measureText(dc, text("A"));
    TextExtent b = gFontManager->measureText(dc, text("B"));
    TextExtent both = gFontManager->measureText(dc, text("A\nB"));
    // Widths add up over the line end as if it were not there, while ascent and widest are the
    // maximum over the characters.
    EXPECT_EQ(both.width, a.width + b.width);
    EXPECT_EQ(both.ascent, std::max(a.ascent, b.ascent));
    EXPECT_EQ(both.widest, std::max(a.widest, b.widest));
    EXPECT_EQ(gFontManager->measureText(dc, text("\n\v")).width, 0);
}

TEST_F(TextLayoutTest, drawStringUnderlinesTheTrailingCharacters)
{
    struct Case {
        int32_t count;
        const char* underlined;  // the tail that carries the underline, empty for none
    };
    // The count is taken from the end of the text and must be smaller than its length: 4 of 5
    // underlines "2345", but 5 and 9 underline nothing.
    const Case cases[] = {{0, ""}, {2, "45"}, {4, "2345"}, {5, ""}, {9, ""}};
    ScrContext dc;
    for (const Case& c : cases) {
        clear();
        // The pen is set again for each case because drawString moves x on by the width of the
        // text.
        int32_t x = 100, y = 200;
        EXPECT_EQ(gFontManager->drawString(dc, text("12345"), x, y, c.count), 5);
        EXPECT_EQ(x, 100 + width(dc, "12345"));
        // The underline lies one row below the baseline at 200. Digits leave no ink in that row,
        // which the cases without an underline confirm.
        Box underline = inkBox(0, kScreenWidth - 1, 201, 201);
        if (*c.underlined == 0) {
            EXPECT_TRUE(underline.empty()) << c.count;
        } else {
            int32_t start = 100 + width(dc, "12345") - width(dc, c.underlined);
            EXPECT_EQ(underline.left, start) << c.count;
            // The last underlined column is the pen's final position itself, one past the advance
            // of the text.
            EXPECT_EQ(underline.right, 100 + width(dc, "12345")) << c.count;
        }
    }
}

TEST_F(TextLayoutTest, wrappingFindsTheFirstLine)
{
    ScrContext dc;
    struct Case {
        const char* name;
        const char* text;
        const char* widthUpTo;  // the available width is this text's width
        bool breakAnywhere;
        int32_t expected;
    };
    // The result is the number of characters the first line takes, including the space or line end
    // that closes it. Reaching the available width already counts as overflow. "Hello wor"
    // overflows at its ninth character, so the line goes back to the space and takes 6, or takes
    // all 9 when it may break anywhere. Chinese breaks before the overflowing character, so room
    // for three gives 2. If that leaves a forbidden character at the start of the next line, one
    // more goes along: for "新しいデー" the break moves from 4 to 3.
    const Case cases[] = {
        {"overflowInSecondWordBreaksAtTheSpace", "Hello world", "Hello wor", false, 6},
        {"breakAnywhereEndsWithTheOverflowingCharacter", "Hello world", "Hello wor", true, 9},
        {"theLastCharacterReachingTheWidthTakesAll", "Hello world", "Hello world", false, 11},
        {"aWordLongerThanTheLineIsCut", "Extraordinary", "Extra", false, 5},
        {"aLeadingLineFeedIsALineOfItsOwn", "\nHello", "Hello", false, 1},
        {"aLineEndsAtVerticalTab", "ab\vcd", "abcdef", false, 3},
        {"aSpaceAtIndexZeroIsNoBreakToReturnTo", " abcdefgh", " abc", false, 4},
        {"emptyTextHasNoLine", "", "abc", false, 0},
        // Chinese and Japanese have no spaces: the line ends before the character that overflows.
        {"chineseBreaksBeforeTheOverflowingCharacter", "漢字漢字漢字", "漢字漢", false, 2},
        {"theLastChineseCharacterReachingTheWidthGoesOn", "漢字漢", "漢字漢", false, 2},
        {"aLatinWordBesideChineseStaysWhole", "確認OtSerialの結果", "確認OtSer", false, 2},
        {"latinAfterChineseBreaksAtItsSpace", "漢字 Hello world", "漢字 Hello wor", false, 9},
        // No line begins with closing punctuation, a small kana, the prolonged sound mark or an
        // iteration mark, and none ends with an opening bracket: the character before goes along.
        {"aFullWidthQuestionMarkTakesItsWordAlong", "確認しますか？", "確認しますか？", false, 5},
        {"anIdeographicFullStopTakesItsWordAlong", "設定します。次", "設定します。", false, 4},
        {"anAsciiQuestionMarkAfterChineseTakesItsWordAlong", "删除程序?确认", "删除程序?", false, 3},
        {"aClosingBracketTakesItsWordAlong", "（単位）です", "（単位）", false, 2},
        {"aSmallKatakanaStaysWithItsSyllable", "単一エッジ", "単一エッ", false, 2},
        {"aSmallHiraganaStaysWithItsSyllable", "もうちょっと", "もうちょ", false, 2},
        {"theProlongedSoundMarkStaysWithItsSyllable", "新しいデータ", "新しいデー", false, 3},
        {"anIterationMarkStaysWithItsCharacter", "時々刻々", "時々刻々", false, 2},
        {"anOpeningBracketGoesToTheNextLine", "設定「単位」", "設定「単", false, 2},
    };
    for (const Case& c : cases) {
        // Measured in the same context that wraps the text, so the overflow falls on the last
        // character of widthUpTo.
        int32_t available = width(dc, c.widthUpTo);
        int32_t n = gFontManager->drawBoundedText(dc, text(c.text), 10, rightFor(dc, 10, available), 10, 40, true,
                                                  c.breakAnywhere, true, false, 0);
        EXPECT_EQ(n, c.expected) << c.name;
    }
    // The ninth argument asks for the count only, so after all the cases the screen must still be
    // white.
    EXPECT_TRUE(inkBox().empty());
}

TEST_F(TextLayoutTest, wrappingWarnsOnlyWhenTheTextDoesNotFitOneLine)
{
    ScrContext dc;
    LogCapture log;
    int32_t right = rightFor(dc, 10, width(dc, "Hello wor"));
    // Empty text returns 0 before any warning, although warnings are switched on by the tenth
    // argument.
    EXPECT_EQ(gFontManager->drawBoundedText(dc, text(""), 10, right, 10, 40, true, false, false, true, 0), 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(gFontManager->drawBoundedText(dc, text("Hello world"), 10, right, 10, 40, true, false, false, true, 0),
              6);
    // Asserted rather than expected, because the lines below index into the log.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "drawBoundedText Warning: String:");
    EXPECT_EQ(log.lines()[1], "<<Hello world>>");
    // The 12 is the font size a new ScrContext starts with; nothing here sets one.
    EXPECT_EQ(log.lines()[2], "too large for font size 12");
}

TEST_F(TextLayoutTest, justificationPlacesTheLineInTheBox)
{
    ScrContext dc;
    const int32_t left = 100, right = 400, top = 100, bottom = 140;
    int32_t w = width(dc, "Mill ");  // the trailing space counts in the line's width
    struct Case {
        int32_t justification;
        int32_t penX;
    };
    // The margin shifts the pen for left and right justification but plays no part in centring. As
    // the trailing space is part of w, right-justified ink ends a space's width further left than
    // the margin alone would put it.
    const Case cases[] = {{DeviceContext::kLeft, left + dc.getMargin()},
                          {DeviceContext::kRight, right - w - dc.getMargin()},
                          {DeviceContext::kCentre, (left + right - w) / 2}};
    for (const Case& c : cases) {
        clear();
        dc.setJustification(c.justification);
        EXPECT_EQ(
            gFontManager->drawBoundedText(dc, text("Mill "), left, right, top, bottom, false, false, false, false, 0),
            5);
        Box ink = inkBox();
        // The same text drawn at the expected pen gives the same ink.
        clear();
        // Without vertical centring the baseline lies a quarter of the box height above the
        // bottom: 140 - 40 / 4 = 130.
        int32_t x = c.penX, y = bottom - (bottom - top) / 4;
        gFontManager->drawString(dc, text("Mill "), x, y, 0);
        Box expected = inkBox();
        EXPECT_EQ(ink.left, expected.left) << c.justification;
        EXPECT_EQ(ink.top, expected.top) << c.justification;
        EXPECT_EQ(ink.bottom, expected.bottom) << c.justification;
    }
}

TEST_F(TextLayoutTest, centringPutsTheInkMidwayBetweenTopAndBottom)
{
    ScrContext dc;
    dc.setFontSize(20);
    // H has no descender, so its ink spans just the capital height, whose middle should fall on
    // 150, the middle of 100 to 200. The tolerance below absorbs rounding to whole pixels.
    gFontManager->drawBoundedText(dc, text("HHH"), 100, 400, 100, 200, true, false, false, false, 0);
    Box ink = inkBox();
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 150.0, 1.5);
}

// A key's letter sits at one height whatever else the line holds: the baseline comes from the
// face, not from the letters drawn.
TEST_F(TextLayoutTest, lettersOfEveryLineShareTheFacesBaseline)
{
    struct Case {
        const char* name;
        bool wrap;
        bool centre;
    };
    const Case cases[] = {{"wrapped, centred", true, true},
                          {"one line, centred", false, true},
                          {"wrapped, low", true, false},
                          {"one line, low", false, false}};
    const char* const lines[] = {"H", "HQ", "HJgy", "Hx"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        ScrContext dc;
        dc.setFontSize(20);
        dc.setJustification(DeviceContext::kLeft);
        const int32_t hWidth = width(dc, "H");
        Box first;
        for (int i = 0; i < 4; ++i) {
            // The four boxes start at 20, 210, 400 and 590 and are 180 wide, so they stay ten
            // columns apart and the last ends at 770, inside the screen.
            const int32_t left = 20 + 190 * i;
            // The two calls reach different overloads: the longer one wraps, the shorter one draws
            // a single line. Both must arrive at the same baseline rule.
            if (c.wrap)
                gFontManager->drawBoundedText(dc, text(lines[i]), left, left + 180, 100, 160, c.centre, false, false,
                                              false, 0);
            else
                gFontManager->drawBoundedText(dc, text(lines[i]), left, left + 180, 100, 160, c.centre, false);
            // The H's left stem alone; a letter after it may reach back under its right side.
            const int32_t h = left + dc.getMargin();
            // The rows reach ten pixels beyond the box on both sides, so a letter placed too high
            // or too low is still measured whole.
            Box ink = inkBox(h, h + hWidth / 2, 90, 170);
            ASSERT_FALSE(ink.empty()) << lines[i];
            // The plain "H" sets the height for its own case only; wrapped, single, centred and
            // low lines are not compared with each other.
            if (i == 0)
                first = ink;
            EXPECT_EQ(ink.bottom, first.bottom) << lines[i];
            EXPECT_EQ(ink.top, first.top) << lines[i];
        }
    }
}

TEST_F(TextLayoutTest, singleLineStopsBeforeWhatDoesNotFitAndBeforeALineEnd)
{
    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    int32_t right = rightFor(dc, 50, width(dc, "ABC"));
    // The box is exactly as wide as "ABC", and as reaching the width does not fit, only two
    // characters count. The last argument suppresses drawing but not the count, which the next
    // call repeats with ink.
    EXPECT_EQ(gFontManager->drawBoundedText(dc, text("ABC"), 50, right, 50, 90, false, true), 2);
    EXPECT_TRUE(inkBox().empty());
    EXPECT_EQ(gFontManager->drawBoundedText(dc, text("ABC"), 50, right, 50, 90, false, false), 2);
    Box ink = inkBox();
    EXPECT_LT(ink.right, 50 + dc.getMargin() + width(dc, "AB"));
    clear();
    // The box is wide enough for everything, so it is the line feed that stops the text. It is not
    // counted here, whereas the wrapping form includes a line end in its result.
    EXPECT_EQ(gFontManager->drawBoundedText(dc, text("AB\nC"), 50, 700, 50, 90, false, false), 2);
    EXPECT_LT(inkBox().right, 50 + dc.getMargin() + width(dc, "AB"));
}

// Adds a common pen position and digit cell width for drawTextUpdate, which compares a new text
// with the old one and returns how many cells it drew.
class TextUpdateTest : public TextLayoutTest {
protected:
    static constexpr int32_t kX = 300;
    static constexpr int32_t kY = 300;
    static constexpr int32_t kDigit = 12;
};

TEST_F(TextUpdateTest, redrawsOnlyWhatChanged)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        int32_t digitWidth;
        int32_t expected;
    };
    // With a digit width, cells are kept only while the punctuation stays at the same index. From
    // "9.999" to "10.000" the point moves from 1 to 2, so all six are drawn. From "123" to "12"
    // three cells are drawn, the third to blank the old digit.
    const Case cases[] = {
        {"oneDigitChanges", "12.345", "12.346", kDigit, 1},
        {"thePointMovesSoAllIsRedrawn", "9.999", "10.000", kDigit, 6},
        {"equalTextsDrawNothing", "1.5", "1.5", kDigit, 0},
        {"withoutDigitWidthEveryCellIsRedrawn", "123", "12", 0, 3},
        {"noPunctuationWithDigitWidthRedrawsAll", "123", "124", kDigit, 3},
    };
    for (int32_t justification : {DeviceContext::kLeft, DeviceContext::kRight}) {
        for (const Case& c : cases) {
            ScrContext dc;
            dc.setJustification(justification);
            clear();
            // An empty old text makes the call draw every cell, which sets up the picture the
            // update then works on.
            gFontManager->drawTextUpdate(dc, text(c.from), text(""), kX, kY, c.digitWidth);
            uint64_t before = screentest::screenHash();
            EXPECT_EQ(gFontManager->drawTextUpdate(dc, text(c.to), text(c.from), kX, kY, c.digitWidth), c.expected)
                << c.name << " " << justification;
            if (c.expected == 0) {
                EXPECT_EQ(screentest::screenHash(), before) << c.name;
            }
            // The picture is the one a full drawing of the new value gives; a shorter value under
            // right justification keeps its blank cells at the right end instead.
            if (justification == DeviceContext::kRight && std::string(c.to).size() < std::string(c.from).size())
                continue;
            // The area reaches 150 pixels to either side of the pen, so it holds the text under
            // both justifications.
            std::vector<uint16_t> updated = grab(kX - 150, kX + 150, kY - 30, kY + 15);
            clear();
            gFontManager->drawTextUpdate(dc, text(c.to), text(""), kX, kY, c.digitWidth);
            EXPECT_EQ(updated, grab(kX - 150, kX + 150, kY - 30, kY + 15)) << c.name << " " << justification;
        }
    }
}

TEST_F(TextUpdateTest, digitsKeepTheirCellsAndPunctuationItsOwnWidth)
{
    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    gFontManager->drawTextUpdate(dc, text("1.1"), text(""), kX, kY, kDigit);
    // Punctuation advances by its own measured width plus one pixel, not by a digit cell.
    int32_t pointAdvance = width(dc, ".") + 1;
    // The last digit's cell starts after one digit cell and the point.
    Box last = inkBox(kX + kDigit + pointAdvance, kX + 2 * kDigit + pointAdvance - 1, kY - 30, kY + 10);
    EXPECT_FALSE(last.empty());
    // Two columns of slack are left after the last cell before the area must be blank.
    Box beyond = inkBox(kX + 2 * kDigit + pointAdvance + 2, kX + 200, kY - 30, kY + 10);
    EXPECT_TRUE(beyond.empty());
}

// A readout's sign sits next to its first digit, as the plain text draws them, yet in its own cell.
TEST_F(TextUpdateTest, aSignStandsNextToTheFirstDigitInsideItsCell)
{
    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    for (const char* value : {"-0.5", "+0.5"}) {
        const std::string sign(value, 1);
        clear();
        int32_t x = kX, y = kY;
        gFontManager->drawString(dc, text((sign + "0").c_str()), x, y, 0);
        const int32_t signWidth = width(dc, sign.c_str());
        // The gap in plain text is measured from ink to ink, splitting the area at the sign's
        // advance so that each side holds one glyph.
        const int32_t plainGap = inkBox(kX + signWidth, kX + 100, kY - 30, kY + 10).left -
                                 inkBox(kX, kX + signWidth - 1, kY - 30, kY + 10).right;
        clear();
        gFontManager->drawTextUpdate(dc, text(value), text(""), kX, kY, kDigit);
        // In the readout the sign owns columns 300 to 311 and the first digit 312 to 323, whatever
        // their natural widths.
        const Box signInk = inkBox(kX, kX + kDigit - 1, kY - 30, kY + 10);
        const Box digitInk = inkBox(kX + kDigit, kX + 2 * kDigit - 1, kY - 30, kY + 10);
        ASSERT_FALSE(signInk.empty()) << value;
        ASSERT_FALSE(digitInk.empty()) << value;
        EXPECT_LE(digitInk.left - signInk.right, plainGap + 1) << value;
        EXPECT_TRUE(inkBox(kX - 20, kX - 1, kY - 30, kY + 10).empty()) << value << ": the sign leaves its cell";
        // A positive value takes the sign away whole.
        gFontManager->drawTextUpdate(dc, text(" 0.5"), text(value), kX, kY, kDigit);
        // The area covers the sign's cell and the 20 columns before it, so any remnant of the sign
        // on either side of the cell's left edge is found.
        EXPECT_TRUE(inkBox(kX - 20, kX + kDigit - 1, kY - 30, kY + 10).empty()) << value;
    }
}

}  // namespace
