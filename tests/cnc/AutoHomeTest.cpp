// The homing machine over the simulated PCI CNC board: the datagrams it sends, the states it takes
// for each message, the lines it logs and the "AutoHomeNext" it queues.
#include "CncFixture.h"

#include "cnc/AutoHome.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr int32_t kAbortCall = -1;  // in a message script: call abort() instead

float floatAt(const std::vector<uint16_t>& w, size_t at)
{
    // The board's words carry a float with the low half first: 1.0f is 0x3F800000, so w[at] is
    // 0x0000 and w[at + 1] is 0x3F80. Both words must exist; the index is not checked. The bits
    // are copied with memcpy because reading them through a float pointer would break the aliasing
    // rules.
    const uint32_t v = uint32_t(w[at]) | uint32_t(w[at + 1]) << 16;
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

// The machine, the frames and the bus are globals, so SetUp gives each test a new machine and an
// empty list of results. The helpers then read back what the simulated board was sent and what the
// machine queued.
class AutoHomeTest : public CncTest {
protected:
    void SetUp() override
    {
        CncTest::SetUp();
        installBoard();
        installStartupRefFrames();
        gDatum = new Datum;
        gCoordinateConverter = CoordinateConverter();
        gAutoHome = AutoHome();
        sNext.clear();
        // exchange switches the bus on and hands back the former value, which TearDown restores.
        mWasRunning = G_moduleState.exchange(true);
        mNextId = EVT_Register("AutoHomeNext", 128, true, onNext);
    }
    void TearDown() override
    {
        EVT_Unregister(mNextId);
        // The queue is worked off before G_moduleState is put back, so that an "AutoHomeNext"
        // still waiting is not carried into the next test.
        EVT_ProcessEvents();
        G_moduleState = mWasRunning;
        gAutoHome = AutoHome();
        gRefFrames.removeAll();
        gCurrentRefFrame = mKeptFrame;
        CncTest::TearDown();
    }
    // The "AutoHomeNext" values queued so far.
    std::vector<int32_t> next()
    {
        // The machine only queues its event, so the queue must be processed before the handler can
        // add to sNext. The list keeps growing over several starts until a test clears it.
        EVT_ProcessEvents();
        return sNext;
    }
    // The signs of the search targets sent for the axis, in order ('+' or '-').
    std::string moves(uint16_t axis = 0) const
    {
        // Only the sign of the target is kept, and zero would count as '+'. "+-" therefore means
        // one search in the positive direction and then one reversed.
        std::string out;
        for (const Command& c : sentForAxis(0x0F60, axis))
            out += floatAt(c.words, 1) < 0.0f ? '-' : '+';
        return out;
    }
    std::vector<float> velocities(uint16_t axis = 0) const
    {
        std::vector<float> out;
        for (const Command& c : sentForAxis(0x0D80, axis))
            out.push_back(floatAt(c.words, 1));
        return out;
    }
    // Counts the stop commands for the whole board, while moves and velocities look at a single
    // axis.
    size_t stops() const { return sent(0x07C0).size(); }
    static void feed(const std::vector<int32_t>& script)
    {
        for (int32_t m : script) {
            if (m == kAbortCall)
                gAutoHome.abort();
            else
                gAutoHome.handleInConZoneMessage(m);
        }
    }

    static int32_t onNext(ParamList& arguments, ParamList&)
    {
        // The -1 stays if the event carries no argument, so a missing value cannot pass for the 0
        // of a failed axis or the 1 of a finished one.
        int32_t value = -1;
        arguments.getLong(0, value);
        sNext.push_back(value);
        return 0;
    }
    // Static because onNext is registered as a static function and has no fixture object to write
    // to.
    static inline std::vector<int32_t> sNext;
    uint32_t mNextId = 0;
    bool mWasRunning = false;
    int32_t mKeptFrame = gCurrentRefFrame;
};

// One row is a complete run on axis 0: the settings for start, the messages fed in order, and what
// must hold after the last of them. Rows that stop feeding early check a state on the way, not an
// end.
struct Transition {
    const char* name;
    // 0 is no search, 1 the hard stop, 2 one reference mark and 3 two marks. 7 stands for a goal
    // the machine does not know.
    int32_t goal;
    bool useLimits;
    bool endOfTravelFirst;
    std::vector<int32_t> messages;
    int32_t state;
    const char* moves;  // signs of the search targets
    size_t stops;
    std::vector<int32_t> next;
    const char* line;  // logged whether or not debugging is on; empty: none of the refusals
};

// To trace "one mark, end of travel reverses": start searches '+', the following error turns the
// search to '-', HAM_STOPPED changes nothing, and the mark sends one stop. The row ends there,
// waiting, so no result is queued yet. With useLimits the following error no longer counts as the
// end of travel and aborts instead. An aborted axis queues 0, and only after HAM_STOPPED has
// answered its stop.
const Transition kTransitions[] = {
    {"no search", 0, false, false, {}, AutoHome::HAS_DONE, "", 0, {1}, ""},
    {"hard stop found",
     1,
     false,
     false,
     {HAM_FOLLOWING_ERROR},
     AutoHome::HAS_NEXT_AXIS_WAITING_FOR_STOP,
     "+",
     1,
     {},
     ""},
    {"hard stop ends on the stop",
     1,
     false,
     false,
     {HAM_FOLLOWING_ERROR, HAM_STOPPED},
     AutoHome::HAS_DONE,
     "+",
     1,
     {1},
     ""},
    {"hard stop by a limit switch",
     1,
     true,
     false,
     {HAM_LIMIT_SWITCH, HAM_STOPPED},
     AutoHome::HAS_DONE,
     "+",
     1,
     {1},
     ""},
    {"mark while searching the hard stop",
     1,
     false,
     false,
     {HAM_REF_MARK},
     AutoHome::HAS_WAITING_FOR_ABORTED_STOP,
     "+",
     1,
     {},
     "AutoHome::evaluateStateSearchEndOfTravel mFinalGoal = HAFG_HARD_STOP unknown message HAM_REF_MARK"},
    {"aborted hard stop ends failed",
     1,
     false,
     false,
     {HAM_REF_MARK, HAM_STOPPED},
     AutoHome::HAS_DONE,
     "+",
     1,
     {0},
     "AutoHome::handleInConZoneMessage called with mAborted == true"},
    {"one mark stops the axis", 2, false, false, {HAM_REF_MARK, HAM_STOPPED}, AutoHome::HAS_DONE, "+", 1, {1}, ""},
    {"one mark, the switch ends it at rest", 2, true, false, {HAM_LIMIT_SWITCH}, AutoHome::HAS_DONE, "+", 0, {1}, ""},
    {"one mark, following error with switches",
     2,
     true,
     false,
     {HAM_FOLLOWING_ERROR},
     AutoHome::HAS_WAITING_FOR_ABORTED_STOP,
     "+",
     1,
     {},
     "AutoHome::evaluateStateSearchEndOfTravel mFinalGoal = HAFG_ONE_REF_MARK unknown message HAM_FOLLOWING_ERROR"},
    {"one mark, end of travel reverses",
     2,
     false,
     false,
     {HAM_FOLLOWING_ERROR, HAM_STOPPED, HAM_REF_MARK},
     AutoHome::HAS_NEXT_AXIS_WAITING_FOR_STOP,
     "+-",
     1,
     {},
     ""},
    {"one mark, end of travel first",
     2,
     false,
     true,
     {HAM_FOLLOWING_ERROR},
     AutoHome::HAS_SEARCH_FIRST_REF_MARK,
     "+-",
     0,
     {},
     ""},
    {"a cancel aborts the search",
     2,
     false,
     false,
     {HAM_UNNAMED_ERROR},
     AutoHome::HAS_WAITING_FOR_ABORTED_STOP,
     "+",
     1,
     {},
     "AutoHome::evaluateStateSearchEndOfTravel mFinalGoal = HAFG_ONE_REF_MARK unknown message UNKNOWN message: 4"},
    {"two marks",
     3,
     false,
     true,
     {HAM_FOLLOWING_ERROR, HAM_REF_MARK, HAM_REF_MARK, HAM_STOPPED},
     AutoHome::HAS_DONE,
     "+-",
     1,
     {1},
     ""},
    {"two marks, first mark moves on",
     3,
     false,
     true,
     {HAM_FOLLOWING_ERROR, HAM_REF_MARK},
     AutoHome::HAS_SEARCH_SECOND_REF_MARK,
     "+-",
     0,
     {},
     ""},
    {"two marks, stop in the first search ignored",
     3,
     false,
     true,
     {HAM_FOLLOWING_ERROR, HAM_STOPPED},
     AutoHome::HAS_SEARCH_FIRST_REF_MARK,
     "+-",
     0,
     {},
     ""},
    {"two marks, stop in the second search aborts",
     3,
     false,
     true,
     {HAM_FOLLOWING_ERROR, HAM_REF_MARK, HAM_STOPPED},
     AutoHome::HAS_WAITING_FOR_ABORTED_STOP,
     "+-",
     1,
     {},
     "AutoHome::evaluateStateSearchSecondRefMark final_goal = HAFG_TWO_REF_MARKS unknown message HAM_STOPPED"},
    {"two marks, the switch ends the second search",
     3,
     true,
     false,
     {HAM_REF_MARK, HAM_LIMIT_SWITCH},
     AutoHome::HAS_DONE,
     "+",
     0,
     {1},
     ""},
    {"two marks, end of travel in the second search reverses",
     3,
     false,
     false,
     {HAM_REF_MARK, HAM_FOLLOWING_ERROR},
     AutoHome::HAS_SEARCH_SECOND_REF_MARK,
     "+-",
     0,
     {},
     ""},
    {"a message when done only logs",
     0,
     false,
     false,
     {HAM_REF_MARK},
     AutoHome::HAS_DONE,
     "",
     0,
     {1},
     "AutoHome::handleInConZoneMessage should not process any HAS_DONE messages"},
    {"a second abort only logs",
     1,
     false,
     false,
     {kAbortCall, kAbortCall, HAM_FOLLOWING_ERROR},
     AutoHome::HAS_WAITING_FOR_ABORTED_STOP,
     "+",
     1,
     {},
     "Abort called with mAborted == true"},
    {"an unknown goal aborts",
     7,
     false,
     false,
     {},
     AutoHome::HAS_WAITING_FOR_ABORTED_STOP,
     "",
     1,
     {},
     "Unknown home axis final goal = UNKNOWN FINAL GOAL: 7"},
};

TEST_F(AutoHomeTest, EachMessageTakesTheTransitionOfItsStateAndGoal)
{
    for (const Transition& t : kTransitions) {
        SCOPED_TRACE(t.name);
        // Many rows end with the machine still active, and a start on an active machine aborts it.
        // Each row therefore needs a new machine, and cleared commands and results so that the
        // counts are its own.
        gAutoHome = AutoHome();
        mDsp->clearCommands();
        sNext.clear();
        LogCapture log;
        // The false after the goal gives searches that begin with '+'; true at that place makes
        // the first target negative.
        gAutoHome.start(0, t.goal, false, 50.0, 1000.0, t.useLimits, t.endOfTravelFirst, false, 0.0);
        feed(t.messages);
        EXPECT_EQ(gAutoHome.getState(), t.state) << AutoHome::stateName(gAutoHome.getState()).text;
        EXPECT_EQ(moves(), t.moves);
        EXPECT_EQ(stops(), t.stops);
        EXPECT_EQ(next(), t.next);
        // An empty line is a strict check: the log must then hold nothing at all, which works
        // because debugging is off.
        if (*t.line != '\0')
            EXPECT_TRUE(log.contains(t.line)) << t.line;
        else
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        // Waiting for a stop still counts as active, also after an abort. HAS_DONE alone is
        // inactive.
        EXPECT_EQ(gAutoHome.isActive(), t.state != AutoHome::HAS_DONE);
    }
}

TEST_F(AutoHomeTest, SearchesRefMarksOnlyInTheStatesThatLookForThem)
{
    gAutoHome.start(0, AutoHome::HAFG_TWO_REF_MARKS, false, 50.0, 1000.0, false, true, false, 0.0);
    EXPECT_FALSE(gAutoHome.isSearchingRefMark()) << "the end of travel first";
    gAutoHome.handleInConZoneMessage(HAM_FOLLOWING_ERROR);
    EXPECT_TRUE(gAutoHome.isSearchingRefMark());
    LogCapture log;
    // Axis 0 is still searching, so this start does not begin on axis 1. It aborts the running
    // search, and the machine then waits for HAM_STOPPED before it is done.
    gAutoHome.start(1, AutoHome::HAFG_HARD_STOP, false, 50.0, 1000.0, false, false, false, 0.0);
    EXPECT_TRUE(log.contains("AutoHome::evaluateStateInit called with state == HAS_SEARCH_FIRST_REF_MARK"));
    EXPECT_EQ(gAutoHome.getState(), AutoHome::HAS_WAITING_FOR_ABORTED_STOP) << "a start while homing aborts";
    EXPECT_FALSE(gAutoHome.isSearchingRefMark());
    gAutoHome.handleInConZoneMessage(HAM_STOPPED);
    gAutoHome.start(4, AutoHome::HAFG_HARD_STOP, false, 50.0, 1000.0, false, false, false, 0.0);
    EXPECT_EQ(gAutoHome.getState(), AutoHome::HAS_DONE) << "axis 4 does nothing";
    // The single 0 belongs to the aborted search. Neither the refused start on axis 1 nor the one
    // on axis 4 queues a result of its own.
    EXPECT_EQ(next(), (std::vector<int32_t>{0}));
}

TEST_F(AutoHomeTest, VelocityIsAPercentOfTheAxisVelocityAndNeverAboveIt)
{
    // 25 percent of 40000 is 10000. The second velocity, 40000, is sent only once the stop is
    // answered, so a finished axis does not stay at its homing speed.
    gAutoHome.start(0, AutoHome::HAFG_HARD_STOP, false, 25.0, 40000.0, false, false, false, 0.0);
    EXPECT_EQ(velocities(), std::vector<float>{10000.0f});
    gAutoHome.handleInConZoneMessage(HAM_FOLLOWING_ERROR);
    gAutoHome.handleInConZoneMessage(HAM_STOPPED);
    EXPECT_EQ(velocities(), (std::vector<float>{10000.0f, 40000.0f})) << "full velocity at the end";
    EXPECT_EQ(next(), std::vector<int32_t>{1});

    // An old image's 500 percent or a negative one stays within the axis' velocity.
    mDsp->clearCommands();
    // 500 percent is held at 100, giving 40000, and -20 is held at 0. The second value goes
    // through SetVelocity directly, so the limits must lie there and not just in start.
    gAutoHome.start(1, AutoHome::HAFG_HARD_STOP, true, 500.0, 40000.0, false, false, false, 0.0);
    gAutoHome.SetVelocity(-20.0);
    EXPECT_EQ(velocities(1), (std::vector<float>{40000.0f, 0.0f}));

    // A full velocity that is not finite (a broken setting) is not sent.
    mDsp->clearCommands();
    // The start on axis 1 above is still searching, and without a new machine the next start would
    // only abort it.
    gAutoHome = AutoHome();
    LogCapture log;
    gAutoHome.start(1, AutoHome::HAFG_HARD_STOP, false, 50.0, std::numeric_limits<double>::infinity(), false, false,
                    false, 0.0);
    EXPECT_TRUE(velocities(1).empty());
    EXPECT_TRUE(log.contains("AutoHome::SetVelocity: the velocity of axis 1 is not finite, not sent"));

    // Seeded random messages: whatever the board says, never above 100 percent, and one
    // "AutoHomeNext" per start once the stops are answered.
    std::mt19937 random(92);
    // The fixed seed repeats the same numbers on each run of the program. The percent is drawn
    // from 0 to 119, so some runs ask for more than the full velocity.
    for (int run = 0; run < 40; ++run) {
        gAutoHome = AutoHome();
        sNext.clear();
        mDsp->clearCommands();
        gAutoHome.start(int32_t(random() % 4), int32_t(random() % 4), random() % 2 != 0, double(random() % 120),
                        40000.0, random() % 2 != 0, random() % 2 != 0, false, 0.0);
        // Feeds at most 12 messages and ends early once the machine is done, as further ones would
        // only be logged.
        for (int i = 0; i < 12 && gAutoHome.isActive(); ++i)
            gAutoHome.handleInConZoneMessage(int32_t(random() % 6));
        // The stop that a stop command brings; a search still running is then cancelled.
        gAutoHome.handleInConZoneMessage(HAM_STOPPED);
        // Reached when HAM_STOPPED did not end the run, for example in the search for the first
        // mark, which ignores it. The abort sends a stop, and the second HAM_STOPPED answers it.
        if (gAutoHome.isActive()) {
            gAutoHome.abort();
            gAutoHome.handleInConZoneMessage(HAM_STOPPED);
        }
        EXPECT_FALSE(gAutoHome.isActive()) << "run " << run;
        // Exactly one result per start: with none the homing sequence would hang, and with two it
        // would skip ahead.
        EXPECT_EQ(next().size(), 1u) << "run " << run;
        for (uint16_t axis = 0; axis < 4; ++axis)
            for (float v : velocities(axis))
                EXPECT_LE(v, 40000.0f) << "run " << run;
    }
}

TEST_F(AutoHomeTest, SearchTargetsGoFarBeyondTheTravelInTheAxisDirection)
{
    gSetupSettings->setEncoderResolution(3, 0.001);
    gAutoHome.start(3, AutoHome::HAFG_HARD_STOP, true, 50.0, 1000.0, false, false, false, 0.0);
    std::vector<Command> q = sentForAxis(0x0F60, 3);
    ASSERT_EQ(q.size(), 1u);
    // The direction is true here, so the target is a full turn backwards, -360 degrees turned into
    // counts. The check below on the sign also rules out that both sides are merely 0.
    EXPECT_FLOAT_EQ(floatAt(q[0].words, 1), float(gCoordinateConverter.qAngleToCounts(-360.0)));
    EXPECT_LT(floatAt(q[0].words, 1), 0.0f);

    // Axis 3 has had no answer and is still homing, so the linear axis needs a new machine.
    gAutoHome = AutoHome();
    gAutoHome.start(1, AutoHome::HAFG_HARD_STOP, false, 50.0, 1000.0, false, false, false, 0.0);
    std::vector<Command> y = sentForAxis(0x0F60, 1);
    ASSERT_EQ(y.size(), 1u);
    EXPECT_FLOAT_EQ(floatAt(y[0].words, 1), 1.0e8f) << "100000 mm at 0.001 mm a count";
}

TEST_F(AutoHomeTest, ATargetThatCannotBeConvertedMovesNothingAndFailsTheAxis)
{
    gRefFrames.removeAll();  // no current frame
    LogCapture log;
    gAutoHome.start(0, AutoHome::HAFG_ONE_REF_MARK, false, 50.0, 1000.0, false, false, false, 0.0);
    EXPECT_TRUE(sent(0x0F60).empty());
    // Done at once, without waiting for HAM_STOPPED: the axis was never set moving, so no stop
    // would be reported. The 0 tells the listener that it failed.
    EXPECT_EQ(gAutoHome.getState(), AutoHome::HAS_DONE);
    EXPECT_EQ(next(), std::vector<int32_t>{0});
    EXPECT_TRUE(log.contains("AutoHome::move: no search target for axis 0, homing aborted"));

    // A non-finite position (a broken count) is no target either.
    installStartupRefFrames();
    sNext.clear();
    gDatum->setAxisCount(1, std::nan(""));
    gAutoHome.start(1, AutoHome::HAFG_HARD_STOP, false, 50.0, 1000.0, false, false, false, 0.0);
    EXPECT_TRUE(sent(0x0F60).empty());
    EXPECT_EQ(next(), std::vector<int32_t>{0});
}

TEST_F(AutoHomeTest, DebugTraceOnlyWithTheDebugSetting)
{
    LogCapture quiet;
    gAutoHome.start(0, AutoHome::HAFG_ONE_REF_MARK, false, 50.0, 1000.0, false, false, false, 0.0);
    EXPECT_TRUE(quiet.lines().empty());
    // The first start left a search running. A second one on the same machine would log the
    // refusal and not the trace expected below.
    gAutoHome = AutoHome();
    gSystemConfig.setDebugEnabled(true);
    LogCapture debug;
    gAutoHome.start(0, AutoHome::HAFG_ONE_REF_MARK, false, 50.0, 1000.0, false, false, false, 0.0);
    gAutoHome.handleInConZoneMessage(HAM_REF_MARK);
    // Checks that each line appears somewhere in the log, not their order. The mark is fed first
    // because the message and stop lines come only from handling it.
    for (const char* line :
         {"AutoHome::start () ", "mFinalGoal = HAFG_ONE_REF_MARK", "mVelocity = 50", "mMaxVelocity = 1000",
          "New state = HAS_SEARCH_END_OF_TRAVEL_OR_REF_MARK", "AutoHome::move () called on axis 0 in direction 0",
          "message = HAM_REF_MARK", "gCncBd->stopCnc () issued()", "percentOfMax = 50"})
        EXPECT_TRUE(debug.contains(line)) << line;
    // The setting is global, and the transition test expects an empty log for its rows without a
    // line.
    gSystemConfig.setDebugEnabled(false);
}

}  // namespace
