/*
 * Tests the left side of the main screen: the feature list with its DRO button, the scroll keys
 * and the point count pane. The fixture puts a real side window on the desktop with an empty
 * global feature list, and the tests drive it by mode word, touch or paint. The layout that the
 * mode word picks also sets how many rows the global feature list shows, 9 or 6, so the window and
 * the list have to be checked together. Painting is judged by pixels: a test fills or paints the
 * screen, keeps an area, and compares it after the next step.
 */
#include "ScreenFixture.h"

#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "features/core/PointFeature.h"
#include "graphicsapi/core/FontManager.h"
#include "programs/core/ProgramCursor.h"
#include "screens/core/MainLeftSideWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/PadIcons.h"
#include "screens/shell/FeatureListCommands.h"
#include "services/PartModel.h"
#include "storage/TokenFile.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"

#include <vector>

namespace {

// The tops of the feature rows (ids below 1022) and the DRO button's rectangle.
struct ListShape {
    // Tops are in the list's own coordinates: a row top of 58 lies at screen y 153, since the list
    // starts at 95.
    std::vector<int32_t> rowTops;
    ScrRect droButton;
};

// Sorts the children by id: the DRO button gives its rectangle, and any other child counts as a
// row. A child added to the list for another purpose would turn up in rowTops and fail the layout
// test.
ListShape shapeOf(Control* list)
{
    ListShape shape;
    ControlList* children = list->getChildren();
    ControlIterator it(*children);
    CountPtr<Control> child;
    for (it.first(); it.get(child); it.next()) {
        if (child->getId() == WID_DRO_BUTTON)
            shape.droButton = *child->getRect();
        else
            shape.rowTops.push_back(child->getRect()->getTop());
    }
    return shape;
}

// Rows lie 36 apart: rowsFrom(22, 9) gives 22, 58, 94 and so on up to 310, and rowsFrom(22, 6)
// ends at 202.
std::vector<int32_t> rowsFrom(int32_t first, int32_t count)
{
    std::vector<int32_t> tops;
    for (int32_t i = 0; i < count; ++i)
        tops.push_back(first + 36 * i);
    return tops;
}

class LeftSide : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // A font manager that is already there is used and left alone; TearDown deletes only one
        // that was made here.
        mOwnFonts = gFontManager == nullptr;
        if (mOwnFonts) {
            ASSERT_TRUE(createFontManager());
        }
        CMD_Register("Select Feature", selectFeatureCommand);
        CMD_Register("Get Feature Info", getFeatureInfoCommand);
        // The list is made before the side window, because the tests expect it to have the pane's
        // 9 rows as soon as SetUp ends.
        gFeatureList = new FeatureList;
        testUnit().setMeasuring(false);
        testUnit().setViewMode(1);
        mSide = new MainLeftSideWindow;
        gDesktop->addChild(CountPtr<Control>(mSide));
        fillScreen(0x0000);
    }

    void TearDown() override
    {
        // The desktop holds the window's reference and mSide is a plain pointer, so it is cleared
        // before the base tears down. The feature list is released only after that.
        mSide = nullptr;
        testUnit().setViewMode(1);
        UiTest::TearDown();
        gLastFeature = nullptr;
        gFeatureList = nullptr;
        if (mOwnFonts)
            deleteFontManager();
    }

    // Paints straight to the screen at offset 0. Nothing is cleared first, so what an earlier
    // paint left stays unless this one paints over it.
    void paintSide()
    {
        ScrContext context;
        mSide->paint(context, 0, 0, 0);
    }

    // Both edges are included, and pixels come row by row: area(10, 125, 95, 508) has 116 * 414
    // values.
    static std::vector<uint16_t> area(int left, int right, int top, int bottom)
    {
        std::vector<uint16_t> out;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                out.push_back(pixel(x, y));
        return out;
    }

    MainLeftSideWindow* mSide = nullptr;
    bool mOwnFonts = false;
};

TEST_F(LeftSide, theLayoutFollowsTheLowBitsOfTheModeWord)
{
    EXPECT_EQ(mSide->getRect()->getLeft(), 0);
    EXPECT_EQ(mSide->getRect()->getTop(), 95);
    EXPECT_EQ(mSide->getRect()->getRight(), 135);
    EXPECT_EQ(mSide->getRect()->getBottom(), 599);
    Control* tall = mSide->tallList();
    ASSERT_NE(tall, nullptr);
    EXPECT_TRUE(mSide->hasChild(tall));
    const ListShape tallShape = shapeOf(tall);
    EXPECT_EQ(tallShape.rowTops, rowsFrom(22, 9));
    EXPECT_EQ(tallShape.droButton.getLeft(), 2);
    EXPECT_EQ(tallShape.droButton.getTop(), 362);
    EXPECT_EQ(tallShape.droButton.getRight(), 114);
    EXPECT_EQ(tallShape.droButton.getBottom(), 411);
    EXPECT_EQ(gFeatureList->getMax(), 9);
    EXPECT_EQ(gProgramCursor.getVisibleRows(), 9);

    // The word is a view mode times 256 plus the layout's low bits. Low bits of 2 bring the short
    // list and the point count pane, with the DRO button 100 higher, at 262 instead of 362.
    mSide->setMode(1 * 256 + 2);
    EXPECT_FALSE(mSide->hasChild(tall));
    EXPECT_TRUE(mSide->hasChild(mSide->pointCountPane()));
    EXPECT_TRUE(mSide->hasChild(mSide->shortList()));
    const ListShape shortShape = shapeOf(mSide->shortList());
    EXPECT_EQ(shortShape.rowTops, rowsFrom(22, 6));
    EXPECT_EQ(shortShape.droButton.getTop(), 262);
    EXPECT_EQ(shortShape.droButton.getBottom(), 311);
    EXPECT_EQ(gFeatureList->getMax(), 6);

    // The same low bits again: nothing changes and nothing is marked.
    mSide->setDirty(false);
    mSide->setMode(4 * 256 + 2);
    EXPECT_FALSE(mSide->isDirty());

    for (int32_t word : {3, 0}) {
        SCOPED_TRACE(word);
        mSide->setMode(word);
        EXPECT_TRUE(mSide->hasChild(tall));
        EXPECT_FALSE(mSide->hasChild(mSide->pointCountPane()));
        EXPECT_FALSE(mSide->hasChild(mSide->shortList()));
        EXPECT_EQ(gFeatureList->getMax(), 9);
        // Back to the short layout, so that the next word has to bring the tall list in again.
        // Without this, 0 would be tried on a side that 3 had already made tall.
        mSide->setMode(2);
    }
}

TEST_F(LeftSide, aTouchedRowSelectsItsFeatureUnlessTheProgramOrArchiveViewCoversIt)
{
    for (int i = 0; i < 3; ++i)
        gFeatureList->add(CountPtr<Feature>(new PointFeature));
    gFeatureList->setDisp(true);
    // The second row: list at (10, 95), row 1 at y 58, 35 high.
    const ScrPoint second(60, 95 + 58 + 17);
    for (int32_t covered : {5, 6}) {
        SCOPED_TRACE(covered);
        testUnit().setViewMode(covered);
        // Read just before the touch, so the check doesn't depend on which feature adding the
        // three made current.
        const int32_t current = gFeatureList->getCur();
        gDesktop->touchPress(second, 0);
        gDesktop->touchRelease(second);
        EXPECT_EQ(gFeatureList->getCur(), current);
        EXPECT_FALSE(mSide->tallList()->keyPress(16));
        fillScreen(0x0000);
        ScrContext context;
        mSide->tallList()->paint(context, 0, 95, 0);
        EXPECT_EQ(area(10, 125, 95, 508), std::vector<uint16_t>(116 * 414, 0x0000)) << "the list paints nothing";
    }
    testUnit().setViewMode(1);
    // The same point as in the loop, so only the view mode makes the difference. The three
    // features fit in 9 rows, so the second row is feature index 1.
    ASSERT_TRUE(gDesktop->touchPress(second, 0));
    gDesktop->touchRelease(second);
    EXPECT_EQ(gFeatureList->getCur(), 1);
}

// A program's features show in the pane's 9 rows, though the list that wrote the file had 12 (as
// the project's seed program says): loading sets the part's features aside, the new list takes the
// pane's rows and keeps them as it reads the file, its twelfth feature current is shown, and paged
// down its current row is always one of the 9; the part's list comes back with its rows, and a new
// part keeps them.
TEST_F(LeftSide, aProgramsFeaturesShowInThePanesRowsWhateverItsFileSays)
{
    KeepGlobal<CountPtr<Feature>> keepMeasured{gMeasuredFeature};
    // A failed ASSERT leaves the test early; the destructor still drops the part's features then,
    // so they aren't left set aside for the next test.
    struct AsideDropped {
        ~AsideDropped() { partModelService().dropFeaturesAside(); }
    } dropped;
    // The file's list record, as a list of 12 rows wrote it (the features follow it here).
    FeatureList writer;
    writer.fitWindow(12);
    TokenFile file;
    ASSERT_TRUE(file.open("program", "wb", File::kHeap));
    ASSERT_TRUE(writer.write(file));
    file.close();
    const std::vector<uint8_t> bytes(file.getData(), file.getData() + file.getSize());

    PartModel& model = partModelService();
    // Holding a reference keeps the part's list alive while it is set aside, so comparing
    // addresses later is a true test that the same list came back.
    const CountPtr<FeatureList> part = gFeatureList;
    model.setFeaturesAside();
    ASSERT_NE(&*gFeatureList, &*part);
    EXPECT_EQ(gFeatureList->getMax(), 9) << "the program's list takes the pane's rows";
    TokenFile in;
    ASSERT_TRUE(in.open("program", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(gFeatureList->read(in));
    in.close();
    EXPECT_EQ(gFeatureList->getMax(), 9) << "the file's 12 is not taken";
    // Enough features that the six page moves can't run into the end: even by pages of 12 they
    // would go from index 11 to 83.
    for (int i = 0; i < 100; ++i)
        gFeatureList->add(CountPtr<Feature>(new PointFeature));
    CountPtr<Feature> twelfth;
    ASSERT_TRUE(gFeatureList->setCur(11, twelfth));
    gFeatureList->setDisp(true);
    // Counts over the pane's rows 0 to 8 only. A current feature scrolled out of the pane gives 0,
    // which is what a list believing in 12 rows could do with index 11.
    const auto currentRows = [] {
        int32_t rows = 0;
        for (int32_t row = 0; row < 9; ++row)
            rows += gFeatureList->isCurrentRow(row) ? 1 : 0;
        return rows;
    };
    EXPECT_EQ(currentRows(), 1) << "the twelfth feature is shown";
    for (int32_t page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(gFeatureList->moveCur(FeatureList::kPageDown, gLastFeature));
        EXPECT_EQ(currentRows(), 1);
        // Row 9 is the first one below the pane.
        EXPECT_FALSE(gFeatureList->isCurrentRow(9));
    }

    model.restoreFeaturesAside();
    EXPECT_EQ(&*gFeatureList, &*part);
    EXPECT_EQ(gFeatureList->getMax(), 9);
    // Emptying the list must not touch its row count, as no layout change follows to set it again.
    gFeatureList->clear();
    EXPECT_EQ(gFeatureList->getMax(), 9) << "a new part shows in the same pane";
}

TEST_F(LeftSide, scrollMarksShowOnlyWhereThereIsSomethingToScrollTo)
{
    gFeatureList->setDisp(true);
    paintSide();
    // Painted with an empty list, these two areas are the reference for "no mark" above and below.
    const std::vector<uint16_t> noUp = area(38, 96, 102, 114);
    const std::vector<uint16_t> noDown = area(38, 96, 443, 456);

    for (int i = 0; i < 20; ++i)
        gFeatureList->add(CountPtr<Feature>(new PointFeature));
    CountPtr<Feature> found;
    ASSERT_TRUE(gFeatureList->setCur(0, found));
    paintSide();
    EXPECT_EQ(area(38, 96, 102, 114), noUp) << "nothing above the first row";
    EXPECT_NE(area(38, 96, 443, 456), noDown) << "rows below";

    // The screen still holds the down mark of the paint before, so the next paint must erase it as
    // well as draw the up mark.
    ASSERT_TRUE(gFeatureList->setCur(19, found));
    paintSide();
    EXPECT_NE(area(38, 96, 102, 114), noUp) << "rows above";
    EXPECT_EQ(area(38, 96, 443, 456), noDown) << "nothing below the last row";
}

}  // namespace

namespace {

TEST_F(LeftSide, thePointCountIsRepaintedAtItsPlaceInTheSideAndNowhereElse)
{
    mSide->setMode(1 * 256 + 2);
    paintSide();
    fillScreen(0x0000);
    repaintPointCount();
    // The side window starts at y 95. A pane painted without its parent's offset would land in
    // these rows.
    EXPECT_EQ(area(0, 135, 0, 94), std::vector<uint16_t>(136 * 95, 0x0000)) << "nothing above the side window";
    EXPECT_NE(area(10, 125, 95, 185), std::vector<uint16_t>(116 * 91, 0x0000)) << "the pane at (10, 95)";
}

}  // namespace

namespace {

// The scroll keys from (5, 521) and (69, 521), 70 rows down to 590.
TEST_F(LeftSide, theScrollKeysShowTheirPicturesInTheirPlaces)
{
    paintSide();
    ScrBitmap* up = padIcon(PadIcon::ScrollUpArrow);
    ScrBitmap* down = padIcon(PadIcon::ScrollDownArrow);
    ASSERT_EQ(up->height, 70u);
    EXPECT_TRUE(pictureAt(up, 4, 521));
    // The down picture starts where the up picture ends, so its x follows from the up picture's
    // width.
    EXPECT_TRUE(pictureAt(down, 4 + int(up->width), 521));
}

}  // namespace
