/*
 * Checks the pixel store behind the calibration trace, which draws points and lines on the screen
 * and remembers each point with a generation number. Erasing takes the oldest generation and
 * copies its pixels back from the saved screen, so a trace can fade from its tail. The tests look
 * at both sides: the colours on the screen and the records left in the stack.
 */
#include "AxisWindowsFixture.h"

#include "axisbd/windows/EcPixelStack.h"
#include "graphicsapi/core/FrameBuffer.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::vector<std::pair<int, int>>;

constexpr uint16_t kInk = 0x8C01;
constexpr uint16_t kPaper = 0x1234;

class EcPixelStackTest : public AxisWindowsTest {
protected:
    // The paper is laid after the base set-up, once there is a screen to fill; inked() then tells
    // drawn pixels from it by their exact colour.
    void SetUp() override
    {
        AxisWindowsTest::SetUp();
        fillScreen(kPaper);
    }
    void TearDown() override
    {
        // The buffer comes from saveScreen's new[], so it is released with delete[]; for tests
        // that saved nothing the pointer is null and this does nothing.
        delete[] gSavedScreen;
        gSavedScreen = nullptr;
        AxisWindowsTest::TearDown();
    }
    // The pixels in ink within the box (0, 0)-(20, 20), column by column.
    static Pixels inked()
    {
        Pixels out;
        for (int x = 0; x <= 20; ++x)
            for (int y = 0; y <= 20; ++y)
                if (pixel(x, y) == kInk)
                    out.push_back({x, y});
        return out;
    }
    // Must run before anything is drawn: the copy is what erasing puts back, so ink already on the
    // screen would return with it.
    static void saveScreen()
    {
        gSavedScreen = new uint16_t[800 * 600];
        ScrContext context;
        ASSERT_TRUE(context.copyScreen(gSavedScreen));
    }
};

TEST_F(EcPixelStackTest, LinesFromThePreviousPointLeaveThatPointOut)
{
    struct Row {
        const char* name;
        int x0, y0, x1, y1;
        Pixels expected;
    };
    // The expected pixels are in the order in which inked() scans, by x and then y, whatever the
    // drawing direction. Leftwards from (3, 2) therefore lists x = 0, 1, 2, without the starting
    // point.
    const Row rows[] = {
        {"a point", 10, 5, 10, 5, {}},
        {"rightwards", 0, 0, 3, 0, {{1, 0}, {2, 0}, {3, 0}}},
        {"leftwards", 3, 2, 0, 2, {{0, 2}, {1, 2}, {2, 2}}},
        {"upwards", 4, 9, 4, 6, {{4, 6}, {4, 7}, {4, 8}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fillScreen(kPaper);
        EcPixelStack stack;
        stack.drawLine(row.x0, row.y0, row.x1, row.y1, 7, kInk);
        EXPECT_EQ(inked(), row.expected);
        EXPECT_EQ(stack.size(), static_cast<int32_t>(row.expected.size()));
    }
}

TEST_F(EcPixelStackTest, ASlopedSegmentIsSymmetricWithBothEndsAndOnePixelPerColumn)
{
    for (const auto& end : std::vector<std::pair<int, int>>{{8, 3}, {3, 8}, {8, 0 + 1}}) {
        SCOPED_TRACE(end.first * 10 + end.second);
        fillScreen(kPaper);
        EcPixelStack stack;
        stack.drawLine(0, 0, end.first, end.second, 1, kInk);
        const Pixels pixels = inked();
        const int major = std::max(end.first, end.second);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(major + 1));
        std::set<std::pair<int, int>> set(pixels.begin(), pixels.end());
        EXPECT_TRUE(set.count({0, 0}) == 1 && set.count(end) == 1);
        // Symmetric about the middle; the middle pixel of an odd count has no partner.
        const bool xMajor = end.first >= end.second;
        // Turning the segment half round must map it onto itself: for the end (8, 3), a pixel at
        // (1, 0) requires one at (7, 3).
        for (const auto& p : pixels) {
            if ((xMajor ? p.first : p.second) * 2 != major) {
                EXPECT_EQ(set.count({end.first - p.first, end.second - p.second}), 1u) << p.first << "," << p.second;
            }
        }
        EXPECT_EQ(stack.size(), major + 1);
    }
}

TEST_F(EcPixelStackTest, ErasingPutsBackTheSavedScreenOneGenerationAtATime)
{
    saveScreen();
    EcPixelStack stack;
    stack.plot(1, 1, false, 4, kInk);
    stack.plot(2, 1, false, 4, kInk);
    stack.plot(1, 3, true, 5, kInk);  // swapped: (3, 1)
    EXPECT_EQ(pixel(3, 1), kInk);

    // The argument is the lowest generation that may be erased. With 5 the oldest, 4, stays; with
    // 4 it goes and 5 becomes the oldest; with 0 the last one goes too.
    stack.eraseOldest(5);
    EXPECT_EQ(inked().size(), 3u) << "the oldest generation 4 lies below the limit";
    stack.eraseOldest(4);
    EXPECT_EQ(pixel(1, 1), kPaper);
    EXPECT_EQ(pixel(2, 1), kPaper);
    EXPECT_EQ(pixel(3, 1), kInk) << "exactly one generation per call";
    int32_t oldest = 0;
    ASSERT_TRUE(stack.oldestGeneration(oldest));
    EXPECT_EQ(oldest, 5);
    EXPECT_EQ(stack.size(), 3) << "erasing does not lower the count";
    stack.eraseOldest(0);
    EXPECT_FALSE(stack.oldestGeneration(oldest));
    EXPECT_TRUE(inked().empty());

    // Records are reused, and clear restores nothing.
    stack.plot(5, 5, false, 9, kInk);
    stack.clear();
    EXPECT_EQ(stack.size(), 0);
    EXPECT_EQ(pixel(5, 5), kInk);
    // The records are already gone, so there is nothing to restore and the ink stays.
    stack.eraseOldest(0);
    EXPECT_EQ(pixel(5, 5), kInk);
}

TEST_F(EcPixelStackTest, WithoutASavedScreenErasingOnlyForgets)
{
    EcPixelStack stack;
    stack.plot(6, 6, false, 1, kInk);
    stack.plot(6, 7, false, 2, kInk);
    // Removing takes the record of (6, 7) away by its position; the erase then drops the one left
    // for (6, 6), whose pixel keeps its ink for want of a saved copy.
    stack.remove(6, 7);
    stack.eraseOldest(0);
    EXPECT_EQ(pixel(6, 6), kInk);
    int32_t oldest = 0;
    EXPECT_FALSE(stack.oldestGeneration(oldest)) << "both records are gone";
}

}  // namespace
