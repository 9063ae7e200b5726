#include "clientex/DemoStage.h"

#include "clientex/CameraModule.h"
#include "clientex/HostShell.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/SystemConfig.h"
#include "module/ExeRelativePath.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/camera/CameraLibrary.h"
#include "platform/camera/CameraSimSection.h"
#include "platform/camera/DemoScene.h"
#include "platform/host/Host.h"
#include "platform/ini/ProfileFile.h"
#include "services/UnitState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

DemoStage gDemoStage;

namespace {

// The camera looks at the simulated CNC stage when "DspStage=1" attached one (a count a stage
// unit), else at the demonstration stage.
void showStageToCamera(int32_t scene)
{
    int32_t counts[3];
    readSimulatedStage(counts);
    setCameraStage(counts[0], counts[1], counts[2], scene, demoLensZoom());
}

constexpr const char* kTitle = "Demo Stage";
constexpr const char* kFlatPicture = "demo.bmp";
constexpr const char* kFull3dPicture = "demo3d.bmp";
constexpr const char* kLivePicture = "live.bmp";

int maxOf(int a, int b) { return a > b ? a : b; }
int minOf(int a, int b) { return a < b ? a : b; }

int32_t clampTo(double value, int32_t limit)
{
    if (!(value > -limit))
        return -limit;
    return value < limit ? static_cast<int32_t>(std::lround(value)) : limit;
}

// A line of colour from one point to the other (pixel centres), what of it lies on the canvas.
void drawLine(uint32_t* canvas, int width, int height, double x0, double y0, double x1, double y1, uint32_t color)
{
    // A mark with an end far off the map (a CNC stage far out on its travel) is left out: it would
    // cost many steps for the few pixels it shows.
    const double bound = 4.0 * (width + height);
    auto inBound = [bound](double v) { return std::isfinite(v) && std::fabs(v) < bound; };
    if (!inBound(x0) || !inBound(y0) || !inBound(x1) || !inBound(y1))
        return;
    const int steps = maxOf(1, static_cast<int>(std::ceil(std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
    for (int k = 0; k <= steps; ++k) {
        const int x = static_cast<int>(std::floor(x0 + (x1 - x0) * k / steps));
        const int y = static_cast<int>(std::floor(y0 + (y1 - y0) * k / steps));
        if (x >= 0 && x < width && y >= 0 && y < height)
            canvas[y * width + x] = color;
    }
}

}  // namespace

DemoStage::~DemoStage() { delete[] mCanvas; }

// The screen that shows the video repaints it at once.
void DemoStage::videoWindowChanged() const
{
    if (shellStages().videoPictureChanged != nullptr)
        shellStages().videoPictureChanged();
}

bool DemoStage::createWindow(Host* host)
{
    if (host == nullptr)
        return false;
    if (mHost != nullptr)
        return true;
    mLive = platform::unitProfileReadInt("tarvo.ini", "Video", "dx9_on", 0) == 1;
    // Right of the panel's frame, top to top, in what the display leaves: the bezel's keys stay
    // uncovered. Where the display is too narrow the window keeps its least size and runs off it.
    int x = kWindowX;
    int y = kWindowY;
    mWidthLimit = mHeightLimit = 0;
    DesktopLayout layout;
    if (host->desktopLayout(layout)) {
        x = layout.panel.right() + layout.frameLeft;
        y = maxOf(layout.panel.y, layout.display.y) + layout.frameTop;
        mWidthLimit = maxOf(kInitialWidth, layout.display.right() - layout.frameRight - x);
        mHeightLimit = maxOf(kInitialHeight, layout.display.bottom() - layout.frameBottom - y);
    }
    if (!host->openStageWindow(kTitle, x, y, kInitialWidth, kInitialHeight))
        return false;
    mHost = host;
    mClientWidth = kInitialWidth;
    mClientHeight = kInitialHeight;
    if (mLive) {
        mTimerRunning = true;
        mTimerDeadline = host->tickCount() + kLiveTimerMs;
    }
    // A shown window paints at once, which loads the picture.
    paint();
    return true;
}

void DemoStage::destroyWindow()
{
    mTimerRunning = false;
    mFrames.stop();
    if (mHost != nullptr && mHost->stageWindowOpen())
        mHost->closeStageWindow();
    mHost = nullptr;
    mSized = false;
    mDragging = false;
    mHand.release();
}

void DemoStage::handleEvent(const HostEvent& event)
{
    if (mHost == nullptr)
        return;
    if (event.kind == HostEvent::Timer) {
        uint32_t now = mHost->tickCount();
        // A stage moved by its motors or by the hand on it shows on the map.
        int32_t stage[3];
        readSimulatedStage(stage);
        if (stage[0] != mMarked[0] || stage[1] != mMarked[1])
            paint();
        if (!mLive || !mTimerRunning)
            return;
        if (!mCameraStarted)
            startLiveCamera();
        mFrames.showDueFrame(now);
        if (!tickReached(now, mTimerDeadline))
            return;
        mTimerDeadline = now + kLiveTimerMs;
        if (gUnitState.viewMode() == 0)
            grabLiveFrame();
        return;
    }
    if (event.window != kStageWindow)
        return;
    if (mHand.handleEvent(event, mapScale()))
        clickDspStage(event.x, event.y);
    switch (event.kind) {
    case HostEvent::MouseDown:
        if (event.key == HostEvent::kLeftButton) {
            leftDown(event.x, event.y);
        } else if (event.key == HostEvent::kRightButton) {
            // The trigger is the embedded manual board's to take and clear.
            mTrigger = true;
            mPrevious[2] = mCurrent[2].load();
            mCurrent[2] -= kZStep;
        } else if (event.key == HostEvent::kMiddleButton) {
            mPrevious[2] = mCurrent[2].load();
            mCurrent[2] += kZStep;
        }
        break;
    case HostEvent::MouseMove:
        mouseMove(event.x, event.y);
        break;
    case HostEvent::MouseUp:
        if (event.key == HostEvent::kLeftButton)
            mDragging = false;
        break;
    case HostEvent::Paint:
        if (event.x > 0 && event.y > 0) {
            mClientWidth = event.x;
            mClientHeight = event.y;
        }
        paint();
        break;
    case HostEvent::Closed:
        destroyWindow();
        break;
    default:
        break;
    }
}

bool DspStageHand::handleEvent(const HostEvent& event, double mapScale)
{
    if (event.kind == HostEvent::MouseDown) {
        mButton = event.key;
        mX = event.x;
        mY = event.y;
        mMoved = false;
        return false;
    }
    if ((event.kind != HostEvent::MouseMove && event.kind != HostEvent::MouseUp) || mButton == 0)
        return false;
    const bool xy = mButton == HostEvent::kLeftButton;
    // Left: the map's point under the pointer keeps under it; Z, which the map does not show, by
    // the fine hand.
    const double scale = xy ? mapScale : kZCountsPerPixel;
    const double dx = double(event.x - mX) * scale;
    const double dy = double(mY - event.y) * scale;
    mX = event.x;
    mY = event.y;
    if (dx != 0.0 || dy != 0.0) {
        const double delta[3] = {xy ? dx : 0.0, xy ? dy : 0.0, xy ? 0.0 : dy};
        platform::boarddrv::pushDspStageByWindow(delta);
        mMoved = true;
    }
    if (event.kind != HostEvent::MouseUp || event.key != mButton)
        return false;
    if (!xy && !mMoved) {
        const double step = mButton == HostEvent::kRightButton ? -kZStep : kZStep;
        const double delta[3] = {0.0, 0.0, step};
        platform::boarddrv::pushDspStageByWindow(delta);
    }
    mButton = 0;
    const bool click = xy && !mMoved;
    if (!click)
        platform::boarddrv::letGoOfDspStage();
    return click;
}

StageMapFrame DemoStage::pictureFrame()
{
    StageMapFrame frame;
    frame.half[0] = kTravelX;
    frame.half[1] = kTravelY;
    frame.travel[0][0] = -kTravelX;
    frame.travel[0][1] = kTravelX;
    frame.travel[1][0] = -kTravelY;
    frame.travel[1][1] = kTravelY;
    return frame;
}

void DemoStage::frameMap(const simcamera::Settings& settings)
{
    StageMapFrame frame = pictureFrame();
    if (mLive)
        frame.shows = StageMapFrame::Shows::kCameraScene;
    platform::boarddrv::DspStageLayout layout;
    if (!platform::boarddrv::dspStageLayout(layout)) {
        mFrame = frame;
        return;
    }
    // The CNC stage's own travel; the map holds the part: the plate where the camera's settings
    // put it, or the probe's solids with the place the stage stands at power-on.
    for (int axis = 0; axis < 2; ++axis) {
        frame.travel[axis][0] = layout.hasTravel[axis] ? layout.travel[axis][0] : -1e12;
        frame.travel[axis][1] = layout.hasTravel[axis] ? layout.travel[axis][1] : 1e12;
    }
    if (mLive) {
        frame.centre[0] = settings.partX;
        frame.centre[1] = settings.partY;
    } else if (layout.probe.mounted) {
        const platform::boarddrv::ProbeScene& p = layout.probe;
        frame.shows = StageMapFrame::Shows::kProbeSolids;
        frame.probe = p;
        double low[2] = {0.0, 0.0};
        double high[2] = {0.0, 0.0};
        for (int axis = 0; axis < 2; ++axis) {
            const double r[2] = {p.sphere.diameter / 2, p.ball.diameter / 2};
            low[axis] = std::fmin(std::fmin(p.sphere.centre[axis] - r[0], p.ball.centre[axis] - r[1]),
                                  std::fmin(p.blockLow[axis], 0.0));
            high[axis] = std::fmax(std::fmax(p.sphere.centre[axis] + r[0], p.ball.centre[axis] + r[1]),
                                   std::fmax(p.blockHigh[axis], 0.0));
            const double margin = (high[axis] - low[axis]) * 0.1 + p.tipDiameter;
            low[axis] -= margin;
            high[axis] += margin;
            frame.centre[axis] = (low[axis] + high[axis]) / 2;
            frame.half[axis] = (high[axis] - low[axis]) / 2;
        }
        // In the window's shape.
        const double shape = double(kTravelX) / kTravelY;
        frame.half[0] = std::fmax(frame.half[0], frame.half[1] * shape);
        frame.half[1] = frame.half[0] / shape;
    }
    mFrame = frame;
}

void DemoStage::clickDspStage(int mx, int my)
{
    const double scale = mapScale();
    int32_t stage[3];
    readSimulatedStage(stage);
    const double target[2] = {mFrame.centre[0] + (mx - mClientWidth / 2) * scale,
                              mFrame.centre[1] + (mClientHeight / 2 - my) * scale};
    const double delta[3] = {std::round(target[0]) - stage[0], std::round(target[1]) - stage[1], 0.0};
    platform::boarddrv::pushDspStageByWindow(delta);
    platform::boarddrv::letGoOfDspStage();
    paint();
}

double DemoStage::mapScale() const
{
    if (mClientWidth <= 0 || mClientHeight <= 0)
        return kUnitsPerPixel;
    return std::fmax(2.0 * mFrame.half[0] / mClientWidth, 2.0 * mFrame.half[1] / mClientHeight);
}

void DemoStage::stageOnMap(double x, double y, double& mx, double& my) const
{
    const double scale = mapScale();
    mx = mClientWidth / 2 + (x - mFrame.centre[0]) / scale;
    my = mClientHeight / 2 - (y - mFrame.centre[1]) / scale;
}

void DemoStage::moveTo(int mx, int my)
{
    const double scale = mapScale();
    int32_t x = clampTo((mx - mClientWidth / 2) * scale, kTravelX);
    int32_t y = clampTo((mClientHeight / 2 - my) * scale, kTravelY);
    if (std::abs(x - mCurrent[0]) > kMoveThreshold || std::abs(y - mCurrent[1]) > kMoveThreshold) {
        mPrevious[0] = mCurrent[0].load();
        mPrevious[1] = mCurrent[1].load();
    }
    mCurrent[0] = x;
    mCurrent[1] = y;
}

// A press puts the stage at the window's point and a drag takes it along, in every view and with
// the live camera too; only the normal view shows the crosshair, and only without the camera does
// the video window show the picture around it.
void DemoStage::leftDown(int mx, int my)
{
    mDragging = true;
    followPointer(mx, my);
}

void DemoStage::mouseMove(int mx, int my)
{
    if (mDragging)
        followPointer(mx, my);
}

void DemoStage::followPointer(int mx, int my)
{
    moveTo(mx, my);
    if (gUnitState.viewMode() == 0) {
        // The picture's point under the camera: 10 units a picture pixel from its centre.
        mCrossX = static_cast<int>(gDemoPicture.width / 2 + std::lround(mCurrent[0] / double(kUnitsPerPixel)));
        mCrossY = static_cast<int>(gDemoPicture.height / 2 - std::lround(mCurrent[1] / double(kUnitsPerPixel)));
    }
    paint();
    if (gUnitState.viewMode() == 0 && !mLive)
        copyFrame(mCrossX, mCrossY);
}

int32_t DemoStage::position(int axis) const { return axis >= 0 && axis < 3 ? mCurrent[axis].load() : 0; }

int32_t DemoStage::delta(int axis) const
{
    return axis >= 0 && axis < 3 ? mCurrent[axis].load() - mPrevious[axis].load() : 0;
}

void DemoStage::publishLivePicture()
{
    LivePicture& live = gFrameBuffer.livePicture();
    live.width = gDemoPicture.width;
    live.height = gDemoPicture.height;
    live.keyColor = gDemoPicture.keyColor;
    live.pixels = gDemoPicture.pixels;
    live.windowCopy = gDemoPicture.windowCopy;
    live.fromCamera = mLive;
}

void DemoStage::paint()
{
    if (mHost == nullptr)
        return;
    if (!gDemoPicture.loaded()) {
        char path[4096];
        const char* name = gSystemConfig.isFull3D() ? kFull3dPicture : kFlatPicture;
        if (platform::assetFilePath(name, path, sizeof path) && loadDemoPicture(path, gDemoPicture)) {
            mCrossX = static_cast<int>(gDemoPicture.width) / 2;
            mCrossY = static_cast<int>(gDemoPicture.height) / 2;
            publishLivePicture();
        }
    }
    if (!mSized) {
        // The travel at 10 units a pixel, or smaller in its own shape where the display has less room.
        double scale = kUnitsPerPixel;
        if (mWidthLimit > 0)
            scale = std::fmax(scale, 2.0 * kTravelX / mWidthLimit);
        if (mHeightLimit > 0)
            scale = std::fmax(scale, 2.0 * kTravelY / mHeightLimit);
        mClientWidth = static_cast<int>(std::lround(2.0 * kTravelX / scale));
        mClientHeight = static_cast<int>(std::lround(2.0 * kTravelY / scale));
        if (mWidthLimit > 0)
            mClientWidth = minOf(mClientWidth, mWidthLimit);
        if (mHeightLimit > 0)
            mClientHeight = minOf(mClientHeight, mHeightLimit);
        mHost->resizeStageWindow(mClientWidth, mClientHeight);
        mSized = true;
    }
    if (mClientWidth <= 0 || mClientHeight <= 0)
        return;
    const int count = mClientWidth * mClientHeight;
    if (count > mCanvasPixels) {
        delete[] mCanvas;
        mCanvas = new (std::nothrow) uint32_t[count];
        mCanvasPixels = mCanvas != nullptr ? count : 0;
        if (mCanvas == nullptr)
            return;
    }
    simcamera::Settings settings;
    if (mLive)
        settings = mapSettings();
    frameMap(settings);
    if (!mMap.render(mClientWidth, mClientHeight, mapScale(), mFrame, settings))
        return;
    std::copy(mMap.pixels(), mMap.pixels() + count, mCanvas);
    int32_t stage[3];
    readSimulatedStage(stage);
    double mx = 0, my = 0;
    stageOnMap(stage[0], stage[1], mx, my);
    // A camera on the video machines: their class has the video edge detection.
    if (mLive || gSystemConfig.isVedEnabled()) {
        drawField(stage);
        if (gUnitState.viewMode() == 0) {
            drawLine(mCanvas, mClientWidth, mClientHeight, 0, my, mClientWidth - 1, my, kCrosshairColor);
            drawLine(mCanvas, mClientWidth, mClientHeight, mx, 0, mx, mClientHeight - 1, kCrosshairColor);
        }
    } else {
        // Without a camera: the stage's point, and the stylus ball round it where a probe is on.
        // Orange, seen on the plate's dark and on the light beside it.
        constexpr double kArm = 8.0;
        constexpr uint32_t kMark = 0xFF8000;
        drawLine(mCanvas, mClientWidth, mClientHeight, mx - kArm, my, mx + kArm, my, kMark);
        drawLine(mCanvas, mClientWidth, mClientHeight, mx, my - kArm, mx, my + kArm, kMark);
        if (mFrame.shows == StageMapFrame::Shows::kProbeSolids) {
            const double r = mFrame.probe.tipDiameter / 2 / mapScale();
            constexpr int kSides = 24;
            for (int k = 0; k < kSides; ++k) {
                const double a0 = 2 * M_PI * k / kSides, a1 = 2 * M_PI * (k + 1) / kSides;
                drawLine(mCanvas, mClientWidth, mClientHeight, mx + r * std::cos(a0), my + r * std::sin(a0),
                         mx + r * std::cos(a1), my + r * std::sin(a1), kMark);
            }
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        mMarked[axis] = stage[axis];
    mHost->showStage(mCanvas, mClientWidth, mClientHeight);
}

simcamera::Settings DemoStage::mapSettings() const
{
    simcamera::Settings settings;
    settings.scene = gSystemConfig.isFull3D() ? simcamera::kDemo3d : simcamera::kDemoFlat;
    const camera::CameraSimulation* sim = mCameraStarted ? cameraSimulation() : nullptr;
    if (sim == nullptr)
        return settings;
    for (int32_t k = 0;; ++k) {
        const char* name = sim->valueName(k);
        if (name == nullptr)
            break;
        double value = 0;
        // A value the module holds but this side refuses keeps the default.
        if (sim->getValue(name, &value) != 0)
            simcamera::setValue(settings, name, value);
    }
    return settings;
}

// The rectangle the camera sees with the stage where it stands, through the zoom in live mode;
// outside live mode the video layer's view of the picture.
void DemoStage::drawField(const int32_t stage[3])
{
    double corners[4][2];
    if (mLive) {
        const simcamera::Settings settings = simcamera::throughZoom(mMap.settings(), demoLensZoom());
        const double fw = simcamera::frameWidth(settings), fh = simcamera::frameHeight(settings);
        const double cx = simcamera::frameWidth(settings) / 2, cy = simcamera::frameHeight(settings) / 2;
        const double q = settings.rotation * M_PI / 180.0;
        // Of the frame's rows, those the picture on the panel shows (kPictureBufferHeight from
        // kPictureTop, the frame turned by a half turn in the video window).
        const double last = gFrameBuffer.videoWindow().top() + fh - 1;
        const double top = std::max(-0.5, last - (kPictureTop + kPictureBufferHeight - 1) - 0.5);
        const double bottom = std::min(fh - 0.5, last - kPictureTop + 0.5);
        const double ends[4][2] = {{-0.5, top}, {fw - 0.5, top}, {fw - 0.5, bottom}, {-0.5, bottom}};
        for (int k = 0; k < 4; ++k) {
            const double a = (cx - ends[k][0]) * settings.pixelScaleX, b = (ends[k][1] - cy) * settings.pixelScaleY;
            corners[k][0] = a * std::cos(q) + b * std::sin(q);
            corners[k][1] = -a * std::sin(q) + b * std::cos(q);
        }
    } else {
        const double hw = gFrameBuffer.videoWindow().width() / 2.0 * kUnitsPerPixel;
        const double hh = gFrameBuffer.videoWindow().height() / 2.0 * kUnitsPerPixel;
        const double ends[4][2] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
        for (int k = 0; k < 4; ++k) {
            corners[k][0] = ends[k][0];
            corners[k][1] = ends[k][1];
        }
    }
    double points[4][2];
    for (int k = 0; k < 4; ++k)
        stageOnMap(stage[0] + corners[k][0], stage[1] + corners[k][1], points[k][0], points[k][1]);
    for (int k = 0; k < 4; ++k) {
        const double* from = points[k];
        const double* to = points[(k + 1) % 4];
        drawLine(mCanvas, mClientWidth, mClientHeight, from[0], from[1], to[0], to[1], kFieldColor);
    }
}

void DemoStage::copyFrame(int x, int y)
{
    uint16_t* layer = gFrameBuffer.videoLayer();
    if (layer == nullptr || !gDemoPicture.loaded() || gFrameBuffer.archiveShowsStoredImage())
        return;
    const int w = gFrameBuffer.videoWindow().width();
    const int h = gFrameBuffer.videoWindow().height();
    const int pw = static_cast<int>(gDemoPicture.width);
    const int ph = static_cast<int>(gDemoPicture.height);
    // Picture point (x, y) lands on the layer's pixel under the crosshair, one row and one column
    // before its middle, where the camera's centre pixel lands.
    const int x0 = x - (w / 2 - 1), y0 = y - (h / 2 - 1);
    int left = maxOf(0, x0);
    int right = minOf(pw, x0 + w);
    int top = maxOf(0, y0);
    int bottom = minOf(ph, y0 + h);
    if (left < right && top < bottom) {
        for (int ly = 0; ly < h; ++ly) {
            int py = y0 + ly;
            uint16_t* row = layer + ly * w;
            for (int lx = 0; lx < w; ++lx) {
                int px = x0 + lx;
                row[lx] = px >= left && px < right && py >= top && py < bottom ? gDemoPicture.at(px, py)
                                                                               : gDemoPicture.keyColor;
            }
        }
        publishLivePicture();
        LivePicture& live = gFrameBuffer.livePicture();
        live.crossX = x;
        live.crossY = y;
    }
    videoWindowChanged();
}

void DemoStage::cutVideoFrame()
{
    uint16_t* frame = allocateVideoFrame();
    // The camera's frames reach the video layer: the frozen frame is the picture on the screen,
    // not the saved frame the stage window shows, which is older and centred elsewhere.
    if (mLive && mFrames.framesShown() > 0 && gFrameBuffer.videoLayer() != nullptr) {
        if (frame != nullptr)
            gFrameBuffer.copyShownPicture(frame);
        return;
    }
    copyFrame(mCrossX, mCrossY);
    if (frame == nullptr)
        return;
    for (int j = 0; j < kVideoFrameHeight; ++j) {
        int py = mCrossY - kVideoFrameHeight / 2 + j;
        for (int k = 0; k < kVideoFrameWidth; ++k) {
            int px = mCrossX - kVideoFrameWidth / 2 + k;
            frame[j * kVideoFrameWidth + k] = gDemoPicture.loaded() && gDemoPicture.contains(px, py)
                                                  ? gDemoPicture.at(px, py)
                                                  : gDemoPicture.keyColor;
        }
    }
}

void DemoStage::startLiveCamera()
{
    mCameraStarted = true;
    if (!makeExeRelativePath(kLivePicture, mLivePath))
        mLivePath[0] = '\0';
    startCamera(kStageWindow);
    configureCameraSimulation(gFrameBuffer.videoWindow().width() > 640 ? 2 : 1,
                              gSystemConfig.isFull3D() ? simcamera::kDemo3d : simcamera::kDemoFlat);
    VIDEO_Command(camera::kFrameSize, &gVideoModule.frameWidth);
    mFrames.start(mHost);
}

DemoStage::SavedFrameMaking DemoStage::savedFrameMaking()
{
    SavedFrameMaking making;
    readSimulatedStage(making.stage);
    making.scene = demoCameraScene();
    making.zoom = demoLensZoom();
    const camera::CameraSimulation* sim = cameraSimulation();
    if (sim == nullptr || sim->valueName == nullptr || sim->getValue == nullptr)
        return making;  // settings unknown: every frame is saved
    for (const char* name;
         making.values < SavedFrameMaking::kMostValues && (name = sim->valueName(making.values)) != nullptr;
         ++making.values) {
        double value = 0;
        sim->getValue(name, &value);
        making.value[making.values] = value;
    }
    making.known = sim->valueName(making.values) == nullptr;
    return making;
}

void DemoStage::grabLiveFrame()
{
    if (!mCameraStarted)
        startLiveCamera();
    // A still stage in still settings saves the file it saved before: while the camera's frames
    // fill the video layer the picture loaded from it stays as it is.
    const SavedFrameMaking making = savedFrameMaking();
    if (making.known && making == mSaved && mFrames.framesShown() > 0 && gDemoPicture.loaded() &&
        gFrameBuffer.livePicture().pixels == gDemoPicture.pixels)
        return;
    mSaved = making;
    gDemoPicture.release();
    gFrameBuffer.livePicture() = LivePicture();
    showStageToCamera(demoCameraScene());
    saveCameraFrame(mLivePath);
    if (loadDemoPicture(mLivePath, gDemoPicture))
        publishLivePicture();
    // While the camera's frames reach the video layer, the saved frame shows in the stage window
    // only: the panel's picture, its marks and the tab strip over it stay as the frames left them
    // (copyFrame repaints the video window when the saved frame is the picture).
    if (mFrames.framesShown() == 0)
        copyFrame(cameraFrameCentre(static_cast<int>(gDemoPicture.width)),
                  cameraFrameCentre(static_cast<int>(gDemoPicture.height)));
    paint();
}

void DemoStage::reset()
{
    destroyWindow();
    LivePicture& live = gFrameBuffer.livePicture();
    if (live.pixels == gDemoPicture.pixels)
        live = LivePicture();
    gDemoPicture.release();
    for (int i = 0; i < 3; ++i) {
        mCurrent[i] = 0;
        mPrevious[i] = 0;
    }
    mTrigger = false;
    mCrossX = mCrossY = 0;
    mLive = false;
    mCameraStarted = false;
    mLivePath[0] = '\0';
    mSaved = SavedFrameMaking();
    mFrames.reset();
    mClientWidth = mClientHeight = 0;
    mWidthLimit = mHeightLimit = 0;
    mMap.invalidate();
    mFrame = pictureFrame();
    for (int axis = 0; axis < 3; ++axis)
        mMarked[axis] = 0;
}

bool createDemoStageWindow(Host* host) { return gDemoStage.createWindow(host); }

void demoStageWndProc(const HostEvent& event) { gDemoStage.handleEvent(event); }

int32_t getDemoStagePosition(int axis) { return gDemoStage.position(axis); }

int32_t getDemoStageDelta(int axis) { return gDemoStage.delta(axis); }

void copyDemoFrame(int x, int y) { gDemoStage.copyFrame(x, y); }

void cutDemoVideoFrame() { gDemoStage.cutVideoFrame(); }

void grabLiveFrame() { gDemoStage.grabLiveFrame(); }

void deliverCameraFrames(uint32_t now) { gDemoStage.frames().deliverFrames(now); }

void demoCameraPixelScale(double& x, double& y, int32_t zoomCount)
{
    x = y = DemoStage::kUnitsPerPixel;
    if (platform::unitProfileReadInt("tarvo.ini", "Video", "dx9_on", 0) != 1)
        return;
    char path[4096];
    if (!cameraModulePath(path, sizeof path) || VIDEO_Load(path, "description", "settings", 1) == 0)
        return;
    const camera::CameraSimulation* sim = cameraSimulation();
    if (sim == nullptr)
        return;
    double* const out[2] = {&x, &y};
    const char* const keys[2] = {"PixelScaleX", "PixelScaleY"};
    for (int axis = 0; axis < 2; ++axis) {
        // A bad value is the camera configuration's to report when the live mode starts.
        std::vector<std::string> unreported;
        platform::applyCameraSimSection(*sim, unreported, keys[axis]);
        double value = 0;
        if (sim->getValue(keys[axis], &value) != 0 && value > 0)
            *out[axis] = value;
    }
    std::vector<std::string> unreported;
    platform::applyCameraSimSection(*sim, unreported, "ZoomGain");
    double gain = 0;
    if (sim->getValue("ZoomGain", &gain) != 0) {
        const double m = simcamera::zoomMagnification(gain, zoomCount);
        x /= m;
        y /= m;
    }
}

bool readSimulatedStage(int32_t units[3])
{
    for (int axis = 0; axis < 3; ++axis)
        units[axis] = gDemoStage.position(axis);
    platform::boarddrv::dspStageCounts(units);
    return true;
}

bool readSimulatedStageAt(uint32_t tick, int32_t units[3])
{
    platform::boarddrv::publishStageClockUpTo(tick);
    for (int axis = 0; axis < 3; ++axis)
        units[axis] = gDemoStage.position(axis);
    platform::boarddrv::dspStageCountsAt(tick, units);
    return true;
}
