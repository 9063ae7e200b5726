// The top-right pad's magnification button and its chooser over the magnification list.
#include "VideoFixture.h"

#include "graphicsapi/core/ScrContext.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/PadIcons.h"
#include "support/ScopedUnitState.h"
#include "ui/DesktopWindow.h"
#include "video/core/Magnification.h"
#include "video/windows/MagnificationChooser.h"

namespace {

// Starts with three magnifications and the middle one current, so that a choice can move either
// way. The number of modal rectangles is noted before a chooser opens, and the tests compare
// against that number: a window that closes has to bring it back.
class MagnificationChooser : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        // Saved whole, because the tests switch the video and optical edge flags in it.
        mConfig = gSystemConfig;
        CMD_Register("Mag Change Button", magChangeButtonCommand);
        // Three magnifications, the second current; no box on a switch.
        storeLabels({"1x", "2x", "5x"}, 1);
        gMagnificationList.load();
        gMagnificationList.setWarnOnMagChange(false);
        // Setting up the list may count as changes; taking them here lets each test count its own.
        takeMagChanges();
        mRects = gModalRects.count();
        testUnit().setMeasuring(false);
    }
    void TearDown() override
    {
        gMagDropDown = nullptr;
        testUnit().setMeasuring(false);
        gSystemConfig = mConfig;
        VideoTest::TearDown();
    }

    // A chooser as "Mag Change Button" opens it, without its modal loop.
    MagDropDownWindow& openMag()
    {
        // Set up in the order the chooser needs: known to the global, placed, then shown. The
        // caller has to close it, by a touch, a key or close(), or its modal rectangles stay
        // behind.
        auto* window = new MagDropDownWindow;
        gMagDropDown = window;
        window->place();
        gDesktop->addChild(gMagDropDown);
        return *window;
    }
    static CountPtr<ScrRect> topRect()
    {
        CountPtr<ScrRect> top;
        // Looks at the top of the stack by popping and pushing back, so the stack is the same
        // afterwards. An empty stack gives an invalid pointer.
        if (gModalRects.pop(top))
            gModalRects.push(top);
        return top;
    }
    static int32_t current() { return static_cast<int32_t>(gMagnificationList.getCurrentIndex()); }

    SystemConfig mConfig;
    int32_t mRects = 0;
};

TEST_F(MagnificationChooser, ofThreeTakesARowEach)
{
    struct Row {
        const char* name;
        bool video;
        int y;
        int32_t chosen;  // -1: the current one applied again
    };
    // Rows are 54 pixels high, and the first lies over the pad button: y 60, 120 and 200 fall in
    // rows 1, 2 and 3, which are the indices 0, 1 and 2. y 20 falls in row 0, which repeats the
    // current magnification with video and takes index 0 without. y 218 is just past the height of
    // 216 and still counts as the last row.
    const Row rows[] = {{"first row", false, 60, 0},           {"second row", false, 120, 1},
                        {"third row", false, 200, 2},          {"over the pad button, video", true, 20, -1},
                        {"over the pad button", false, 20, 0}, {"just below the rows", false, 218, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Start from another magnification than the one the row chooses.
        gSystemConfig.setVideoPresent(true);
        gMagnificationList.setCurrentMag(row.chosen == 1 ? 0 : 1);
        const int32_t before = current();
        const uint8_t halvane = getCurMagHalvaneType();
        // Drops the change made by choosing the starting magnification, so that the count below is
        // the touch alone.
        takeMagChanges();
        gSystemConfig.setVideoPresent(row.video);
        MagDropDownWindow& window = openMag();
        EXPECT_EQ(*window.getRect(), ScrRect(604, 0, 51, 216, ScrRect::kOriginSize));
        // An open chooser accounts for two modal rectangles, and both must go when it closes.
        EXPECT_EQ(gModalRects.count(), mRects + 2);
        EXPECT_TRUE(window.touchPress(ScrPoint(620, row.y), 0));
        EXPECT_FALSE(window.isRunning()) << "closed by its command";
        EXPECT_FALSE(gDesktop->hasChild(&window));
        EXPECT_EQ(gModalRects.count(), mRects);
        EXPECT_EQ(takeMagChanges(), 1);
        if (row.chosen < 0) {
            EXPECT_EQ(current(), before);
            EXPECT_NE(getCurMagHalvaneType(), halvane) << "applied again: the Halvane mode steps on";
        } else {
            EXPECT_EQ(current(), row.chosen);
        }
        // Cleared only after the last use of window, and before the next row opens its own
        // chooser.
        gMagDropDown = nullptr;
    }
}

TEST_F(MagnificationChooser, sitsRightOfTheEdgeButtonWithTheOpticalEdge)
{
    gSystemConfig.setOePresent(true);
    gSystemConfig.setOeEnabled(true);
    MagDropDownWindow& window = openMag();
    // The left edge is 607 here, against 604 without the optical edge.
    EXPECT_EQ(window.getRect()->getLeft(), 461 + 146);
    window.close(false);
}

TEST_F(MagnificationChooser, highlightsTheCurrentOneAndLeavesThePadRowAlone)
{
    // A colour that no row uses, so an unpainted place can be told from a painted one.
    fillScreen(0x1234);
    MagDropDownWindow& window = openMag();
    ScrContext context;
    window.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(604 + 6, 6), 0x1234) << "the row over the pad button is not painted";
    EXPECT_EQ(pixel(604 + 6, 54 + 6), 0xFFFF);
    // Each sample lies 6 pixels inside its row. Row 2 starts at 108 and stands for index 1, the
    // current one from SetUp.
    EXPECT_EQ(pixel(604 + 6, 2 * 54 + 6), 0xF1FF) << "the current magnification";
    EXPECT_EQ(pixel(604 + 6, 3 * 54 + 6), 0xFFFF);
    window.close(false);
}

TEST_F(MagnificationChooser, staysOpenForATouchFarOutsideOrAKeyOtherThanQuit)
{
    MagDropDownWindow& window = openMag();
    // x 400 is 204 pixels left of the chooser. The touch is reported as not handled, which differs
    // from the touch just below the rows.
    EXPECT_FALSE(window.touchPress(ScrPoint(400, 100), 0));
    EXPECT_FALSE(window.keyPress(16));
    EXPECT_TRUE(window.isRunning());
    EXPECT_TRUE(window.keyPress(19));
    EXPECT_FALSE(window.isRunning());
    EXPECT_EQ(current(), 1) << "QUIT chooses nothing";
    EXPECT_EQ(takeMagChanges(), 0);
    EXPECT_EQ(gModalRects.count(), mRects);
}

TEST_F(MagnificationChooser, takesItsPlacedRectangleOutByIdentityUnderAnotherModalWindow)
{
    MagDropDownWindow& window = openMag();
    CountPtr<Control> over(new ModalWindow(ScrRect(100, 100, 200, 200), 0, false, 0.0));
    gDesktop->addChild(over);
    CountPtr<ScrRect> top = topRect();
    ASSERT_TRUE(top.isValid());
    window.close(false);
    // With both windows open there are three rectangles above the starting number. The chooser
    // closes first although it is underneath, and has to take its own two; popping from the top
    // would take the rectangle of the other window.
    EXPECT_EQ(gModalRects.count(), mRects + 1);
    // Compares addresses and not coordinates, so an equal rectangle put in its place would not
    // pass.
    EXPECT_EQ(&*topRect(), &*top) << "the window above keeps its rectangle";
    static_cast<ModalWindow&>(*over).close(false);
    EXPECT_EQ(gModalRects.count(), mRects);
}

TEST_F(MagnificationChooser, theButtonAppliesASingleMagnificationAgainAndAnswersItsLabel)
{
    storeLabels({"2.5x"}, 0);
    gMagnificationList.load();
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    mag->mHalvaneType = 2;
    takeMagChanges();
    ParamList input, output, registered;
    magChangeButtonCommand(input, output, registered);
    EXPECT_EQ(takeMagChanges(), 1);
    testUnit().setMeasuring(true);
    magChangeButtonCommand(input, output, registered);
    EXPECT_EQ(takeMagChanges(), 0) << "not while measuring";
    testUnit().setMeasuring(false);

    // Set again because applying the magnification a second time steps the Halvane mode on, and
    // the answer below needs a known value.
    mag->mHalvaneType = 2;
    String label;
    ParamList ask;
    ask.setShort(0, 0);
    // The label is written through this pointer into the caller's string, while the icon and the
    // Halvane mode come back in slots 0 and 1 of the answer.
    ask.setPointer(1, &label);
    ParamList answer;
    getCurrentMagCommand(ask, answer, registered);
    void* face = nullptr;
    int32_t halvane = 0;
    answer.getPointer(0, face);
    answer.getLong(1, halvane);
    EXPECT_EQ(face, padIcon(PadIcon::PadFrame)) << "the pad frame";
    EXPECT_EQ(plainText(label), "2.5x");
    EXPECT_EQ(halvane, 2);
}

}  // namespace
