#include "UiFixture.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/view/FeatureView.h"
#include "geometry/core/MathFeat.h"
#include "graphicsapi/core/ScrPoint.h"
#include "posvec/UnitVec.h"
#include "posvec/Vec3.h"
#include "screens/core/FeatureViewState.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kHalfPi = 1.570796326794897;
constexpr double kPi = 3.141592653589793;

// A feature whose drawing draws only the frame, as every feature's drawing starts, and records
// the directions it was drawn with.
struct ViewFeature : Feature {
    ViewFeature()
    {
        setMathFeat(CountPtr<MathFeat>(new MathFeat));
        project(3);
    }
    // The projection its result shows.
    void project(int32_t code) { getMathFeat()->setProjection(code); }
    bool hasAxis = false;
    UnitVec axis;
    std::vector<Vec3> drawnWith;
    bool getAxisVector(bool, UnitVec& out) override
    {
        out = axis;
        return hasAxis;
    }
};

void drawViewFeature(Feature& feature, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool)
{
    drawViewFrame(dc, area);
    static_cast<ViewFeature&>(feature).drawnWith.push_back(direction != nullptr ? *direction : Vec3());
}

class FeatureViewStateTest : public UiTest {
    const ScopedFeatureDrawing mDrawing{typeid(ViewFeature), drawViewFeature};

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mFull3d = gSystemConfig.isFull3D();
        gSystemConfig.setFull3D(true);
    }
    void TearDown() override
    {
        gSystemConfig.setFull3D(mFull3d);
        gLastFeature = nullptr;
        gFeatureViewState = FeatureViewState();
        UiTest::TearDown();
    }
    // A view of the frame (161, 120)-(452, 411) showing a new feature of that projection.
    CountPtr<Feature> show(FeatureViewState& view, int32_t projection)
    {
        auto* feature = new ViewFeature;
        feature->project(projection);
        CountPtr<Feature> held(feature);
        ScrContext dc;
        view.drawFeature(dc, kFrame, held, false);
        return held;
    }
    // The frame drawn by every feature is the one view of the program.
    static FeatureViewState& freshView()
    {
        gFeatureViewState = FeatureViewState();
        return gFeatureViewState;
    }
    static bool press(FeatureViewState& view, int x, int y) { return view.touchPress(ScrPoint(x, y)); }
    static bool move(FeatureViewState& view, int x, int y) { return view.touchMove(ScrPoint(x, y)); }

    const ScrRect kFrame{161, 120, 452, 411};
    bool mFull3d = false;
};

TEST_F(FeatureViewStateTest, aNewViewLooksDownOnXyWithItsHandleMarked)
{
    FeatureViewState& view = freshView();
    EXPECT_EQ(view.getCurrentPreset(), 1);
    EXPECT_EQ(view.getPolar(), kPi);
    EXPECT_EQ(view.getAzimuth(), kHalfPi);
    double x = 1, y = 1, z = 0;
    view.getDirection(x, y, z);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(z, -1.0);

    fillScreen(0x1234);
    show(view, 3);
    const int l = 161, t = 120, r = 452, b = 411, m = (l + r) / 2, c = (t + b) / 2;
    EXPECT_EQ(pixel(m, c), 0x1CE7);
    EXPECT_EQ(pixel(m, t), 0xD39C);
    EXPECT_EQ(pixel(l, c), 0xD39C);
    // The current preset's chevron in colour 0, the others white; outside the marks the screen.
    EXPECT_EQ(pixel(m, t - 1), 0x0000);
    EXPECT_EQ(pixel(m - 3, t - 4), 0x0000);
    EXPECT_EQ(pixel(m + 6, t - 6), 0x0000);
    EXPECT_EQ(pixel(r + 6, c + 6), 0xFFFF);
    EXPECT_EQ(pixel(m, b + 1), 0xFFFF);
    EXPECT_EQ(pixel(r + 1, c), 0xFFFF);
    EXPECT_EQ(pixel(l - 1, c), 0xFFFF);
    EXPECT_EQ(pixel(l - 3, t), 0xFFFF);
    EXPECT_EQ(pixel(l - 3, t + 1), 0xFFFF);
    EXPECT_EQ(pixel(r, t - 4), 0xFFFF);
    EXPECT_EQ(pixel(r + 4, b + 1), 0xFFFF);
    EXPECT_EQ(pixel(m, t - 3), 0x1234);
    EXPECT_EQ(pixel(l - 4, t - 4), 0x1234);

    // In rotation mode the border and every handle are colour 0.
    ASSERT_TRUE(press(view, m, c));
    EXPECT_EQ(pixel(m, t), 0x0000);
    EXPECT_EQ(pixel(r + 1, c), 0x0000);
    EXPECT_EQ(pixel(l - 3, b), 0x0000);
}

TEST_F(FeatureViewStateTest, aNewFeatureTakesItsDirectionAndTheSameOneKeepsTheTurn)
{
    struct Row {
        int32_t projection;
        int32_t preset;
    };
    for (Row row : {Row{1, 7}, Row{2, 5}, Row{3, 1}, Row{4, 1}}) {
        FeatureViewState& view = freshView();
        show(view, 2);  // another feature first, so the table row is a change
        show(view, row.projection);
        EXPECT_EQ(view.getCurrentPreset(), row.preset) << row.projection;
    }

    FeatureViewState& view = freshView();
    CountPtr<Feature> feature = show(view, 1);
    EXPECT_EQ(view.getPolar(), kHalfPi);
    EXPECT_EQ(view.getAzimuth(), 0.0);
    auto& drawn = static_cast<ViewFeature&>(*feature).drawnWith;
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_NEAR(drawn.back().x(), 1.0, 1e-12);  // drawn again along +X
    ASSERT_TRUE(press(view, 300, 250));
    ASSERT_TRUE(move(view, 300, 200));
    const double turned = view.getPolar();
    EXPECT_EQ(view.getCurrentPreset(), FeatureViewState::kNoPreset);
    ScrContext dc;
    view.drawFeature(dc, kFrame, feature, false);
    EXPECT_EQ(view.getPolar(), turned);
    EXPECT_FALSE(view.drawFeature(dc, kFrame, CountPtr<Feature>(), false));

    // A three-dimensional feature's axis pointing up stays below pi/2 until the view is turned.
    auto* solid = new ViewFeature;
    solid->project(0);
    solid->hasAxis = true;
    solid->axis = UnitVec(0, 0, 1);
    CountPtr<Feature> held(solid);
    view.drawFeature(dc, kFrame, held, false);
    EXPECT_EQ(view.getCurrentPreset(), FeatureViewState::kNoPreset);
    EXPECT_EQ(view.getPolar(), 0.0);
    ASSERT_TRUE(press(view, 300, 250));
    ASSERT_TRUE(move(view, 300, 251));
    EXPECT_EQ(view.getPolar(), kHalfPi);
}

TEST_F(FeatureViewStateTest, draggingTurnsThePolarAngleBetweenItsStops)
{
    FeatureViewState& view = freshView();
    show(view, 3);
    EXPECT_FALSE(press(view, 100, 100));  // outside the frame, not rotating
    EXPECT_FALSE(view.isRotating());
    ASSERT_TRUE(press(view, 300, 125));
    EXPECT_TRUE(view.isRotating());
    // Straight down by the frame's height: a quarter turn towards the side view.
    ASSERT_TRUE(move(view, 300, 125 + 292));
    EXPECT_NEAR(view.getPolar(), kHalfPi, 1e-12);
    EXPECT_EQ(view.getAzimuth(), kHalfPi);
    ASSERT_TRUE(move(view, 300, 480));
    EXPECT_EQ(view.getPolar(), kHalfPi);
    EXPECT_EQ(view.getCurrentPreset(), 5);
    ASSERT_TRUE(move(view, 300, 0));
    EXPECT_EQ(view.getPolar(), kPi);
    EXPECT_EQ(view.getCurrentPreset(), 1);
    // A touch outside the frame and its handles ends the rotation but is taken.
    EXPECT_TRUE(press(view, 10, 10));
    EXPECT_FALSE(view.isRotating());
    EXPECT_FALSE(move(view, 20, 20));

    gSystemConfig.setFull3D(false);
    EXPECT_FALSE(press(view, 300, 250));
    EXPECT_FALSE(view.isRotating());
}

TEST_F(FeatureViewStateTest, theAzimuthHoldsAtAQuarterTurnUntilTheFingerLeavesTheBox)
{
    FeatureViewState& view = freshView();
    show(view, 3);
    view.setViewAngles(kPi, 0.7853981633974483);  // 45 degrees
    ASSERT_TRUE(press(view, 200, 250));
    ASSERT_TRUE(move(view, 400, 250));  // a step of more than 45 degrees
    EXPECT_EQ(view.getAzimuth(), kHalfPi);
    EXPECT_TRUE(view.isSnapHeld());
    ASSERT_TRUE(move(view, 440, 250));  // inside the 100 x 100 box around (400, 250)
    EXPECT_EQ(view.getAzimuth(), kHalfPi);
    ASSERT_TRUE(move(view, 451, 250));  // out of it: the hold is off and the drag turns again
    EXPECT_FALSE(view.isSnapHeld());
    EXPECT_NEAR(view.getAzimuth(), kHalfPi + 11 * kHalfPi / 292, 1e-12);

    // Across 360 to exactly 0 with the polar angle at its side stop: preset 7.
    view.setViewAngles(2.356194490192342, 5.49778714378213);
    ASSERT_TRUE(press(view, 200, 250));
    ASSERT_TRUE(move(view, 400, 250));
    EXPECT_EQ(view.getAzimuth(), 0.0);
    ASSERT_TRUE(move(view, 400, 700));
    EXPECT_EQ(view.getPolar(), kHalfPi);
    EXPECT_EQ(view.getCurrentPreset(), 7);
}

TEST_F(FeatureViewStateTest, handlesSelectTheirPresetsEarlierOnesFirst)
{
    FeatureViewState& view = freshView();
    CountPtr<Feature> selected = show(view, 3);
    gLastFeature = selected;
    ASSERT_TRUE(press(view, 300, 250));
    // Each handle's place gives its preset and ends the rotation.
    struct Row {
        int x, y, preset;
    };
    const int l = 161, t = 120, r = 452, b = 411, m = (l + r) / 2, c = (t + b) / 2;
    for (Row row : {Row{l - 5, t - 5, 0}, Row{r + 3, t, 2}, Row{r + 3, c, 3}, Row{r, b + 5, 4}, Row{m, b + 20, 5},
                    Row{l, b, 6}, Row{l - 10, c, 7}, Row{m, t - 8, 1}}) {
        ASSERT_TRUE(press(view, 300, 250));
        ASSERT_TRUE(view.isRotating());
        EXPECT_TRUE(press(view, row.x, row.y));
        EXPECT_EQ(view.getCurrentPreset(), row.preset) << row.x << "," << row.y;
        EXPECT_FALSE(view.isRotating());
    }
    EXPECT_GT(static_cast<ViewFeature&>(*selected).drawnWith.size(), 8U);

    // In a tiny frame one point is near two handles: the earlier in the order wins.
    ScrContext dc;
    view.drawFeature(dc, ScrRect(100, 100, 110, 110), selected, false);
    EXPECT_TRUE(view.hitPresetHandle(105, 100, 25));
    EXPECT_EQ(view.getCurrentPreset(), 0);
    EXPECT_FALSE(view.hitPresetHandle(300, 300, 25));
}

}  // namespace
