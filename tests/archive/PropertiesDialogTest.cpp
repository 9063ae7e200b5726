// The markup properties dialog: the attribute buttons cycle, the colour target moves the large
// swatch, and only ENTER, FINISH or a touch outside hand the edits back.
#include "ArchiveFixture.h"

#include "archive/PropertiesDialog.h"
#include "ui/ButtonControl.h"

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
