// The markup properties dialog: the attribute buttons cycle, the colour target moves the large
// swatch, and only ENTER, FINISH or a touch outside hand the edits back.
#include "ScreenArchiveFixture.h"

#include "archive/PropertiesDialog.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "ui/ButtonControl.h"

#include <vector>

namespace {

int32_t defaults(int index)
{
    int32_t values[7];
    gVideoArchive.getProperties(values);
    return values[index];
}

}  // namespace

using PropertiesDialogTest = ArchiveTest;

TEST_F(PropertiesDialogTest, theAttributeButtonsCycleBackToWhereTheyBegan)
{
    const int32_t start[7] = {0, 0, 1, 0, 2, 0, 0};
    VideoArchiveProperties dialog(start);
    EXPECT_EQ(*dialog.getRect(), ScrRect(175, 120, 625, 480));
    for (int i = 0; i < 4; ++i)
        dialog.handleButton(3);
    EXPECT_EQ(dialog.properties()[2], 1);
    dialog.handleButton(1);
    EXPECT_EQ(dialog.properties()[0], 1);
    dialog.handleButton(1);
    dialog.handleButton(1);
    EXPECT_EQ(dialog.properties()[0], 0);
}

TEST_F(PropertiesDialogTest, theLineTargetMovesTheLargeSwatchAndRecoloursSwatchNine)
{
    const int32_t start[7] = {0, 0, 1, 0, 2, 0, 0};
    VideoArchiveProperties dialog(start);
    EXPECT_EQ(dialog.swatch(2)->getRect()->getWidth(), 70);
    EXPECT_EQ(dialog.swatch(0)->getRect()->getWidth(), 50);
    dialog.handleButton(6);
    EXPECT_EQ(dialog.colourTarget(), 1);
    const auto pendingSize = [&](int index) {
        const ScrRect& r = static_cast<const ButtonControl&>(*dialog.swatch(index)).getPendingRect();
        return r.getRight() - r.getLeft();
    };
    EXPECT_EQ(pendingSize(2), 50);
    EXPECT_EQ(pendingSize(0), 70);
    EXPECT_EQ(VideoArchive::getColor(dialog.colourTarget(), 1), 0xD39C);
    // The large swatch again: the index stays.
    dialog.handleButton(8);
    EXPECT_EQ(dialog.properties()[5], 0);
}

TEST_F(PropertiesDialogTest, quitChangesNothingAndFinishHandsTheCopyBack)
{
    const int32_t start[7] = {0, 0, 1, 0, 2, 0, 0};
    {
        VideoArchiveProperties dialog(start);
        dialog.handleButton(3);
        EXPECT_TRUE(dialog.keyPress(18));  // CANCEL: nothing
        EXPECT_TRUE(dialog.keyPress(19));
    }
    EXPECT_EQ(defaults(2), 1);
    VideoArchiveProperties dialog(start);
    dialog.handleButton(3);
    EXPECT_TRUE(dialog.keyPress(17));
    EXPECT_EQ(defaults(2), 2);
    // A touch outside applies the edits too.
    VideoArchiveProperties outside(start);
    outside.handleButton(1);
    EXPECT_TRUE(outside.touchPress(ScrPoint(10, 10), 0));
    EXPECT_EQ(defaults(0), 1);
}

namespace {

class PropertiesPaintTest : public ScreenArchiveTest {
protected:
    void paint(VideoArchiveProperties& dialog)
    {
        ScrContext dc;
        dc.clearScreen(0xFFFF);
        dialog.paint(dc, 0, 0, 0);
    }
    static int pixelsOf(uint16_t colour, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += screentest::frame(x, y) == colour;
        return n;
    }
    static std::vector<uint16_t> area(int left, int top, int right, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(screentest::frame(x, y));
        return out;
    }
};

}  // namespace

TEST_F(PropertiesPaintTest, theButtonsPaintTheirAttributesThroughTheCommandAndShowTheirValues)
{
    BusRegistrationScope bus;
    const bool running = G_moduleState.load();
    G_moduleState = true;
    CMD_Register("VA Draw Attribute", vaDrawAttributeCommand);
    const int32_t start[7] = {0, 0, 1, 0, 1, 0, 0};  // fill index 1: no fill
    VideoArchiveProperties dialog(start);
    paint(dialog);
    constexpr uint16_t kRed = 0x00F8;
    // The fill button (screen 295, 180) and the large swatch of index 1 (455, 177) carry the cross.
    EXPECT_GT(pixelsOf(kRed, 295, 180, 363, 245), 0);
    EXPECT_GT(pixelsOf(kRed, 455, 177, 524, 246), 0);
    const std::vector<uint16_t> shapeFace = area(195, 310, 262, 375);

    // The line target: swatch 9 loses its cross and the line button shows its bar.
    dialog.handleButton(6);
    paint(dialog);
    EXPECT_EQ(pixelsOf(kRed, 455, 177, 524, 246), 0);
    const uint16_t lineColour = VideoArchive::getColor(1, 0);
    EXPECT_GT(pixelsOf(lineColour, 305, 290, 353, 304), 100);

    // The shape button's overlay follows the shape kind.
    dialog.handleButton(3);
    paint(dialog);
    EXPECT_NE(area(195, 310, 262, 375), shapeFace);
    G_moduleState = running;
}
