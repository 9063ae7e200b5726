#include "ChoiceFixture.h"

#include "graphicsapi/DrawPrimitives.h"
#include "graphicsapi/ScreenColor.h"
#include "ui/ProgressBar.h"

#include <cmath>

namespace {

// 506 pixels wide: the bar travels 500.
constexpr int kLeft = 150;
constexpr int kRight = 655;
constexpr int kTop = 410;
constexpr int kBottom = 430;
constexpr uint16_t kGreen = 0xE007;

class ProgressBarTest : public ChoiceTest {
protected:
    ProgressBar mBar{ScrRect(kLeft, kTop, kRight, kBottom), 3, 0, kGreen};
};

struct PercentCase {
    double percent;
    double stored;
    int width;
};

TEST_F(ProgressBarTest, BarWidthFollowsThePercentageAndIsDrawnAtOnce)
{
    const PercentCase cases[] = {
        {0, 0, 0},     {50, 50, 250}, {100, 100, 500},   {150, 100, 500},   {-20, 0, 0},
        {0.1, 0.1, 0}, {0.2, 0.2, 1}, {33.3, 33.3, 166}, {99.9, 99.9, 499},
    };
    for (const PercentCase& c : cases) {
        fillScreen(0x1111);
        mBar.setPercent(c.percent);
        EXPECT_EQ(mBar.getPercent(), c.stored) << c.percent;
        EXPECT_EQ(mBar.barWidth(), c.width) << c.percent;
        EXPECT_EQ(countColor(kLeft, kRight, kTop + 10, kTop + 10, kGreen), c.width) << c.percent;
        EXPECT_EQ(countColor(kLeft, kRight, kTop, kBottom, kGreen), c.width * 15) << c.percent;
        if (c.width > 0) {
            EXPECT_EQ(pixel(kLeft + 3, kTop + 3), kGreen) << c.percent;
            EXPECT_EQ(pixel(kLeft + 2 + c.width, kBottom - 3), kGreen) << c.percent;
        }
        EXPECT_EQ(pixel(kLeft + 3 + c.width, kTop + 10), 0xFFFF) << c.percent;
        EXPECT_EQ(pixel(kLeft + 2, kTop + 10), 0xFFFF) << "one clear column inside the frame: " << c.percent;
        EXPECT_FALSE(mBar.isDirty()) << c.percent;
    }
    EXPECT_TRUE(takePaintEvents().empty()) << "drawn without the paint scheduler";
    mBar.setPercent(100);
    EXPECT_EQ(pixel(kRight - 3, kTop + 10), kGreen) << "a full bar ends three pixels inside the edge";
    EXPECT_EQ(pixel(kRight - 2, kTop + 10), 0xFFFF);
}

TEST_F(ProgressBarTest, ZeroPercentShowsOnlyTheTwoRingFrame)
{
    const uint16_t fg = kColorSchemes[0].foreground;
    const uint16_t bg = kColorSchemes[0].background;
    fillScreen(0x1111);
    ScrContext reference;
    drawShadedBox(reference, kLeft, kRight, kTop, kBottom, fg, bg, 2, 0);
    std::vector<uint16_t> expected = grab(kLeft - 1, kRight + 1, kTop - 1, kBottom + 1);
    fillScreen(0x1111);
    mBar.setPercent(0);
    EXPECT_EQ(grab(kLeft - 1, kRight + 1, kTop - 1, kBottom + 1), expected);
    EXPECT_EQ(countColor(kLeft + 2, kRight - 2, kTop + 2, kBottom - 2, bg), 502 * 17);
    // The outer ring in the foreground, the second halfway to the background.
    EXPECT_EQ(pixel(kLeft, kTop + 10), fg);
    EXPECT_EQ(pixel(kRight, kTop + 10), fg);
    EXPECT_EQ(pixel(kLeft + 100, kBottom), fg);
    EXPECT_EQ(pixel(kLeft + 1, kTop + 10), blendColor(fg, bg, 127));

    // The frame of a filled bar is the same.
    mBar.setPercent(100);
    std::vector<uint16_t> full = grab(kLeft - 1, kRight + 1, kTop - 1, kBottom + 1);
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] != kGreen) {
            EXPECT_EQ(full[i], expected[i]) << i;
        }
    }
}

TEST_F(ProgressBarTest, HiddenBarDrawsNothingAndBadValuesAreRefused)
{
    mBar.setHidden(true);
    mBar.setDirty(true);
    fillScreen(0x1111);
    mBar.setPercent(40);
    EXPECT_EQ(mBar.getPercent(), 40);
    EXPECT_EQ(countColor(kLeft, kRight, kTop, kBottom, 0x1111), 506 * 21);
    EXPECT_TRUE(mBar.isDirty()) << "a hidden bar stays due for its next paint";

    mBar.setHidden(false);
    mBar.setPercent(40);
    EXPECT_EQ(countColor(kLeft, kRight, kTop + 10, kTop + 10, kGreen), 200);
    fillScreen(0x1111);
    mBar.setPercent(std::nan(""));
    EXPECT_EQ(mBar.getPercent(), 40);
    EXPECT_EQ(countColor(kLeft, kRight, kTop, kBottom, 0x1111), 506 * 21) << "not a number: nothing drawn";

    // In an ordinary paint the bar follows its parent's frame.
    fillScreen(0x1111);
    ScrContext context;
    mBar.paint(context, -100, 20, 0);
    EXPECT_EQ(countColor(kLeft - 100, kRight - 100, kTop + 30, kTop + 30, kGreen), 200);
    EXPECT_EQ(pixel(kLeft - 101, kTop + 20), 0x1111);
    EXPECT_NE(pixel(kLeft - 100, kTop + 20), 0x1111);
}

}  // namespace
