#pragma once
// The live camera's frames of the demonstration stage. Once the stage starts the camera, frames
// arrive at the camera's frame rate (30 a second, 25 from camera type 2) on the host clock,
// whenever the main loop steps: each frame shows the stage where it stood at the frame's own tick
// less the camera's lag, and carries the stage's position latched at its arrival. The last
// kHeldFrames are held, as a grabber's ring holds them. At each beat the newest frame fills the
// video layer; frames that fell due between two beats are passed over, unless a taker (the auto
// focus) shows each frame itself. A camera whose frame size is not the video layer's gives no
// frames, logged once. A grabber may hand frames over late (setDeliveryDelay): each is still
// taken and latched at its own ticks, only its delivery waits.

#include "platform/camera/SimCamera.h"

#include <cstdint>

class Host;

// A frame the camera delivered: its number from the camera's start, the tick it arrived, where the
// stage stood when it was taken (what it shows) and when it arrived, in stage units.
struct DeliveredFrame {
    uint64_t index = 0;
    uint32_t arrived = 0;
    int32_t taken[3] = {};
    int32_t latched[3] = {};
    // The zoom motor's count when the picture was taken (INT32_MIN: no zoom).
    int32_t zoom = INT32_MIN;
};

class DemoCameraFrames {
public:
    static constexpr int kHeldFrames = 64;

    enum class FrameState { Waiting, Shown, Gone };

    DemoCameraFrames() = default;
    ~DemoCameraFrames();
    DemoCameraFrames(const DemoCameraFrames&) = delete;
    DemoCameraFrames& operator=(const DemoCameraFrames&) = delete;

    // The frames run on the host's clock from now; without a host none arrive.
    void start(Host* host);
    void stop();

    // Delivers the frames due by now, each taken and latched at its own tick.
    void deliverFrames(uint32_t now);
    // Each frame is handed over this long after it arrived, as a loaded grabber hands it over.
    void setDeliveryDelay(uint32_t ms) { mDeliveryDelay = ms; }
    // The newest frame delivered; false before the first.
    bool newestFrame(DeliveredFrame& frame) const;
    // Frame number index in the video layer, drawn once: Shown; Waiting (frame.arrived: when the
    // next frame is delivered) until it is; Gone when it is no longer held or cannot be shown.
    FrameState showFrame(uint64_t index, DeliveredFrame& frame);
    // While a taker shows each frame itself, the beats leave the video layer to it.
    void takeFrames(bool on) { mFrameTakers += on ? 1 : -1; }
    // The beat's part: the newest frame into the video layer of a view that shows the video.
    void showDueFrame(uint32_t now);

    // Camera frames shown in the video layer since the window opened.
    uint64_t framesShown() const { return mFramesShown; }

    // Back to the state at program start; the frame buffer is kept for the next start.
    void reset();

private:
    bool drawFrame(const DeliveredFrame& frame);

    Host* mHost = nullptr;
    simcamera::FrameClock mFrameClock;
    uint8_t* mFrame = nullptr;
    int mFramePixels = 0;
    bool mFrameSizeLogged = false;
    uint64_t mFramesShown = 0;
    DeliveredFrame mHeld[kHeldFrames];
    // Frames taken and latched, and of them those handed over.
    uint64_t mLatched = 0;
    uint64_t mDelivered = 0;
    uint32_t mDeliveryDelay = 0;
    // The next frame, once its picture is taken.
    DeliveredFrame mNext;
    bool mNextTaken = false;
    bool mAnyShown = false;
    uint64_t mShownIndex = 0;
    int mFrameTakers = 0;
};

// The zoom motor's count the lens stands at: only a machine with the zoom has its lens on the
// motor (simcamera::kNoZoom without it).
int32_t demoLensZoom();
// The scene the camera looks at: the 3D part on a full 3D machine, else the flat one.
int32_t demoCameraScene();
