#pragma once
// The demonstration stage: a second window beside the panel that stands in for the machine's
// stage when no machine is attached. It is a map of the stage's whole travel: the scene as it lies
// on the stage, the camera's field marked around the stage position, and the crosshair through it.
// A press with the left button brings the point of the map under the camera and a drag takes the
// stage along, so the stage moves by the drag's travel at the map's scale; the right and middle
// buttons step Z down and up. The emulated boards read the stage position as encoder counts, and
// the video layer shows the part of the picture around the stage position as the live camera
// image. In live mode ("dx9_on" of section "Video" of "tarvo.ini") the map shows the simulated
// camera's scene where its settings place the part, and the camera's frames fill the video layer.
//
// Stage units: the travel is the demonstration picture's extent, 10 units a picture pixel, X
// growing to the right and Y upwards with 0, 0 at its centre. The map fills the client area as far
// as what it shows lets it, about the client's centre: at the picture's own size a window pixel is
// 10 units, and a window sized by hand scales the map. A CNC stage that "DspStage=1" attached is
// mapped by what lies on it (StageMapFrame: the camera's plate where its settings put it, or the
// probe's solids) within its own travel; a click brings the map's point under the camera or the
// probe and a drag pushes the stage by the pointer's travel at the map's scale, as on the
// demonstration stage (DspStageHand). The stage window's messages come from the host as events of
// window kStageWindow; the host's timer beats drive the live mode's one-second timer and show the
// stage's moves on the map.
//
// The stage holds its parts: the map's pixels (DemoStageMap) and, in live mode, the camera's
// frames on the host clock (DemoCameraFrames); at each beat the newest frame fills the video
// layer, and only the panel pixels that show the video key are redrawn.

#include "clientex/DemoCameraFrames.h"
#include "clientex/DemoPicture.h"
#include "clientex/DemoStageMap.h"
#include "platform/camera/DemoScene.h"
#include "platform/camera/SimCamera.h"

#include <atomic>
#include <cstdint>

class Host;
struct HostEvent;

// The pointer's hand on the CNC stage that "DspStage=1" attached, far larger than the window: a
// drag pushes it by the pointer's travel, X and Y with the left button at the map's scale (the
// map's point under the pointer stays under it), Z with the middle or right one (up is +Z) at
// kZCountsPerPixel; a middle or right click without travel steps Z as on the demonstration stage.
// Each drag's release logs where the hand left the stage.
class DspStageHand {
public:
    static constexpr int32_t kZCountsPerPixel = 10;
    static constexpr int32_t kZStep = 100;

    // True at the release of a left click without travel: the window brings its point under the
    // camera or the probe. mapScale: stage units a window pixel of the map.
    bool handleEvent(const HostEvent& event, double mapScale);
    void release() { mButton = 0; }

private:
    // The pointer's button held on the stage window and where it was last.
    int32_t mButton = 0;
    int mX = 0;
    int mY = 0;
    bool mMoved = false;
};

class DemoStage {
public:
    static constexpr int32_t kUnitsPerPixel = 10;
    static constexpr int32_t kZStep = DspStageHand::kZStep;
    // A move of at most this many units in X and Y keeps the previous position.
    static constexpr int32_t kMoveThreshold = 5;
    static constexpr uint32_t kLiveTimerMs = 1000;
    // Where the window goes when the host cannot say where the panel and the display are: right
    // of a panel window at the desktop's corner.
    static constexpr int kWindowX = 1290;
    static constexpr int kWindowY = 100;
    // The size it opens at, and the least it takes where the display has less room.
    static constexpr int kInitialWidth = 200;
    static constexpr int kInitialHeight = 150;
    static constexpr uint32_t kCrosshairColor = 0x000000;
    // The travel: X from -kTravelX to kTravelX, Y from -kTravelY to kTravelY.
    static constexpr int32_t kTravelX = demoscene::kPictureWidth / 2 * kUnitsPerPixel;
    static constexpr int32_t kTravelY = demoscene::kPictureHeight / 2 * kUnitsPerPixel;
    // The camera's field on the map, and the client area beyond the travel.
    static constexpr uint32_t kFieldColor = 0xE00000;
    static constexpr uint32_t kBeyondTravel = 0xA0A0A0;

    DemoStage() = default;
    ~DemoStage();
    DemoStage(const DemoStage&) = delete;
    DemoStage& operator=(const DemoStage&) = delete;

    bool createWindow(Host* host);
    // Closes the window and lets go of its host.
    void destroyWindow();
    // The window's message handler; events of other windows are ignored, except the timer beat.
    void handleEvent(const HostEvent& event);

    int32_t position(int axis) const;
    int32_t delta(int axis) const;
    bool triggered() const { return mTrigger.load(); }
    void clearTrigger() { mTrigger = false; }

    void copyFrame(int x, int y);
    void cutVideoFrame();
    void grabLiveFrame();

    // The live camera's frames.
    DemoCameraFrames& frames() { return mFrames; }

    bool liveMode() const { return mLive; }
    bool dragging() const { return mDragging; }
    int crossX() const { return mCrossX; }
    int crossY() const { return mCrossY; }
    int clientWidth() const { return mClientWidth; }
    int clientHeight() const { return mClientHeight; }
    bool windowOpen() const { return mHost != nullptr; }
    // Stage units a window pixel of the map.
    double mapScale() const;

    // Back to the state at program start, with the window closed and the picture freed.
    void reset();

private:
    void videoWindowChanged() const;
    void leftDown(int mx, int my);
    void mouseMove(int mx, int my);
    void followPointer(int mx, int my);
    // Sets X and Y from a window point; the old ones become the previous ones on a real move.
    void moveTo(int mx, int my);
    void paint();
    // What the map shows on this machine (mFrame), from the camera's settings and the CNC stage.
    void frameMap(const simcamera::Settings& settings);
    // A left click on the CNC stage's map: the stage's X and Y to its point.
    void clickDspStage(int mx, int my);
    // The camera's scene and placement in live mode: the camera module's once it runs.
    simcamera::Settings mapSettings() const;
    // Where the camera looks, on the map (window pixels, fractions kept).
    void stageOnMap(double x, double y, double& mx, double& my) const;
    void drawField(const int32_t stage[3]);
    void publishLivePicture();
    void startLiveCamera();

    // What the saved frame is made of: where the camera looks, the scene, the lens and the
    // camera's settings. A frame of the same making is the very file again: it is not saved anew.
    struct SavedFrameMaking {
        static constexpr int kMostValues = 48;
        int32_t stage[3] = {};
        int32_t scene = 0;
        int32_t zoom = 0;
        int values = 0;
        double value[kMostValues] = {};
        bool known = false;
        bool operator==(const SavedFrameMaking&) const = default;
    };
    static SavedFrameMaking savedFrameMaking();

    Host* mHost = nullptr;
    int mClientWidth = 0;
    int mClientHeight = 0;
    // The largest client area the display leaves right of the panel; 0 for no limit.
    int mWidthLimit = 0;
    int mHeightLimit = 0;
    uint32_t* mCanvas = nullptr;
    int mCanvasPixels = 0;
    // The window takes the travel's size at its first paint, within the display's room.
    bool mSized = false;
    DemoStageMap mMap;
    StageMapFrame mFrame = pictureFrame();
    static StageMapFrame pictureFrame();
    // Where the marks were last drawn, to redraw when the stage moves under the beats.
    int32_t mMarked[3] = {};

    std::atomic<int32_t> mCurrent[3] = {};
    std::atomic<int32_t> mPrevious[3] = {};
    std::atomic<bool> mTrigger{false};
    int mCrossX = 0;
    int mCrossY = 0;
    bool mDragging = false;
    DspStageHand mHand;
    bool mLive = false;
    bool mTimerRunning = false;
    uint32_t mTimerDeadline = 0;
    bool mCameraStarted = false;
    char mLivePath[4096] = {};
    SavedFrameMaking mSaved;
    DemoCameraFrames mFrames;
};

extern DemoStage gDemoStage;

// The entry points the host shell and the emulated boards call, on gDemoStage.
// Opens the stage window on the host (after start-up, before the message loop); false when the
// host has no such window.
bool createDemoStageWindow(Host* host);
// The stage window's messages and the host's timer beats; other events are ignored.
void demoStageWndProc(const HostEvent& event);
int32_t getDemoStagePosition(int axis);
// X, Y and Z of the stage the camera looks at (the CNC stage that "DspStage=1" attached, else the
// demonstration stage), in stage units; always true. Any thread.
bool readSimulatedStage(int32_t units[3]);
// Where the simulated stage stood at the tick: the CNC stage's steps keep its recent past; a
// stage moved by hand is read where it stands.
bool readSimulatedStageAt(uint32_t tick, int32_t units[3]);
int32_t getDemoStageDelta(int axis);
void copyDemoFrame(int x, int y);
// What a camera picture pixel spans in stage units, X and Y, with the zoom motor at zoomCount
// (INT32_MIN: no zoom): in live mode the simulated camera's pixel scales through its zoom lens
// ("tarvo.ini" section "CameraSim", which loads the camera module), else the demonstration
// picture's kUnitsPerPixel. A scale the camera refuses leaves its default.
void demoCameraPixelScale(double& x, double& y, int32_t zoomCount = INT32_MIN);
void cutDemoVideoFrame();
void grabLiveFrame();
// The camera's frames due by now, before the step publishes the stage's clock.
void deliverCameraFrames(uint32_t now);
