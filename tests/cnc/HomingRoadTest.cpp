// Automatic homing on the whole road: the real reference-mark window on the toolkit's desktop over
// the fake host, the homing machine behind the CNC module's answers to the window, and a PCI CNC board whose
// signal processor moves its stage. The stage's board events come back through the board's return
// function to the CNC board event dispatch, which hands them to the homing and the window; a board
// service step runs the stage on the host's clock in every loop, modal ones too.
#include "CncFixture.h"
#include "axisbd/core/BusNames.h"

#include "axisbd/core/BoardEventQueue.h"
#include "axisbd/windows/AxisWindowsFixture.h"
#include "axisbd/windows/RefMarkWindow.h"
#include "cnc/AutoHome.h"
#include "cnc/CncEvents.h"
#include "cnc/RefMarkHoming.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/RefFrame.h"
#include "video/core/AutoFocus.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <string>

namespace {

enum RoadKey : int32_t { kCancelKey = 18 };

class HomingRoadTest : public AxisWindowsTest {
protected:
    using Command = bd::DspModel::Command;

    void SetUp() override
    {
        AxisWindowsTest::SetUp();
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        gSystemConfig.setXyCncEnabled(true);
        for (int32_t axis = 0; axis < 4; ++axis)
            gSetupSettings->setRefMarkType(axis, axis == 0 ? RefMarkWindow::kOneMark : RefMarkWindow::kNone);
        gSetupSettings->setEncoderResolution(0, 0.0005);
        gSetupSettings->setEncoderResolution(1, 0.0005);
        gCncSettings = CncSettings();
        gCncSettings.load();
        gCncSettings.setEnableAutoHome(true);
        gCncSettings.setAutoHomeVel(0, 25);
        gCncSettings.setVelocity(0, 20.0);  // mm/s: 40000 counts a second, 10000 at 25 %
        installStartupRefFrames();
        gCoordinateConverter = CoordinateConverter();
        gAutoHome = AutoHome();
        mOldCncBd = gCncBd;
        mSim.install(0xC00003u << 4);
        if (HasFatalFailure())
            return;
        publishShellClock();
        mDsp->setReferenceMarks(0, {20000});
        gCncBd->motion().enableCnc(false, true, true, false, false, false);
        for (int32_t index : {2, 5, 6, 8, 13})
            gAxisBd->registerReturnFunction(index, 0, fromBoard);
        sSim = &mSim;
        setBoardServiceHook(serviceStage);
        mStageEventId = EVT_Register(evt::kCncEventCallback, 128, true, cncEventDispatcher);
        mNextId = EVT_Register("AutoHomeNext", 128, true, onAutoHomeNextEvent);
        sNext.clear();
        sEnds.clear();
        mRecordId = EVT_Register("AutoHomeNext", 128, true, recordNext);
        // The CNC layer homes, in place of the fixture's fake.
        setAxisWindowClient(&mCncHoming);
        mDsp->clearCommands();
    }
    void TearDown() override
    {
        gAutoFocus.setMotionState(0);
        setBoardServiceHook(nullptr);
        sSim = nullptr;
        if (mCnc != nullptr)
            mCnc->stopDsp();
        EVT_ProcessEvents();
        EVT_Unregister(mStageEventId);
        EVT_Unregister(mNextId);
        EVT_Unregister(mRecordId);
        gAxisBd = &mBoard;  // the base puts its own board's predecessor back
        gCncBd = mOldCncBd;
        mCnc.reset();
        bd::removeSimulatedBoards();
        gAutoHome = AutoHome();
        gCncSettings.unsubscribe();
        gCncSettings = CncSettings();
        gRefFrames.removeAll();
        gCurrentRefFrame = mKeptFrame;
        setAxisWindowClient(&mHoming);
        AxisWindowsTest::TearDown();
    }

    RefMarkWindow* open()
    {
        auto* window = new RefMarkWindow(false, 0);
        mHeld = CountPtr<Control>(window);
        if (gRefMarkWindow == window)
            gDesktop->addChild(mHeld);
        return gRefMarkWindow;
    }
    // Lets the stage run for the time, a main-loop step each 10 ms.
    void runFor(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += 10) {
            mHost.advanceClock(10);
            serviceStage();
            EVT_ProcessEvents();
        }
    }
    // As runFor, but the steps that hear the end of a move do their work late after their clock
    // was published, as on a loaded machine: lateMs each, for the given number of steps.
    void runLateFor(uint32_t ms, uint32_t lateMs, int lateSteps)
    {
        int late = 0;
        std::size_t ends = endsOfMoves().size();
        for (uint32_t t = 0; t < ms; t += 10) {
            mHost.advanceClock(10);
            serviceStage();
            if (endsOfMoves().size() != ends) {
                ends = endsOfMoves().size();
                late = lateSteps;
            }
            if (late > 0) {
                --late;
                mHost.advanceClock(lateMs);
                t += lateMs;
            }
            EVT_ProcessEvents();
        }
    }
    std::vector<Command> sent(uint16_t code) const { return mSim.sent(code); }
    // The continuation-zone results the stage reported, in order.
    static std::vector<int32_t> endsOfMoves()
    {
        std::lock_guard<std::mutex> lock(sEndsGuard);
        return sEnds;
    }

    // The host's clock published as the main loop does; then every board event the stage sent
    // has reached the bus.
    static void serviceStage()
    {
        static bool busy = false;
        if (busy || sSim == nullptr)
            return;
        busy = true;
        publishShellClock();
        if (!sSim->deliverSent())
            ADD_FAILURE() << "the stage's messages came through the link";
        busy = false;
    }
    // A board driver thread: the board's own return function queues the report for the CNC
    // dispatch; the test notes each move's end.
    static void fromBoard(int32_t index, BoardUserData user, const uint16_t* words, int32_t count)
    {
        if (index == 6 && count >= 1 && words != nullptr) {
            std::lock_guard<std::mutex> lock(sEndsGuard);
            sEnds.push_back(words[0]);
        }
        cncBoardReturnFunction(index, user, words, count);
    }

    // The product's board service between steps: the board's messages in, the clock as the last
    // step published it.
    static void deliverStage()
    {
        if (sSim != nullptr && !sSim->deliverSent())
            ADD_FAILURE() << "the stage's messages came through the link";
    }

    static inline SimulatedCnc* sSim = nullptr;
    static inline std::vector<int32_t> sEnds;
    static inline std::mutex sEndsGuard;
    static inline std::vector<int32_t> sNext;
    static int32_t recordNext(ParamList& arguments, ParamList&)
    {
        int32_t value = -1;
        arguments.getLong(0, value);
        sNext.push_back(value);
        return 0;
    }

    SimulatedCnc mSim;
    std::shared_ptr<bd::DspModel>& mDsp{mSim.dsp};
    std::unique_ptr<PciCncBd>& mCnc{mSim.board};
    CncBd* mOldCncBd = nullptr;
    CountPtr<Control> mHeld;
    uint32_t mStageEventId = 0;
    uint32_t mNextId = 0;
    uint32_t mRecordId = 0;
    int32_t mKeptFrame = gCurrentRefFrame;
    CncRefMarkHoming mCncHoming;
};

TEST_F(HomingRoadTest, TheMarkStopsTheAxisAndReferencesIt)
{
    answerYes();  // "AutoHomeQuery"
    LogCapture log;
    RefMarkWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(shown("AutoHomeQuery"));
    ASSERT_TRUE(window->isHoming());
    runFor(2500);
    // A homing that succeeds writes no error line: the mark's stop is the one it asked for.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_EQ(completed(), 1) << "RefMarksComplete";
    EXPECT_EQ(endsOfMoves(), std::vector<int32_t>{1}) << "the mark's stop";
    EXPECT_EQ(sent(0x07C0).size(), 1u);
    EXPECT_FALSE(shown("AutoHomeFailure"));
    EXPECT_TRUE(referenced(0));
    EXPECT_DOUBLE_EQ(referenceOffset(0), 20000.0);
    EXPECT_FALSE(gAutoHome.isActive());
    EXPECT_EQ(sNext, std::vector<int32_t>{1});
}

// Y homes first, then X from where it stands onto a mark 2.5 mm on, as on the ready-made machine:
// at a quarter of 20 mm/s it crosses the mark just after the window's half second of arming. The
// step that hears Y's end arms X and starts its move late, and the next steps are on time: the
// board starts the move when it gets it, so the crossing comes after the arming.
struct LateHoming {
    const char* machine;
    uint32_t lateMs;
    int lateSteps;
};

class HomingLateSteps : public HomingRoadTest, public ::testing::WithParamInterface<LateHoming> {};

TEST_P(HomingLateSteps, AMarkCloseToTheStartIsTaken)
{
    gSetupSettings->setRefMarkType(1, RefMarkWindow::kOneMark);
    gCncSettings.setAutoHomeVel(1, 25);
    gCncSettings.setVelocity(1, 20.0);
    mDsp->setReferenceMarks(0, {5000});
    mDsp->setReferenceMarks(1, {5000});
    // The machine's 200 mm/s/s, as its CNC start-up sends it.
    for (int32_t axis : {0, 1})
        gCncBd->motion().setAcceleration(axis, 200.0 / 0.0005);
    // Only the main loop's steps publish the clock, as in the program.
    setBoardServiceHook(deliverStage);
    answerYes();  // "AutoHomeQuery", for the first axis
    ASSERT_NE(open(), nullptr);
    runLateFor(3000, GetParam().lateMs, GetParam().lateSteps);
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_EQ(sNext, (std::vector<int32_t>{1, 1})) << "both axes homed";
    EXPECT_EQ(endsOfMoves(), (std::vector<int32_t>{1, 1})) << "each axis stopped on its mark";
    EXPECT_DOUBLE_EQ(referenceOffset(0), 5000.0);
    EXPECT_DOUBLE_EQ(referenceOffset(1), 5000.0);
}

INSTANTIATE_TEST_SUITE_P(Machines, HomingLateSteps,
                         ::testing::Values(LateHoming{"idle", 0, 0},
                                           LateHoming{"the step that hears an end 150 ms late", 150, 1},
                                           LateHoming{"two steps after an end 400 ms late", 400, 2}),
                         [](const ::testing::TestParamInfo<LateHoming>& info) {
                             std::string name;
                             for (const char* c = info.param.machine; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(HomingRoadTest, EndOfTravelFirstReversesOntoTheMark)
{
    gCncSettings.setEnableSafeMoves(true);
    gCncSettings.setAutoHomeDir(0, true);
    mDsp->setTravel(0, -10000, 60000);
    answerYes();
    ASSERT_NE(open(), nullptr);
    runFor(1100);
    EXPECT_EQ(gAutoHome.getState(), AutoHome::HAS_SEARCH_FIRST_REF_MARK);
    const std::vector<Command> moves = sent(0x0F60);
    ASSERT_EQ(moves.size(), 2u) << "out to the hard stop at -10000, then back";
    EXPECT_LT(int16_t(moves[0].words[2]), 0);
    EXPECT_GT(int16_t(moves[1].words[2]), 0);
    EXPECT_GT(mDsp->count(0), -10000);
    runFor(3500);
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_EQ(completed(), 1);
    EXPECT_EQ(endsOfMoves(), std::vector<int32_t>{1});
    EXPECT_DOUBLE_EQ(referenceOffset(0), 20000.0);
}

TEST_F(HomingRoadTest, WithLimitsTheSwitchEndsTheAxisWithoutAStop)
{
    gCncSettings.setAutoHomeUseLimits(0, true);
    mDsp->setTravel(0, -10000, 30000);
    gCncBd->settings().setupLimitSwitch(1, true, false, true, false);  // X limit #2, at the high end
    answerYes();
    ASSERT_NE(open(), nullptr);
    runFor(3500);
    EXPECT_EQ(mDsp->count(0), 30000);
    EXPECT_TRUE(sent(0x07C0).empty());
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_EQ(completed(), 1);
    EXPECT_FALSE(referenced(0)) << "the mark search was off";
}

TEST_F(HomingRoadTest, CancelStopsTheStageAndEndsTheAxisWithoutAFailureBox)
{
    answerYes();
    RefMarkWindow* window = open();
    ASSERT_NE(window, nullptr);
    runFor(500);
    const int32_t before = mDsp->count(0);
    EXPECT_GT(before, 0);
    EXPECT_LT(before, 20000);
    answerYes();  // "Areyousure"
    window->keyPress(kCancelKey);
    runFor(200);
    EXPECT_EQ(sent(0x07C0).size(), 1u);
    EXPECT_LE(mDsp->count(0), before + 200) << "stopped";
    EXPECT_EQ(sNext, std::vector<int32_t>{0}) << "the aborted axis, while the question was open";
    EXPECT_FALSE(shown("AutoHomeFailure"));
    EXPECT_EQ(gRefMarkWindow, nullptr);
    EXPECT_FALSE(gAutoHome.isActive());
    EXPECT_FALSE(referenced(0));
}

}  // namespace
