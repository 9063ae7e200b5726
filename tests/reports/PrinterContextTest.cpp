#include "reports/PrinterContext.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PrinterContext, screenPixelsInsideThePageAreTakenAndNothingPrints)
{
    const std::vector<uint16_t> screen(800 * 600, 0x1234);
    PrinterContext page;
    page.clear(PrinterContext::kWhite);
    EXPECT_TRUE(page.isEmpty());
    EXPECT_TRUE(page.copyScreenPixels(0, 663, 0, 463, 800, screen.data()));
    EXPECT_EQ(page.usedRight(), 663);
    EXPECT_EQ(page.usedBottom(), 463);
    struct Box {
        int32_t left, right, top, bottom, row;
    };
    for (Box box : {Box{-1, 10, 0, 10, 800}, Box{0, 2401, 0, 10, 3000}, Box{0, 10, 0, 3301, 800}, Box{5, 5, 0, 10, 800},
                    Box{0, 900, 0, 10, 800}}) {
        EXPECT_FALSE(page.copyScreenPixels(box.left, box.right, box.top, box.bottom, box.row, screen.data()))
            << box.left << " " << box.right << " " << box.bottom;
    }
    EXPECT_FALSE(page.copyScreenPixels(0, 10, 0, 10, 800, nullptr));
    EXPECT_EQ(page.usedRight(), 663);
    EXPECT_FALSE(page.print());
    page.clear(PrinterContext::kWhite);
    EXPECT_TRUE(page.isEmpty());
}
