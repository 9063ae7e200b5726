// The motorised zoom on a video machine with Z: the real PCI board and the DSP model's stage
// answer its home and moves with the completion event, which reaches the zoom through the CNC
// dispatch; message boxes are answered from the idle tick.
#include "CncPageFixture.h"

#include "cnc/Zoom.h"
#include "cnc/ZoomSetupPage.h"
#include "screens/core/MainTopLeftWindow.h"
#include "storage/SramApi.h"
#include "ui/ButtonFace.h"
#include "video/core/Magnification.h"

// Each test drives the global gZoom directly. What the zoom sends is read back from the DSP
// model's command log with sent(code), and runStage() lets the stage work until its completion
// event has come back. Until runStage() is called a home or move stays open, and several tests use
// that to hold the zoom busy.
class ZoomTest : public CncStagePageTest {
protected:
    void SetUp() override
    {
        CncStagePageTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the derived one
        // has to look for the failure itself before it uses the board.
        if (HasFatalFailure())
            return;
        gSystemConfig.setVedEnabled(true);
        gSystemConfig.setVideoPresent(true);
        cncOnZ();
        hookDispatch(kEventZoomMoveComplete);
        gMagnificationList.load();
        // gZoom is a global, so a fresh object keeps the positions, state and last target of an
        // earlier test out of this one.
        gZoom = Zoom();
    }
    void TearDown() override
    {
        // Unhooked while it is still the object that was loaded; the assignment after it would
        // overwrite whatever the zoom knows of its hooks.
        gZoom.unhook();
        gZoom = Zoom();
        clearTitleMessages();
        gMagnificationList.reset();
        CncStagePageTest::TearDown();
    }
    // Long enough for the longest zoom move of the tests at the default 50 counts a second, 300
    // counts, and its settling.
    static constexpr uint32_t kZoomMoveMs = 6500;
    // The current magnification names the zoom position.
    static void currentMagAt(uint32_t position)
    {
        // The pointer shares the list's own entry, so the position written here is the one the
        // zoom later looks up. Positions count from 0: currentMagAt(1) names the second stored
        // count.
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        mag->mZoomPosition = position;
    }
    // Loaded as at start-up, the first home completed by the stage.
    void loadHomed()
    {
        gZoom.load();
        runStage(kZoomMoveMs);
        mSim.dsp->clearCommands();
    }
    // Gives "" both when no title message is up and when its text is empty. Characters are
    // narrowed to char, which is enough for the plain ASCII messages compared here.
    static std::string title()
    {
        String text;
        if (!topTitleMessage(text))
            return "";
        std::string out;
        for (uint32_t i = 0; i < text.length(); ++i)
            out += static_cast<char>(text[i]);
        return out;
    }
    // Fills the table from index 0 upwards, an order that matters because setPosition() refuses an
    // index beyond the end. A failing ASSERT leaves this helper only, not the test that called it.
    static void storePositions(std::initializer_list<uint16_t> counts)
    {
        int32_t i = 0;
        for (uint16_t c : counts)
            ASSERT_TRUE(gZoom.setPosition(i++, c));
    }
};

TEST_F(ZoomTest, loadInitialisesHomesAndThenMovesToTheCurrentMagnification)
{
    // With the magnification at index 1, the expected target is 120 and not the first entry's 300,
    // so a move that ignored the magnification would show.
    storePositions({300, 120});
    currentMagAt(1);
    gZoom.setStepDuration(0.0015);
    gZoom.setMaxVelocity(-1);
    LogCapture log;
    gZoom.load();
    ASSERT_EQ(sent(0x1460).size(), 1u);
    EXPECT_EQ(sent(0x1460)[0].words, (std::vector<uint16_t>{0}));
    ASSERT_EQ(sent(0x0E20).size(), 1u);
    const std::vector<uint16_t> init = sent(0x0E20)[0].words;
    ASSERT_EQ(init.size(), 15u);
    EXPECT_EQ(floatAt(init, 2), 50.0f) << "a negative velocity is not taken";
    EXPECT_EQ(init[8], 1u) << "1.5 ms reaches the board as whole milliseconds";
    EXPECT_EQ(sent(0x0E40).size(), 1u);
    EXPECT_EQ(title(), "Zoom is moving - Please wait...");
    EXPECT_TRUE(log.contains("Zoom initializing"));
    EXPECT_TRUE(log.contains("Zoom homing"));
    EXPECT_TRUE(gZoom.isMoving());

    // The first run covers the home, whose completion sends the move; the second run further down
    // covers that move. At 50 counts a second even 300 counts take 6000 of the 6500 ms.
    runStage(kZoomMoveMs);
    EXPECT_TRUE(log.contains("Zoom homing completed"));
    ASSERT_EQ(sent(0x0E60).size(), 1u) << "the first home goes on to the magnification's position";
    EXPECT_EQ(sent(0x0E60)[0].words, (std::vector<uint16_t>{0, 120}));
    runStage(kZoomMoveMs);
    EXPECT_TRUE(log.contains("Zoom move completed"));
    EXPECT_EQ(title(), "");
    EXPECT_FALSE(gZoom.isMoving());

    // Later homes stay at home.
    ASSERT_TRUE(gZoom.home());
    runStage(kZoomMoveMs);
    // The log has not been cleared since load(), so the one move counted is still the one after
    // the first home; a move after this home would make it two.
    EXPECT_EQ(sent(0x0E60).size(), 1u);
}

// The duration is given in seconds: 0.1 becomes 100 in word 8. Together with 0.0015 becoming 1 in
// the test above, this shows that the fraction is cut off and not rounded up to 2.
TEST_F(ZoomTest, theStepTimeReachesTheBoardInWholeMilliseconds)
{
    gZoom.setStepDuration(0.1);
    gZoom.initialize();
    ASSERT_EQ(sent(0x0E20).size(), 1u);
    EXPECT_EQ(sent(0x0E20)[0].words[8], 100u);
}

TEST_F(ZoomTest, movesGoOutOnlyToStoredPositionsNotCommandedAlready)
{
    // No position is stored yet, so the move that follows the first home finds nothing at index 0
    // and logs that instead of sending a command. The log gives the raw index here, but counts
    // from 1 in the "zoom position 1" line for the same entry.
    currentMagAt(0);
    LogCapture log;
    gZoom.load();
    runStage(kZoomMoveMs);
    EXPECT_TRUE(log.contains("Zoom attempted to move to non-existant position = 0"));
    storePositions({120});
    ASSERT_TRUE(gZoom.moveToPosition(0));
    EXPECT_TRUE(log.contains("Zoom moving to zoom position 1 at 120 counts"));
    runStage(kZoomMoveMs);
    mSim.dsp->clearCommands();
    // Refused by comparing counts with the last target, 120, without a command to the board. A
    // home clears that comparison, as the second half of the test shows.
    EXPECT_FALSE(gZoom.moveToPosition(0));
    EXPECT_TRUE(log.contains("Zoom already at target count = 120"));
    EXPECT_TRUE(sent(0x0E60).empty());
    // The home leaves the zoom elsewhere: the same counts go out again.
    ASSERT_TRUE(gZoom.home());
    runStage(kZoomMoveMs);
    EXPECT_TRUE(gZoom.moveToPosition(0));
    EXPECT_EQ(sent(0x0E60).size(), 1u);
    runStage(kZoomMoveMs);
}

TEST_F(ZoomTest, setPositionAppendsOnlyAtTheEndAndReportsAFailedWrite)
{
    EXPECT_TRUE(gZoom.setPosition(0, 77));
    EXPECT_EQ(sramRead(22, "Position0", uint16_t(0)), 77u);
    EXPECT_EQ(sramRead(22, "numPositions", int32_t(0)), 1);
    // Only index 1 would append here; index 2 would leave a gap, so it is refused and neither the
    // table nor the stored number of positions changes. Reading past the end gives 0.
    EXPECT_FALSE(gZoom.setPosition(2, 5));
    EXPECT_EQ(gZoom.getNumPositions(), 1);
    EXPECT_EQ(sramRead(22, "numPositions", int32_t(0)), 1);
    EXPECT_EQ(gZoom.getPosition(5), 0u);

    // With the settings storage full the write itself fails. Index 1 is a valid append at this
    // point, so the refusal below can come only from the write.
    fillSettingsImage();
    LogCapture log;
    EXPECT_FALSE(gZoom.setPosition(1, 9));
    EXPECT_TRUE(log.contains("Unable to save Zoom Position1 to Sram"));
}

TEST_F(ZoomTest, aBusyZoomRefusesHomeAndMoveWithABox)
{
    storePositions({10, 20});
    // The stage is not run after load(), so the first home is still open when both calls arrive.
    // Each refusal puts up its own box and sends nothing.
    gZoom.load();
    mSim.dsp->clearCommands();
    EXPECT_FALSE(gZoom.home());
    EXPECT_FALSE(gZoom.moveToPosition(1));
    EXPECT_EQ(mBoxes.texts(), (std::vector<std::string>{"Zoom is already moving.  Please try again.",
                                                        "Zoom is already moving.  Please try again."}));
    EXPECT_TRUE(sent(0x0E40).empty());
    EXPECT_TRUE(sent(0x0E60).empty());
    runStage(kZoomMoveMs);
}

// Hands completion words straight to the handler, past the dispatch. A report counts when it has
// exactly two words and the first is 0; the second is the result. {1, 4} and {0, 4, 0} are
// ignored: no log line, no box, and the move stays open with its title. An accepted report leaves
// the zoom idle, even on an error.
TEST_F(ZoomTest, completionsEndTheMoveAsTheirResultSays)
{
    struct Case {
        int32_t state;
        std::vector<uint16_t> words;
        std::vector<std::string> logs;
        std::vector<std::string> boxes;
        bool titleKept;
    };
    const Case cases[] = {
        {Zoom::kMoving,
         {0, 4},
         {"Unable to move zoom, result = Limit encountered during move"},
         {"Unable to attain zoom position.  Please try again."},
         false},
        {Zoom::kHoming,
         {0, 5},
         {"Unable to home zoom, result = Limit not found while homing"},
         {"Unable to find the zoom home position.  Please try again."},
         false},
        {Zoom::kIdle, {0, 1}, {"Recevied extra Zoom move completion event, result = No error found"}, {}, false},
        {Zoom::kIdle, {0, 12}, {"Recevied extra Zoom move completion event, result = Unknown error"}, {}, false},
        {Zoom::kMoving, {1, 4}, {}, {}, true},
        {Zoom::kMoving, {0, 4, 0}, {}, {}, true},
    };
    storePositions({10});
    for (const Case& c : cases) {
        // A new object for each case forgets the last target; otherwise the second move to count
        // 10 would be refused as already reached.
        gZoom = Zoom();
        storePositions({10});
        if (c.state == Zoom::kHoming) {
            ASSERT_TRUE(gZoom.home());
        } else if (c.state == Zoom::kMoving) {
            ASSERT_TRUE(gZoom.moveToPosition(0));
        }
        mBoxes.asked.clear();
        // The capture starts after the home or move was commanded, so the lines those write do not
        // spoil the check for an empty log.
        LogCapture log;
        gZoom.onMoveComplete(c.words.data(), int32_t(c.words.size()));
        for (const std::string& line : c.logs)
            EXPECT_TRUE(log.contains(line)) << line;
        if (c.logs.empty()) {
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_EQ(mBoxes.texts(), c.boxes);
        EXPECT_EQ(title().empty(), !c.titleKept);
        EXPECT_EQ(gZoom.getState(), c.titleKept ? c.state : Zoom::kIdle);
        // Ends the move that the two ignored reports leave open, before the object is replaced.
        gZoom.stop();
    }
}

TEST_F(ZoomTest, aMoveWithoutCompletionTimesOutAndStopsTheMotor)
{
    // The second start lies 4096 ticks before the 32-bit tick count wraps, so the 20000 ms run
    // across zero to 15904. The elapsed time must come from an unsigned difference; comparing
    // against a computed end time would go wrong there.
    for (uint32_t start : {0x1000u, 0xFFFFF000u}) {
        gZoom = Zoom();
        storePositions({10});
        // The unsigned subtraction wraps too, so the clock lands exactly on the start value
        // whatever it showed before.
        mHost.advanceClock(start - mHost.tickCount());
        // Puts the model's completion far beyond the 20001 ms that pass here, so that the timeout
        // alone can end the move.
        mSim.dsp->setZoomResult(1, 100000);
        ASSERT_TRUE(gZoom.moveToPosition(0));
        mSim.dsp->clearCommands();
        mBoxes.asked.clear();
        LogCapture log;
        mHost.advanceClock(20000);
        gZoom.checkTimeout();
        EXPECT_TRUE(gZoom.isMoving()) << "not before 20 s from " << start;
        EXPECT_TRUE(mBoxes.texts().empty());
        // The limit is exclusive: at exactly 20000 ms the move is still open, and one millisecond
        // more ends it.
        mHost.advanceClock(1);
        gZoom.checkTimeout();
        EXPECT_FALSE(gZoom.isMoving());
        EXPECT_EQ(mBoxes.texts(), std::vector<std::string>{"Unable to attain zoom position.  Please try again."});
        ASSERT_EQ(sent(0x0E80).size(), 1u) << "the motor may still run";
        EXPECT_EQ(sent(0x0E80)[0].words, (std::vector<uint16_t>{0}));
        EXPECT_TRUE(log.contains("Zoom stopping"));
    }
}

// The zoom's page on the real setup frame, offered for a video machine with Z.
class ZoomPageTest : public ZoomTest {
protected:
    void SetUp() override
    {
        ZoomTest::SetUp();
        if (HasFatalFailure())
            return;
        registerSetupPage("Zoom", makeZoomSetupPage);
    }
    void TearDown() override
    {
        // The page is withdrawn before the base takes the zoom and its fixture down.
        registerSetupPage("Zoom", nullptr);
        ZoomTest::TearDown();
    }
    ZoomSetupWindow* openPage(int level = 1)
    {
        // ASSERT cannot be used in a function that returns a value, so a missing page is only
        // noted here and each caller must check the pointer before using it.
        ZoomSetupWindow* page = open<ZoomSetupWindow>(level);
        EXPECT_NE(page, nullptr);
        return page;
    }
    static std::string counts(ZoomSetupWindow* page) { return textOf(page->countsBox()); }
    static std::string position(ZoomSetupWindow* page)
    {
        // The cast is unchecked and relies on the position button being a TextButtonIcon.
        const String& text = static_cast<TextButtonIcon*>(page->positionButton())->getText();
        std::string out;
        for (uint32_t i = 0; i < text.length(); ++i)
            out += static_cast<char>(text[i]);
        return out;
    }
};

// The controls stand in columns at 195 and 505, on rows 30 apart from 50 down: 80 is the second
// row, 140 the fourth, 260 the eighth.
TEST_F(ZoomPageTest, rowsPairLabelsAndControlsInTwoColumns)
{
    ZoomSetupWindow* page = openPage();
    ASSERT_NE(page, nullptr);
    const struct {
        Control* control;
        int32_t left;
        int32_t top;
    } expected[] = {
        {page->box(ZoomSetupWindow::kMaxVelocity), 195, 50},
        {page->box(ZoomSetupWindow::kStepTime), 505, 50},
        {page->box(ZoomSetupWindow::kMaxCounts), 195, 80},
        {page->box(ZoomSetupWindow::kLimitBacklash), 195, 140},
        {page->checkBox(ZoomSetupWindow::kBacklashUp), 505, 140},
        {page->limitsChoice(), 195, 200},
        {page->checkBox(ZoomSetupWindow::kLimit2High), 505, 260},
    };
    for (const auto& e : expected) {
        ASSERT_NE(e.control, nullptr);
        EXPECT_EQ(e.control->getRect()->getLeft(), e.left);
        EXPECT_EQ(e.control->getRect()->getTop(), e.top);
    }
}

TEST_F(ZoomPageTest, anEmptyTableShowsPositionOneAndTheFirstSaveStoresIt)
{
    ZoomSetupWindow* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(position(page), "1");
    EXPECT_EQ(counts(page), "0");
    typeInto(page->countsBox(), "250");
    // Leaving the page is what saves the typed count; until then the table is still empty.
    selectOtherItem();
    EXPECT_EQ(gZoom.getNumPositions(), 1);
    EXPECT_EQ(gZoom.getPosition(0), 250u);
    EXPECT_TRUE(sent(0x0E60).empty()) << "the setup centre is open";
}

TEST_F(ZoomPageTest, thePositionButtonWrapsAndNewAppendsAnEmptyPosition)
{
    storePositions({10, 20, 30});
    ZoomSetupWindow* page = openPage(0);
    ASSERT_NE(page, nullptr);
    touchControl(page->positionButton());
    EXPECT_EQ(position(page), "2") << "the button works at every level";
    EXPECT_EQ(counts(page), "20");
    touchControl(page->positionButton());
    touchControl(page->positionButton());
    EXPECT_EQ(position(page), "1");
    typeInto(page->countsBox(), "99");
    EXPECT_EQ(counts(page), "10") << "level 0 takes no entry";

    page = openPage();
    ASSERT_NE(page, nullptr);
    // Button 0 is New: it stores a count of 0 at once, so the table already holds four positions
    // before anything is typed.
    press("Zoom Button Handler", 0);
    EXPECT_EQ(position(page), "4");
    EXPECT_EQ(counts(page), "0");
    EXPECT_TRUE(page->countsBox()->hasFocus());
    EXPECT_EQ(gZoom.getNumPositions(), 4);
}

TEST_F(ZoomPageTest, stopStoresNothingAndHomeStoresThenStopsInitialisesAndHomes)
{
    ZoomSetupWindow* page = openPage();
    ASSERT_NE(page, nullptr);
    typeInto(page->box(ZoomSetupWindow::kMaxCounts), "300");
    // Button 3 stops the motor and leaves the typed 300 unsaved, so the old 200 still stands.
    // Button 2 saves first, and codes() shows its commands in order: stop, initialise, home.
    press("Zoom Button Handler", 3);
    EXPECT_EQ(gZoom.getMaxCounts(), 200);
    mSim.dsp->clearCommands();
    press("Zoom Button Handler", 2);
    EXPECT_EQ(gZoom.getMaxCounts(), 300);
    EXPECT_EQ(codes(), (std::vector<uint16_t>{0x0E80, 0x0E20, 0x0E40}));
    runStage(kZoomMoveMs);
}

TEST_F(ZoomPageTest, theSelectorStoresItsPositionPlusOne)
{
    ZoomSetupWindow* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(textOf(page->limitsChoice()), "1") << "a stored 2 shows the second entry";
    // The touch goes on from the second entry to the first, index 0, which is stored as 1.
    touchControl(page->limitsChoice());
    selectOtherItem();
    EXPECT_EQ(gZoom.getNumLimits(), 1);
}

TEST_F(ZoomPageTest, countsBeyondSixteenBitsAreRefused)
{
    storePositions({10});
    ZoomSetupWindow* page = openPage();
    ASSERT_NE(page, nullptr);
    // 70000 is above 65535; cut to sixteen bits it would become 4464, so the old 10 is checked
    // both in the zoom and in the stored settings.
    typeInto(page->countsBox(), "70000");
    EXPECT_FALSE(mBoxes.texts().empty()) << "the box warns";
    selectOtherItem();
    EXPECT_EQ(gZoom.getPosition(0), 10u);
    EXPECT_EQ(sramRead(22, "Position0", uint16_t(0)), 10u);
}

TEST_F(ZoomPageTest, aSaveOutsideSetupMovesToTheCurrentMagnification)
{
    storePositions({10, 40});
    currentMagAt(1);
    ZoomSetupWindow* page = openPage();
    ASSERT_NE(page, nullptr);
    gZoom.load();
    // Two runs leave time for the home and for a move after it, so the zoom is not busy when the
    // setup centre closes.
    runStage(kZoomMoveMs);
    runStage(kZoomMoveMs);
    mSim.dsp->clearCommands();
    // The new count differs from the 40 stored before, so the move sent on leaving must carry 45
    // and cannot be taken for one to the old target.
    gZoom.setPosition(1, 45);
    leaveSetupCentre();
    // The announcement made on leaving travels as an event, so the move goes out only once the
    // queue has been processed.
    EVT_ProcessEvents();
    ASSERT_EQ(sent(0x0E60).size(), 1u) << "leaving announces the magnification";
    EXPECT_EQ(sent(0x0E60)[0].words, (std::vector<uint16_t>{0, 45}));
    runStage(kZoomMoveMs);
}
