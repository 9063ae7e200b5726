/*
 * Paints plain items and separator lines onto a filled screen and reads pixels back to see what
 * was drawn. A separator can name a command that it runs at each paint: a 0 in output cell 0 draws
 * the line, and any other number leaves the background. The test command answers from one global
 * and counts its calls in another, and the fixture resets both before each test.
 */
#include "UiFixture.h"

#include "ui/ButtonControl.h"
#include "ui/GraphicalItem.h"
#include "ui/Window.h"

namespace {

// The two colours must differ, since a pixel check is the only way these tests tell a drawn line
// from an untouched screen.
constexpr uint16_t kItemScreen = 0x1111;
constexpr uint16_t kGrey = 0x18C6;

int32_t gSeparatorAnswer = 0;
int gSeparatorAsked = 0;

// The answer travels in output cell 0, apart from the returned 0. The query is expected to pass no
// parameters.
int32_t answerSeparatorState(ParamList& input, ParamList& output, ParamList&)
{
    ++gSeparatorAsked;
    EXPECT_EQ(input.count(), 0u);
    output.setLong(0, gSeparatorAnswer);
    return 0;
}

class GraphicalItemTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        CMD_Register("Test Separator State", answerSeparatorState);
        gSeparatorAnswer = 0;
        gSeparatorAsked = 0;
        fillScreen(kItemScreen);
    }
    ScrContext mContext;
};

// Painting clears the dirty flag even though no pixel changes, and refused input is reported as
// false so that a caller can offer it elsewhere.
TEST_F(GraphicalItemTest, baseItemTakesNothingAndDrawsNothing)
{
    GraphicalItem item(ScrRect(10, 10, 50, 50), 4);
    EXPECT_FALSE(item.keyPress(13));
    EXPECT_FALSE(item.touchPress(ScrPoint(20, 20), 0));
    item.setDirty(true);
    item.paint(mContext, 0, 0, 0);
    EXPECT_FALSE(item.isDirty());
    EXPECT_EQ(pixel(20, 20), kItemScreen);
    GraphicalItem copy(item);
    EXPECT_EQ(copy.getId(), 4);
    EXPECT_EQ(copy.getRect()->getRight(), 50);
}

TEST_F(GraphicalItemTest, separatorFollowsItsQueryAtEveryPaint)
{
    struct Case {
        const char* name;
        const char* command;
        int32_t answer;
        bool hidden;
        bool drawn;
    };
    const Case cases[] = {
        {"no query: always drawn", nullptr, 1, false, true},
        {"query answers 0", "Test Separator State", 0, false, true},
        {"query answers 1", "Test Separator State", 1, false, false},
        {"query back at 0", "Test Separator State", 0, false, true},
        {"any non-zero hides", "Test Separator State", -3, false, false},
        {"hidden leaves the parent's pixels", nullptr, 0, true, false},
    };
    // Kept apart from the items built per row; it serves only the query count after the loop.
    LineGraphicalItem line(ScrRect(0, 20, 99, 22), 9, kGrey, "Test Separator State");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillScreen(kItemScreen);
        LineGraphicalItem item(ScrRect(0, 20, 99, 22), 9, kGrey, c.command);
        item.setHidden(c.hidden);
        item.setDirty(true);
        gSeparatorAnswer = c.answer;
        // The paint offset is added to the rectangle and both far edges are included: 0..99 by
        // 20..22 at offset 100, 200 covers 100..199 by 220..222. Hence column 200 and row 223 must
        // keep the background.
        item.paint(mContext, 100, 200, 0);
        const uint16_t expected = c.drawn ? kGrey : kItemScreen;
        EXPECT_EQ(pixel(100, 220), expected);
        EXPECT_EQ(pixel(199, 222), expected);
        EXPECT_EQ(pixel(150, 223), kItemScreen);
        EXPECT_EQ(pixel(200, 221), kItemScreen);
        // Holds for the undrawn rows too: a hidden or suppressed line still counts as painted.
        EXPECT_FALSE(item.isDirty());
    }
    // The loop has already run the query several times, so counting starts afresh. Two paints must
    // then ask twice, which rules out a cached answer.
    gSeparatorAsked = 0;
    line.paint(mContext, 0, 0, 0);
    line.paint(mContext, 0, 0, 0);
    EXPECT_EQ(gSeparatorAsked, 2);
}

// Without a usable answer the line is drawn rather than hidden, and the second paint of the same
// item adds no further log line.
TEST_F(GraphicalItemTest, unreadableAnswerDrawsAndIsLoggedOnce)
{
    LogCapture log;
    LineGraphicalItem item(ScrRect(0, 20, 99, 22), 9, kGrey, "Test Silent");
    item.paint(mContext, 0, 0, 0);
    item.paint(mContext, 0, 0, 0);
    EXPECT_EQ(pixel(50, 21), kGrey);
    int lines = 0;
    for (const std::string& l : log.lines())
        lines += l.find("Test Silent") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(GraphicalItemTest, copiesKeepColourAndQuery)
{
    LineGraphicalItem item(ScrRect(1, 2, 3, 4), 5, 0x1234, "Test Separator State");
    LineGraphicalItem copy(item);
    EXPECT_EQ(copy.getColour(), 0x1234);
    EXPECT_EQ(copy.getCommand(), QuickString("Test Separator State"));
    // Starts with other values and no query, so what is checked below can only have come from the
    // assignment.
    LineGraphicalItem other(ScrRect(0, 0, 0, 0), 0, 0, nullptr);
    other = item;
    EXPECT_EQ(other.getColour(), 0x1234);
    EXPECT_EQ(other.getId(), 5);
    EXPECT_EQ(other.getCommand(), QuickString("Test Separator State"));
}

TEST_F(GraphicalItemTest, touchOnASeparatorReachesTheButtonUnderIt)
{
    Window window(ScrRect(0, 0, 300, 300), 1);
    window.addChild(CountPtr<Control>(new ButtonControl(ScrRect(10, 10, 100, 60), 3, "Test Press", 0xFFFF, 0, 0, false,
                                                        nullptr, 0, nullptr, nullptr, false, nullptr, false)));
    // Added after the button and lying across its rows 30 to 32, so the touch at 50, 31 falls
    // inside both. The separator must not take it, or button 3 would never send its command.
    window.addChild(CountPtr<Control>(new LineGraphicalItem(ScrRect(10, 30, 100, 32), 4, kGrey, nullptr)));
    EXPECT_TRUE(window.touchPress(ScrPoint(50, 31), 0));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, "Test Press");
    EXPECT_EQ(calls()[0].id, 3);
    EXPECT_FALSE(window.keyPress(13));
}

}  // namespace
