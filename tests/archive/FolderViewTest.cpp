// The folder view over the real image store and list: the selection as it scrolls, the sort
// headers, the check marks a touch sets, the keys it keeps and passes on, and its commands.
#include "ArchiveFixture.h"

#include "archive/ArchiveCommands.h"
#include "archive/VAFolderViewWindow.h"
#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"

namespace folderViewTest {

class FolderView : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        mWasRunning = G_moduleState.load();
        G_moduleState = true;
        registerArchiveCommands();
        gLastFeature = CountPtr<Feature>();
        gVideoArchiveImageStore.load();
    }
    void TearDown() override
    {
        G_moduleState = mWasRunning;
        ArchiveTest::TearDown();
    }
    // Images archived internally, the view built and loaded.
    void fill(int images)
    {
        for (int i = 0; i < images; ++i) {
            CountPtr<VqfImage> image;
            int32_t id = 0;
            ASSERT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, archiveTime(1 + i % 28, 0, 110, 8)));
        }
        mView = new VAFolderViewWindow;
        view().load();
    }
    VAFolderViewWindow& view() { return static_cast<VAFolderViewWindow&>(*mView); }
    static int32_t press(int16_t id)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(id));
        ParamList output;
        return CMD_Execute("VA Handle Folder Press", input, output);
    }

    CountPtr<Control> mView;
    bool mWasRunning = false;
    BusRegistrationScope mBus;
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
};

TEST_F(FolderView, pageDownFillsTheTenRowsAndStopsAtTheLastImage)
{
    fill(25);
    EXPECT_EQ(gFolderViewWindow, &view());
    // The load selects the newest image, here the last of the folder.
    EXPECT_EQ(view().getSelectedIndex(), 24);
    EXPECT_EQ(view().getTopIndex(), 15);
    for (int i = 0; i < 3; ++i)
        view().scroll(2);
    EXPECT_EQ(view().getSelectedIndex(), 0);
    view().pressRow(9);
    ASSERT_EQ(view().getSelectedRow(), 9);
    ASSERT_EQ(view().getTopIndex(), 0);
    view().scroll(3);
    EXPECT_EQ(view().getTopIndex(), 10);
    EXPECT_EQ(view().getSelectedIndex(), 19);
    view().scroll(3);
    EXPECT_EQ(view().getTopIndex(), 15);
    EXPECT_EQ(view().getSelectedIndex(), 24);
    // From row 3 at top 5: the last row of the page.
    view().scroll(2);
    view().scroll(2);
    ASSERT_EQ(view().getTopIndex(), 5);
    view().pressRow(3);
    view().scroll(3);
    EXPECT_EQ(view().getSelectedRow(), 9);
    EXPECT_EQ(view().getSelectedIndex(), 14);
    // Past the first row and the list's end nothing moves.
    view().scroll(2);
    view().scroll(2);
    view().scroll(2);
    EXPECT_EQ(view().getSelectedIndex(), 0);
    view().scroll(0);
    EXPECT_EQ(view().getSelectedIndex(), 0);
}

TEST_F(FolderView, theTitleHeaderCyclesDescendingAscendingAndUnsorted)
{
    fill(3);
    for (const int32_t mode : {5, 6, 0}) {
        press(4);
        EXPECT_EQ(gVideoArchiveImageList.getSortMode(), mode);
        EXPECT_EQ(static_cast<HeaderBoxControl*>(view().header(2))->getIndicator(), mode == 0 ? 0 : mode - 4);
    }
    press(3);
    EXPECT_EQ(gVideoArchiveImageList.getSortMode(), 3);
    EXPECT_EQ(static_cast<HeaderBoxControl*>(view().header(2))->getIndicator(), 0);
}

TEST_F(FolderView, aTouchOfTheSelectedRowChecksItAndAnotherRowFollowsWhileAnyIsChecked)
{
    fill(4);
    press(5);  // row 0
    ASSERT_EQ(view().getSelectedRow(), 0);
    EXPECT_FALSE(gVideoArchiveImageList.isChecked(0));
    press(5);
    EXPECT_TRUE(gVideoArchiveImageList.isChecked(0));
    press(7);  // row 2: selected and checked too
    EXPECT_EQ(view().getSelectedRow(), 2);
    EXPECT_TRUE(gVideoArchiveImageList.isChecked(2));
    EXPECT_FALSE(gVideoArchiveImageList.isChecked(1));
    // A row past the list's end selects nothing.
    press(5 + 8);
    EXPECT_EQ(view().getSelectedRow(), 2);

    // Check-all takes the opposite of the top entry's mark, for every entry.
    CMD_Execute("VA Check Item");
    EXPECT_EQ(gVideoArchiveImageList.countChecked(), 0);
    CMD_Execute("VA Check Item");
    EXPECT_EQ(gVideoArchiveImageList.countChecked(), 4);

    // A row's texts and mark; an empty row has none.
    String texts[3];
    ParamList input;
    input.setShort(0, 5);
    for (uint32_t i = 0; i < 3; ++i)
        input.setPointer(1 + i, &texts[i]);
    ParamList output;
    CMD_Execute("VA Get File Name", input, output);
    int32_t checked = 0;
    output.getLong(0, checked);
    EXPECT_EQ(checked, 1);
    EXPECT_GT(texts[0].length(), 0u);
    input.setShort(0, 5 + 9);
    CMD_Execute("VA Get File Name", input, output);
    output.getLong(0, checked);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(texts[0].length(), 0u);
}

TEST_F(FolderView, thePreviewNarrowsTheRowsAndHidesTheOtherHeaders)
{
    fill(2);
    press(0);
    EXPECT_TRUE(view().isPreviewMode());
    EXPECT_TRUE(view().header(1)->isHidden());
    EXPECT_TRUE(view().header(2)->isHidden());
    for (int32_t j = 0; j < VAFolderViewWindow::kRows; ++j) {
        const ScrRect r = *view().entry(j)->getRect();
        EXPECT_EQ(r.getLeft(), 25);
        EXPECT_EQ(r.getTop(), 42 + 31 * j);
        EXPECT_EQ(r.getRight(), 240);
        EXPECT_EQ(r.getBottom(), 73 + 31 * j);
    }
    press(1);
    EXPECT_FALSE(view().isPreviewMode());
    EXPECT_FALSE(view().header(1)->isHidden());
    EXPECT_EQ(view().entry(0)->getRect()->getRight(), 769);
}

TEST_F(FolderView, cancelOnAnEmptyInternalListResetsTheTableUnaskedAndPowerPassesOn)
{
    fill(0);
    EXPECT_EQ(view().getSelectedRow(), -1);
    CountPtr<VqfImage> orphan;
    int32_t id = 0;
    ASSERT_TRUE(gVideoArchiveImageStore.archiveImage(orphan, id, archiveTime(1, 0, 110, 8)));
    gVideoArchiveImageList.clear();  // the list shows none of it
    EXPECT_TRUE(view().keyPress(kKeyCancel));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(gVideoArchiveImageStore.entry(0).used, 0u);
    EXPECT_FALSE(view().keyPress(kKeyPower));
    EXPECT_TRUE(view().keyPress(kKeyDigit0));
}

}  // namespace folderViewTest
