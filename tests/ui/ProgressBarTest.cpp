/*
 * Checks a progress bar pixel by pixel: how a percentage becomes a width, what the frame looks
 * like, and when nothing may be drawn. setPercent() limits and stores the value and paints at
 * once, without going through the paint scheduler, so the tests fill the screen with 0x1111, set a
 * value and count colours straight away. A bar painted by its parent takes an offset instead.
 */
#include "ChoiceFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "ui/ProgressBar.h"

#include <cmath>

namespace {

// 506 pixels wide: the bar travels 500.
constexpr int kBarLeft = 150;
// Both edges belong to the bar: 655 - 150 + 1 = 506 columns, less 3 at each side, leaves 500 for
// the travel.
constexpr int kBarRight = 655;
constexpr int kBarTop = 410;
constexpr int kBarBottom = 430;
constexpr uint16_t kGreen = 0xE007;

class ProgressBarTest : public ChoiceTest {
protected:
    ProgressBar mBar{ScrRect(kBarLeft, kBarTop, kBarRight, kBarBottom), 3, 0, kGreen};
};

struct PercentCase {
    double percent;
    double stored;
    int width;
};

TEST_F(ProgressBarTest, BarWidthFollowsThePercentageAndIsDrawnAtOnce)
{
    // Values are limited to 0 to 100, and the width is 5 pixels per percent with the fraction cut
    // off: 33.3 gives 166.5 and so 166, while 0.1 gives 0.5 and so no bar at all.
    const PercentCase cases[] = {
        {0, 0, 0},     {50, 50, 250}, {100, 100, 500},   {150, 100, 500},   {-20, 0, 0},
        {0.1, 0.1, 0}, {0.2, 0.2, 1}, {33.3, 33.3, 166}, {99.9, 99.9, 499},
    };
    for (const PercentCase& c : cases) {
        fillScreen(0x1111);
        mBar.setPercent(c.percent);
        EXPECT_EQ(mBar.getPercent(), c.stored) << c.percent;
        EXPECT_EQ(mBar.barWidth(), c.width) << c.percent;
        EXPECT_EQ(countColor(kBarLeft, kBarRight, kBarTop + 10, kBarTop + 10, kGreen), c.width) << c.percent;
        // The frame is 21 rows high, 410 to 430; with 3 rows kept free at top and bottom, the
        // green covers 15.
        EXPECT_EQ(countColor(kBarLeft, kBarRight, kBarTop, kBarBottom, kGreen), c.width * 15) << c.percent;
        if (c.width > 0) {
            EXPECT_EQ(pixel(kBarLeft + 3, kBarTop + 3), kGreen) << c.percent;
            EXPECT_EQ(pixel(kBarLeft + 2 + c.width, kBarBottom - 3), kGreen) << c.percent;
        }
        EXPECT_EQ(pixel(kBarLeft + 3 + c.width, kBarTop + 10), 0xFFFF) << c.percent;
        EXPECT_EQ(pixel(kBarLeft + 2, kBarTop + 10), 0xFFFF) << "one clear column inside the frame: " << c.percent;
        EXPECT_FALSE(mBar.isDirty()) << c.percent;
    }
    EXPECT_TRUE(takePaintEvents().empty()) << "drawn without the paint scheduler";
    mBar.setPercent(100);
    EXPECT_EQ(pixel(kBarRight - 3, kBarTop + 10), kGreen) << "a full bar ends three pixels inside the edge";
    EXPECT_EQ(pixel(kBarRight - 2, kBarTop + 10), 0xFFFF);
}

TEST_F(ProgressBarTest, ZeroPercentShowsOnlyTheTwoRingFrame)
{
    const uint16_t fg = kColorSchemes[0].foreground;
    const uint16_t bg = kColorSchemes[0].background;
    fillScreen(0x1111);
    ScrContext reference;
    drawShadedBox(reference, kBarLeft, kBarRight, kBarTop, kBarBottom, fg, bg, 2, 0);
    // The grabbed area is one pixel larger on each side than the bar, so that drawing outside its
    // rectangle would show as a difference too.
    std::vector<uint16_t> expected = grab(kBarLeft - 1, kBarRight + 1, kBarTop - 1, kBarBottom + 1);
    fillScreen(0x1111);
    mBar.setPercent(0);
    EXPECT_EQ(grab(kBarLeft - 1, kBarRight + 1, kBarTop - 1, kBarBottom + 1), expected);
    // Inside the two rings remain 506 - 4 = 502 columns and 21 - 4 = 17 rows, all in the
    // background colour.
    EXPECT_EQ(countColor(kBarLeft + 2, kBarRight - 2, kBarTop + 2, kBarBottom - 2, bg), 502 * 17);
    // The outer ring in the foreground, the second halfway to the background.
    EXPECT_EQ(pixel(kBarLeft, kBarTop + 10), fg);
    EXPECT_EQ(pixel(kBarRight, kBarTop + 10), fg);
    EXPECT_EQ(pixel(kBarLeft + 100, kBarBottom), fg);
    EXPECT_EQ(pixel(kBarLeft + 1, kBarTop + 10), blendColor(fg, bg, 127));

    // The frame of a filled bar is the same.
    mBar.setPercent(100);
    std::vector<uint16_t> full = grab(kBarLeft - 1, kBarRight + 1, kBarTop - 1, kBarBottom + 1);
    for (size_t i = 0; i < full.size(); ++i) {
        // Green pixels belong to the bar and are skipped; the rest must match the empty bar at the
        // same index.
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
    // The value is stored although the bar is hidden, but all 506 * 21 pixels keep the marker
    // colour.
    mBar.setPercent(40);
    EXPECT_EQ(mBar.getPercent(), 40);
    EXPECT_EQ(countColor(kBarLeft, kBarRight, kBarTop, kBarBottom, 0x1111), 506 * 21);
    EXPECT_TRUE(mBar.isDirty()) << "a hidden bar stays due for its next paint";

    mBar.setHidden(false);
    // Setting the same 40 again must still draw, since the hidden bar never showed it: 40 percent
    // of 500 is 200 pixels.
    mBar.setPercent(40);
    EXPECT_EQ(countColor(kBarLeft, kBarRight, kBarTop + 10, kBarTop + 10, kGreen), 200);
    fillScreen(0x1111);
    mBar.setPercent(std::nan(""));
    EXPECT_EQ(mBar.getPercent(), 40);
    EXPECT_EQ(countColor(kBarLeft, kBarRight, kBarTop, kBarBottom, 0x1111), 506 * 21) << "not a number: nothing drawn";

    // In an ordinary paint the bar follows its parent's frame.
    fillScreen(0x1111);
    ScrContext context;
    // The offset moves the bar 100 pixels left and 20 down. Its left edge is then at 50 and its
    // top row at 430, so (49, 430) stays untouched while (50, 430) is part of the frame.
    mBar.paint(context, -100, 20, 0);
    EXPECT_EQ(countColor(kBarLeft - 100, kBarRight - 100, kBarTop + 30, kBarTop + 30, kGreen), 200);
    EXPECT_EQ(pixel(kBarLeft - 101, kBarTop + 20), 0x1111);
    EXPECT_NE(pixel(kBarLeft - 100, kBarTop + 20), 0x1111);
}

}  // namespace
