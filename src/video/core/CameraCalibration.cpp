/*
 * Runs two camera calibrations over the live picture, one for the camera's skew angle and one for
 * the pixel sizes. Both take the same course: start centres the crosshair and shows a prompt, tick
 * searches for a circle and redraws the overlay, enter measures, and the ways out erase the
 * overlay before the crosshair goes back. The skew run needs two successful enters with the stage
 * moved between them and keeps its step in mState; the pixel size run needs one. A failed enter
 * leaves the run open.
 */
#include "video/core/CameraCalibration.h"
#include "ui/SetupFrameClient.h"
#include "video/core/BusNames.h"

#include "devices/DeviceHost.h"
#include "geometry/core/ConversionSources.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/PosVec.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/AutoCircle.h"
#include "video/core/EdgeFinder.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoSettings.h"

#include <cmath>

void centreCalibrationCrosshair()
{
    gVideoGeometry.clearCrosshairOffset();
    gVideoDraw.clearDrawOffset();
}

void restoreCalibrationCrosshair()
{
    gVideoGeometry.applyCrosshairOffset();
    gVideoDraw.applyDrawOffset();
}

void showCalibrationMessage(const char* key)
{
    showMessageBox(currentText(key), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow, 10, nullptr, true,
                   400, 170);
}

void calibrationOverlayOffset(double x, double y, int32_t& u, int32_t& v)
{
    vedGetOverlayOffset(gVideoGeometry, x, y, u, v);
}

// ---- camera skew and the circle's pixel sizes

namespace {

// Pixels from the crosshair to either skew target. drawTarget uses it on the screen and findCircle
// in the picture with the opposite sign, so the two have to change together.
constexpr int32_t kSkewTargetOffset = 200;
constexpr int32_t kSkewSearchRadius = 70;
constexpr int32_t kCircleSearchRadius = 180;
constexpr int32_t kLiveEdges = 16;
// One edge every 5 degrees: 72 * 5 = 360. The step is written out in calibratePixelSizeFromCircle,
// so a new count needs a new step there.
constexpr int32_t kCalibrationEdges = 72;

bool findLiveCircle(int32_t x, int32_t y, int32_t radius, double (&centre)[2], double& found)
{
    return AutoCircle(x, y, kLiveEdges, radius, centre, found, false, true);
}

// The live circle of a tick: the one shown before erased, the found one drawn and remembered.
void showLiveCircle(bool found, const double (&centre)[2], double radius, int32_t& x, int32_t& y, int32_t& r)
{
    // A radius of 0 means that no circle is on the overlay; the position counts only while it is
    // above 0.
    if (r > 0)
        gVideoDraw.drawCircle(x, y, r, VideoDraw::kEraseColour);
    r = 0;
    if (!found)
        return;
    int32_t u = 0, v = 0;
    calibrationOverlayOffset(centre[0], centre[1], u, v);
    // The offset is crosshair minus point, so a circle 30 columns right of the crosshair in the
    // picture gives u = -30 and is drawn 30 pixels left.
    x = gVideoDraw.centreX() + u;
    y = gVideoDraw.centreY() + v;
    r = static_cast<int32_t>(radius);
    gVideoDraw.drawCircle(x, y, r, gVideoDraw.colour(VideoDraw::kGreen));
}

void setPixelRes(int16_t axis, double size)
{
    ParamList input, output;
    input.setShort(0, static_cast<uint16_t>(axis));
    input.setDouble(1, size);
    CMD_Execute(cmd::kSetPixelRes, input, output);
}

void logCalibrationCircle(const double (&centre)[2], double radius)
{
    gOtLog << "Calibrate  fit_center_pix=" << centre[0] << "," << centre[1] << "  fit_radius_pix=" << radius << '\n';
}

// The vote of the edge direction at a point: +1 when it points along the outward normal.
int32_t outwardVote(const char* name, double x, double y, double nx, double ny)
{
    double d[2] = {0.0, 0.0};
    edgeDirection(x, y, d);
    gOtLog << name << d[0] << ", " << d[1] << '\n';
    // The direction runs towards the brighter side, so +1 means brighter outside the circle. Where
    // edgeDirection finds none it leaves 0, 0 and the vote is +1.
    return d[0] * nx + d[1] * ny >= 0.0 ? 1 : -1;
}

struct OffsetGroup {
    double sum = 0.0;
    int32_t count = 0;
    void add(double offset)
    {
        sum += offset;
        ++count;
    }
    double mean() const { return sum / count; }
};

// D over the diameter in pixels; false for a group without samples or no size.
bool sizeFromGroups(double diameter, double radius, const OffsetGroup& minus, const OffsetGroup& plus, double& size)
{
    if (minus.count == 0 || plus.count == 0)
        return false;
    // The mean offsets correct the fitted diameter: with radius 100, plus 0.5 and minus -0.5 the
    // circle is 201 pixels wide, and a diameter of 1.0 gives 1 / 201 per pixel.
    size = std::fabs(diameter / (2.0 * radius + plus.mean() - minus.mean()));
    return isPixelSize(size);
}

}  // namespace

void CameraSkewCalibration::start()
{
    centreCalibrationCrosshair();
    videoCoreListener().promptShown(currentText("VedCameraCal1"));
    // Both positions are converted without skew; only the finish stores one.
    mSavedSkew = getCameraSkew();
    // Set directly, and only after the old angle was kept, because end needs that angle to undo an
    // unfinished run.
    gVedCameraSkew = 0.0;
    mState = 1;
}

bool CameraSkewCalibration::savedSkew(double& skew) const
{
    skew = mSavedSkew;
    return mState != 0;
}

void CameraSkewCalibration::drawTarget(uint16_t colour) const
{
    if (mState != 1 && mState != 2)
        return;
    const int32_t x = gVideoDraw.centreX() + (mState == 1 ? -kSkewTargetOffset : kSkewTargetOffset);
    const int32_t y = gVideoDraw.centreY();
    gVideoDraw.drawCircle(x, y, kSkewSearchRadius, colour);
    gVideoDraw.drawLine(x - 5, y, x + 5, y, colour);
    gVideoDraw.drawLine(x, y - 5, x, y + 5, colour);
}

void CameraSkewCalibration::eraseTarget() const { drawTarget(VideoDraw::kEraseColour); }

// The search pixel lies 200 picture columns right of the crosshair for the target 200 screen
// pixels left of it, the picture being turned by a half turn.
bool CameraSkewCalibration::findCircle(double (&centre)[2], double& radius) const
{
    if (mState != 1 && mState != 2)
        return false;
    const auto x =
        static_cast<int32_t>(gVideoGeometry.centreX) + (mState == 1 ? kSkewTargetOffset : -kSkewTargetOffset);
    const auto y = static_cast<int32_t>(gVideoGeometry.centreY);
    return findLiveCircle(x, y, kSkewSearchRadius, centre, radius);
}

void CameraSkewCalibration::tick(int32_t& quality)
{
    quality = 0;
    if (mState != 1 && mState != 2)
        return;
    double centre[2] = {0.0, 0.0}, radius = 0.0;
    const bool found = findCircle(centre, radius);
    showLiveCircle(found, centre, radius, mShownX, mShownY, mShownRadius);
    drawTarget(found ? gVedCrosshairColor : gVideoDraw.colour(VideoDraw::kRed));
}

bool CameraSkewCalibration::enter()
{
    // Erased while mState still names this target's side, since drawTarget works out the place
    // from it.
    eraseTarget();
    if (mState != 1 && mState != 2)
        return true;
    double centre[2] = {0.0, 0.0}, radius = 0.0;
    if (!findCircle(centre, radius)) {
        // mState stays as it was, so the same position can be entered again.
        showCalibrationMessage("AutoCircleFail");
        return false;
    }
    PosVec crosshair;
    vedGetCrosshairWorldPosition(crosshair);
    const PosVec circle = vedImageToWorld(gVideoGeometry, centre[0], centre[1]);
    double* position = mState == 1 ? mFirst : mSecond;
    // X is the crosshair's world position, which gives the stage travel, while Y is the circle's
    // own, which gives the drift. Z is kept, but the angle does not use it.
    position[0] = crosshair.x();
    position[1] = circle.y();
    position[2] = crosshair.z();
    if (mState == 1) {
        mState = 2;
        videoCoreListener().promptShown(currentText("VedCameraCal2"));
    } else {
        finish();
    }
    return mState == 0;
}

bool CameraSkewCalibration::finish()
{
    // Radians, from the drift in Y over the travel in X: a first X of 10, a second of 0 and a Y
    // that rose by 0.1 give atan2(0.1, 10), about 0.01.
    const double skew = std::atan2(mSecond[1] - mFirst[1], mFirst[0] - mSecond[0]);
    setCameraSkew(skew);
    gOtLog << "Finish: " << skew << '\n';
    // Without restore, or end would put the old angle back over the one just set.
    reset(false);
    return true;
}

void CameraSkewCalibration::reset(bool restore)
{
    end(restore);
    setupFrameClient().toggleSetup();
}

void CameraSkewCalibration::end(bool restore)
{
    // The target and the live circle hang on the overlay's crosshair: erased before it moves.
    eraseTarget();
    if (mShownRadius > 0)
        gVideoDraw.drawCircle(mShownX, mShownY, mShownRadius, VideoDraw::kEraseColour);
    mShownRadius = 0;
    restoreCalibrationCrosshair();
    // Depends on mState, as the erasing above does, which is why mState is cleared last.
    if (restore && mState != 0)
        gVedCameraSkew = mSavedSkew;
    videoCoreListener().promptsCleared();
    mState = 0;
}

void CircleCalibration::start()
{
    centreCalibrationCrosshair();
    videoCoreListener().promptShown(currentText("VedCircleCal"));
}

void CircleCalibration::tick(int32_t& quality)
{
    quality = 0;
    double centre[2] = {0.0, 0.0}, radius = 0.0;
    const bool found =
        findLiveCircle(static_cast<int32_t>(gVideoGeometry.centreX), static_cast<int32_t>(gVideoGeometry.centreY),
                       kCircleSearchRadius, centre, radius);
    showLiveCircle(found, centre, radius, mShownX, mShownY, mShownRadius);
    gVideoDraw.drawCircleCalTarget(found ? gVedCrosshairColor : gVideoDraw.colour(VideoDraw::kRed));
}

// Measures while the crosshair is still centred and stores the sizes only when both came out, so a
// failure never leaves one axis changed.
bool CircleCalibration::enter()
{
    ParamList input, output;
    CMD_Execute(cmd::kGetArtifactDiameter, input, output);
    double diameter = 1.0;
    output.getDouble(0, diameter);
    double x = 0.0, y = 0.0;
    if (!calibratePixelSizeFromCircle(diameter, x, y)) {
        showCalibrationMessage("AutoCircleFail");
        return false;
    }
    gOtLog << "Resolution: " << x << ", " << y << '\n';
    setPixelRes(0, x);
    setPixelRes(1, y);
    reset();
    return true;
}

void CircleCalibration::erase()
{
    gVideoDraw.drawCircleCalTarget(VideoDraw::kEraseColour);
    if (mShownRadius > 0)
        gVideoDraw.drawCircle(mShownX, mShownY, mShownRadius, VideoDraw::kEraseColour);
    mShownRadius = 0;
}

void CircleCalibration::reset()
{
    abandon();
    setupFrameClient().toggleSetup();
}

void CircleCalibration::abandon()
{
    erase();
    restoreCalibrationCrosshair();
    videoCoreListener().promptsCleared();
}

// Fits the circle twice, then locates its edge at 72 angles in four passes and corrects the fitted
// diameter by the mean offsets on opposite sides. sizeX may already be written when the result is
// false.
bool calibratePixelSizeFromCircle(double diameter, double& sizeX, double& sizeY)
{
    double c[2] = {0.0, 0.0}, r = 0.0;
    if (!AutoCircle(static_cast<int32_t>(gVideoGeometry.centreX), static_cast<int32_t>(gVideoGeometry.centreY),
                    kCalibrationEdges, kCircleSearchRadius, c, r, false, true))
        return false;
    logCalibrationCircle(c, r);
    // The second search starts from the centre of the first fit, so a circle lying off the
    // crosshair is searched from its own middle.
    const int32_t fromX = static_cast<int32_t>(c[0]), fromY = static_cast<int32_t>(c[1]);
    if (!AutoCircle(fromX, fromY, kCalibrationEdges, kCircleSearchRadius, c, r, false, true))
        return false;
    logCalibrationCircle(c, r);
    const int32_t votes = outwardVote("LeftDir: ", c[0] - r, c[1], -1.0, 0.0) +
                          outwardVote("RightDir: ", c[0] + r, c[1], 1.0, 0.0) +
                          outwardVote("BottomDir: ", c[0], c[1] - r, 0.0, -1.0);
    // Three votes cannot tie. locateEdge finds only a rise in grey along its direction, so a
    // circle brighter than its surroundings is searched inwards.
    const double sense = votes >= 1 ? 1.0 : -1.0;

    double sums[kCalibrationEdges][2] = {};
    int32_t found[kCalibrationEdges] = {};
    for (int32_t pass = 0; pass < 4; ++pass) {
        for (int32_t i = 0; i < kCalibrationEdges; ++i) {
            const double a = i * 5.0 * M_PI / 180.0;
            const double u[2] = {sense * std::cos(a), sense * std::sin(a)};
            double position[2] = {0.0, 0.0}, area = 0.0;
            if (!locateEdge(c[0] + r * std::cos(a), c[1] + r * std::sin(a), u, position, area))
                continue;
            sums[i][0] += position[0];
            sums[i][1] += position[1];
            ++found[i];
        }
        // Each pass reads a later camera frame.
        deviceSleep(50);
    }
    OffsetGroup left, right, low, high;
    for (int32_t i = 0; i < kCalibrationEdges; ++i) {
        if (found[i] == 0)
            continue;
        const double a = i * 5.0 * M_PI / 180.0;
        const double cosA = std::cos(a), sinA = std::sin(a);
        const double dx = sums[i][0] / found[i] - (c[0] + r * cosA);
        const double dy = sums[i][1] / found[i] - (c[1] + r * sinA);
        // 0.866 is just under the cosine of 30 degrees, so each side takes the 13 angles within 30
        // degrees of its axis, such as 330 to 30 for the right. The diagonal angles between the
        // sides are left out.
        if (cosA < -0.866)
            left.add(dx);
        else if (cosA > 0.866)
            right.add(dx);
        if (sinA < -0.866)
            low.add(dy);
        else if (sinA > 0.866)
            high.add(dy);
    }
    if (!sizeFromGroups(diameter, r, left, right, sizeX) || !sizeFromGroups(diameter, r, low, high, sizeY)) {
        gOtLog << "Calibrate: no size\n";
        return false;
    }
    gOtLog << "Calibrate diameter=" << diameter << '\n';
    return true;
}
