/*
 * Drives RefMarkWindow through a whole reference-mark search against the fixture's recording
 * board, homing and links, with no real hardware. A typical test sets a mark type per axis, opens
 * the window, feeds it crossings, keys or touches directly, then checks what the recorders hold.
 * The global gRefMarkWindow carries the outcome: non-null while the search goes on, null once it
 * has ended or was never needed. Answers to message boxes are queued before the call that raises
 * the box, because the box is dealt with inside that call.
 */
#include "AxisWindowsFixture.h"

#include "axisbd/windows/DistanceCoded.h"
#include "axisbd/windows/RefMarkWindow.h"
#include "ui/DesktopWindow.h"

#include <algorithm>

namespace {

enum Key : int32_t { kEnter = 16, kCancel = 18 };

class RefMarkWindowTest : public AxisWindowsTest {
protected:
    // Types are given by axis index, X = 0 to Q = 3. The tests use 0 for no mark, 1 for a manual
    // reference, 2 for a single mark and 3 for distance-coded marks.
    void setTypes(int32_t x, int32_t y, int32_t z, int32_t q)
    {
        const int32_t types[4] = {x, y, z, q};
        for (int32_t axis = 0; axis < 4; ++axis)
            gSetupSettings->setRefMarkType(axis, types[axis]);
    }
    // As the start-up opens it: on the desktop only while it still designates itself. The
    // window is held by the test and not run; input reaches it directly.
    RefMarkWindow* open(bool teach = false, int32_t axis = 0)
    {
        auto* window = new RefMarkWindow(teach, axis);
        // Ownership is taken before the check below, so a window that no longer designates itself
        // is still owned.
        mHeld = CountPtr<Control>(window);
        if (gRefMarkWindow == window)
            gDesktop->addChild(mHeld);
        return gRefMarkWindow;
    }
    // The axis each armed search enabled (-1 for a search switched off).
    std::vector<int32_t> searchedAxes() const
    {
        std::vector<int32_t> out;
        for (const RecordingBoard::Search& s : mBoard.searches) {
            // With several axes enabled in one search the highest index would be reported; the
            // tests expect one axis at a time.
            int32_t axis = -1;
            for (int32_t i = 0; i < 4; ++i)
                if (s.enable[i])
                    axis = i;
            out.push_back(axis);
        }
        return out;
    }
    // With these three switches on, opening the window raises "AutoHomeQuery", so a test calling
    // this must queue an answer before open().
    void enableCnc()
    {
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
    }

    // Keeps the window alive after the search clears gRefMarkWindow, so a test's raw pointer stays
    // usable until the next open() replaces it.
    CountPtr<Control> mHeld;
};

TEST_F(RefMarkWindowTest, AutomaticModeTakesTheEligibleAxesFromQDownToX)
{
    gSystemConfig.setZAxisEnabled(true);
    setTypes(2, 0, 2, 0);
    RefMarkWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(*window->getRect(), ScrRect(20, 60, 369, 159));
    EXPECT_EQ(window->getAxis(), 2);
    ASSERT_EQ(mBoard.searches.size(), 1u);
    EXPECT_TRUE(mBoard.searches[0].direction[2]);
    EXPECT_TRUE(mBoard.searches[0].ttl[2]) << "a TTL scale";

    window->onReferenceMark(2, 700);
    EXPECT_FALSE(referenced(2)) << "within 500 ms of arming";
    afterArming();
    window->onReferenceMark(0, 700);
    EXPECT_FALSE(referenced(0)) << "not the current axis";
    window->onReferenceMark(2, 700);
    EXPECT_TRUE(referenced(2));
    EXPECT_EQ(window->getAxis(), 0) << "Y has no reference mark";
    // Moving on to X armed a new search, and the 500 ms wait starts over with it.
    afterArming();
    window->onReferenceMark(0, -30);
    EXPECT_DOUBLE_EQ(referenceOffset(0), -30.0);
    // Each axis's search is switched off before the next is armed, and the last one is switched
    // off at the end.
    EXPECT_EQ(searchedAxes(), (std::vector<int32_t>{2, -1, 0, -1}));
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_EQ(completed(), 1);
    // Four crossings were sent and two accepted; the early one and the one for the wrong axis make
    // no beep.
    EXPECT_EQ(mBeeper.beeps, 2);
}

TEST_F(RefMarkWindowTest, WithoutAnEligibleAxisTheWindowIsNeverShown)
{
    setTypes(0, 0, 2, 0);  // Z has a mark but the machine has no Z axis
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(gDesktop->childCount(), 0);
    EXPECT_TRUE(mBoard.searches.empty());
    // The search still reports completion when there was nothing to do.
    EXPECT_EQ(completed(), 1);

    setTypes(0, 2, 0, 0);
    EXPECT_EQ(open(true, 1), nullptr) << "teaching needs a distance-coded axis";
    EXPECT_TRUE(mBoard.searches.empty());
}

TEST_F(RefMarkWindowTest, TheWindowPromptsForTheAxisAndItsKindOfMark)
{
    gSystemConfig.setZAxisEnabled(true);
    struct Row {
        int32_t type;
        bool teach;
        const char* prompt;
    };
    const Row rows[] = {
        {1, false, "RefMarkManualText1 Z RefMarkManualText2"},
        {2, false, "RefMarkOneText1 Z RefMarkOneText2"},
        {3, false, "RefMarkOneText1 Z RefMarkTwoText"},
        {3, true, "RefMarkOneText1 Z RefMarkFourText"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prompt);
        setTypes(0, 0, row.type, 0);
        RefMarkWindow* window = open(row.teach, 2);
        ASSERT_NE(window, nullptr);
        // Cleared so that back() can only be a text drawn by this row's repaint.
        mLinks.texts.clear();
        ModalWindow::repaintDesktop();
        ASSERT_FALSE(mLinks.texts.empty());
        const RecordingLinks::Text& t = mLinks.texts.back();
        EXPECT_EQ(t.text, row.prompt);
        // The prompt's box is the window's rectangle, 20, 60 to 369, 159, drawn in by 10 on each
        // side.
        EXPECT_EQ(t.left, 30);
        EXPECT_EQ(t.right, 359);
        EXPECT_EQ(t.top, 70);
        EXPECT_EQ(t.bottom, 149);
        window->close(false);
        // open() returns this global, so each row has to start with it null.
        gRefMarkWindow = nullptr;
    }
}

TEST_F(RefMarkWindowTest, EnterTakesTheBoardsCountAsTheReference)
{
    // Y is manual and X has a single mark. Enter serves both, Y first as the higher index.
    setTypes(2, 1, 0, 0);
    RefMarkWindow* window = open();
    ASSERT_EQ(window->getAxis(), 1);
    EXPECT_EQ(mBoard.searches.size(), 0u) << "a manual axis arms no search";
    mBoard.counts[1] = 1234;
    window->keyPress(kEnter);
    EXPECT_DOUBLE_EQ(referenceOffset(1), 1234.0);
    EXPECT_EQ(window->getAxis(), 0);
    mBoard.readsFail = true;
    window->keyPress(kEnter);
    EXPECT_FALSE(referenced(0)) << "a count that could not be read is not a reference";
    mBoard.readsFail = false;
    mBoard.counts[0] = -5;
    window->keyPress(kEnter);
    EXPECT_DOUBLE_EQ(referenceOffset(0), -5.0);
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_EQ(completed(), 1);
}

TEST_F(RefMarkWindowTest, DistanceCodedAxesNeedTwoCrossingsApart)
{
    setTypes(3, 0, 0, 0);
    EncoderParameters p;
    p.sp_mm = 0.02;
    p.fint_mm = 20.0;
    p.res = 0.001;
    p.interp = 5;
    p.store(0);
    RefMarkWindow* window = open();
    afterArming();
    window->onReferenceMark(0, 5000);
    window->onReferenceMark(0, 5099);
    EXPECT_EQ(window->getMarkCount(), 1) << "a second crossing within 100 counts";
    // One period is 0.02 / 0.001 = 20 counts, so the crossings lie 502 periods or 10040 counts
    // apart. That spacing puts the first mark 20000 counts from the scale's zero: 5000 - 20000 =
    // -15000.
    window->onReferenceMark(0, 5000 + 502 * 20);
    EXPECT_DOUBLE_EQ(referenceOffset(0), -15000.0);
    // A single search stays armed across both crossings; it is not armed again between them.
    EXPECT_EQ(searchedAxes(), (std::vector<int32_t>{0, -1}));
    EXPECT_EQ(gRefMarkWindow, nullptr);
}

TEST_F(RefMarkWindowTest, TeachingRecordsFourCrossingsAndSaysHowItWent)
{
    setTypes(3, 0, 0, 0);
    RefMarkWindow* window = open(true, 0);
    ASSERT_NE(window, nullptr);
    afterArming();
    touchBox();  // closes the notice
    // The gaps are 3981, 4020 and 4040 counts, all well above the 100 counts within which a second
    // crossing is ignored.
    for (int32_t count : {0, 3981, 8001, 12041})
        window->onReferenceMark(0, count);
    EXPECT_TRUE(shown("TeachPassed"));
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_DOUBLE_EQ(EncoderParameters::load(0).fint_mm, 80.0);
    EXPECT_FALSE(referenced(0)) << "teaching references nothing";
}

TEST_F(RefMarkWindowTest, CrossingsBeyondTheMarksHeldDuringHomingAreDropped)
{
    enableCnc();
    setTypes(3, 0, 0, 0);
    answerYes();  // "AutoHomeQuery"
    RefMarkWindow* window = open();
    ASSERT_TRUE(window->isHoming());
    EXPECT_TRUE(shown("AutoHomeQuery"));
    EXPECT_EQ(mHoming.homingStarts, std::vector<int32_t>{0});
    afterArming();
    // Crossings at 0 to 3000 fill the four places; those at 4000 and 5000 are dropped and send the
    // homing no message.
    for (int32_t i = 0; i < 6; ++i)
        window->onReferenceMark(0, 1000 * i);
    EXPECT_EQ(window->getMarkCount(), 4);
    EXPECT_EQ(window->getMarks()[3], 3000);
    EXPECT_EQ(mHoming.homingMessages, std::vector<int32_t>(4, 0)) << "each accepted crossing reaches the homing";
    EXPECT_NE(gRefMarkWindow, nullptr) << "the homing says when the axis is done";
}

// The homing question's answer moves the machine: a stray touch beside the box answers
// nothing, and the box waits for its buttons.
TEST_F(RefMarkWindowTest, ATouchBesideTheHomingQuestionStartsNoHoming)
{
    enableCnc();
    setTypes(3, 0, 0, 0);
    clickAt(700, 500);
    answerNo();  // "AutoHomeQuery", still open after the stray touch
    RefMarkWindow* window = open();
    EXPECT_TRUE(shown("AutoHomeQuery"));
    EXPECT_FALSE(window->isHoming());
    EXPECT_TRUE(mHoming.homingStarts.empty());
}

TEST_F(RefMarkWindowTest, CancelDuringHomingThenNoRestartsTheHomingOfTheSameAxis)
{
    enableCnc();
    setTypes(2, 2, 0, 0);
    answerYes();  // "AutoHomeQuery"
    RefMarkWindow* window = open();
    ASSERT_EQ(window->getAxis(), 1);
    answerNo();  // "Areyousure"
    window->keyPress(kCancel);
    EXPECT_EQ(mHoming.homingMessages, std::vector<int32_t>{4}) << "the homing is aborted";
    EXPECT_EQ(mHoming.homingStarts, (std::vector<int32_t>{1, 1}));
    mLinks.texts.clear();
    // The aborted homing's late failure report is absorbed because the operator cancelled it. That
    // holds for one report only: the next failure, on X, is shown.
    window->onAutoHomeNext(false);
    EXPECT_FALSE(shown("AutoHomeFailure"));
    EXPECT_NE(gRefMarkWindow, nullptr);

    // Homed: the next axis, whose homing fails.
    ParamList homed;
    homed.setLong(0, 1);
    ParamList none;
    onAutoHomeNextEvent(homed, none);
    EXPECT_EQ(window->getAxis(), 0);
    touchBox();  // closes "AutoHomeFailure"
    LogCapture log;
    ParamList empty;
    onAutoHomeNextEvent(empty, none);
    EXPECT_TRUE(log.contains("AutoHomeNext without its argument: the homing counts as failed"));
    EXPECT_TRUE(shown("AutoHomeFailure")) << "this time the operator did not cancel";
    EXPECT_EQ(gRefMarkWindow, nullptr);
    // State 8 and the soft fences are each sent once for the whole run, not per axis or per
    // restart.
    EXPECT_EQ(std::count(mHoming.homingStates.begin(), mHoming.homingStates.end(), 8), 1);
    EXPECT_EQ(mHoming.softFenceSends, 1);
}

TEST_F(RefMarkWindowTest, ATouchAnywhereAsksWhetherToEndTheSearch)
{
    setTypes(2, 0, 0, 0);
    RefMarkWindow* window = open();
    answerNo();
    // The point lies far outside the window's rectangle, yet the window still takes the touch.
    window->touchPress(ScrPoint(700, 500), 0);
    EXPECT_TRUE(shown("Areyousure"));
    EXPECT_NE(gRefMarkWindow, nullptr);
    answerYes();
    window->touchPress(ScrPoint(700, 500), 0);
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_FALSE(mBoard.searches.back().anyOn());
    // Ending the search by hand also counts as completion, though X was never referenced.
    EXPECT_EQ(completed(), 1);
}

}  // namespace
