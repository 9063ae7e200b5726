/*
 * Checks how the embedded manual board turns mouse clicks on a demo stage, or readings of a serial
 * gauge, into axis counts, edge events and error flags. The fixture puts the stage on a fake host.
 * A test places the stage, steps the fake clock, calls poll, and then looks at getCounts or at the
 * event recorded in gEdge. That order matters, because the move and the clock step must come
 * before the poll that is to see them. The system configuration picks the source: the fixture
 * selects the stage, and the gauge test goes back to the default configuration.
 */
#include "BoardFixture.h"

#include "axisbd/core/DspWords.h"
#include "axisbd/core/EmbeddedManBd.h"
#include "clientex/DemoStage.h"
#include "devices/DeviceHost.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "platform/host/FakeHost.h"
#include "support/fakes/ProbesFake.h"
#include "support/fakes/RecordingSerial.h"

#include <cmath>
#include <limits>

namespace {

// Holds the latest edge event and the number of events so far. It is global because recordEdge
// ignores its user data and so has no way to reach the fixture; SetUp clears it for each test.
struct Edge {
    int calls = 0;
    int32_t count = 0;
    std::vector<uint16_t> words;
};
Edge gEdge;

void recordEdge(int32_t, BoardUserData, const uint16_t* words, int32_t count)
{
    ++gEdge.calls;
    gEdge.count = count;
    // The words are copied, so a test can examine them after the callback has returned.
    gEdge.words.assign(words, words + count);
}

class EmbeddedTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        gSystemConfig = SystemConfig();
        gSystemConfig.setQAxisEnabled(true);  // No gauge input: the counts are the stage's.
        setDeviceHost(&mHost);
        mHost.advanceClock(1000);
        ASSERT_TRUE(createDemoStageWindow(&mHost));
        mProbes.edgeActive = true;
        gEdge = Edge();
        // The speed filters belong to the class and not to a board, so samples from an earlier
        // test would otherwise carry over into this one.
        for (int axis = 0; axis < 2; ++axis)
            EmbeddedManBd::speedFilter(axis).reset();
    }
    void TearDown() override
    {
        // The stage was created on mHost, so it is reset while that host is still installed.
        gDemoStage.reset();
        setDeviceHost(nullptr);
        gSystemConfig = SystemConfig();
        gSetupSettings = nullptr;
        BoardTest::TearDown();
    }
    // Sends one mouse event straight to the stage's window procedure. dx counts from the middle of
    // the client area, so 0 is the centre; at 10 counts a pixel, a left click at dx = 20 puts axis
    // 0 at 200.
    void stage(HostEvent::Kind kind, int dx, int32_t button = HostEvent::kLeftButton)
    {
        HostEvent event;
        event.kind = kind;
        event.window = kStageWindow;
        event.key = button;
        event.x = gDemoStage.clientWidth() / 2 + dx;
        event.y = gDemoStage.clientHeight() / 2;
        demoStageWndProc(event);
    }
    // The position is absolute, not a step: a second call with the same dx leaves the count where
    // it was.
    void moveStageTo(int dx)
    {
        stage(HostEvent::MouseDown, dx);
        stage(HostEvent::MouseUp, dx);
    }

    FakeHost mHost;
    ProbesFake mProbes;
    RecordingSerial mSerial;
};

TEST_F(EmbeddedTest, theEmbeddedHardwareAccessLoadsNothing)
{
    EmbeddedBoard hw;
    EXPECT_TRUE(hw.isDriverOpen());
    EXPECT_TRUE(hw.initializeHardware());
    EXPECT_EQ(hw.getFpgaFileNumber(), 10);
    EXPECT_FALSE(hw.initializeHardware(false));  // No DSP.

    BoardLog log;
    EmbeddedManBd board;
    board.setReferenceMarkMode(1, true, false, true);
    // The mode is set before the bring-up so that the control word is not 0 beforehand; the 0
    // expected below then shows that initializeBoard cleared it.
    EXPECT_EQ(board.controlWord(), 0xF000u | 0x20u);
    EXPECT_TRUE(board.initializeBoard(false));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Fpga Revision = 0"});
    EXPECT_EQ(board.controlWord(), 0u);  // Every axis analog, no reference-mark interrupt or type flag.
    EXPECT_EQ(board.getBoardType(), 12);
    EXPECT_TRUE(board.isEmbeddedBoard());
    EXPECT_TRUE(board.isPciBoard());
    EXPECT_TRUE(board.isBoardPresent());
    // Both start at 1, so the zeros show that a refused read still writes its outputs. Axis 4 is
    // the first beyond the four axes 0 to 3.
    uint16_t a = 1, b = 1;
    EXPECT_FALSE(board.readEncoderSignals(4, a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(EmbeddedTest, thePollReadsTheStageAndTracksMotion)
{
    EmbeddedManBd board;
    moveStageTo(20);
    board.poll();
    int32_t counts[4], second[4];
    bool errors[4];
    ASSERT_TRUE(board.getCounts(counts, second, errors));
    EXPECT_EQ(counts[0], 200);
    EXPECT_EQ(second[0], 200);
    moveStageTo(20);
    stage(HostEvent::MouseDown, 0, HostEvent::kMiddleButton);  // Z up by 100.
    board.poll();
    ASSERT_TRUE(board.getCounts(counts, second, errors));
    EXPECT_EQ(counts[2], 100);
    // The second array gives the movement, not the position: axis 0 was placed at 200 again, so it
    // reports 0, while Z went from 0 to 100.
    EXPECT_EQ(second[0], 0);
    EXPECT_EQ(second[2], 100);
}

// With the re-arm distance 0, a crossing is reported once; the next needs a move of a count and
// the debounce time.
TEST_F(EmbeddedTest, anOpticalEdgeCrossingIsReportedOnceUntilTheStageMoves)
{
    EmbeddedManBd board;
    board.setDebounceTime(0.02);
    ASSERT_TRUE(board.registerReturnFunction(kEventOpticalEdge, 0, recordEdge));
    moveStageTo(5);
    board.poll();
    stage(HostEvent::MouseDown, 5, HostEvent::kRightButton);  // The edge flag.
    mHost.advanceClock(5);
    board.poll();
    ASSERT_EQ(gEdge.calls, 1);
    // Each axis takes two words, low axis first, so axis 0 is at word 0 and Z, axis 2, at word 4.
    ASSERT_EQ(gEdge.count, 25);
    EXPECT_EQ(dspInt32(&gEdge.words[0]), 50);
    EXPECT_EQ(dspInt32(&gEdge.words[4]), -100);  // Z
    EXPECT_EQ(gEdge.words[24], 0);
    // The five rounds add 150 ms, far beyond the 20 ms debounce, so only the lack of movement
    // holds back a second event.
    for (int i = 0; i < 5; ++i) {
        mHost.advanceClock(30);
        board.poll();
    }
    EXPECT_EQ(gEdge.calls, 1);
    moveStageTo(6);
    board.poll();  // The move re-arms; the debounce time has long passed.
    board.poll();
    EXPECT_EQ(gEdge.calls, 2);
    moveStageTo(7);
    board.poll();
    board.poll();  // Within the debounce time.
    EXPECT_EQ(gEdge.calls, 2);
    // The polls above have already seen the move, so once 21 ms have passed a single poll is
    // enough to report it.
    mHost.advanceClock(21);
    board.poll();
    EXPECT_EQ(gEdge.calls, 3);

    // The stage moves and the debounce time passes, which leaves the inactive edge probe as the
    // only reason for silence.
    mProbes.edgeActive = false;
    moveStageTo(8);
    mHost.advanceClock(50);
    board.poll();
    board.poll();
    EXPECT_EQ(gEdge.calls, 3);
}

TEST_F(EmbeddedTest, theSpeedMedianIsTheSixthSmallestOfTenWithZerosUntilFull)
{
    MedianFilter filter;
    for (int i = 1; i <= 7; ++i)
        filter.add(i);
    EXPECT_EQ(filter.median(), 3.0);  // 0 0 0 1 2 3 ...
    for (int i = 8; i <= 12; ++i)
        filter.add(i);  // 11 and 12 take the places of 1 and 2.
    // The ten places now hold 3 to 12, and the sixth smallest is 8. A mean of the two middle
    // values would give 7.5.
    EXPECT_EQ(filter.median(), 8.0);
}

TEST_F(EmbeddedTest, aMoveFasterThanTheSlewLimitIsAnError)
{
    EmbeddedManBd board;
    BoardLog log;
    board.setSlewLimit(0, 1000);
    // This poll gives the next one a position and a time to measure the move from.
    board.poll();
    moveStageTo(3);  // 30 counts
    mHost.advanceClock(20);
    board.poll();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Overslew error on axis 0"});
    int32_t counts[4], second[4];
    bool errors[4];
    ASSERT_TRUE(board.getCounts(counts, second, errors));
    EXPECT_TRUE(errors[0]);

    log.clear();
    board.setSlewLimit(0, 0);  // No check.
    // From 30 to 300 counts in 20 ms is nine times the speed that failed above, yet a limit of 0
    // lets it pass.
    moveStageTo(30);
    mHost.advanceClock(20);
    board.poll();
    EXPECT_TRUE(log.lines().empty());
}

// With the gauge input in use the counts are the gauge's; a value that is no count is an error.
TEST_F(EmbeddedTest, gaugeReadingsGiveTheCountsAndTheirErrors)
{
    gSystemConfig = SystemConfig();
    ASSERT_TRUE(gSystemConfig.isMitutoyoSerialAvailable());
    gSetupSettings = new SetupSettings();
    const double resolution = gSetupSettings->getEncoderResolution(0);
    ASSERT_GT(resolution, 0);
    EmbeddedManBd board;
    ASSERT_TRUE(board.registerReturnFunction(kEventOpticalEdge, 0, recordEdge));
    stage(HostEvent::MouseDown, 5, HostEvent::kRightButton);
    // A count is the value divided by the resolution, so 1000 * resolution reads as 1000. The
    // cases share one board and their order matters: "no answer" follows a flagged -20, so it
    // shows that neither the old count nor the old flag stays. 3e9 counts exceed the 32-bit
    // maximum of 2147483647.
    struct Case {
        const char* name;
        bool answers;
        double value;
        bool error;
        int32_t count;
        bool flagged;
    } cases[] = {
        {"a reading", true, 1000 * resolution, false, 1000, false},
        {"a negative reading with its error", true, -20 * resolution, true, -20, true},
        {"no answer", false, 5.0, false, 0, false},
        {"not a number", true, std::numeric_limits<double>::quiet_NaN(), false, 0, true},
        {"infinite", true, std::numeric_limits<double>::infinity(), false, 0, true},
        {"beyond 32 bits", true, 3e9 * resolution, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSerial.gaugeAnswers = c.answers;
        mSerial.gaugeValue = c.value;
        mSerial.gaugeError = c.error;
        board.poll();
        int32_t counts[4], second[4];
        bool errors[4];
        ASSERT_TRUE(board.getCounts(counts, second, errors));
        EXPECT_EQ(counts[0], c.count);
        EXPECT_EQ(errors[0], c.flagged);
        EXPECT_EQ(counts[3], 0);
    }
    EXPECT_EQ(gEdge.calls, 0);  // No events while the gauge is in use.
}

}  // namespace
