/*
 * Checks the geometry, touch handling and painting of a vertical scroll bar. Touches go straight
 * to the bar or through touchAt, and the tests read the bar's reports from ownerCalls. A press
 * reports the part it hit and leaves the position alone, while a drag sets the position and
 * reports part 0. The painting tests fill the screen with a marker colour first, so that untouched
 * pixels can be told from drawn ones.
 */
#include "ChoiceFixture.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "ui/ToolkitIcons.h"
#include "ui/VerticalScrollBar.h"

#include <cmath>
#include <limits>

namespace {

// The bar in the window frame: 20 wide, 300 high; the track travel is 300 - 14 - 14 - 45.
const ScrRect kBar(10, 20, 29, 319);
// The rows the thumb can move through. Positions run from 0 to 1, so one row is a step of 1 / 227.
constexpr int kTravel = 227;
constexpr int kScrollScreenTop = 20 + 50;
constexpr int kScrollScreenBottom = 319 + 50;

// Whether every non-key pixel of the icon is on the screen with its top-left corner at (x, y).
bool iconAt(const ScrBitmap& icon, int x, int y)
{
    for (uint32_t r = 0; r < icon.height; ++r) {
        for (uint32_t c = 0; c < icon.width; ++c) {
            uint16_t p = icon.pixels[r * icon.width + c];
            if (p != icon.keyColor && UiTest::framePixel(x + c, y + r) != p)
                return false;
        }
    }
    return true;
}

class VerticalScrollBarTest : public ChoiceTest {
protected:
    // Each call places another new bar, so the loop over both track edges empties the window at
    // the end of a round.
    VerticalScrollBar* make(const char* command = "Scroll Report", bool rightAligned = true)
    {
        return place(new VerticalScrollBar(kBar, 31, command, rightAligned));
    }
};

// Pins the icon heights behind kTravel and the row numbers in the tables below. If an icon changes
// size, those numbers have to change with it.
TEST_F(VerticalScrollBarTest, TravelComesFromTheIconSizes)
{
    EXPECT_EQ(gScrollUpIcon.height, 14u);
    EXPECT_EQ(gScrollDownIcon.height, 14u);
    EXPECT_EQ(gScrollThumbIcon.height, 45u);
    EXPECT_EQ(gScrollThumbIcon.width, 13u);
    EXPECT_EQ(make()->getTrackLength(), kTravel);
    EXPECT_EQ(make()->getPosition(), 0.0);
}

struct PressCase {
    const char* name;
    double position;
    int x;    // in the window frame
    int rel;  // rows below the bar's top
    bool taken;
    int16_t part;
};

// Parts 3 and 4 are the zones at the top and bottom, 35 rows each; 1 and 2 are the track above and
// below the thumb. At position 0.5 the thumb starts at row 15 + 113 = 128, so row 100 gives part
// 1, row 150 gives nothing and row 200 gives part 2. The zones come before the thumb: at position
// 1.0 row 270 lies on the thumb and still gives part 4.
TEST_F(VerticalScrollBarTest, PressesAreClassifiedIntoPartsAndReportedWithThePosition)
{
    const int l = kBar.getLeft();
    const int r = kBar.getRight();
    const PressCase cases[] = {
        {"the up arrow", 0.0, r, 0, true, 3},
        {"20 rows below the up arrow", 0.0, r, 34, true, 3},
        {"on the thumb at the top", 0.0, r, 40, false, -1},
        {"the first row below the up zone lies on the thumb", 0.0, r, 35, false, -1},
        {"the thumb's last row", 0.0, r, 60, false, -1},
        {"just below the thumb", 0.0, r, 61, true, 2},
        {"just above the down zone", 0.0, r, 264, true, 2},
        {"the down zone", 0.0, r, 265, true, 4},
        {"the down arrow", 0.0, r, 299, true, 4},
        {"the left edge counts though the track is on the right", 0.0, l, 100, true, 2},
        {"left of the bar", 0.0, l - 1, 100, false, -1},
        {"right of the bar", 0.0, r + 1, 100, false, -1},
        {"above a thumb in the middle", 0.5, r, 100, true, 1},
        {"on a thumb in the middle", 0.5, r, 150, false, -1},
        {"below a thumb in the middle", 0.5, r, 200, true, 2},
        {"above a thumb at the bottom", 1.0, r, 240, true, 1},
        {"on a thumb at the bottom", 1.0, r, 250, false, -1},
        {"the down zone over a thumb at the bottom", 1.0, r, 270, true, 4},
    };
    VerticalScrollBar* bar = make();
    for (const PressCase& c : cases) {
        bar->setPosition(c.position);
        // Cleared after setPosition, so that the flag, requests, reports and tones checked below
        // come from the press alone.
        bar->setDirty(false);
        gPaintScheduler = PaintScheduler();
        ownerCalls().clear();
        mTones.hertz.clear();
        EXPECT_EQ(bar->touchPress(ScrPoint(c.x, kBar.getTop() + c.rel), 0), c.taken) << c.name;
        EXPECT_EQ(bar->isDirty(), c.taken) << "a touch that hits no part does not repaint: " << c.name;
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), c.taken ? 1 : 0) << c.name;
        EXPECT_EQ(clicks(), c.taken ? 1 : 0) << c.name;
        ASSERT_EQ(ownerCalls().size(), c.taken ? 1u : 0u) << c.name;
        if (c.taken) {
            EXPECT_EQ(ownerCalls()[0].id, 31) << c.name;
            EXPECT_EQ(ownerCalls()[0].part, c.part) << c.name;
            EXPECT_EQ(ownerCalls()[0].position, c.position) << c.name;
            EXPECT_EQ(ownerCalls()[0].inCells, 3u) << c.name;
            EXPECT_EQ(ownerCalls()[0].outCells, 0u) << c.name;
        }
        EXPECT_EQ(bar->getPosition(), c.position) << "a press only reports: " << c.name;
    }
}

struct DragCase {
    const char* name;
    int rel;
    double position;
};

// The travel starts at row 37: the thumb's top rests at row 15 and its middle is 22 rows further
// down. Row 150 therefore gives (150 - 37) / 227 = 113 / 227. Rows before 37 are held at 0 and
// rows after 37 + 227 = 264 at 1.
TEST_F(VerticalScrollBarTest, DragsPutTheThumbsMiddleUnderTheFinger)
{
    const DragCase cases[] = {
        {"above the bar", -50, 0.0},          {"the top of the bar", 0, 0.0},
        {"the start of the travel", 37, 0.0}, {"one row into the travel", 38, 1.0 / kTravel},
        {"the middle", 150, 113.0 / kTravel}, {"the end of the travel", 37 + kTravel, 1.0},
        {"below the bar", 400, 1.0},
    };
    VerticalScrollBar* bar = make();
    for (const DragCase& c : cases) {
        bar->setDirty(false);
        gPaintScheduler = PaintScheduler();
        ownerCalls().clear();
        mTones.hertz.clear();
        EXPECT_TRUE(bar->touchMove(ScrPoint(kBar.getRight(), kBar.getTop() + c.rel), 0)) << c.name;
        EXPECT_DOUBLE_EQ(bar->getPosition(), c.position) << c.name;
        ASSERT_EQ(ownerCalls().size(), 1u) << c.name;
        EXPECT_EQ(ownerCalls()[0].part, 0) << c.name;
        EXPECT_DOUBLE_EQ(ownerCalls()[0].position, c.position) << c.name;
        EXPECT_EQ(clicks(), 0) << "drags are silent: " << c.name;
        EXPECT_TRUE(bar->isDirty()) << c.name;
        EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 1) << c.name;
    }
    ownerCalls().clear();
    // Only the columns limit a drag: rows -50 and 400 were taken above, but one column past either
    // side is refused. The position stays at the 1.0 left by the last table entry.
    EXPECT_FALSE(bar->touchMove(ScrPoint(kBar.getRight() + 1, kBar.getTop() + 100), 0));
    EXPECT_FALSE(bar->touchMove(ScrPoint(kBar.getLeft() - 1, kBar.getTop() + 100), 0));
    bar->setHidden(true);
    EXPECT_FALSE(bar->touchMove(ScrPoint(kBar.getRight(), kBar.getTop() + 100), 0));
    EXPECT_FALSE(bar->touchPress(ScrPoint(kBar.getRight(), kBar.getTop()), 0));
    EXPECT_TRUE(ownerCalls().empty());
    EXPECT_EQ(bar->getPosition(), 1.0);
}

TEST_F(VerticalScrollBarTest, WithoutACommandTouchesMarkDirtyButAreNotTaken)
{
    VerticalScrollBar* bar = make("");
    bar->setDirty(false);
    EXPECT_FALSE(bar->touchPress(ScrPoint(kBar.getRight(), kBar.getTop()), 0));
    EXPECT_TRUE(bar->isDirty());
    EXPECT_EQ(clicks(), 0);
    // The press has already marked the bar dirty, so the flag is cleared to show that the drag
    // sets it too.
    bar->setDirty(false);
    EXPECT_FALSE(bar->touchMove(ScrPoint(kBar.getRight(), kBar.getTop() + 200), 0));
    EXPECT_TRUE(bar->isDirty());
    EXPECT_EQ(bar->getPosition(), 0.0) << "a bar without a command ignores drags";
}

// The bar is 92 - 20 + 1 = 73 rows high, exactly the 14 + 14 + 45 of its icons. The drag is still
// taken and reported, and its position must be a plain 0.0; dividing by the zero travel could give
// a NaN, which would fail the comparison.
TEST_F(VerticalScrollBarTest, ABarNoTallerThanItsIconsHasNoTravel)
{
    VerticalScrollBar* bar = place(new VerticalScrollBar(ScrRect(10, 20, 29, 92), 32, "Scroll Report", true));
    EXPECT_EQ(bar->getTrackLength(), 0.0);
    EXPECT_TRUE(bar->touchMove(ScrPoint(20, 200), 0));
    EXPECT_EQ(bar->getPosition(), 0.0);
    ASSERT_EQ(ownerCalls().size(), 1u);
    EXPECT_EQ(ownerCalls()[0].position, 0.0);
}

TEST_F(VerticalScrollBarTest, ADragOnTheScreenIsReportedWhereverThePressStarted)
{
    make();
    touchAt(kBar.getRight(), kBar.getTop() + 40);  // on the thumb: not taken
    EXPECT_TRUE(ownerCalls().empty());
    // The bar did not take the press on its thumb, yet the move that follows must still reach it.
    touchAt(kBar.getRight(), kBar.getTop() + 150, 2);
    ASSERT_EQ(ownerCalls().size(), 1u);
    EXPECT_EQ(ownerCalls()[0].part, 0);
    EXPECT_DOUBLE_EQ(ownerCalls()[0].position, 113.0 / kTravel);
    touchAt(kBar.getRight(), kBar.getTop() + 150, 1);
    touchAt(kBar.getRight(), kBar.getTop() + 290);
    ASSERT_EQ(ownerCalls().size(), 2u);
    EXPECT_EQ(ownerCalls()[1].part, 4);
}

TEST_F(VerticalScrollBarTest, SetPositionIgnoresValuesOutsideTheRangeAndRepaintsAtOnce)
{
    VerticalScrollBar* bar = make();
    // The track's first column on the screen. It lies 16 columns before the last one, so the track
    // is 17 wide, and the 13 columns of the icons start at x1 + 2.
    const int x1 = kBar.getRight() - 13 - 3 + kWinX;
    // NaN is neither below 0 nor above 1, so a range check that only looks for those two cases
    // would let it through.
    for (double bad : {1.5, -0.1, std::nan(""), std::numeric_limits<double>::infinity()}) {
        fillScreen(0x1111);
        bar->setPosition(bad);
        EXPECT_EQ(bar->getPosition(), 0.0) << bad;
        EXPECT_EQ(pixel(x1, kScrollScreenTop), 0x1111) << "nothing repainted for " << bad;
    }
    fillScreen(0x1111);
    bar->setPosition(0.5);
    EXPECT_EQ(bar->getPosition(), 0.5);
    EXPECT_TRUE(takePaintEvents().empty()) << "drawn without the paint scheduler";
    EXPECT_EQ(gPaintScheduler.pendingPaintIfNecessaryRequests(), 0);
    // Half of 227 is 113.5, and the thumb is expected 113 rows into its travel: the fraction is
    // dropped.
    EXPECT_TRUE(iconAt(gScrollThumbIcon, x1 + 2, kScrollScreenTop + 15 + 113));
    EXPECT_TRUE(iconAt(gScrollUpIcon, x1 + 2, kScrollScreenTop + 1));
    EXPECT_TRUE(iconAt(gScrollDownIcon, x1 + 2, kScrollScreenBottom - 14));
    EXPECT_FALSE(iconAt(gScrollThumbIcon, x1 + 2, kScrollScreenTop + 15));

    // At the bottom the down arrow covers the thumb's last rows.
    bar->setPosition(1.0);
    EXPECT_TRUE(iconAt(gScrollDownIcon, x1 + 2, kScrollScreenBottom - 14));
    // The thumb now covers rows 242 to 286 of the bar and the down arrow starts at row 285. iconAt
    // would also compare the two covered rows, so only the thumb's first pixel is checked.
    EXPECT_EQ(pixel(x1 + 2, kScrollScreenTop + 15 + kTravel), gScrollThumbIcon.pixels[0]);
}

TEST_F(VerticalScrollBarTest, TrackLiesAlongTheChosenEdgeAndAHiddenBarDrawsNothing)
{
    struct Case {
        const char* name;
        bool right;
        int x1;
        int x2;
    };
    const Case cases[] = {
        {"right aligned", true, kBar.getRight() - 16 + kWinX, kBar.getRight() + kWinX},
        {"left aligned", false, kBar.getLeft() + kWinX, kBar.getLeft() + 16 + kWinX},
    };
    for (const Case& c : cases) {
        VerticalScrollBar* bar = make("Scroll Report", c.right);
        fillScreen(0x1111);
        ScrContext context;
        bar->paint(context, bar->getOriginX(), bar->getOriginY(), 0);
        EXPECT_FALSE(bar->isDirty()) << c.name;
        // The columns beside the icons show the shaded track box.
        std::vector<uint16_t> sides[2] = {grab(c.x1, c.x1 + 1, kScrollScreenTop, kScrollScreenBottom),
                                          grab(c.x2 - 1, c.x2, kScrollScreenTop, kScrollScreenBottom)};
        // The first and last rows hold no icon pixels either, as the arrows stand one row in from
        // each end.
        std::vector<uint16_t> rows[2] = {grab(c.x1, c.x2, kScrollScreenTop, kScrollScreenTop),
                                         grab(c.x1, c.x2, kScrollScreenBottom, kScrollScreenBottom)};
        fillScreen(0x1111);
        drawShadedBox(context, c.x1, c.x2, kScrollScreenTop, kScrollScreenBottom, VerticalScrollBar::kTrackEdge,
                      VerticalScrollBar::kTrackFill, 1, 0);
        EXPECT_EQ(sides[0], grab(c.x1, c.x1 + 1, kScrollScreenTop, kScrollScreenBottom)) << c.name;
        EXPECT_EQ(sides[1], grab(c.x2 - 1, c.x2, kScrollScreenTop, kScrollScreenBottom)) << c.name;
        EXPECT_EQ(rows[0], grab(c.x1, c.x2, kScrollScreenTop, kScrollScreenTop)) << c.name;
        EXPECT_EQ(rows[1], grab(c.x1, c.x2, kScrollScreenBottom, kScrollScreenBottom)) << c.name;
        EXPECT_EQ(pixel(c.x1 + 1, kScrollScreenTop + 100), VerticalScrollBar::kTrackFill) << c.name;
        // The plain reference box has replaced the bar on the screen, so the bar is painted again
        // before its icons are checked.
        fillScreen(0x1111);
        bar->paint(context, bar->getOriginX(), bar->getOriginY(), 0);
        EXPECT_EQ(pixel(c.x1 - 1, kScrollScreenTop + 100), 0x1111) << c.name;
        EXPECT_EQ(pixel(c.x2 + 1, kScrollScreenTop + 100), 0x1111) << c.name;
        // The track's one-pixel mid-grey outline.
        EXPECT_EQ(pixel(c.x1, kScrollScreenTop + 100), 0xD39C) << c.name;
        EXPECT_EQ(pixel(c.x2, kScrollScreenTop + 100), 0xD39C) << c.name;
        EXPECT_TRUE(iconAt(gScrollUpIcon, c.x1 + 2, kScrollScreenTop + 1)) << c.name;
        EXPECT_TRUE(iconAt(gScrollThumbIcon, c.x1 + 2, kScrollScreenTop + 15)) << c.name;

        bar->setHidden(true);
        // Set by hand to show that painting a hidden bar clears the flag although it draws
        // nothing.
        bar->setDirty(true);
        fillScreen(0x1111);
        bar->paint(context, bar->getOriginX(), bar->getOriginY(), 0);
        EXPECT_EQ(countColor(c.x1, c.x2, kScrollScreenTop, kScrollScreenBottom, 0x1111), 17 * 300) << c.name;
        EXPECT_FALSE(bar->isDirty()) << c.name;
        mWindow->removeAllChildren();
    }
}

}  // namespace
