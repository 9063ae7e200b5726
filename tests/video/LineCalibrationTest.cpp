// The pixel size by a straight edge: the bands between the guide lines, the strongest edge and
// the signature match with their limits, ENTER on both positions over the simulated camera's
// true optics, and the refusals that keep the calibration at its position.
#include "CalibrationFixture.h"

#include "module/ParamList.h"
#include "support/fakes/RecordingVideoCoreListener.h"
#include "video/core/LineCalibration.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kLineWidth = 640;
constexpr int32_t kLineHeight = 480;

class LineCalibrationTest : public CalibrationTest {
protected:
    LineCalibration& line() { return gVideoProbe.lineCalibration(); }
    // Dark left of the column, light from it on, on the rows in [top, bottom]; grey elsewhere.
    void stepFrame(int32_t column, int32_t top = 0, int32_t bottom = kLineHeight - 1)
    {
        mPixels.assign(kLineWidth * kLineHeight, 40);
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = column; x < kLineWidth; ++x)
                mPixels[y * kLineWidth + x] = 240;
        mStep = EdgeFrame::greyFrame(mPixels.data(), kLineWidth, kLineHeight);
        setEdgeFrame(&mStep);
    }
    static void command(const char* name)
    {
        ParamList input, output;
        CMD_Execute(name, input, output);
    }
    std::vector<uint8_t> mPixels;
    EdgeFrame mStep;
};

}  // namespace

TEST_F(LineCalibrationTest, theFirstXBandLiesBetweenItsGuideLines)
{
    // The crosshair in the middle of the picture: its overlay column halves left + right.
    gVideoDraw.setArea(80, 72, 720, 528);
    command("Ved Pixel Cal X");
    ASSERT_EQ(line().state(), LineCalibration::kXFirst);
    int32_t start = 0, end = 0, row = 0;
    ASSERT_TRUE(line().band(start, end, row));
    // A picture column shows on the overlay at crosshair overlay + crosshair picture - column.
    const int32_t ox = gVideoDraw.centreX();
    EXPECT_EQ(ox + 320 - end, gVideoDraw.left() + 30);
    EXPECT_EQ(ox + 320 - start, gVideoDraw.left() + 100);
    EXPECT_EQ(row, 240);
    vedCancelCalibration();
}

TEST_F(LineCalibrationTest, theStrongestEdgeMustReachItsThreshold)
{
    // A step of 10 grey levels at column 300: gradients 10, 20, 30, 40, 40, 40, 40, 30, 20, 10
    // from column 295, summing to 280. Over 30 columns the mean is 9 and the threshold
    // 1020 - trunc(0.97 x 1011) = 40; over 28 columns the mean is 10 and the threshold 41.
    mPixels.assign(kLineWidth * kLineHeight, 100);
    for (int32_t y = 0; y < kLineHeight; ++y)
        for (int32_t x = 300; x < kLineWidth; ++x)
            mPixels[y * kLineWidth + x] = 110;
    mStep = EdgeFrame::greyFrame(mPixels.data(), kLineWidth, kLineHeight);
    setEdgeFrame(&mStep);
    LineEdge edge;
    ASSERT_TRUE(strongestEdgeAlong(true, 285, 314, 240, edge)) << "equal to the threshold";
    EXPECT_EQ(edge.gradient, 40);
    EXPECT_NEAR(edge.position[0], 299.5, 0.2);
    EXPECT_EQ(edge.direction[0], 1.0) << "from dark to light";
    EXPECT_EQ(edge.signature, rowSignature(298, 240)) << "the first of the strongest";
    EXPECT_FALSE(strongestEdgeAlong(true, 287, 314, 240, edge)) << "one below the threshold";
    EXPECT_EQ(edge.gradient, 40) << "the strongest is kept for the tick";
}

TEST_F(LineCalibrationTest, aMatchNeedsASignatureWithinTheLimitAndNotAtTheBandStart)
{
    stepFrame(300);
    const EdgeGradient found = rowSignature(299, 240);
    const double direction[2] = {1.0, 0.0};
    struct Case {
        int32_t extra;
        int32_t start;
        bool matches;
    };
    for (const Case& c : {Case{254, 280, true}, Case{255, 280, false}, Case{0, 299, false}, Case{0, 298, true}}) {
        SCOPED_TRACE(testing::Message() << "distance " << c.extra << " from " << c.start);
        EdgeGradient taught = found;
        taught.g[2] += c.extra;
        double position[2] = {0.0, 0.0};
        EXPECT_EQ(matchEdgeAlong(true, c.start, c.start + 40, 240, taught, direction, position), c.matches);
        if (c.matches) {
            EXPECT_NEAR(position[0], 299.5, 0.2);
        }
    }
}

TEST_F(LineCalibrationTest, bothAxesCalibrateOnTheTrueOptics)
{
    // X: a vertical edge at scene x 240 shows at picture column 575 from stage 0 (the first band,
    // 540..610) and at column 66 (the second band, 31..101) from stage X -5192.
    trueOptics(simcamera::kStraightEdge);
    mCamera.settings.edgeX = 240.0;
    show(0, 0);
    RecordingVideoCoreListener screens;
    command("Ved Pixel Cal X");
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kLineCal);
    EXPECT_EQ(gViewMode, 0);
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"Place a straight edge between the lines"}));
    EXPECT_FALSE(vedAcceptCalibration());
    EXPECT_EQ(line().state(), LineCalibration::kXSecond);
    EXPECT_EQ(screens.shown.back(), "Move X until the same edge lies between the lines");
    EXPECT_TRUE(takeBoxes().empty());
    show(-5192, 0);
    EXPECT_TRUE(vedAcceptCalibration());
    EXPECT_EQ(screens.events,
              (std::vector<std::string>{"prompt Place a straight edge between the lines",
                                        "prompt Move X until the same edge lies between the lines", "clear"}))
        << "the operator is led through both positions, and the prompts go at the finish";
    EXPECT_EQ(line().state(), LineCalibration::kIdle);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair) << "back to the mode before";
    EXPECT_EQ(gSetupCommands, 1);
    EXPECT_NEAR(currentMag()->mPixelSizeX, 0.0051, 0.0051e-3);
    EXPECT_EQ(currentMag()->mPixelSizeY, 0.005) << "the other axis is not touched";

    // Y: a horizontal edge at scene y 240 shows at row 403 (368..438) from stage 0 and at row 77
    // (42..112) from stage Y 3195.
    mCamera.settings.edgeY = 240.0;
    mCamera.settings.edgeAngle = 90.0;
    show(0, 0);
    command("Ved Pixel Cal Y");
    EXPECT_EQ(line().state(), LineCalibration::kYFirst);
    EXPECT_FALSE(vedAcceptCalibration());
    show(0, 3195);
    EXPECT_TRUE(vedAcceptCalibration());
    EXPECT_NEAR(currentMag()->mPixelSizeY, 0.0049, 0.0049e-3);
    EXPECT_TRUE(takeBoxes().empty());
}

TEST_F(LineCalibrationTest, aSecondPositionMatchingOnlyFourRowsFailsTheEnter)
{
    stepFrame(575);
    command("Ved Pixel Cal X");
    ASSERT_FALSE(vedAcceptCalibration());
    ASSERT_EQ(line().state(), LineCalibration::kXSecond);
    // The edge on rows 238..241 only: row 242 has none to match.
    stepFrame(66, 238, 241);
    EXPECT_FALSE(vedAcceptCalibration());
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Sorry, but the edge cannot be found."});
    EXPECT_EQ(line().state(), LineCalibration::kXSecond) << "a failed ENTER keeps the position";
    int32_t quality = 0;
    line().tick(quality);
    EXPECT_EQ(quality, 2000) << "a failed second search reports no edge";
    EXPECT_EQ(currentMag()->mPixelSizeX, 0.005);
    vedCancelCalibration();
    EXPECT_EQ(line().state(), LineCalibration::kIdle);
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
}

TEST_F(LineCalibrationTest, anEdgeThatDidNotMoveStoresNothing)
{
    // A picture 100 pixels wide: both bands hold the picture centre, so the same edge matches
    // at the same place on both positions, and the stage did not move.
    gVideoDraw.setArea(350, 72, 450, 528);
    stepFrame(320);
    command("Ved Pixel Cal X");
    ASSERT_FALSE(vedAcceptCalibration());
    EXPECT_FALSE(vedAcceptCalibration());
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Sorry, but the edge cannot be found."});
    EXPECT_EQ(line().state(), LineCalibration::kXSecond);
    EXPECT_EQ(currentMag()->mPixelSizeX, 0.005);
    vedCancelCalibration();
}

TEST_F(LineCalibrationTest, twoMillimetresOverFourHundredPixelsIsTheSizeEitherWay)
{
    // A picture 530 pixels wide: the middles of the two X bands lie at columns 520 and 120.
    gVideoDraw.setArea(135, 72, 665, 528);
    for (int32_t travel : {4000, -4000}) {
        SCOPED_TRACE(travel);
        setPixelSizes(0.004, 0.004);
        gDatum->setAxisCount(0, 0);
        stepFrame(520);
        command("Ved Pixel Cal X");
        ASSERT_FALSE(vedAcceptCalibration());
        gDatum->setAxisCount(0, travel);
        stepFrame(120);
        EXPECT_TRUE(vedAcceptCalibration());
        EXPECT_NEAR(currentMag()->mPixelSizeX, 0.005, 1e-9);
    }
}
