// The camera skew and the pixel sizes by a circular artifact on the simulated camera's true
// optics, with the commands that start them and the ways out that store nothing.
#include "CalibrationFixture.h"

#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "storage/SramApi.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/SetupFake.h"
#include "video/core/CameraCalibration.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the circle calibrations of the pixel sizes and of the camera skew on a simulated camera
// whose optics are known, so that what gets stored can be compared with the truth. A test sets the
// optics, shows a frame at a stage position, starts the calibration by its command name and then
// accepts or cancels it. Results are read back from the current magnification, the running skew
// and the stored setting. The probe, the setup command counter and the list of shown boxes are
// shared state, so a case that counts them must first reset or empty them.
class CameraCalibrationTest : public CalibrationTest {
protected:
    static void command(const char* name)
    {
        ParamList input, output;
        CMD_Execute(name, input, output);
    }
    // The fallback of -99 keeps a missing entry from passing for a stored skew of 0 or 0.2.
    static double storedSkew() { return sramRead(vedKeys::kSection, "cameraSkew", -99.0); }
    // A small dark disc at scene x 296: picture column 520 from stage 0, 120 from stage X -4080.
    void skewScene()
    {
        trueOptics(simcamera::kDisc);
        mCamera.settings.discX = 296.0;
        mCamera.settings.discRadius = 20.0;
        show(0, 0);
    }
    CameraSkewCalibration& skew() { return gVideoProbe.skewCalibration(); }
};

}  // namespace

TEST_F(CameraCalibrationTest, theCircleGivesBothPixelSizesOfTheTrueOptics)
{
    // The groups of samples within 30 degrees of an axis see an ellipse's radius away from the
    // axis: with pixels 4 % apart the sizes come out about 0.5 % towards each other; with square
    // pixels they are exact to 0.1 %.
    struct Case {
        double scaleY;
        double sizeY;
        // Relative to the expected size: 6e-3 of 0.0049 allows about 0.00003, just above the 0.5 %
        // drift.
        double tolerance;
    };
    for (const Case& c : {Case{10.2, 0.0051, 1e-3}, Case{9.8, 0.0049, 6e-3}}) {
        SCOPED_TRACE(c.sizeY);
        trueOptics(simcamera::kDisc);
        mCamera.settings.pixelScaleY = c.scaleY;
        show(0, 0);
        // The starting sizes are about 2 % off both expected values, well outside the tolerances,
        // so a calibration that stores nothing cannot pass.
        setPixelSizes(0.005, 0.005);
        CountPtr<Magnification> mag = currentMag();
        mag->mArtifactDiameter = 0.5;
        gMagnificationList.saveMag(mag);
        // A mode other than the crosshair, so that the check after the accept proves a return to
        // the previous mode and not to a fixed one.
        gVideoProbe.setToolMode(videoTool::kSingleEdge, false);
        gSetupCommands = 0;
        command("Ved Pixel Cal");
        EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCircleCal);
        EXPECT_EQ(gViewMode, 0);
        int32_t quality = -1;
        gVideoProbe.circleCalibration().tick(quality);
        EXPECT_EQ(quality, 0);
        EXPECT_TRUE(vedAcceptCalibration());
        EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kSingleEdge) << "back to the mode before";
        EXPECT_EQ(gSetupCommands, 1);
        EXPECT_TRUE(takeBoxes().empty());
        EXPECT_NEAR(currentMag()->mPixelSizeX, 0.0051, 0.0051 * c.tolerance);
        EXPECT_NEAR(currentMag()->mPixelSizeY, c.sizeY, c.sizeY * c.tolerance);
    }
}

TEST_F(CameraCalibrationTest, aCircleCalibrationWithoutASizeStoresNothing)
{
    // An artifact of diameter 0 gives a size of 0; no disc at all gives no circle.
    trueOptics(simcamera::kDisc);
    CountPtr<Magnification> mag = currentMag();
    mag->mArtifactDiameter = 0.0;
    gMagnificationList.saveMag(mag);
    // The case with the disc has to come first: the other one replaces the scene, and nothing in
    // the loop puts the disc back.
    for (bool disc : {true, false}) {
        SCOPED_TRACE(disc ? "size 0" : "no circle");
        if (!disc)
            mCamera.settings.scene = simcamera::kStraightEdge;
        show(0, 0);
        command("Ved Pixel Cal");
        EXPECT_FALSE(vedAcceptCalibration());
        EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Sorry, but the circle cannot be found."});
        EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCircleCal) << "the operator may try again";
        EXPECT_EQ(currentMag()->mPixelSizeX, 0.005);
        EXPECT_EQ(currentMag()->mPixelSizeY, 0.005);
        // A failed accept leaves the calibration running, so it must be cancelled before the next
        // pass starts its own.
        vedCancelCalibration();
        EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
    }
}

TEST_F(CameraCalibrationTest, theSkewOfTheTrueOpticsIsStoredAtTheFinish)
{
    setPixelSizes(0.0051, 0.0049);
    // 0.2 is far from both the 0 used while measuring and the 0.01 expected at the end, so the
    // reset and the final store each show.
    setCameraSkew(0.2);
    skewScene();
    command("VedCalibrateCameraSkew");
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCameraCal);
    EXPECT_EQ(getCameraSkew(), 0.0) << "the positions are taken without skew";
    int32_t quality = -1;
    skew().tick(quality);
    EXPECT_EQ(quality, 0);
    // False here does not mean failure: the skew needs two positions, and the first accept just
    // moves the state on to 2.
    EXPECT_FALSE(vedAcceptCalibration());
    EXPECT_EQ(skew().state(), 2);
    EXPECT_EQ(storedSkew(), 0.2) << "nothing stored before the finish";
    // The disc moves 400 columns for 4080 stage units, 10.2 units a column, the same scale that
    // goes with the size 0.0051 in the pixel size test.
    show(-4080, 0);
    skew().tick(quality);
    EXPECT_EQ(quality, 0);
    EXPECT_TRUE(vedAcceptCalibration());
    EXPECT_TRUE(takeBoxes().empty());
    EXPECT_NEAR(getCameraSkew(), 0.01, 0.0005);
    EXPECT_EQ(storedSkew(), getCameraSkew());
    EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kCrosshair);
    EXPECT_EQ(gSetupCommands, 1);
}

TEST_F(CameraCalibrationTest, everyWayOutButTheFinishKeepsTheSkew)
{
    setCameraSkew(0.2);
    skewScene();
    struct Case {
        const char* what;
        void (*leave)();
    };
    const Case cases[] = {
        {"QUIT", [] { vedCancelCalibration(); }},
        {"another tool mode", [] { gVideoProbe.setToolMode(videoTool::kCrosshair, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        command("VedCalibrateCameraSkew");
        // Stops halfway, with the first position taken and the running skew at 0, where a way out
        // has something to put back.
        ASSERT_FALSE(vedAcceptCalibration());
        EXPECT_EQ(storedSkew(), 0.2) << "a shut-down here keeps the calibrated skew";
        c.leave();
        // The skew is not set again between the cases, so the second one also relies on the first
        // way out having restored it.
        EXPECT_EQ(getCameraSkew(), 0.2);
        EXPECT_EQ(skew().state(), 0);
        EXPECT_EQ(gVideoGeometry.centreX, 320.0);
    }
    EXPECT_EQ(storedSkew(), 0.2);
}

TEST_F(CameraCalibrationTest, aSkewEnterWithoutACircleKeepsThePosition)
{
    trueOptics(simcamera::kStraightEdge);
    show(0, 0);
    command("VedCalibrateCameraSkew");
    EXPECT_FALSE(vedAcceptCalibration());
    EXPECT_EQ(takeBoxes(), std::vector<std::string>{"Sorry, but the circle cannot be found."});
    // Still at the first position; an accept that finds the circle would have moved on to 2.
    EXPECT_EQ(skew().state(), 1);
    vedCancelCalibration();
}

TEST_F(CameraCalibrationTest, theCommandsLeaveTheSetupCentreForTheLivePicture)
{
    SetupFake recorder;
    // Plays the setup centre's part: being told to leave ends the active setup.
    recorder.onLeave = [] { testUnit().setSetupActive(false); };
    struct Case {
        const char* command;
        int32_t mode;
        // Each command uses one of two routes: the pixel size commands tell the setup centre to
        // leave, the skew sends a setup command instead.
        int leaves;
        int setupCommands;
    };
    // The skew leaves without FINISH to the page: through "Setup".
    for (const Case& c :
         {Case{"Ved Pixel Cal", videoTool::kCircleCal, 1, 0}, Case{"Ved Pixel Cal X", videoTool::kLineCal, 1, 0},
          Case{"Ved Pixel Cal Y", videoTool::kLineCal, 1, 0},
          Case{"VedCalibrateCameraSkew", videoTool::kCameraCal, 0, 1}}) {
        SCOPED_TRACE(c.command);
        gVideoProbe.setToolMode(videoTool::kOffsetCrosshair, false);
        recorder.leaves = 0;
        gSetupCommands = 0;
        testUnit().setSetupActive(true);
        testUnit().setViewMode(1);
        command(c.command);
        // Needed for the skew, where the recorder is not told to leave and so does not clear the
        // flag itself.
        testUnit().setSetupActive(false);
        EXPECT_EQ(recorder.leaves, c.leaves);
        EXPECT_EQ(gSetupCommands, c.setupCommands);
        EXPECT_EQ(gViewMode, 0);
        EXPECT_EQ(gVideoProbe.getToolMode(), c.mode);
        vedCancelCalibration();
        EXPECT_EQ(gVideoProbe.getToolMode(), videoTool::kOffsetCrosshair) << "QUIT: the mode before";
    }
}
