/*
 * Drives the global converter from encoder counts through stage, world and part positions to
 * pixels and back. The set-up places the stage at (12, -3, 0.5), because 12000, -3000 and 500
 * counts are worth 0.001 each. Camera, correction tables and probe are fakes whose fields a test
 * changes between two calls; the next conversion has to pick the change up without a refresh.
 * Start-up frame 1 leaves positions unchanged, so part and world values agree until a test
 * installs its own frame.
 */
#include "geometry/core/CoordinateConverter.h"

#include "GeometryFixture.h"
#include "services/ScopedService.h"
#include "support/TestSupport.h"
#include "support/fakes/ConversionProbeFake.h"
#include "support/fakes/StageCorrectionFake.h"

namespace {

class CoordinateConverterTest : public GeometryFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it creates the settings and the datum that setCounts writes
        // to.
        GeometryFixture::SetUp();
        mCamera.present = true;
        mCamera.mag.mPixelSizeX = 0.001;
        mCamera.mag.mPixelSizeY = 0.001;
        setCounts(12000, -3000, 500);
    }
    static void setCounts(double x, double y, double z)
    {
        gDatum->setAxisCount(0, x);
        gDatum->setAxisCount(1, y);
        gDatum->setAxisCount(2, z);
    }
    // The position after corrections, so a test can change a setting and compare the effect in a
    // single expression.
    static PosVec world()
    {
        PosVec w;
        gCoordinateConverter.getWorldStagePosition(w);
        return w;
    }
    // The base assigns a new value to the global object and does not replace the object itself, so
    // this reference stays valid through set-up.
    CoordinateConverter& cc = gCoordinateConverter;
    StageCorrectionFake corrections;
    FakeCamera mCamera;
};

TEST_F(CoordinateConverterTest, partPositionsThroughTheFrameAndBackToCounts)
{
    PosVec stage, part;
    cc.getStagePosition(stage);
    cc.getPartPosition(part);
    // Zero tolerance: the start-up frame must not add even a rounding error.
    expectNear(part, stage, 0.0);

    CountPtr<RefFrame> frame(tiltedFrame(0.8, 0.15, PosVec(2.5, -1.0, 0.25)));
    ASSERT_TRUE(gDatum->installFrame(frame));
    cc.getPartPosition(part);
    PosVec expected = stage;
    frame->worldToFrame(expected);
    // The tolerance is relative, 1e-12 times the largest coordinate, 12. The rotation mixes the
    // axes, so the small coordinates carry the rounding error of the large one too.
    expectNear(part, expected, 1e-12 * 12);
    double x, y, z;
    cc.partToCounts(part, x, y, z);
    EXPECT_NEAR(x, 12000, 1e-12 * 12000);
    EXPECT_NEAR(y, -3000, 1e-12 * 12000);
    EXPECT_NEAR(z, 500, 1e-12 * 12000);
}

TEST_F(CoordinateConverterTest, squarenessInsideTheTwoDegreeWindowOnly)
{
    struct Case {
        const char* name;
        double d;
        bool applied;
    };
    // The limit is two degrees in radians and is itself excluded. Inside it, x becomes x - d * y:
    // with d = 0.0349 and y = -3 that is 12 + 0.1047 = 12.1047.
    const Case cases[] = {{"at the limit", 0.0349065850398866, false}, {"inside", 0.0349, true}};
    for (const Case& c : cases) {
        setup().setSquarenessEnabled(3, 1);
        setup().setStandardSquareness(3, 1.570796326794897 + c.d);
        PosVec w = world();
        EXPECT_DOUBLE_EQ(w.x(), c.applied ? 12.0 - c.d * -3.0 : 12.0) << c.name;
    }
    // An active grid takes the place of squareness: x returns to 12 although the deviation of the
    // last case is still set.
    corrections.grid[0].on = true;
    EXPECT_DOUBLE_EQ(world().x(), 12.0);
}

TEST_F(CoordinateConverterTest, secondGridLevelNeedsMoreThanTenMillimetres)
{
    setup().setInterpolatedNlec(true);
    StageCorrectionFake::Grid& a = corrections.grid[0];
    StageCorrectionFake::Grid& b = corrections.grid[1];
    a.on = b.on = true;
    a.shift = Vec3(0.01, 0, 0);
    b.shift = Vec3(0.03, 0, 0);
    struct Case {
        double zB;
        // A value of 0.0 marks the interpolated case, which is checked against bounds.
        double x;
    };
    // Stage z 0.5 over zA 0: the main table's shift plus (0.5 / 10.001) of the difference.
    const Case cases[] = {{10.0, 12.01}, {10.001, 0.0}};
    // With the levels 10 apart the second is ignored and x is 12 + 0.01. At 10.001 it joins in:
    // 0.02 * 0.5 / 10.001 adds about 0.001, giving roughly 12.011.
    for (const Case& c : cases) {
        b.origin = PosVec(0, 0, c.zB);
        PosVec w = world();
        if (c.x != 0.0) {
            EXPECT_DOUBLE_EQ(w.x(), c.x);
        } else {
            EXPECT_GT(w.x(), 12.01);
            EXPECT_LT(w.x(), 12.03);
            EXPECT_DOUBLE_EQ(w.z(), 0.5);
        }
    }
}

TEST_F(CoordinateConverterTest, errorMapReplacesEveryOtherCorrection)
{
    gSystemConfig.setFull3D(true);
    // The scale is a relative error added to 1, so 12 * 1.5 = 18.
    corrections.scale[0] = 0.5;
    EXPECT_DOUBLE_EQ(world().x(), 18.0);
    corrections.mapOn = true;
    // The scale of 0.5 stays set, yet the result is 12 + 0.001: the map is applied to the raw
    // position and not on top of the scale.
    corrections.mapShift = Vec3(0.001, 0, 0);
    EXPECT_DOUBLE_EQ(world().x(), 12.001);
}

TEST_F(CoordinateConverterTest, withoutCorrectionTablesPositionsStayRaw)
{
    ScopedService<StageCorrection> noCorrections{nullptr, stageCorrection, setStageCorrection};
    setup().setSquarenessEnabled(3, 1);
    // At exactly a right angle the deviation is 0, so squareness leaves x at 12 whatever y is.
    setup().setStandardSquareness(3, 1.570796326794897);
    expectNear(world(), PosVec(12.0, -3.0, 0.5), 0.0);
    double x, y, z;
    cc.partToCounts(PosVec(1, 2, 3), x, y, z);
    EXPECT_NEAR(x, 1000, 1e-9);
    EXPECT_NEAR(z, 3000, 1e-9);
}

TEST_F(CoordinateConverterTest, pixelsThroughPixelSizeAndSkew)
{
    mCamera.mag.mPixelSizeX = 0.002;
    mCamera.mag.mPixelSizeY = 0.002;
    PosVec probe, p;
    cc.getProbeWorldPosition(probe);
    // Pixel (0, 0) is the probe position itself, without rounding.
    cc.pixelToWorld(Vec3(0, 0, 0), p);
    expectNear(p, probe, 0.0);
    // At 0.002 per pixel, 100 and 50 pixels become 0.2 and 0.1.
    cc.pixelToWorld(Vec3(100, 50, 0), p);
    expectNear(p, probe + Vec3(0.2, 0.1, 0), 1e-12);

    mCamera.cameraSkew = 0.3;
    CountPtr<RefFrame> frame(tiltedFrame(0.4, 0.0, PosVec(1, 1, 0)));
    gDatum->installFrame(frame);
    // The frame is turned about Z without tilt, so the image plane stays parallel to its XY plane
    // and a pixel z of 0 survives the way back. Skew, rotation and origin must be undone in
    // reverse order.
    const Vec3 pixels[] = {Vec3(100, 50, 0), Vec3(-37, 12.5, 0)};
    for (const Vec3& pixel : pixels) {
        PosVec part;
        cc.pixelToPartPosition(pixel, part);
        Vec3 back;
        cc.partPointsToPixels(1, &part, &back);
        expectNear(back, pixel, 1e-9);
    }
}

TEST_F(CoordinateConverterTest, opticalEdgeConversionTakesTheOffsetTwice)
{
    mCamera.mag.mOffset = PosVec(0.01, 0, 0);
    PosVec part, oe;
    // Both calls get the same counts, so the difference is the second offset alone: oe.x lies 0.01
    // below part.x. The two results are therefore not interchangeable.
    cc.countsToPartPosition(part, 1000, 2000, 0);
    cc.countsToOePartPosition(oe, 1000, 2000, 0);
    EXPECT_NEAR(oe.x(), part.x() - 0.01, 1e-15);
}

TEST_F(CoordinateConverterTest, withoutMagnificationTheStartValuesStay)
{
    // The set-up gave the fake a pixel size of 0.001, but the new converter has not converted
    // anything yet, so it still holds its start values.
    mCamera.present = false;
    LogCapture log;
    cc.refresh();
    EXPECT_TRUE(log.contains("Error in OOP.  No current magnification"));
    // None known: a pixel counts as 1, as for a magnification never calibrated.
    EXPECT_EQ(cc.getPixelSizeX(), 1.0);
    EXPECT_EQ(cc.getPixelSizeY(), 1.0);
}

TEST_F(CoordinateConverterTest, pixelListsAreLimitedToAHundredPoints)
{
    PosVec stage = world();
    PosVec part[101];
    Vec3 pixels[101];
    // Every point lies 0.1 to the right of the stage, which is 100 pixels at 0.001 each.
    for (PosVec& p : part)
        p = stage + Vec3(0.1, 0, 0);
    cc.partPointsToPixels(100, part, pixels);
    expectNear(pixels[99], Vec3(100, 0, 0), 1e-9);
    // One point too many rejects the whole list; the marker shows that not even the first entry is
    // written.
    pixels[0] = Vec3(-1, -1, -1);
    LogCapture log;
    cc.partPointsToPixels(101, part, pixels);
    EXPECT_TRUE(log.contains("illegal number of points > 100"));
    expectNear(pixels[0], Vec3(-1, -1, -1), 0.0);
}

TEST_F(CoordinateConverterTest, edgeDirectionsAndBias)
{
    CameraMagnification& mag = mCamera.mag;
    mag.mHalvaneType = 1;
    mag.mHalvaneCircleX = 0.002;
    mag.mHalvaneCircleY = 0.003;
    Vec3 pixel(0, 0, 0), edge(1, 0, 0);
    PosVec position;
    UnitVec direction;
    // With type 1 the circle sizes apply. The edge points along +x, so the position moves back by
    // 0.002 in x.
    cc.pixelsAndDirsToWorld(1, &pixel, &position, &edge, &direction);
    EXPECT_NEAR(position.x(), world().x() - 0.002, 1e-15);

    mCamera.cameraSkew = 0.25;
    PosVec parts[2] = {world(), world()};
    // The first direction is normal to the image and the skew cannot turn it; the second turns by
    // 0.25 radian within the image.
    UnitVec dirs[2] = {UnitVec(0, 0, 1), UnitVec(1, 0, 0)};
    Vec3 px[2];
    UnitVec image[2];
    cc.partPointsAndDirsToPixels(2, parts, px, dirs, image);
    expectNear(image[0], UnitVec(0, 0, 1), 0.0);
    expectNear(image[1], UnitVec(std::cos(0.25), std::sin(0.25), 0), 1e-15);
}

// The offsets come from the sources above the geometry at each conversion: the tip of a
// three-dimensional unit, the edge the tool holds at the crosshair, and the Halvane bias left off
// while its calibration runs.
TEST_F(CoordinateConverterTest, offsetsFollowTheTipTheEdgeAndTheHalvaneCalibration)
{
    const PosVec stage = world();
    PosVec part;
    cc.getCursorPartPosition(part);
    expectNear(part, stage, 1e-12);
    mCamera.hasEdge = true;
    // Edge positions are in pixels: 40 and -10 at 0.001 each give 0.04 and -0.01.
    mCamera.edgeU = 40.0;
    mCamera.edgeV = -10.0;
    cc.getCursorPartPosition(part);
    expectNear(part, stage + Vec3(0.04, -0.01, 0.0), 1e-12);

    mCamera.mag.mHalvaneType = 2;
    mCamera.mag.mHalvaneSquareX = 0.004;
    mCamera.mag.mHalvaneSquareY = 0.005;
    Vec3 pixel(0, 0, 0), edge(0, 1, 0);
    PosVec position;
    UnitVec direction;
    // Type 2 takes the square sizes instead, and the edge along +y picks the y value, 0.005.
    cc.pixelsAndDirsToWorld(1, &pixel, &position, &edge, &direction);
    EXPECT_NEAR(position.y(), stage.y() - 0.005, 1e-15);
    mCamera.halvaneCalibrating = true;
    cc.pixelsAndDirsToWorld(1, &pixel, &position, &edge, &direction);
    EXPECT_NEAR(position.y(), stage.y(), 1e-15);

    ConversionProbeFake probe;
    probe.tip = CountPtr<ProbeTip>(new ProbeTip);
    probe.tip->setOffset(PosVec(0.5, -0.25, 2.0));
    gSystemConfig.setFull3D(true);
    // The tip offset is added as it stands, since the start-up frame has the same axes as the
    // stage.
    cc.getProbePartPosition(part);
    expectNear(part, stage + Vec3(0.5, -0.25, 2.0), 1e-12);
    // A changed tip counts at the next conversion.
    probe.tip->setOffset(PosVec(0.0, 1.0, 0.0));
    cc.getProbePartPosition(part);
    expectNear(part, stage + Vec3(0.0, 1.0, 0.0), 1e-12);
}

TEST_F(CoordinateConverterTest, noFrameOrNoDatumLeavesTheOutput)
{
    // The start-up state holds frames 0 and 1, so id 42 finds none. The -1 values then show that
    // the counts were not written.
    gCurrentRefFrame = 42;
    LogCapture log;
    double x = -1, y = -1, z = -1;
    cc.partToCounts(PosVec(1, 2, 3), x, y, z);
    EXPECT_EQ(x, -1);
    EXPECT_TRUE(log.contains("error... no current coordinate system"));
    PosVec slec;
    EXPECT_FALSE(cc.partToSlecStagePosition(PosVec(), slec, 2));
    // The fixture's own clean-up also sets the datum to null, so nothing has to be restored here.
    gDatum = nullptr;
    PosVec out(7, 7, 7);
    cc.getPartPosition(out);
    expectNear(out, PosVec(7, 7, 7), 0.0);
    EXPECT_EQ(cc.getCurrentQ(), 0.0);
    EXPECT_FALSE(cc.worldToCounts(PosVec(), x, y, z));
}

}  // namespace
