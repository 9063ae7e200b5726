// The CNC test page on the real setup frame with the CNC settings and the board on the stage:
// the axis columns, Test of the enabled axes, the random-move test driven by the stage's move
// ends and stopped by STOP!, every button, a following error and another setup item, the shared
// test home, and no move without a current coordinate system.
#include "CncPageFixture.h"

#include "cnc/CncPidSetupPage.h"
#include "cnc/CncTestSetupPage.h"
#include "geometry/core/Datum.h"

namespace {

using CncTestWindow = CncTestSetupWindow;

class CncTestPage : public CncStagePageTest {
protected:
    void SetUp() override
    {
        CncStagePageTest::SetUp();
        // The velocity of a fresh image is 0, so X, Y and Z are given one here before a page is
        // opened.
        for (int32_t axis = 0; axis < 3; ++axis)
            gCncSettings.setVelocity(axis, 100.0);
    }
    // The stage at the speeds, as the CNC start-up leaves it.
    CncTestWindow* openTest(bool zToo)
    {
        if (zToo)
            cncOnZ();
        // Sends the velocities set in SetUp to the board. It comes after Z is put under CNC, so
        // that Z is already a CNC axis when they are applied.
        gCncSettings.applyMotionSettings();
        return openTest();
    }
    // Takes a level, not a switch. openTest() and openTest(1) come here, while openTest(true)
    // picks the overload above and also applies the motion settings.
    CncTestWindow* openTest(int level = 1) { return open<CncTestWindow>(level); }
    // Turns a button's left edge on the page into a touch inside it: the page starts at 165, 95,
    // so Test at 80 is touched at 290, 480.
    static void pressTest(int left) { touch(165 + left + 45, 95 + 360 + 25); }
    static constexpr int kTestButton = 80, kRandomButton = 200, kSetHomeButton = 320, kStopButton = 510;
    // The targets of the four-axis moves, in counts.
    std::vector<std::vector<float>> moves() const
    {
        std::vector<std::vector<float>> out;
        // A float takes two words, so the four targets start at words 0, 2, 4 and 6.
        for (const Command& c : sent(0x06E0))
            out.push_back({floatAt(c.words, 0), floatAt(c.words, 2), floatAt(c.words, 4), floatAt(c.words, 6)});
        return out;
    }
    static std::vector<uint16_t> lastEnable(const std::vector<Command>& enables)
    {
        // Without any enable the result is empty, which fails the comparison instead of calling
        // back() on an empty list.
        return enables.empty() ? std::vector<uint16_t>() : enables.back().words;
    }
};

}  // namespace

TEST_F(CncTestPage, columnsArePackedFromTheLeftForTheCncAxes)
{
    struct Case {
        const char* name;
        bool xy, z;
        std::vector<int> lefts;  // of the test distance boxes of X, Y, Z; 0 for none
    };
    // Columns are 110 apart from 195 on. With Z alone, Z moves into the first column instead of
    // keeping its place at 415.
    for (const Case& c : {Case{"X, Y, Z", true, true, {195, 305, 415}}, Case{"Z alone", false, true, {0, 0, 195}}}) {
        SCOPED_TRACE(c.name);
        cncOnZ(c.xy);
        CncTestWindow* page = openTest();
        ASSERT_NE(page, nullptr);
        std::vector<int> lefts;
        for (int32_t axis = 0; axis < 3; ++axis) {
            Control* box = page->distanceBox(axis);
            lefts.push_back(box != nullptr ? box->getRect()->getLeft() : 0);
            if (box != nullptr) {
                EXPECT_EQ(page->enableBox(axis)->getRect()->getLeft(), lefts.back() + 40);
                EXPECT_EQ(page->liveField(axis, kLiveVoltage)->getRect()->getTop(), 260);
            }
        }
        EXPECT_EQ(lefts, c.lefts);
        // Q has no column in either case.
        EXPECT_EQ(page->distanceBox(3), nullptr);
    }
    // STOP! at the right of the button row.
    pressTest(kStopButton);
    EXPECT_EQ(lastEnable(sent(0x07A0)), std::vector<uint16_t>({0, 0}));
}

TEST_F(CncTestPage, randomMovesStayBetweenEachAxisHomeAndItsTestDistance)
{
    // One distance above zero, one below and one of zero, so the range is tried on both sides of
    // home and with no width.
    gCncSettings.setTestDistance(0, 10.0);
    gCncSettings.setTestDistance(1, -5.0);
    gCncSettings.setTestDistance(2, 0.0);
    ASSERT_NE(openTest(true), nullptr);
    pressTest(kRandomButton);
    // The mask 7 is bits 0, 1 and 2, for X, Y and Z.
    EXPECT_EQ(lastEnable(sent(0x07A0)), std::vector<uint16_t>({1, 7}));
    ASSERT_TRUE(gRandomMoveTest.isRunning());
    // Each turn checks the newest target and then lets the stage arrive, and that arrival must
    // bring move n + 1 for the next turn.
    for (size_t n = 1; n <= 6; ++n) {
        ASSERT_EQ(moves().size(), n) << "each arrival brings the next move";
        const std::vector<float> target = moves().back();
        EXPECT_GE(target[0], 0.0F);
        // The distance of 10.0 is 10000 counts, at 0.001 a count.
        EXPECT_LE(target[0], 10000.0F);
        EXPECT_GE(target[1], -5000.0F);
        EXPECT_LE(target[1], 0.0F);
        EXPECT_EQ(target[2], 0.0F);
        runStage(1000);
    }
    // 0x07C0 is the stop command; arrivals alone must not cause one.
    EXPECT_TRUE(sent(0x07C0).empty());
}

TEST_F(CncTestPage, everyButtonAndAnotherItemStopARunningTest)
{
    gCncSettings.setTestDistance(0, 10.0);
    ASSERT_NE(openTest(false), nullptr);
    // STOP! alone only switches CNC off.
    pressTest(kStopButton);
    // No test is running yet, so there is no motion to stop.
    EXPECT_TRUE(sent(0x07C0).empty());
    EXPECT_EQ(lastEnable(sent(0x07A0)), std::vector<uint16_t>({0, 0}));

    pressTest(kRandomButton);
    // Cleared so that front() below is the first command of the second press, not of the first.
    mSim.dsp->clearCommands();
    pressTest(kRandomButton);
    EXPECT_EQ(codes().front(), 0x07C0) << "stopped first";
    EXPECT_EQ(moves().size(), 1u) << "then started afresh";
    EXPECT_TRUE(gRandomMoveTest.isRunning());

    mSim.dsp->clearCommands();
    pressTest(kStopButton);
    EXPECT_EQ(sent(0x07C0).size(), 1u);
    EXPECT_EQ(lastEnable(sent(0x07A0)), std::vector<uint16_t>({0, 0}));
    EXPECT_FALSE(gRandomMoveTest.isRunning());

    pressTest(kRandomButton);
    mSim.dsp->clearCommands();
    // Choosing another setup item must stop the test just as a button does.
    command("Select Setup Item", 100);
    EXPECT_EQ(sent(0x07C0).size(), 1u);
    EXPECT_FALSE(gRandomMoveTest.isRunning());
    // Lets the end of the move still under way come in, which would bring the next move if the
    // test were running.
    runStage(1000);
    EXPECT_TRUE(moves().empty()) << "the move end finds the test stopped";
}

TEST_F(CncTestPage, aFollowingErrorOfTheStageStopsTheTest)
{
    gCncSettings.setTestDistance(0, 10.0);
    // X can travel just 100 counts either way while targets reach up to 10000, so the stage runs
    // into its end and reports the following error.
    mSim.dsp->setTravel(0, -100, 100);
    ASSERT_NE(openTest(false), nullptr);
    pressTest(kRandomButton);
    runStage(1000);
    EXPECT_FALSE(gRandomMoveTest.isRunning());
    EXPECT_EQ(sent(0x07C0).size(), 1u);
    // Still the first move: the error must not be taken for an arrival.
    EXPECT_EQ(moves().size(), 1u);
    mSim.dsp->clearCommands();
    pressTest(kRandomButton);
    // The error leaves nothing behind that blocks a new start.
    EXPECT_TRUE(gRandomMoveTest.isRunning());
    EXPECT_EQ(moves().size(), 1u);
}

TEST_F(CncTestPage, testMovesTheEnabledAxesAndHoldsTheOthersWhereTheyAre)
{
    cncOnZ();
    gCncSettings.setTestDistance(0, 10.0);
    gCncSettings.setTestDistance(1, 20.0);
    // Y and Z stand away from zero, so holding them in place can be told from sending them home.
    gDatum->setAxisCount(1, 3000.0);
    gDatum->setAxisCount(2, -700.0);
    CncTestWindow* page = openTest();
    ASSERT_NE(page, nullptr);
    // Y and Z off by their check boxes.
    touch(165 + 235 + 110 + 12, 95 + 20 + 12);
    // The check boxes lie 40 right of their columns: Z's is at 195 + 220 + 40 on the page, and 12
    // more reaches inside it.
    touch(165 + 235 + 220 + 12, 95 + 20 + 12);
    pressTest(kTestButton);
    // The first press goes out to the test distance and the second comes back home, hence X at
    // 10000 and then 0 below.
    pressTest(kTestButton);
    EXPECT_FALSE(gCncSettings.getCncEnable(1));
    EXPECT_EQ(lastEnable(sent(0x07A0)), std::vector<uint16_t>({1, 1}));
    EXPECT_EQ(moves(),
              (std::vector<std::vector<float>>{{10000.0F, 3000.0F, -700.0F, 0.0F}, {0.0F, 3000.0F, -700.0F, 0.0F}}));

    // SetHome takes every home, which the PID page then moves from.
    gDatum->setAxisCount(0, 2000.0);
    pressTest(kSetHomeButton);
    // The expected values are written as products because the vectors are compared exactly, and a
    // rounded literal could differ in the last bit.
    EXPECT_EQ(std::vector<double>(gTestHomePosition, gTestHomePosition + 4),
              std::vector<double>({2000 * 0.001, 3000 * 0.001, -700 * 0.001, 0.0}));
    mSim.dsp->clearCommands();
    command("Select Setup Item", rowOf<CncPidSetupWindow>());
    command("PID Button Handler", CncPidSetupWindow::kTest);
    ASSERT_EQ(sent(0x0F60).size(), 1u);
    // The home of 2.0 plus the distance of 10.0 makes 12000 counts. The float starts at word 1,
    // after a leading word.
    EXPECT_EQ(floatAt(sent(0x0F60)[0].words, 1), 12000.0F);
}

TEST_F(CncTestPage, withoutACoordinateSystemNothingMoves)
{
    gCncSettings.setTestDistance(0, 10.0);
    ASSERT_NE(openTest(), nullptr);
    pressTest(kRandomButton);
    ASSERT_TRUE(gRandomMoveTest.isRunning());
    // Taken away while a test runs, so both stopping the old test and refusing a new one are
    // covered.
    gRefFrames.removeAll();
    // Forgets the first random move, sent while there still was a coordinate system.
    mSim.dsp->clearCommands();
    pressTest(kRandomButton);
    EXPECT_FALSE(gRandomMoveTest.isRunning()) << "the running test stops";
    pressTest(kTestButton);
    command("Select Setup Item", rowOf<CncPidSetupWindow>());
    command("PID Button Handler", CncPidSetupWindow::kTest);
    // Covers the random and Test buttons; the line below does the same for the PID page's move.
    EXPECT_TRUE(moves().empty());
    EXPECT_TRUE(sent(0x0F60).empty());
}
