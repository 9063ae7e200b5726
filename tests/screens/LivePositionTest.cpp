/*
 * Tests the live position shown while a program runs, from the parts to the whole: the box around
 * a feature's result, the readout of the axes, and the idle callback that refreshes the part view
 * and the readout. The readout and the callback share gLiveReadoutStale, which forces a complete
 * draw, and the callback also redraws the view when the number of entered points changes. Drawing
 * is observed in three ways: by the texts recorded in mLinks, by pixels over a 0x1234 background,
 * and by a drawing function that only counts.
 */
#include "ScreenFixture.h"
#include "partprograms/ProgramControl.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/ProgramFiles.h"

#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "features/core/LineFeature.h"
#include "features/core/PointFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathArc.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/DisplaySettings.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/LivePosition.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "support/ScopedUnitState.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The point at an angle on a circle around the origin, counter-clockwise from the x axis:
// onCircle(10, 10) is about (9.85, 1.74).
PosVec onCircle(double degrees, double radius)
{
    const double a = degrees * M_PI / 180.0;
    return PosVec(radius * std::cos(a), radius * std::sin(a), 0.0);
}

// A circle whose part view drawings are counted.
struct CountedCircle : CircleFeature {
    int live = 0;
    int still = 0;
};

// Stands in for the drawing of a CountedCircle and draws nothing. The cast holds only because it
// is registered for exactly that type.
void countDrawing(Feature& feature, DeviceContext&, const ScrRect&, const Vec3*, bool isLive)
{
    CountedCircle& counted = static_cast<CountedCircle&>(feature);
    ++(isLive ? counted.live : counted.still);
}

class LivePosition : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;
    // The name a recording asks for.
    KeybdNameScope mTypist{"LiveRun"};

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        takeFontsAndTexts();
        // An ASSERT that fails inside takeFontsAndTexts returns from that function only, so SetUp
        // has to stop by itself.
        if (HasFatalFailure())
            return;
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        // Kept because the tests switch the Z axis, which changes the readout's rows; TearDown
        // puts it back.
        mZAxis = gSystemConfig.isZAxisEnabled();
        gLiveReadoutStale = true;
        gLastLivePointCount = 0;
        gPointsEntered = 0;
        fillScreen(0x1234);
    }
    void TearDown() override
    {
        // The refresh test ends with its program still running, so the run is stopped before the
        // store is emptied.
        gProgramControl.stopIfRunning();
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        testUnit().setMeasuring(false);
        gLastFeature = nullptr;
        gFeatureViewState = FeatureViewState();
        gSystemConfig.setZAxisEnabled(mZAxis);
        UiTest::TearDown();
        gFeatureList = nullptr;
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        giveBackFontsAndTexts();
    }

    static CountPtr<Feature> circleAt(double x, double y, double radius)
    {
        CountPtr<Feature> f(new CircleFeature);
        auto& circle = static_cast<MathCircle&>(*f->getMathFeat());
        circle.setCenterPos(PosVec(x, y, 0.0));
        circle.setRadius(radius);
        return f;
    }

    // Hands over the texts drawn since the last call and forgets them, so calling it twice after
    // one draw gives an empty second answer.
    std::vector<std::string> drawnTexts()
    {
        std::vector<std::string> out;
        for (const auto& t : mLinks.texts)
            out.push_back(t.text);
        mLinks.texts.clear();
        return out;
    }

    // Records a program first, so that the run button has one to run. A failed ASSERT here ends
    // only this function, and the calling test goes on.
    static void startRun()
    {
        gProgramControl.record();
        ASSERT_TRUE(gProgramManager.isRecording());
        gProgramControl.runButton();
        ASSERT_TRUE(gProgramManager.isRunning());
    }

    bool mZAxis = false;
};

TEST_F(LivePosition, theFeatureBoxFollowsTheResultsKind)
{
    struct Case {
        const char* name;
        CountPtr<Feature> feature;
        double low[2], high[2];
    };
    CountPtr<Feature> line(new LineFeature);
    // The start lies right of and below the end, so the box can't simply take the start as its low
    // corner: x 0 to 10 and y -5 to 4 become -1 to 11 and -6 to 5 with the margin of 1.
    static_cast<MathLine&>(*line->getMathFeat()).setStartPos(PosVec(10, -5, 0));
    static_cast<MathLine&>(*line->getMathFeat()).setEndPos(PosVec(0, 4, 0));
    CountPtr<Feature> point(new PointFeature);
    static_cast<MathPoint&>(*point->getMathFeat()).setPos(PosVec(3, 4, 7));
    // Counter-clockwise from 350 to 10 degrees passes 0 only: the right side stays at the circle.
    CountPtr<Feature> arc(new ArcFeature);
    auto& arcResult = static_cast<MathArc&>(*arc->getMathFeat());
    arcResult.setCenterPos(PosVec(0, 0, 0));
    arcResult.setStartPos(onCircle(350, 10));
    arcResult.setEndPos(onCircle(10, 10));
    double arcRadius = 0.0;
    // No radius was set: it follows from the positions. The arc's expected right side, 11, is this
    // 10 plus the margin.
    arcResult.getRadius(arcRadius);
    ASSERT_NEAR(arcRadius, 10.0, 1e-9);
    // The arc's ends are at x 9.85 and y 1.74 either way, so its box runs from about 8.85 to 11
    // and from -2.74 to 2.74. Taken the long way round it would reach left to -11.
    const double cx = 10 * std::cos(10 * M_PI / 180), sy = 10 * std::sin(10 * M_PI / 180);

    const Case cases[] = {
        {"circle", circleAt(10, 20, 5), {4, 14}, {16, 26}},
        {"line", line, {-1, -6}, {11, 5}},
        {"point: twice the margin", point, {2, 3}, {4, 5}},
        {"arc across 0", arc, {cx - 1, -sy - 1}, {11, sy + 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PosVec low, high;
        // Only the box matters here, so the answer is ignored. The box is filled in even when the
        // position is outside it, as (0, 0) is for the circle.
        isInsideFeatureBox(c.feature, PosVec(0, 0, 0), 1.0, low, high);
        EXPECT_NEAR(low.x(), c.low[0], 1e-9);
        EXPECT_NEAR(low.y(), c.low[1], 1e-9);
        EXPECT_NEAR(high.x(), c.high[0], 1e-9);
        EXPECT_NEAR(high.y(), c.high[1], 1e-9);
        EXPECT_EQ(low.z(), 0.0);
        EXPECT_EQ(high.z(), 0.0);
    }

    // Strictly inside: the edge is outside, z does not count.
    PosVec low, high;
    CountPtr<Feature> circle = circleAt(10, 20, 5);
    // The circle's box is x 4 to 16 and y 14 to 26: the first point is just within its upper right
    // corner, the next two lie on its right and lower edges.
    EXPECT_TRUE(isInsideFeatureBox(circle, PosVec(15.9, 25.9, 99), 1.0, low, high));
    EXPECT_FALSE(isInsideFeatureBox(circle, PosVec(16, 20, 0), 1.0, low, high));
    EXPECT_FALSE(isInsideFeatureBox(circle, PosVec(10, 14, 0), 1.0, low, high));
    EXPECT_FALSE(isInsideFeatureBox(CountPtr<Feature>(), PosVec(10, 20, 0), 1.0, low, high));
    EXPECT_FALSE(isInsideFeatureBox(CountPtr<Feature>(new Feature), PosVec(10, 20, 0), 1.0, low, high)) << "no result";
}

TEST_F(LivePosition, theReadoutRedrawsOnlyTheRowsWhoseTextChanged)
{
    gSystemConfig.setZAxisEnabled(true);
    CountPtr<Feature> circle = circleAt(0, 0, 5);
    const double first[3] = {1.0, 2.0, 3.0};
    drawLiveReadout(circle, first);
    EXPECT_EQ(drawnTexts().size(), 3u);
    EXPECT_EQ(pixel(799, 200), 0xFFFF) << "the stale readout is cleared white";
    EXPECT_EQ(pixel(799, 289), 0xFFFF);
    EXPECT_EQ(pixel(799, 290), 0x1234);

    // Cleared by hand, since the readout is called directly here; with the flag still set the next
    // draw would be a complete one.
    gLiveReadoutStale = false;
    drawLiveReadout(circle, first);
    EXPECT_TRUE(drawnTexts().empty()) << "nothing changed, nothing drawn";

    // A fresh background shows what the next draw touches. The readout goes by the texts it drew
    // last, not by the screen, so the wiped X row stays wiped.
    fillScreen(0x1234);
    const double movedY[3] = {1.0, 2.5, 3.0};
    drawLiveReadout(circle, movedY);
    const std::vector<std::string> redrawn = drawnTexts();
    ASSERT_EQ(redrawn.size(), 1u);
    EXPECT_EQ(pixel(560, 245), 0xFFFF) << "the Y value box";
    EXPECT_EQ(pixel(560, 200), 0x1234) << "the X row is left alone";

    // Without Z two rows, lower row never drawn.
    gSystemConfig.setZAxisEnabled(false);
    gLiveReadoutStale = true;
    fillScreen(0x1234);
    drawLiveReadout(circle, first);
    EXPECT_EQ(drawnTexts().size(), 2u);
    // Two rows end at 259 and three at 289, so a row is 30 high.
    EXPECT_EQ(pixel(799, 259), 0xFFFF);
    EXPECT_EQ(pixel(799, 260), 0x1234);
}

TEST_F(LivePosition, theRefreshDrawsNothingWhileTheStageRestsAndNoPointComes)
{
    MainFLCenterWindow pane;
    gFLCenterWindow = &pane;
    const ScopedFeatureDrawing counting(typeid(CountedCircle), countDrawing);
    auto* counted = new CountedCircle;
    // Keeps the circle alive, and counted valid, while gLastFeature is replaced during the
    // recording.
    CountPtr<Feature> held(counted);
    gLastFeature = held;
    gSystemConfig.setZAxisEnabled(true);

    // Not a program-run view: nothing at all.
    liveViewIdleCallback(nullptr);
    EXPECT_EQ(counted->live, 0);
    EXPECT_TRUE(drawnTexts().empty());

    startRun();
    // The recording cleared the part it was asked about; the run's feature is current again.
    gLastFeature = held;
    // Together with the running program, these settings make the view one that the refresh draws.
    testUnit().setViewMode(2);
    testUnit().setMeasuring(true);
    gDatum->setAxesZeroed(true);
    liveViewIdleCallback(nullptr);
    EXPECT_EQ(counted->live, 1) << "stale: the first refresh draws the view";
    EXPECT_EQ(drawnTexts().size(), 3u);
    EXPECT_FALSE(gLiveReadoutStale);

    for (int tick = 0; tick < 5; ++tick)
        liveViewIdleCallback(nullptr);
    EXPECT_EQ(counted->live, 1) << "the stage rests";
    EXPECT_TRUE(drawnTexts().empty());

    // One more than the count of the last refresh, so the view is drawn once; the tick after it
    // finds the counts equal.
    gPointsEntered = 1;
    liveViewIdleCallback(nullptr);
    EXPECT_EQ(counted->live, 2) << "a new point redraws the view";
    liveViewIdleCallback(nullptr);
    EXPECT_EQ(counted->live, 2);

    // A paint of the part view page makes the next refresh draw everything again.
    ScrContext context;
    gLastFeature = held;
    gMeasurement.setStepFeature(held);
    pane.paint(context, 0, 0, 0);
    EXPECT_EQ(counted->still, 2) << "a feature new to the view is drawn again in its preset";
    EXPECT_TRUE(gLiveReadoutStale);
    // Drops what the page's paint and the ticks before it wrote, so that the three texts counted
    // next come from the refresh alone.
    mLinks.texts.clear();
    liveViewIdleCallback(nullptr);
    EXPECT_EQ(counted->live, 3);
    EXPECT_EQ(drawnTexts().size(), 3u);

    // The pane is a local, so the global pointer must be cleared before the test returns. The test
    // itself uses only EXPECTs, which lets it get here after a failure; an ASSERT above would skip
    // this.
    gFLCenterWindow = nullptr;
    gMeasurement.setStepFeature(nullptr);
    gDatum->setAxesZeroed(false);
}

}  // namespace
