// Where the crosshair lies in the camera picture of each layout, on the screen's real video
// layer, and the sign conventions between image pixels, the converter's pixel pairs and the
// overlay; the crosshair offset comes from the settings image.
#include "CameraFrame.h"
#include "VideoFixture.h"

#include "geometry/core/Datum.h"

#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrRect.h"
#include "misc/SystemConfig.h"
#include "services/Video.h"
#include "storage/SramApi.h"
#include "video/core/EdgeFinder.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <numbers>

namespace {

class VideoGeometryTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        ASSERT_EQ(gFrameBuffer.videoWindow().captureLineWidth(), 640) << "the small camera";
        gMagnificationList.load();
    }
    void TearDown() override
    {
        resetVideoGeometry();
        resetVedSettings();
        VideoTest::TearDown();
    }
    static void setPixelSize(double size)
    {
        CountPtr<Magnification> mag;
        ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
        mag->mPixelSizeX = size;
        mag->mPixelSizeY = size;
    }
    // The main window's picture, 637 x 406, and the full screen's.
    static void setLayouts() { vedSetLayouts(ScrRect(141, 63, 778, 469), ScrRect(40, 60, 760, 570)); }

    VideoCamera mCamera;
};

TEST_F(VideoGeometryTest, theCentreIsThePictureCentreOfTheSmallCamera)
{
    setLayouts();
    EXPECT_EQ(gVideoGeometry.centreX, 320.0);
    EXPECT_EQ(gVideoGeometry.centreY, 240.0);
    vedSelectLayout(true);
    EXPECT_EQ(gVideoGeometry.centreX, 320.0) << "the full window shows the same camera";
    EXPECT_EQ(gVideoGeometry.centreY, 240.0);
    vedSelectLayout(false);
}

TEST_F(VideoGeometryTest, conversionAndOverlayOffsetsTurnTheirOwnWays)
{
    setLayouts();
    struct Case {
        double dx, dy;   // from the centre, in the image
        double u, v;     // conversion offset
        int32_t ox, oy;  // overlay offset
    };
    for (const Case& c : {Case{10, 0, -10, 0, -10, 0}, Case{0, 10, 0, 10, 0, -10}, Case{-2.4, -3.6, 2.4, -3.6, 2, 4},
                          Case{0.5, -0.5, -0.5, -0.5, -1, 1}}) {
        const double x = gVideoGeometry.centreX + c.dx;
        const double y = gVideoGeometry.centreY + c.dy;
        const Vec3 offset = vedConversionOffset(gVideoGeometry, x, y);
        EXPECT_NEAR(offset.x(), c.u, 1e-9) << c.dx << ", " << c.dy;
        EXPECT_NEAR(offset.y(), c.v, 1e-9) << c.dx << ", " << c.dy;
        int32_t ox = 99, oy = 99;
        vedGetOverlayOffset(gVideoGeometry, x, y, ox, oy);
        EXPECT_EQ(ox, c.ox) << c.dx << ", " << c.dy;
        EXPECT_EQ(oy, c.oy) << c.dx << ", " << c.dy;
    }
}

TEST_F(VideoGeometryTest, theCrosshairOffsetMovesTheCentreAndComesBack)
{
    storeCrosshairCalibration(0, 0, 3.5, -1.25);
    setLayouts();
    EXPECT_EQ(gVideoGeometry.centreX, 323.5);
    EXPECT_EQ(gVideoGeometry.centreY, 238.75);
    EXPECT_EQ(gVideoGeometry.mDoubledX, 647);
    EXPECT_EQ(gVideoGeometry.mDoubledY, 478) << "477.5 rounds away from zero";
    const VideoGeometry before = gVideoGeometry;
    gVideoGeometry.clearCrosshairOffset();
    EXPECT_EQ(gVideoGeometry.centreX, 320.0);
    EXPECT_EQ(gVideoGeometry.mDoubledX, 640);
    gVideoGeometry.applyCrosshairOffset();
    EXPECT_EQ(gVideoGeometry.centreX, before.centreX);
    EXPECT_EQ(gVideoGeometry.centreY, before.centreY);
    EXPECT_EQ(gVideoGeometry.mDoubledX, before.mDoubledX);
    EXPECT_EQ(gVideoGeometry.mDoubledY, before.mDoubledY);

    setPixelSize(0.002);
    double x = 0.0, y = 0.0;
    vedGetCrosshairOffset(x, y);
    EXPECT_DOUBLE_EQ(x, 0.007);
    EXPECT_DOUBLE_EQ(y, -0.0025);
}

TEST_F(VideoGeometryTest, theSearchFieldFollowsTheLayoutAndTheField)
{
    setLayouts();
    setPixelSize(0.005);
    double x = 0.0, y = 0.0;
    // The picture less the crosshair's diameter (radius 20) and 80 pixels: 637 x 406 in the main
    // window, 720 x 510 in the full one.
    vedGetSearchField(x, y);
    EXPECT_NEAR(x, (637 - 40 - 80) * 0.005, 1e-12);
    EXPECT_NEAR(y, (406 - 40 - 80) * 0.005, 1e-12);
    vedSelectLayout(true);
    vedGetSearchField(x, y);
    vedSelectLayout(false);
    EXPECT_NEAR(x, (720 - 40 - 80) * 0.005, 1e-12);
    EXPECT_NEAR(y, (510 - 40 - 80) * 0.005, 1e-12);
    gSystemConfig.setSmallOpticFov(true);
    vedGetSearchField(x, y);
    gSystemConfig.setSmallOpticFov(false);
    EXPECT_NEAR(x, 2 * activeCrosshairRadius() * 0.005, 1e-12);
    EXPECT_NEAR(y, x, 1e-12);
}

TEST_F(VideoGeometryTest, anImagePointConvertsThroughTheCurrentMagnification)
{
    setLayouts();
    setPixelSize(0.01);
    PosVec crosshair;
    vedGetCrosshairWorldPosition(crosshair);
    const PosVec right = vedImageToWorld(gVideoGeometry, gVideoGeometry.centreX + 10, gVideoGeometry.centreY);
    const PosVec below = vedImageToWorld(gVideoGeometry, gVideoGeometry.centreX, gVideoGeometry.centreY + 10);
    // The picture is turned by a half turn: image right is stage -X, image down stage +Y.
    EXPECT_NEAR(right.x() - crosshair.x(), -0.1, 1e-12);
    EXPECT_NEAR(right.y() - crosshair.y(), 0.0, 1e-12);
    EXPECT_NEAR(below.x() - crosshair.x(), 0.0, 1e-12);
    EXPECT_NEAR(below.y() - crosshair.y(), 0.1, 1e-12);

    const double position[2] = {gVideoGeometry.centreX + 10, gVideoGeometry.centreY};
    const double direction[2] = {1.0, 0.0};
    PosVec part;
    UnitVec partDir;
    vedEdgeToPart(gVideoGeometry, position, direction, part, partDir);
    PosVec partCrosshair;
    vedGetCrosshairPartPosition(partCrosshair);
    EXPECT_NEAR(part.x() - partCrosshair.x(), -0.1, 1e-9);
    EXPECT_NEAR(partDir.x(), -1.0, 1e-12);

    Vec3 offset;
    UnitVec imageDir;
    vedPartEdgesToPixel(1, &part, &partDir, &offset, &imageDir);
    EXPECT_NEAR(offset.x(), 10.0, 1e-6) << "relative to the centre, in the image";
    EXPECT_NEAR(offset.y(), 0.0, 1e-6);
    EXPECT_NEAR(imageDir.x(), 1.0, 1e-9);
    Vec3 overlay;
    vedPartToOverlayOffset(1, &part, &overlay);
    EXPECT_NEAR(overlay.x(), -10.0, 1e-6);
    EXPECT_NEAR(overlay.y(), 0.0, 1e-6);

    // The stored camera skew turns the offset: a quarter turn takes image right to stage +Y.
    setCameraSkew(std::numbers::pi / 2);
    const PosVec turned = vedImageToWorld(gVideoGeometry, gVideoGeometry.centreX + 10, gVideoGeometry.centreY);
    EXPECT_NEAR(turned.x() - crosshair.x(), 0.0, 1e-12);
    EXPECT_NEAR(turned.y() - crosshair.y(), 0.1, 1e-12);
}

// The camera's straight-edge scene as ground truth: the edge found in its picture, converted to
// the part, lies on the scene's line carried into stage units, wherever the stage stands and
// however the camera is turned.
TEST_F(VideoGeometryTest, anEdgeOfTheCameraSceneConvertsOntoItsWorldLine)
{
    setLayouts();
    // 0.005 mm a pixel: the bound is a fifth of one.
    constexpr double kResolution = 0.0005;
    for (int32_t axis = 0; axis < 3; ++axis)
        gSetupSettings->setEncoderResolution(axis, kResolution);
    struct Case {
        int32_t stageX, stageY;
        double angle, rotation;
    };
    for (const Case& c : {Case{0, 0, 200, 0}, Case{1234, -567, 135, 0}, Case{-800, 300, 60, 7}}) {
        SCOPED_TRACE(c.angle);
        CameraFrame f;
        f.settings.scene = simcamera::kStraightEdge;
        f.settings.edgeAngle = c.angle;
        f.settings.rotation = c.rotation;
        // The edge 3.3 scene units from the scene point under the centre, along its normal.
        double sceneX = 0, sceneY = 0;
        simcamera::imageToScene(f.settings, c.stageX, c.stageY, 320, 240, sceneX, sceneY);
        const double nx = std::cos(c.angle * std::numbers::pi / 180.0);
        const double ny = std::sin(c.angle * std::numbers::pi / 180.0);
        f.settings.edgeX = sceneX + 3.3 * nx;
        f.settings.edgeY = sceneY + 3.3 * ny;
        // A picture pixel is pixelScale stage counts.
        setPixelSize(f.settings.pixelScaleX * kResolution);
        setCameraSkew(c.rotation * std::numbers::pi / 180.0);
        gDatum->setAxisCount(0, c.stageX);
        gDatum->setAxisCount(1, c.stageY);
        ASSERT_TRUE(f.render(c.stageX, c.stageY, 0));
        EdgeFrameScope scope(f.view());
        double d[2];
        VideoEdgePoint record;
        ASSERT_TRUE(findRefinedEdge(320, 240, d, record));
        const double position[2] = {record.position[0], record.position[1]};
        PosVec part;
        UnitVec partDir;
        vedEdgeToPart(gVideoGeometry, position, d, part, partDir);
        // The scene point under the crosshair is the crosshair's part position; a scene unit is
        // pixelScale counts of the stage, and the scene, a picture, counts its y downwards.
        PosVec crosshair;
        vedGetCrosshairPartPosition(crosshair);
        PosVec live;
        vedGetLivePartPosition(live);
        EXPECT_NEAR(live.x(), crosshair.x(), 1e-12) << "the live counts show the stage";
        EXPECT_NEAR(live.y(), crosshair.y(), 1e-12);
        const double unit = kResolution * f.settings.pixelScaleX;
        const double px = sceneX + (part.x() - crosshair.x()) / unit;
        const double py = sceneY - (part.y() - crosshair.y()) / unit;
        EXPECT_LT(std::fabs((px - f.settings.edgeX) * nx + (py - f.settings.edgeY) * ny) * unit, 0.001);
        EXPECT_GT(partDir.x() * nx - partDir.y() * ny, 0.999) << "dark to light, as in the scene";
    }
}

}  // namespace
