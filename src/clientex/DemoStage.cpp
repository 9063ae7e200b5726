#include "clientex/DemoStage.h"

#include "clientex/CameraModule.h"
#include "clientex/HostShell.h"
#include "graphicsapi/FrameBuffer.h"
#include "misc/SystemConfig.h"
#include "module/ExeRelativePath.h"
#include "module/OtLog.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/camera/CameraLibrary.h"
#include "platform/camera/CameraSimSection.h"
#include "platform/camera/DemoScene.h"
#include "platform/host/Host.h"
#include "platform/ini/ProfileFile.h"
#include "services/UnitState.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

DemoStage gDemoStage;

namespace {

// The zoom motor's count the lens stands at: only a machine with the zoom has its lens on the
// motor.
int32_t lensZoom()
{
    return gSystemConfig.isZoomAvailable() ? platform::boarddrv::dspZoomPosition() : simcamera::kNoZoom;
}

// The camera looks at the simulated CNC stage when "DspStage=1" attached one (a count a stage
// unit), else at the demonstration stage.
void showStageToCamera(int32_t scene)
{
    int32_t counts[3];
    readSimulatedStage(counts);
    setCameraStage(counts[0], counts[1], counts[2], scene, lensZoom());
}

int32_t cameraScene() { return gSystemConfig.isFull3D() ? demoscene::kFull3d : demoscene::kFlat; }

constexpr const char* kTitle = "Demo Stage";
constexpr const char* kFlatPicture = "demo.bmp";
constexpr const char* kFull3dPicture = "demo3d.bmp";
constexpr const char* kLivePicture = "live.bmp";

int maxOf(int a, int b) { return a > b ? a : b; }
int minOf(int a, int b) { return a < b ? a : b; }

}  // namespace

DemoStage::~DemoStage()
{
    delete[] mCanvas;
    delete[] mFrame;
}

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
    mFrameClock.stop();
    if (mHost != nullptr && mHost->stageWindowOpen())
        mHost->closeStageWindow();
    mHost = nullptr;
    mDragging = false;
    mHandButton = 0;
}

void DemoStage::handleEvent(const HostEvent& event)
{
    if (mHost == nullptr)
        return;
    if (event.kind == HostEvent::Timer) {
        uint32_t now = mHost->tickCount();
        if (!mLive || !mTimerRunning)
            return;
        if (!mCameraStarted)
            startLiveCamera();
        showDueFrame(now);
        if (!tickReached(now, mTimerDeadline))
            return;
        mTimerDeadline = now + kLiveTimerMs;
        if (gUnitState.viewMode() == 0)
            grabLiveFrame();
        return;
    }
    if (event.window != kStageWindow)
        return;
    handOnDspStage(event);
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

// The CNC stage that "DspStage=1" attached is far larger than the window: a drag pushes it by
// the pointer's travel, X and Y with the left button, Z with the middle or right one (up is +Z);
// a middle or right click without travel steps Z as on the demonstration stage.
void DemoStage::handOnDspStage(const HostEvent& event)
{
    if (event.kind == HostEvent::MouseDown) {
        mHandButton = event.key;
        mHandX = event.x;
        mHandY = event.y;
        mHandMoved = false;
        return;
    }
    if ((event.kind != HostEvent::MouseMove && event.kind != HostEvent::MouseUp) || mHandButton == 0)
        return;
    const double dx = double(event.x - mHandX) * kUnitsPerPixel;
    const double dy = double(mHandY - event.y) * kUnitsPerPixel;
    mHandX = event.x;
    mHandY = event.y;
    const bool xy = mHandButton == HostEvent::kLeftButton;
    if (dx != 0.0 || dy != 0.0) {
        const double delta[3] = {xy ? dx : 0.0, xy ? dy : 0.0, xy ? 0.0 : dy};
        platform::boarddrv::moveDspStageByHand(delta);
        mHandMoved = true;
    }
    if (event.kind != HostEvent::MouseUp || event.key != mHandButton)
        return;
    if (!xy && !mHandMoved) {
        const double step = mHandButton == HostEvent::kRightButton ? -kZStep : kZStep;
        const double delta[3] = {0.0, 0.0, step};
        platform::boarddrv::moveDspStageByHand(delta);
    }
    mHandButton = 0;
}

void DemoStage::moveTo(int mx, int my)
{
    int32_t x = (mx - mClientWidth / 2) * kUnitsPerPixel;
    int32_t y = (mClientHeight / 2 - my) * kUnitsPerPixel;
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
    if (gUnitState.viewMode() != 0)
        return;
    mCrossX = mx;
    mCrossY = my;
    paint();
    if (!mLive)
        copyFrame(mx, my);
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
            mClientWidth = static_cast<int>(gDemoPicture.width);
            mClientHeight = static_cast<int>(gDemoPicture.height);
            if (mWidthLimit > 0)
                mClientWidth = minOf(mClientWidth, mWidthLimit);
            if (mHeightLimit > 0)
                mClientHeight = minOf(mClientHeight, mHeightLimit);
            mHost->resizeStageWindow(mClientWidth, mClientHeight);
            mCrossX = mClientWidth / 2;
            mCrossY = mClientHeight / 2;
            publishLivePicture();
        }
    }
    if (mClientWidth <= 0 || mClientHeight <= 0)
        return;
    int count = mClientWidth * mClientHeight;
    if (count > mCanvasPixels) {
        delete[] mCanvas;
        mCanvas = new (std::nothrow) uint32_t[count];
        mCanvasPixels = mCanvas != nullptr ? count : 0;
        if (mCanvas == nullptr)
            return;
    }
    int pw = minOf(mClientWidth, static_cast<int>(gDemoPicture.width));
    int ph = minOf(mClientHeight, static_cast<int>(gDemoPicture.height));
    for (int y = 0; y < mClientHeight; ++y) {
        uint32_t* row = mCanvas + y * mClientWidth;
        for (int x = 0; x < mClientWidth; ++x)
            row[x] = x < pw && y < ph ? gDemoPicture.windowCopy[y * gDemoPicture.width + x] : kBackground;
    }
    if (gUnitState.viewMode() == 0) {
        if (mCrossY >= 0 && mCrossY < mClientHeight)
            for (int x = 0; x < mClientWidth; ++x)
                mCanvas[mCrossY * mClientWidth + x] = kCrosshairColor;
        if (mCrossX >= 0 && mCrossX < mClientWidth)
            for (int y = 0; y < mClientHeight; ++y)
                mCanvas[y * mClientWidth + mCrossX] = kCrosshairColor;
    }
    mHost->showStage(mCanvas, mClientWidth, mClientHeight);
}

void DemoStage::copyFrame(int x, int y)
{
    uint16_t* layer = gFrameBuffer.videoLayer();
    if (layer == nullptr || !gDemoPicture.loaded() || gFrameBuffer.archiveShowsStoredImage())
        return;
    const int w = gFrameBuffer.videoWidth();
    const int h = gFrameBuffer.videoHeight();
    const int pw = static_cast<int>(gDemoPicture.width);
    const int ph = static_cast<int>(gDemoPicture.height);
    int left = maxOf(0, x - w / 2);
    int right = minOf(pw, x + w / 2);
    int top = maxOf(0, y - h / 2);
    int bottom = minOf(ph, y + h / 2);
    if (left < right && top < bottom) {
        // Picture point (x, y) lands on the layer's centre.
        for (int ly = 0; ly < h; ++ly) {
            int py = y - h / 2 + ly;
            uint16_t* row = layer + ly * w;
            for (int lx = 0; lx < w; ++lx) {
                int px = x - w / 2 + lx;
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
    if (mLive && mFramesShown > 0 && gFrameBuffer.videoLayer() != nullptr) {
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
    configureCameraSimulation(gFrameBuffer.videoWidth() > 640 ? 2 : 1,
                              gSystemConfig.isFull3D() ? simcamera::kDemo3d : simcamera::kDemoFlat);
    VIDEO_Command(camera::kFrameSize, &gVideoModule.frameWidth);
    if (mHost != nullptr)
        mFrameClock.start(mHost->tickCount());
}

int32_t DemoStage::cameraType() const { return gFrameBuffer.videoWidth() > 640 ? 2 : 1; }

void DemoStage::deliverFrames(uint32_t now)
{
    if (!mCameraStarted || !mFrameClock.running())
        return;
    const int32_t type = cameraType();
    for (;;) {
        const uint32_t arrives = mFrameClock.nextTick();
        if (!mNextTaken) {
            const uint32_t taken = arrives - simcamera::frameLagMs(type);
            if (!tickReached(now, taken))
                return;
            platform::boarddrv::publishStageClockUpTo(taken);
            readSimulatedStage(mNext.taken);
            mNext.zoom = lensZoom();
            mNextTaken = true;
        }
        if (!mFrameClock.due(type, now))
            return;
        platform::boarddrv::publishStageClockUpTo(arrives);
        readSimulatedStage(mNext.latched);
        mNext.index = mFrameClock.frameIndex() - 1;
        mNext.arrived = arrives;
        mHeld[mNext.index % kHeldFrames] = mNext;
        mDelivered = mNext.index + 1;
        mNextTaken = false;
    }
}

bool DemoStage::newestFrame(DeliveredFrame& frame) const
{
    if (mDelivered == 0)
        return false;
    frame = mHeld[(mDelivered - 1) % kHeldFrames];
    return true;
}

DemoStage::FrameState DemoStage::showFrame(uint64_t index, DeliveredFrame& frame)
{
    if (mHost != nullptr)
        deliverFrames(mHost->tickCount());
    if (!mCameraStarted || !mFrameClock.running() || index + kHeldFrames < mDelivered)
        return FrameState::Gone;
    if (index >= mDelivered) {
        frame = DeliveredFrame();
        frame.index = mDelivered;
        frame.arrived = mFrameClock.nextTick();
        return FrameState::Waiting;
    }
    frame = mHeld[index % kHeldFrames];
    if (mAnyShown && mShownIndex == index)
        return FrameState::Shown;
    return drawFrame(frame) ? FrameState::Shown : FrameState::Gone;
}

void DemoStage::showDueFrame(uint32_t now)
{
    deliverFrames(now);
    DeliveredFrame newest;
    if (mFrameTakers > 0 || !newestFrame(newest) || (mAnyShown && mShownIndex == newest.index))
        return;
    // The live picture shows in the main video view and in the full-screen one.
    const bool videoView = gUnitState.viewMode() == 0 || gUnitState.viewMode() == 3;
    if (videoView)
        drawFrame(newest);
}

bool DemoStage::drawFrame(const DeliveredFrame& frame)
{
    const int w = gFrameBuffer.videoWidth();
    const int h = gFrameBuffer.videoHeight();
    if (gFrameBuffer.videoLayer() == nullptr || gFrameBuffer.archiveShowsStoredImage())
        return false;
    if (gVideoModule.frameWidth != w || gVideoModule.frameHeight != h) {
        if (!mFrameSizeLogged) {
            OtLog log;
            log.printf("Camera frame %dx%d is not the video layer's %dx%d: no frames", gVideoModule.frameWidth,
                       gVideoModule.frameHeight, w, h);
        }
        mFrameSizeLogged = true;
        return false;
    }
    if (w * h > mFramePixels) {
        delete[] mFrame;
        mFrame = new (std::nothrow) uint8_t[static_cast<std::size_t>(w) * h];
        mFramePixels = mFrame != nullptr ? w * h : 0;
        if (mFrame == nullptr)
            return false;
    }
    setCameraStage(frame.taken[0], frame.taken[1], frame.taken[2], cameraScene(), frame.zoom);
    if (grabCameraFrame(mFrame, w, h, frame.index) != 1)
        return false;
    showCameraFrame(mFrame, w, h);
    mAnyShown = true;
    mShownIndex = frame.index;
    return true;
}

void DemoStage::showCameraFrame(const uint8_t* grey, int w, int h)
{
    gFrameBuffer.showGreyPicture(grey, w, h);
    ++mFramesShown;
}

void DemoStage::grabLiveFrame()
{
    if (!mCameraStarted)
        startLiveCamera();
    gDemoPicture.release();
    gFrameBuffer.livePicture() = LivePicture();
    showStageToCamera(cameraScene());
    saveCameraFrame(mLivePath);
    if (loadDemoPicture(mLivePath, gDemoPicture))
        publishLivePicture();
    // While the camera's frames reach the video layer, the saved frame shows in the stage window only.
    if (mFramesShown == 0)
        copyFrame(static_cast<int>(gDemoPicture.width) / 2, static_cast<int>(gDemoPicture.height) / 2);
    videoWindowChanged();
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
    mFrameClock.stop();
    mFrameSizeLogged = false;
    mFramesShown = 0;
    mDelivered = 0;
    mNextTaken = false;
    mAnyShown = false;
    mShownIndex = 0;
    mFrameTakers = 0;
    mClientWidth = mClientHeight = 0;
    mWidthLimit = mHeightLimit = 0;
}

bool createDemoStageWindow(Host* host) { return gDemoStage.createWindow(host); }

void demoStageWndProc(const HostEvent& event) { gDemoStage.handleEvent(event); }

int32_t getDemoStagePosition(int axis) { return gDemoStage.position(axis); }

int32_t getDemoStageDelta(int axis) { return gDemoStage.delta(axis); }

void copyDemoFrame(int x, int y) { gDemoStage.copyFrame(x, y); }

void cutDemoVideoFrame() { gDemoStage.cutVideoFrame(); }

void grabLiveFrame() { gDemoStage.grabLiveFrame(); }

void deliverCameraFrames(uint32_t now) { gDemoStage.deliverFrames(now); }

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
