/*
 * Plays the simulated camera's frame stream on the host clock and puts frames into the video
 * layer. deliverFrames takes each frame through three steps: the stage is read at the taken tick,
 * read again at arrival, when the frame enters the ring, and the frame is handed over after the
 * delay. mLatched and mDelivered count frames from zero, so frame n sits in slot n % kHeldFrames.
 * The ring stores no pixels: drawFrame renders a frame from its recorded position when it is
 * shown.
 */
#include "clientex/DemoCameraFrames.h"

#include "clientex/CameraModule.h"
#include "clientex/DemoStage.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/camera/DemoScene.h"
#include "platform/host/Host.h"
#include "services/UnitState.h"

#include <cstddef>
#include <new>

namespace {

// The same width rule by which DemoStage sets up the module, so the rate and lag used here fit the
// simulated camera.
int32_t cameraType() { return gFrameBuffer.videoWindow().width() > 640 ? 2 : 1; }

}  // namespace

int32_t demoLensZoom()
{
    return gSystemConfig.isZoomAvailable() ? platform::boarddrv::dspZoomPosition() : simcamera::kNoZoom;
}

int32_t demoCameraScene() { return gSystemConfig.isFull3D() ? demoscene::kFull3d : demoscene::kFlat; }

DemoCameraFrames::~DemoCameraFrames() { delete[] mFrame; }

void DemoCameraFrames::start(Host* host)
{
    if (host == nullptr)
        return;
    mHost = host;
    mFrameClock.start(host->tickCount());
}

void DemoCameraFrames::stop()
{
    mFrameClock.stop();
    mHost = nullptr;
}

void DemoCameraFrames::deliverFrames(uint32_t now)
{
    if (!mFrameClock.running())
        return;
    const int32_t type = cameraType();
    for (;;) {
        const uint32_t arrives = mFrameClock.nextTick();
        // mNextTaken carries a taken frame over to a later call: with arrival at 1000 and a lag of
        // 40, a call at 970 takes it and one at 1000 only latches it.
        if (!mNextTaken) {
            const uint32_t taken = arrives - simcamera::frameLagMs(type);
            if (!tickReached(now, taken))
                break;
            // Taken and latched at their own ticks, however late the loop comes to them.
            readSimulatedStageAt(taken, mNext.taken);
            mNext.zoom = demoLensZoom();
            mNextTaken = true;
        }
        if (!mFrameClock.due(type, now))
            break;
        readSimulatedStageAt(arrives, mNext.latched);
        // due() has already counted this frame, hence the minus one; arrives was read before that
        // call for the same reason.
        mNext.index = mFrameClock.frameIndex() - 1;
        mNext.arrived = arrives;
        mHeld[mNext.index % kHeldFrames] = mNext;
        mLatched = mNext.index + 1;
        mNextTaken = false;
    }
    // A frame the ring no longer holds is never handed over.
    if (mDelivered + kHeldFrames < mLatched)
        mDelivered = mLatched - kHeldFrames;
    while (mDelivered < mLatched && tickReached(now, mHeld[mDelivered % kHeldFrames].arrived + mDeliveryDelay))
        ++mDelivered;
}

bool DemoCameraFrames::newestFrame(DeliveredFrame& frame) const
{
    // None yet, or the newest handed over is no longer held (a delay past the ring's length).
    if (mDelivered == 0 || mDelivered + kHeldFrames <= mLatched)
        return false;
    frame = mHeld[(mDelivered - 1) % kHeldFrames];
    return true;
}

DemoCameraFrames::FrameState DemoCameraFrames::showFrame(uint64_t index, DeliveredFrame& frame)
{
    if (mHost != nullptr)
        deliverFrames(mHost->tickCount());
    // With 100 frames latched, frame 35 is gone (35 + 64 < 100) and 36 is the oldest still held.
    if (!mFrameClock.running() || index + kHeldFrames < mLatched)
        return FrameState::Gone;
    // The caller gets the number and delivery tick of the next frame to be handed over, which may
    // precede the one asked for, so it may have to wait more than once.
    if (index >= mDelivered) {
        frame = DeliveredFrame();
        frame.index = mDelivered;
        frame.arrived =
            (mDelivered < mLatched ? mHeld[mDelivered % kHeldFrames].arrived : mFrameClock.nextTick()) + mDeliveryDelay;
        return FrameState::Waiting;
    }
    frame = mHeld[index % kHeldFrames];
    if (mAnyShown && mShownIndex == index)
        return FrameState::Shown;
    return drawFrame(frame) ? FrameState::Shown : FrameState::Gone;
}

void DemoCameraFrames::showDueFrame(uint32_t now)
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

bool DemoCameraFrames::drawFrame(const DeliveredFrame& frame)
{
    const int w = gFrameBuffer.videoWindow().width();
    const int h = gFrameBuffer.videoWindow().height();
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
        // After a failed allocation the size is 0, so the next draw tries again.
        mFramePixels = mFrame != nullptr ? w * h : 0;
        if (mFrame == nullptr)
            return false;
    }
    // Must precede the grab, which renders the stage as last told; it gets the taken position, not
    // the latched one.
    setCameraStage(frame.taken[0], frame.taken[1], frame.taken[2], demoCameraScene(), frame.zoom);
    if (grabCameraFrame(mFrame, w, h, frame.index) != 1)
        return false;
    gFrameBuffer.showGreyPicture(mFrame, w, h);
    ++mFramesShown;
    mAnyShown = true;
    mShownIndex = frame.index;
    return true;
}

void DemoCameraFrames::reset()
{
    // The ring's old entries stay, but are out of reach once both counts are 0.
    stop();
    mFrameSizeLogged = false;
    mFramesShown = 0;
    mLatched = 0;
    mDelivered = 0;
    mDeliveryDelay = 0;
    mNextTaken = false;
    mAnyShown = false;
    mShownIndex = 0;
    mFrameTakers = 0;
}
