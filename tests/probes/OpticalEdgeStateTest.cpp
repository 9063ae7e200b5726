// The optical edge's automatic circle and its crosshair entry at rest, driven as the program does:
// ENTER on the main window, the sensor's crossings from the simulated 2D PCI CNC board (board
// event 3 through "Cnc Event Callback" to the measurement), the moves read back from the board's
// signal-processor model; the CNC layer's move ends are this test's calls.
#include "OpticalEdgeFixture.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/ProbedPointList.h"
#include "graphicsapi/core/ScrContext.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/windows/OeCrosshairEntry.h"
#include "screens/core/MainState.h"
#include "services/ScopedService.h"
#include "services/Video.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace {

// The automatic circle's speeds from the machine.
struct CircleSpeeds : OeMachine {
    double axisVelocity(int32_t) override { return 10.0; }
    int32_t probingSpeed() override { return 50; }
    int32_t nonProbingSpeed() override { return 100; }
};

// The current magnification's record while there is one.
struct MagSource {
    MagOeData record;
    bool present = true;
};

// The current magnification's circle (its travel and point count) and record.
struct CircleCamera : OeCamera {
    double travel = 1.0;
    bool eightPoints = false;
    const MagSource* mag = nullptr;
    bool hasMagnification() override { return true; }
    double circleTravel() override { return travel; }
    bool isEightPointCircle() override { return eightPoints; }
    bool currentOeData(MagOeData& out) override
    {
        if (mag == nullptr || !mag->present)
            return false;
        out = mag->record;
        return true;
    }
};

float wordFloat(const std::vector<uint16_t>& words, size_t at)
{
    const uint32_t bits = uint32_t(words[at]) | (uint32_t(words[at + 1]) << 16);
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

struct Motion {
    std::vector<std::array<float, 2>> gotos;       // X, Y in counts
    std::vector<std::array<float, 2>> velocities;  // X, Y pairs
    int stops = 0;
};

std::vector<std::string> gStateChanges;

int32_t recordStateChange(ParamList&, ParamList&)
{
    gStateChanges.emplace_back("changed");
    return 0;
}

}  // namespace

class OeCircleTest : public OpticalEdgeTest {
protected:
    void SetUp() override
    {
        OpticalEdgeTest::SetUp();
        gDisplaySettings = new DisplaySettings();
        gDisplaySettings->setOeProbe(0);
        gSystemConfig.setFull3D(false);
        gSystemConfig.setOePresent(true);
        gSystemConfig.setOeEnabled(true);
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        for (int32_t axis = 0; axis < 2; ++axis)
            gSetupSettings->setEncoderResolution(axis, 0.0005);
        setAutoFinish(false);
        gCurrentText->add("AutoCircleFailure", "", "The automatic circle found no edge.");
        mMag.record.mXCcOffset = 0.012;  // 24 counts
        mCamera.mag = &mMag;
        mSpeedsInstalled.emplace(&mSpeeds, oeMachine, setOeMachine);
        mCameraInstalled.emplace(&mCamera, oeCamera, setOeCamera);
        ASSERT_TRUE(mCnc->registerReturnFunction(kEventOpticalEdge, 0, raiseBoardEvent));
        mDsp->setOeLight(mLight);
        ASSERT_TRUE(OeDetectBoard());
        OE_Initialize(mMag.record);  // the running selector: crossings are sent
        mDsp->clearCommands();
    }
    void TearDown() override
    {
        mCameraInstalled.reset();
        mSpeedsInstalled.reset();
        OpticalEdgeTest::TearDown();
        clearBoardEvents();
    }
    Motion takeMotion()
    {
        Motion motion;
        float pending[2] = {0.0F, 0.0F};
        for (const bd::DspModel::Command& c : mDsp->commands()) {
            if (c.code == 0x06E0 && c.words.size() >= 8)
                motion.gotos.push_back({wordFloat(c.words, 0), wordFloat(c.words, 2)});
            if (c.code == 0x0D80 && c.words.size() >= 3 && c.words[0] < 2) {
                pending[c.words[0]] = wordFloat(c.words, 1);
                if (c.words[0] == 1)
                    motion.velocities.push_back({pending[0], pending[1]});
            }
            if (c.code == 0x07C0)
                ++motion.stops;
        }
        mDsp->clearCommands();
        return motion;
    }
    // The stage at the counts, where the sensor sees the light change.
    void edgeAt(int32_t x, int32_t y)
    {
        mDsp->setCount(0, x);
        mDsp->setCount(1, y);
        const size_t before = boardEventsRaised();
        mLight = mLight >= 0.5 ? 0.05 : 0.9;
        mDsp->setOeLight(mLight);
        awaitBoardEvent(before);
    }
    static void moveEnds() { gOpticalEdgeState.continueAutoCircle(); }
    int32_t oeProbe() const { return gDisplaySettings->getOeProbe(); }

    CircleSpeeds mSpeeds;
    std::optional<ScopedService<OeMachine>> mSpeedsInstalled;
    CircleCamera mCamera;
    std::optional<ScopedService<OeCamera>> mCameraInstalled;
    MagSource mMag;
    double mLight = 0.9;
    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
    KeepGlobal<OpticalEdgeState> mKeepState{gOpticalEdgeState};
};

// ENTER during a circle measurement starts the circle: out along +X at the probing speed, each
// crossing stops the stage and enters one point, the return goes back fast; after the first two
// legs the centre is their midpoint, after four the fitted circle's. The cross offset moves every
// target by 24 counts (0.012 at 0.0005), not by the millimetres.
TEST_F(OeCircleTest, enterRunsTheCircleAndItsEdgesFinishIt)
{
    measure(1, {});
    ASSERT_TRUE(canStartAutoCircle());
    EXPECT_TRUE(press(kOeEnterKey));
    ASSERT_TRUE(gOpticalEdgeState.isAutoCircleRunning());
    EXPECT_EQ(gPointsEntered, 0) << "ENTER starts the circle instead of entering a point";
    Motion motion = takeMotion();
    ASSERT_EQ(motion.gotos.size(), 1U);
    EXPECT_FLOAT_EQ(motion.gotos[0][0], 2000.0F) << "1 mm of travel in counts";
    EXPECT_FLOAT_EQ(motion.gotos[0][1], 0.0F);
    ASSERT_EQ(motion.velocities.size(), 1U);
    EXPECT_FLOAT_EQ(motion.velocities[0][0], 10000.0F);
    EXPECT_FLOAT_EQ(motion.velocities[0][1], 10000.0F);

    // The first edge by the X count: the stage crosses 1000 counts going out and again coming back.
    mDsp->setOeLightByX(1000, 0.9, 0.05);
    size_t before = boardEventsRaised();
    mDsp->setCount(0, 1000);
    awaitBoardEvent(before);
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_EQ(oeProbe(), 3) << "no further edge enters on the way back";
    EXPECT_EQ(takeMotion().stops, 1);
    press(kOeEnterKey);
    EXPECT_EQ(gPointsEntered, 1) << "ENTER enters no point of its own while the circle runs";
    EXPECT_TRUE(takeMotion().gotos.empty());
    moveEnds();
    motion = takeMotion();
    ASSERT_EQ(motion.gotos.size(), 1U);
    EXPECT_FLOAT_EQ(motion.gotos[0][0], 0.0F);
    EXPECT_FLOAT_EQ(motion.velocities.at(0)[0], 20000.0F) << "the fast speed";
    before = boardEventsRaised();
    mDsp->setCount(0, 0);
    awaitBoardEvent(before);
    EXPECT_EQ(boardEventsRaised(), before + 1);
    EXPECT_EQ(gPointsEntered, 1) << "the crossing on the way back is not taken";
    EXPECT_EQ(mOutput.printed.size(), 1U) << "nor printed";
    mLight = 0.9;

    struct Leg {
        float targetX, targetY;  // of the outward move
        int32_t edgeX, edgeY;
        float returnX;
    };
    const Leg legs[] = {{-2000, 0, -1000, 0, 24}, {24, 2000, 0, 1000, 24}, {24, -2000, 0, -1000, 24}};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(::testing::Message() << "leg to " << leg.targetX << ", " << leg.targetY);
        moveEnds();
        EXPECT_EQ(oeProbe(), 0);
        motion = takeMotion();
        ASSERT_EQ(motion.gotos.size(), 1U);
        EXPECT_NEAR(motion.gotos[0][0], leg.targetX, 1e-3);
        EXPECT_NEAR(motion.gotos[0][1], leg.targetY, 1e-3);
        EXPECT_FLOAT_EQ(motion.velocities.at(0)[0], 10000.0F);
        edgeAt(leg.edgeX, leg.edgeY);
        moveEnds();
        motion = takeMotion();
        ASSERT_EQ(motion.gotos.size(), 1U);
        EXPECT_NEAR(motion.gotos[0][0], leg.returnX, 1e-3) << "the centre found plus the offset";
        EXPECT_NEAR(motion.gotos[0][1], 0.0, 1e-3);
    }
    EXPECT_EQ(gPointsEntered, 4);
    // No eight-point flag: the fourth return ends the circle and finishes the measurement.
    moveEnds();
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning());
    motion = takeMotion();
    EXPECT_TRUE(motion.gotos.empty());
    EXPECT_EQ(motion.stops, 1);
    ASSERT_FALSE(motion.velocities.empty());
    EXPECT_FLOAT_EQ(motion.velocities.back()[0], 20000.0F) << "the axis speed again";
    EXPECT_EQ(oeProbe(), 0);
    ASSERT_EQ(gFeatureList->getCount(), 1);
    CountPtr<Feature> circle;
    ASSERT_TRUE(gFeatureList->getAt(0, circle));
    EXPECT_EQ(circle->getType(), 1);
    EXPECT_EQ(circle->getProbedPoints()->count(), 4);
    double radius = 0.0;
    dynamic_cast<MathCircle&>(*circle->getMathFeat()).getRadius(radius);
    EXPECT_NEAR(radius, 0.5, 1e-6);
}

// With the eight-point flag the four diagonals follow from the fitted centre; the eighth return
// finishes the circle with eight points.
TEST_F(OeCircleTest, theEightPointFlagAddsTheDiagonals)
{
    mCamera.eightPoints = true;
    mMag.record.mXCcOffset = 0.0;
    measure(1, {});
    EXPECT_TRUE(press(kOeEnterKey));
    const int32_t d = 707;
    const int32_t edges[8][2] = {{1000, 0}, {-1000, 0}, {0, 1000}, {0, -1000}, {d, d}, {-d, -d}, {-d, d}, {d, -d}};
    const float targets[8][2] = {{2000, 0},    {-2000, 0},     {0, 2000},     {0, -2000},
                                 {2000, 2000}, {-2000, -2000}, {-2000, 2000}, {2000, -2000}};
    takeMotion();
    for (int leg = 0; leg < 8; ++leg) {
        SCOPED_TRACE(leg);
        if (leg > 0) {
            moveEnds();
            const Motion motion = takeMotion();
            ASSERT_EQ(motion.gotos.size(), 1U);
            EXPECT_NEAR(motion.gotos[0][0], targets[leg][0], 0.5);
            EXPECT_NEAR(motion.gotos[0][1], targets[leg][1], 0.5);
        }
        edgeAt(edges[leg][0], edges[leg][1]);
        EXPECT_EQ(gPointsEntered, leg + 1);
        moveEnds();
        takeMotion();
    }
    EXPECT_TRUE(gOpticalEdgeState.isAutoCircleRunning());
    moveEnds();
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning());
    ASSERT_EQ(gFeatureList->getCount(), 1);
    CountPtr<Feature> circle;
    ASSERT_TRUE(gFeatureList->getAt(0, circle));
    EXPECT_EQ(circle->getProbedPoints()->count(), 8);
}

// An outward move without an edge says so and ends the circle without a finish; so does a motion
// error; without a current magnification the circle does not move.
TEST_F(OeCircleTest, aLegWithoutAnEdgeOrAMotionErrorEndsTheCircle)
{
    measure(1, {});
    gDisplaySettings->setOeProbe(0);
    EXPECT_TRUE(press(kOeEnterKey));
    takeMotion();
    moveEnds();
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"The automatic circle found no edge."});
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning());
    EXPECT_TRUE(gMeasuring) << "nothing finished";
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_EQ(takeMotion().stops, 1);

    // A motion error during a return.
    EXPECT_TRUE(press(kOeEnterKey));
    edgeAt(1000, 0);
    moveEnds();
    gOpticalEdgeState.endAutoCircle();
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning());
    EXPECT_EQ(oeProbe(), 0) << "the selection before the circle";
    takeMotion();
    moveEnds();
    EXPECT_TRUE(takeMotion().gotos.empty()) << "a move end after the end moves nothing";
    gDisplaySettings->setOeProbe(1);
    gOpticalEdgeState.endAutoCircle();
    EXPECT_EQ(oeProbe(), 1) << "an end without a circle gives nothing back";

    gDisplaySettings->setOeProbe(0);
    mMag.present = false;
    LogCapture log;
    gOpticalEdgeState.startAutoCircle();
    EXPECT_TRUE(log.contains("Unable to read current magnification"));
    EXPECT_FALSE(gOpticalEdgeState.isAutoCircleRunning());
    EXPECT_TRUE(takeMotion().gotos.empty());
}

// ENTER starts the circle only on a CNC machine with the optical edge as probe while a circle is
// measured; otherwise it enters a point or nothing of the circle's.
TEST_F(OeCircleTest, enterStartsTheCircleOnlyForACircleWithTheEdgeProbe)
{
    struct Case {
        int32_t type;
        int32_t probe;
        bool cnc;
        bool starts;
    };
    for (const Case c :
         {Case{1, 0, true, true}, Case{5, 0, true, false}, Case{1, 1, true, false}, Case{1, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " probe " << c.probe << " cnc " << c.cnc);
        measure(c.type, {});
        gDisplaySettings->setOeProbe(c.probe);
        gSystemConfig.setCncEnabled(c.cnc);
        EXPECT_EQ(canStartAutoCircle(), c.starts);
        EXPECT_FALSE(OeEnterKey()) << "the key passes on";
        EXPECT_EQ(gOpticalEdgeState.isAutoCircleRunning(), c.starts);
        gOpticalEdgeState.endAutoCircle();
        startNewPointList();
        testUnit().setMeasuring(false);
    }
}

TEST_F(OeCircleTest, theProbeSelectionRaisesItsEventWhenItChanges)
{
    const uint32_t id = EVT_Register("Edge / Xhair State Changed", 128, true, recordStateChange);
    gStateChanges.clear();
    struct Case {
        bool forStep;
        int32_t selection;
        int32_t stored;
        size_t events;
    };
    for (const Case c : {Case{false, 0, 0, 0}, Case{false, 2, 2, 1}, Case{true, 2, 2, 1}, Case{false, 7, 2, 0},
                         Case{true, -1, 2, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.forStep << " " << c.selection);
        if (c.forStep)
            OeSetProbeForStep(c.selection);
        else
            OeSetProbeSelection(c.selection);
        runEvents();
        EXPECT_EQ(oeProbe(), c.stored);
        EXPECT_EQ(gStateChanges.size(), c.events);
        gStateChanges.clear();
    }
    EVT_Unregister(id);
}

namespace {

struct StageBoard : AxisBd {
    int32_t counts[4] = {0, 0, 0, 0};
    bool getCounts(int32_t out[4], int32_t second[4], bool errors[4]) override
    {
        for (int i = 0; i < 4; ++i) {
            out[i] = counts[i];
            second[i] = 0;
            errors[i] = false;
        }
        return true;
    }
};

}  // namespace

class CrosshairEntryTest : public ProbesTest {
protected:
    void SetUp() override
    {
        ProbesTest::SetUp();
        gDisplaySettings = new DisplaySettings();
        gDisplaySettings->setOeProbe(2);
        gSystemConfig.setFull3D(false);
        gAxisBd = &mStage;
        setAutoFinish(false);
        gSettleDial.setCentre(400, 300);
        measure(5, {});
    }
    void TearDown() override
    {
        crosshairAutoEnterTick(false);
        ProbesTest::TearDown();
    }
    static uint16_t dotPixel(int32_t dot)
    {
        int32_t x = 0;
        int32_t y = 0;
        gSettleDial.dotCentre(dot, x, y);
        ScrContext screen;
        return screen.getPixel(uint32_t(x), uint32_t(y));
    }
    // The stage moved by the counts in X (0.001 each).
    void moveBy(int32_t counts) { mStage.counts[0] += counts; }

    StageBoard mStage;
    KeepGlobal<CountPtr<DisplaySettings>> mKeepDisplay{gDisplaySettings};
    KeepGlobal<SystemConfig> mKeepConfig{gSystemConfig};
    KeepGlobal<CrosshairAutoEnter> mKeepEntry{gCrosshairAutoEnter};
    KeepGlobal<SettleDial> mKeepDial{gSettleDial};
};

// At rest the dial shows red dot 9; a move shows green dot 0; once the stage stops the dots run
// toward red and at "CrosshairTimeout" (1.5 s) a point enters with sound 3.
TEST_F(CrosshairEntryTest, aPointEntersOnceTheStageRestsForTheTimeout)
{
    crosshairAutoEnterTick(true);
    EXPECT_TRUE(gCrosshairAutoEnter.mArmed);
    EXPECT_EQ(dotPixel(9), 248) << "idle: red";
    moveBy(5);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gCrosshairAutoEnter.mStep, 1);
    EXPECT_EQ(dotPixel(0), SettleDial::makeColour(0, 255, 0));
    EXPECT_EQ(dotPixel(9), SettleDial::makeColour(255, 255, 255)) << "the idle dot erased";
    crosshairAutoEnterTick(true);  // at rest: the wait starts
    EXPECT_EQ(gCrosshairAutoEnter.mStep, 2);
    mHost.advanceClock(750);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(dotPixel(5), 57599) << "half way: yellow dot 5";
    EXPECT_EQ(dotPixel(0), SettleDial::makeColour(255, 255, 255));
    mHost.advanceClock(749);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gPointsEntered, 0);
    EXPECT_EQ(gSettleDial.getLitDot(), 9);
    takeTones();
    mHost.advanceClock(1);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gPointsEntered, 1);
    EXPECT_EQ(takeTones(), tonesOf(3));
    EXPECT_EQ(gCrosshairAutoEnter.mStep, 0);
    EXPECT_EQ(dotPixel(9), 248);
}

// A move above "CrosshairDistance" during the wait starts it again; one within it does not.
TEST_F(CrosshairEntryTest, aMoveDuringTheWaitStartsItAgain)
{
    ASSERT_TRUE(sramWrite(11, "CrosshairDistance", 0.0015));
    crosshairAutoEnterTick(true);
    moveBy(5);
    crosshairAutoEnterTick(true);
    crosshairAutoEnterTick(true);
    mHost.advanceClock(1000);
    moveBy(1);  // 0.001: within 0.0015
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gCrosshairAutoEnter.mStep, 2);
    moveBy(2);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gCrosshairAutoEnter.mStep, 1);
    crosshairAutoEnterTick(true);
    mHost.advanceClock(1000);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gPointsEntered, 0) << "1 s after the last move";
    mHost.advanceClock(500);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gPointsEntered, 1);

    // Another selection disarms; without a measurement the entry only rests.
    crosshairAutoEnterTick(false);
    EXPECT_FALSE(gCrosshairAutoEnter.mArmed);
    testUnit().setMeasuring(false);
    crosshairAutoEnterTick(true);
    moveBy(5);
    crosshairAutoEnterTick(true);
    EXPECT_EQ(gCrosshairAutoEnter.mStep, 0);
}

// Stored values that are not finite or negative take the defaults, and say so once.
TEST_F(CrosshairEntryTest, unusableStoredValuesTakeTheDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(sramWrite(11, "CrosshairTimeout", -2.0));
    ASSERT_TRUE(sramWrite(11, "CrosshairDistance", nan));
    LogCapture log;
    EXPECT_EQ(crosshairTimeoutMs(), 1500.0);
    EXPECT_EQ(crosshairDistance(), 0.001);
    EXPECT_TRUE(log.contains("crosshairAutoEnterTick: CrosshairTimeout not usable, 1.5 taken"));
    EXPECT_TRUE(log.contains("crosshairAutoEnterTick: CrosshairDistance not usable, 0.001 taken"));
    LogCapture again;
    crosshairTimeoutMs();
    EXPECT_FALSE(again.contains("not usable"));
    ASSERT_TRUE(sramWrite(11, "CrosshairTimeout", 0.5));
    ASSERT_TRUE(sramWrite(11, "CrosshairDistance", 0.01));
    EXPECT_EQ(crosshairTimeoutMs(), 500.0);
    EXPECT_EQ(crosshairDistance(), 0.01);
}

// The OE probe button's paint puts the dial where the icon is and draws the step's dot.
TEST_F(CrosshairEntryTest, theButtonsPaintMovesTheDial)
{
    crosshairAutoEnterTick(true);
    ScrContext screen;
    paintCrosshairAutoEnterIcon(screen, nullptr, 200, 150);
    EXPECT_EQ(gSettleDial.getCentreX(), 200);
    EXPECT_EQ(gSettleDial.getCentreY(), 150);
    EXPECT_EQ(dotPixel(9), 248);
    moveBy(5);
    crosshairAutoEnterTick(true);
    paintCrosshairAutoEnterIcon(screen, nullptr, 210, 150);
    EXPECT_EQ(dotPixel(0), SettleDial::makeColour(0, 255, 0));
}
