/*
 * Checks the prompt to select a tolerance by its pixels: its place, its size and the font size
 * left in the context.
 */
#include "WindowFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "text/TextList.h"
#include "tolerances/windows/ToleranceWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SelectPromptTest : public WindowTest {
protected:
    // The whole screen's ink, a row a line.
    static std::string screenInk() { return inkAt(0, 0, kScreenWidth - 1, kScreenHeight - 1); }
};

TEST_F(SelectPromptTest, drawsTheKeysTextAtTheOffsetInTwelvePointAndKeepsTheContextsState)
{
    gCurrentText->insert("SelTolFromBelow", "Select a tolerance from below");
    ScrContext dc;
    dc.setColor(0);
    // Differs from the 12 used for the prompt, so a size that was not put back shows.
    dc.setFontSize(20);
    fillScreen(0xFFFF);
    drawTolSelectPrompt(dc, 30, 40);
    EXPECT_EQ(dc.getFontSize(), 20);
    const std::string prompt = screenInk();
    // The index runs along the rows, so the remainder is the column and the quotient the row of
    // the topmost ink.
    const size_t first = prompt.find('#');
    ASSERT_NE(first, std::string::npos);
    EXPECT_GE(int(first % kScreenWidth), 155 + 30 - 2) << "left of the offset";
    EXPECT_GE(int(first / kScreenWidth), 40 + 255 - 20) << "above the offset's line";

    // The same text drawn by hand at (30 + 155, 40 + 255) in 12 point.
    fillScreen(0xFFFF);
    dc.setFontSize(12);
    int32_t x = 185, y = 295;
    drawString(dc, String("Select a tolerance from below"), x, y);
    EXPECT_TRUE(screenInk() == prompt) << "another text, place or size";
}

}  // namespace
