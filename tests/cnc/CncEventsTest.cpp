// The board's own reports on the measurement's fixture: a simulated PCI CNC board sends them, the
// CNC start-up has hooked them up, and the dispatch hands them to the real measurement, program
// manager and warning boxes on the main thread.
#include "CncMeasureFixture.h"

#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/core/LatchedPoint.h"
#include "cnc/AutoHome.h"
#include "cnc/CncEvents.h"
#include "cnc/CncSettings.h"
#include "cnc/CncStartup.h"
#include "cnc/EdgePositionOutput.h"
#include "devices/Sound.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "partprograms/ProgramControl.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/OpticalEdgeState.h"
#include "services/ScopedService.h"
#include "support/TestSupport.h"
#include "video/core/AutoFocus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

void putInt(std::vector<uint16_t>& words, size_t at, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    words[at] = uint16_t(bits & 0xFFFF);
    words[at + 1] = uint16_t(bits >> 16);
}

void putFloat(std::vector<uint16_t>& words, size_t at, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    putInt(words, at, static_cast<int32_t>(bits));
}

// A probe hit: four counts, four direction floats, the error code.
std::vector<uint16_t> probeWords(const int32_t counts[3], const float direction[3], uint16_t error = 0)
{
    std::vector<uint16_t> words(17, 0);
    for (size_t axis = 0; axis < 3; ++axis) {
        putInt(words, axis * 2, counts[axis]);
        putFloat(words, 8 + axis * 2, direction[axis]);
    }
    words[16] = error;
    return words;
}

// An edge crossing: counts, direction, velocity, the error code.
std::vector<uint16_t> edgeWords(int32_t x, float velocityX, uint16_t error = 0)
{
    std::vector<uint16_t> words(25, 0);
    putInt(words, 0, x);
    putInt(words, 2, 200);
    putFloat(words, 8, 1.0F);
    putFloat(words, 16, velocityX);
    words[24] = error;
    return words;
}

// The program's own record of a running program that waits (a timed wait), so that the run
// events reach it.
void runWaitingProgram()
{
    gProgramControl.start(false);
    gProgramRun.waitFor(100000);
}

}  // namespace

class CncEvents : public CncMeasureTest {
protected:
    void SetUp() override
    {
        CncMeasureTest::SetUp();
        // The stage takes the program's clock once and then stands still, since no main-loop step
        // hands it on: its own move ends, which a loaded machine delivers at any time, would mix
        // with the reports the tests send.
        publishShellClock();
        static const char* const kTexts[][2] = {
            {"XLimitSwitch", "A limit switch on the X axis has been hit!"},
            {"ZFolllowErrorMsg", "A following error has occurred on your Z axis."},
            {"SoftwareFenceErrorMsg", "Motion has been stopped because the software fence has been reached"},
        };
        addTexts(kTexts);
        setAutoFinish(false);
        mHost.advanceClock(1000);
        takeTones();
        takeBoxes();
    }
    void TearDown() override
    {
        std::memset(gLatchedCounts, 0, sizeof gLatchedCounts);
        std::memset(gLatchedDirection, 0, sizeof gLatchedDirection);
        gLatchedPointSeen = false;
        gLastEdgeTick = 0;
        CncMeasureTest::TearDown();
        EXPECT_EQ(boardEventCopiesHeld(), mCopiesHeld) << "every word copy is released";
    }

    // The CNC start-up for the machine the test has set up.
    void start()
    {
        initializeCnc();
        mSim.dsp->clearCommands();
    }
    // A three-dimensional touch-probe machine: its board reports probe hits.
    void startTouchProbeMachine()
    {
        gSystemConfig.setFull3D(true);
        start();
        measure(5, {});
    }
    // The board sends the report; it is handled, after whatever the board sent before it.
    void report(int32_t index, const std::vector<uint16_t>& words = {})
    {
        ASSERT_TRUE(mSim.dsp->sendUnsolicited(uint16_t(0xF020 + 0x20 * index), words));
        handleBoardMessages();
    }
    // The optical edge takes edges (enabled, present and probe 0) on a CNC machine.
    void startOpticalEdge()
    {
        gSystemConfig.setOeEnabled(true);
        gSystemConfig.setOePresent(true);
        gDisplaySettings = new DisplaySettings;
        gDisplaySettings->setOeProbe(0);
        start();
        measure(5, {});
    }

    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
    const int32_t mCopiesHeld = boardEventCopiesHeld();
};

TEST_F(CncEvents, aProbeHitOfSeventeenWordsIsLatchedAndEnteredAlongXWithoutDirection)
{
    startTouchProbeMachine();
    const int32_t counts[3] = {1000, -2000, 30};
    const float none[3] = {0.0F, 0.0F, 0.0F};
    for (size_t length : {16U, 18U}) {
        std::vector<uint16_t> words = probeWords(counts, none);
        words.resize(length);
        report(0, words);
        EXPECT_EQ(gPointsEntered, 0) << length << " words are ignored";
    }
    EXPECT_FALSE(gLatchedPointSeen);
    LogCapture log;
    report(0, probeWords(counts, none, 5));
    ASSERT_EQ(gPointsEntered, 1);
    ProbedPt point;
    ASSERT_TRUE(gMeasurement.points()->getAt(0, point));
    PosVec expected;
    gCoordinateConverter.countsToPartPosition(expected, 1000, -2000, 30);
    EXPECT_EQ(point.getPosition(), expected);
    EXPECT_TRUE(point.getDirection().equals(UnitVec(1, 0, 0)));
    EXPECT_EQ(takeTones(), tonesOf(3));
    EXPECT_TRUE(log.contains("cncProbedPointEventHandler: Probed Point Error = 5"))
        << "the point is taken all the same";
    EXPECT_TRUE(gLatchedPointSeen);
    EXPECT_EQ(gLatchedCounts[1], -2000);
    EXPECT_EQ(gLatchedDirection[0], 1);
}

TEST_F(CncEvents, aProbeHitWithAFloatThatIsNotFiniteIsDropped)
{
    startTouchProbeMachine();
    const int32_t counts[3] = {1, 2, 3};
    const float bad[3] = {0.0F, std::numeric_limits<float>::quiet_NaN(), 0.0F};
    LogCapture log;
    report(0, probeWords(counts, bad));
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_FALSE(gLatchedPointSeen);
    EXPECT_TRUE(log.contains("Board event 0: invalid values, ignored"));
}

TEST_F(CncEvents, edgesAreDebouncedCorrectedForVelocityAndHeldBackByARunningProgram)
{
    startOpticalEdge();
    report(3, edgeWords(5000, 10000.0F));
    ASSERT_EQ(gPointsEntered, 1);
    EXPECT_EQ(gLatchedCounts[0], 4997) << "10000 x 0.00036 = 3.6 counts, truncated";
    EXPECT_EQ(takeTones(), tonesOf(3));
    mHost.advanceClock(20);
    report(3, edgeWords(6000, 0.0F));
    EXPECT_EQ(gPointsEntered, 1) << "20 ms after the last: the same crossing";
    EXPECT_EQ(gLatchedCounts[0], 6000) << "latched all the same";
    mHost.advanceClock(1);
    report(3, edgeWords(7000, 0.0F));
    EXPECT_EQ(gPointsEntered, 2) << "21 ms after the last accepted one";

    // With the axes zeroed, the measurement in progress is no edge the run waits for.
    gDatum->setAxesZeroed(true);
    gProgramControl.start(false);
    mHost.advanceClock(100);
    report(3, edgeWords(8000, 0.0F));
    EXPECT_EQ(gPointsEntered, 2) << "a running program that waits for no edge";
    EXPECT_FALSE(gLatchedPointSeen);
}

// ENTER on the optical edge's video probe reports an edge at the stage as the board does.
TEST_F(CncEvents, enterOnTheVideoProbeEntersAnEdgeThroughTheDispatch)
{
    startOpticalEdge();
    probedPointEntry(true);
    EXPECT_EQ(gPointsEntered, 0) << "queued, not entered at once";
    runEvents();
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_TRUE(gLatchedPointSeen);
}

TEST_F(CncEvents, edgesNeedTheOpticalEdgeAndFiniteFloats)
{
    startOpticalEdge();
    gDisplaySettings->setOeProbe(2);
    report(3, edgeWords(5000, 0.0F));
    EXPECT_EQ(gPointsEntered, 0) << "the optical edge's probe is not the edge";
    gDisplaySettings->setOeProbe(0);
    std::vector<uint16_t> words = edgeWords(5000, 0.0F);
    putFloat(words, 18, std::numeric_limits<float>::infinity());
    LogCapture log;
    report(3, words);
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_TRUE(log.contains("Board event 3: invalid values, ignored"));
    report(3, edgeWords(5000, 1e30F));
    EXPECT_EQ(gPointsEntered, 1) << "a huge velocity saturates";
}

// Once the host has switched the position-on-edge output on, each edge entered sends its part
// position, X and then Y, one line each; an edge not entered sends nothing.
TEST_F(CncEvents, eachEnteredEdgeSendsItsPartPositionWhileTheHostAsks)
{
    struct Lines final : EdgePositionOutput {
        void sendLine(const char* line) override { sent.emplace_back(line); }
        std::vector<std::string> sent;
    } lines;
    const ScopedService<EdgePositionOutput> installed{&lines, edgePositionOutput, setEdgePositionOutput};
    startOpticalEdge();
    report(3, edgeWords(5000, 0.0F));
    ASSERT_EQ(gPointsEntered, 1);
    EXPECT_TRUE(lines.sent.empty()) << "the output is off";

    gSetupSettings->setPoeEnabled(true);
    mHost.advanceClock(100);
    report(3, edgeWords(6000, 0.0F));
    ASSERT_EQ(gPointsEntered, 2);
    PosVec part;
    gCoordinateConverter.countsToPartPosition(part, 6000, 200, 0.0);
    char x[64];
    char y[64];
    std::snprintf(x, sizeof x, "%f\r", part.x());
    std::snprintf(y, sizeof y, "%f\r", part.y());
    EXPECT_EQ(lines.sent, (std::vector<std::string>{x, y}));
    mHost.advanceClock(5);
    report(3, edgeWords(7000, 0.0F));
    EXPECT_EQ(gPointsEntered, 2);
    EXPECT_EQ(lines.sent.size(), 2u) << "the same crossing, debounced";
    gSetupSettings->setPoeEnabled(false);
}

TEST_F(CncEvents, aLimitSwitchLogsAndWarnsUntilDisabled)
{
    start();
    answerBoxesWith(MessageBoxWindow::kAnswerDisable);
    LogCapture log;
    report(2, {0x0020, 0});
    EXPECT_TRUE(log.contains("Warning: X Axis Limit Switch #1 has been activated"));
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"A limit switch on the X axis has been hit!"});
    EXPECT_FALSE(gCncWarningShown);
    log.clear();
    report(2, {0x0100, 0x0001});
    EXPECT_TRUE(log.contains("Warning: Y Axis Limit Switch #2 has been activated"));
    EXPECT_TRUE(log.contains("Warning: Zoom Limit Switch #1 has been activated"));
    EXPECT_TRUE(takeBoxes().empty()) << "disabled until the program restarts";
}

TEST_F(CncEvents, continuationCodesEndTheMoveAsTheirTableSays)
{
    start();
    struct Row {
        uint16_t code;
        const char* line;  // empty: none
        bool stops;
    };
    const Row rows[] = {
        {0, "", false},
        {2, "CNC ERROR: The Joystick was hit in the middle of a cnc move.", true},
        {8, "CNC ERROR: Continuation zone event, data = 8", false},
        {14, "CNC ERROR: Continuation zone timeout occurred.", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        runWaitingProgram();
        LogCapture log;
        report(6, {row.code});
        const bool logged = std::any_of(log.lines().begin(), log.lines().end(),
                                        [](const std::string& line) { return line.find("CNC ") != std::string::npos; });
        EXPECT_EQ(logged, row.line[0] != '\0');
        if (row.line[0] != '\0') {
            EXPECT_TRUE(log.contains(row.line));
        }
        EXPECT_EQ(gProgramManager.isRunning(), !row.stops);
        gProgramControl.stopIfRunning();
    }
}

// With a box open, a following error and a fence hit still reach the running program, and no
// second box opens.
TEST_F(CncEvents, withAWarningBoxOpenMoveFailuresStillStopTheProgram)
{
    start();
    gCncWarningShown = true;
    for (int32_t index : {5, 13}) {
        SCOPED_TRACE(index);
        runWaitingProgram();
        LogCapture log;
        report(index, index == 5 ? std::vector<uint16_t>{1} : std::vector<uint16_t>{});
        EXPECT_TRUE(log.contains(index == 5 ? "Following error on axis number: 1" : "The software fence has been hit"));
        EXPECT_FALSE(gProgramManager.isRunning());
        EXPECT_TRUE(takeBoxes().empty());
    }
}

TEST_F(CncEvents, followingErrorsAndFenceHitsWarn)
{
    start();
    runWaitingProgram();
    report(5, {2});
    EXPECT_FALSE(gProgramManager.isRunning());
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"A following error has occurred on your Z axis."});
    EXPECT_EQ(takeTones(), tonesOf(1));
    LogCapture log;
    report(13);
    EXPECT_TRUE(log.contains("The software fence has been hit"));
    EXPECT_EQ(takeBoxes(),
              std::vector<std::string>{"Motion has been stopped because the software fence has been reached"});
    report(13, {1});
    EXPECT_TRUE(takeBoxes().empty()) << "a fence report with words is not one";
}

TEST_F(CncEvents, diagnosticReportsAreLogged)
{
    start();
    LogCapture log;
    report(11, {1, 2});
    EXPECT_TRUE(log.contains("Warning: Recieved an unknown event = 11"));
    report(9);
    EXPECT_TRUE(log.contains("Warning: Received a Null Return Event from Cnc Board"));
    report(10, {7, 65535});
    EXPECT_TRUE(log.contains("Received DSP Log message:"));
    EXPECT_TRUE(log.contains("Word 1 of 2 = 7"));
    EXPECT_TRUE(log.contains("Word 2 of 2 = 65535"));
    report(8, {0, 1234, 0});
    EXPECT_TRUE(log.contains("FTO occurred on axis 0 count = 1234"));
    std::vector<uint16_t> doubles(4, 0);
    putFloat(doubles, 2, 2.5F);
    report(4, doubles);
    EXPECT_TRUE(log.contains("Double Value 1:2.5"));
}

TEST_F(CncEvents, aMoveEndTellsTheAutoFocusHowItEnded)
{
    start();
    for (uint16_t code : {0, 14}) {
        gAutoFocus.setMotionState(1);
        report(6, {code});
        EXPECT_EQ(gAutoFocus.getMotionState(), code == 0 ? 0 : 2) << code;
    }
    gAutoFocus.setMotionState(0);
}

namespace {

// The current magnification's optical-edge record, as the camera hands it out; installed while it
// lives.
struct CurrentOeCamera : OeCamera {
    bool currentOeData(MagOeData& out) override
    {
        out = record;
        return true;
    }
    MagOeData record;
    ScopedService<OeCamera> installed{this, oeCamera, setOeCamera};
};

}  // namespace

// The optical edge's automatic circle: a move that ended goes on with it, one that ended with an
// error ends it; with no circle running a move end starts nothing.
TEST_F(CncEvents, aMoveEndContinuesTheAutomaticCircleAndAnErrorEndsIt)
{
    startOpticalEdge();
    CurrentOeCamera camera;
    report(6, {0});
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning());
    gOpticalEdgeState.startAutoCircle();
    ASSERT_TRUE(gOpticalEdgeState.isAutoCircleRunning());
    mSim.dsp->clearCommands();
    // The edge stops the stage, and the board reports the stop as the leg's end.
    gOpticalEdgeState.autoCircleEdgeSeen();
    EXPECT_EQ(mSim.sent(0x07C0).size(), 1U);
    handleBoardMessages();
    EXPECT_TRUE(gOpticalEdgeState.isAutoCircleRunning()) << "the leg out ended at its edge";
    EXPECT_FALSE(gOpticalEdgeState.isMovingOut());
    EXPECT_FALSE(mSim.sent(0x06E0).empty()) << "the move back to the centre";
    report(6, {0});
    EXPECT_TRUE(gOpticalEdgeState.isAutoCircleRunning()) << "back at the centre";
    EXPECT_TRUE(gOpticalEdgeState.isMovingOut()) << "the next leg goes out";
    EXPECT_EQ(gOpticalEdgeState.getLegCount(), 1);
    report(6, {14});
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning()) << "a move that did not arrive ends it";
    EXPECT_TRUE(takeBoxes().empty());
}

// Reports of any index, length and content, straight from a board thread's return function.
TEST_F(CncEvents, randomReportsNeitherCrashNorKeepTheirCopies)
{
    start();
    std::mt19937 random(91);
    gCncSettings.disableWarning(true);
    gCncSettings.disableWarning(false);
    for (int i = 0; i < 300; ++i) {
        const int32_t index = int32_t(random() % 18) - 2;
        const int32_t count = int32_t(random() % 40) - 3;
        std::vector<uint16_t> words(40);
        for (uint16_t& word : words)
            word = uint16_t(random());
        // No limit switch box and no fence box: words 0 and 1 of an input report are kept small.
        if (index == 2)
            words[0] &= 0x001F;
        if (index == 13)
            continue;
        cncBoardReturnFunction(index, 0, random() % 5 == 0 ? nullptr : words.data(), count);
        if (i % 20 == 0)
            runEvents();
    }
    for (int i = 0; i < 20; ++i)
        runEvents();
    gProgramControl.stopIfRunning();
}

// A handler that throws: the bus catches it, the copy goes all the same.
TEST_F(CncEvents, aThrowingHandlerReleasesItsCopy)
{
    struct ThrowingBeeper : Beeper {
        void beep(uint32_t, uint32_t, int32_t) override { throw "beeper"; }
    };
    startTouchProbeMachine();
    {
        // The hit's tone, played before the point is entered, throws.
        ThrowingBeeper throwing;
        AudioDevice audio;
        audio.setEnabled(true);
        audio.setBeeper(&throwing);
        KeepGlobal<AudioDevice*> keepAudio{gAudioDevice};
        gAudioDevice = &audio;
        const int32_t counts[3] = {1, 2, 3};
        const float along[3] = {1.0F, 0.0F, 0.0F};
        LogCapture log;
        report(0, probeWords(counts, along));
    }
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_EQ(boardEventCopiesHeld(), mCopiesHeld);
}
