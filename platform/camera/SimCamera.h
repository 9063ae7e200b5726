#pragma once
// The simulated camera's picture: a frame rendered into memory from a scene placed on the stage,
// seen from the stage position through the pixel scales and the rotation, defocused by the
// distance of Z from focus and overlaid with seeded noise. The scenes have known edges, so that
// the video code can be checked against exact answers.
//
// Scene coordinates are those of the demonstration picture (DemoScene.h): scene pixels, x to the
// right, y downwards, 10 stage units a scene pixel, stage Y upwards; the part at its default
// placement lies with scene point (500, 400) at stage 0, 0. The stage position lies at the centre
// of image pixel (width / 2, height / 2); image pixel (i, j) covers [i - 0.5, i + 0.5) x
// [j - 0.5, j + 0.5) and shows the mean of the scene over the area it maps onto: the offset
// (cx - i, j - cy) scaled by the pixel scales (stage units a pixel) and turned by the rotation q,
// X = a cos q + b sin q, Y = -a sin q + b cos q, from the stage position. With the default scales
// and placement the picture is the scene's own pixel grid, both axes running opposite to the
// image's.

#include <climits>
#include <cstddef>
#include <cstdint>

namespace simcamera {

enum Scene : int32_t {
    kDemoFlat = 0,
    kDemo3d = 1,
    kStraightEdge = 2,
    kDisc = 3,
    kSquare = 4,
    kChecker = 5,
};

constexpr int32_t kCheckerSquare = 4;  // scene pixels

struct Settings {
    int32_t scene = kDemoFlat;
    // Straight edge: a point on it and the angle (degrees) of its normal, from dark to light.
    double edgeX = 500.0, edgeY = 400.0, edgeAngle = 0.0;
    // Greys of the made scenes; 8 k + 7 and 0 pass the screen colours unchanged.
    int32_t dark = 39, light = 247;
    // Disc: dark on light, or light on dark.
    double discX = 500.0, discY = 400.0, discRadius = 50.0;
    bool discLight = false;
    // Dark square on light, each side moved out by the edge bias (scene pixels, negative: in).
    double squareX = 500.0, squareY = 400.0, squareSide = 100.0, edgeBias = 0.0;
    // Where the part lies on the stage: its scene point (500, 400) at stage partX, partY (stage
    // units), the part turned by partAngle (degrees, from stage X towards stage Y) about that point.
    double partX = 0.0, partY = 0.0, partAngle = 0.0;
    // Stage units a picture pixel, and the camera's rotation (degrees).
    double pixelScaleX = 10.0, pixelScaleY = 10.0, rotation = 0.0;
    // Blur sigma (pixels) = blurSigma(|Z - focusZ|): the lens's own blur at focus, the defocus's
    // growing with the distance.
    double focusZ = 0.0;
    // Gaussian noise (grey levels) and its seed; one seed gives the same frames.
    double noise = 0.0;
    uint32_t seed = 1;
    // 1: 640 x 480 at 30 frames a second; 2 and above: 720 x 576 at 25.
    int32_t cameraType = 1;
    // The zoom lens: its magnification grows by this much a count of the zoom motor from 1 at
    // count 0 (zoomMagnification).
    double zoomGain = 0.01;

    bool operator==(const Settings&) const = default;
};

// The lens's blur comes from one aperture, about NA 0.04 (a video zoom's low end; 5 um a pixel
// at half-micrometre counts): off focus it grows a pixel every kBlurUnits of Z, and at focus
// diffraction leaves kFocusBlur (pixels). So the picture changes with every step of Z and the
// focus's peak is a smooth one, as wide as that lens's depth of field.
constexpr double kBlurUnits = 500.0;
constexpr double kFocusBlur = 0.58;

// No zoom motor: the lens stays at its first magnification.
constexpr int32_t kNoZoom = INT32_MIN;
// The lens's magnification at the zoom motor's count, against count 0's; at least kLeastZoom.
constexpr double kLeastZoom = 0.1;
double zoomMagnification(double zoomGain, int32_t zoomCount);
// The settings the optics give at a zoom count: the pixel scales shrink as the picture grows.
Settings throughZoom(const Settings& settings, int32_t zoomCount);
constexpr double kMaxBlurSigma = 16.0;
// hypot(kFocusBlur, distance / kBlurUnits), at most kMaxBlurSigma; distance in stage units of Z.
double blurSigma(double distance);

// The settings' names ("tarvo.ini" section "CameraSim" and the simulation control) with their
// bounds; false (nothing changed) for an unknown name, a value that is not finite or outside.
bool setValue(Settings& settings, const char* name, double value);
bool getValue(const Settings& settings, const char* name, double& value);
// The names, in order, for readers of the section; null past the end.
const char* valueName(int32_t index);

int32_t frameWidth(const Settings& settings);
int32_t frameHeight(const Settings& settings);
// The frame period of frame n from the first: 33, 33, 34 ms at 30 a second (camera type 1), 40 ms
// at 25 (type 2 and above).
uint32_t framePeriodMs(int32_t cameraType, uint64_t frameIndex);
// A frame shows the stage where it stood this long before the frame arrives (the middle of its
// exposure, then its readout): 25 ms at 30 frames a second, 30 ms at 25.
constexpr uint32_t frameLagMs(int32_t cameraType) { return cameraType >= 2 ? 30 : 25; }

// The scene's grey at a scene point.
double sceneGrey(const Settings& settings, double x, double y);
// The scene point, on the part as it lies, that image point (i, j) shows from the stage position.
void imageToScene(const Settings& settings, int32_t stageX, int32_t stageY, double i, double j, double& sx, double& sy);

// Work memory of one renderer, kept from frame to frame so that rendering does not allocate once
// it has grown to the frame size and the blur's margin. The sharp picture is kept too: while the
// stage stands in X and Y (a focus sweep moves Z only) each frame costs only its blur and noise.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Frame number frameIndex (its noise) into out (width x height grey bytes, rows top-down).
    // False when out's size is not the camera's frame size or the work memory cannot be had.
    bool render(const Settings& settings, int32_t stageX, int32_t stageY, int32_t stageZ, uint64_t frameIndex,
                uint8_t* out, int32_t width, int32_t height);

private:
    bool reserve(std::size_t count);
    // The sharp picture with the largest blur's margin, for the settings and X, Y it was made for.
    bool makeSharp(const Settings& settings, int32_t stageX, int32_t stageY, int32_t width, int32_t height);
    void keepFrame(const Settings& settings, int32_t stageX, int32_t stageY, int32_t stageZ, const uint8_t* frame,
                   std::size_t size);
    float* mWork = nullptr;
    std::size_t mCapacity = 0;
    bool mSharpValid = false;
    Settings mSharpSettings;
    int32_t mSharpX = 0, mSharpY = 0;
    // The blurred frame of the sharp picture kept, for the Z it was blurred at: while the stage
    // rests each new frame costs only its noise.
    bool mBlurValid = false;
    int32_t mBlurZ = 0;
    // The last noiseless frame and what it was made of: a still stage in a still scene gives that
    // very picture again, as a camera's sensor would, without its being drawn anew.
    uint8_t* mFrame = nullptr;
    std::size_t mFrameCapacity = 0;
    bool mFrameValid = false;
    Settings mFrameSettings;
    int32_t mFrameStage[3] = {};
};

// The frame clock on the host's milliseconds: the first frame at start, then one per period.
class FrameClock {
public:
    void start(uint32_t now)
    {
        mNext = now;
        mIndex = 0;
        mRunning = true;
    }
    void stop() { mRunning = false; }
    bool running() const { return mRunning; }
    // True, once, when the next frame is due; its index is then frameIndex() - 1.
    bool due(int32_t cameraType, uint32_t now);
    // When the next frame is due.
    uint32_t nextTick() const { return mNext; }
    bool due(const Settings& settings, uint32_t now) { return due(settings.cameraType, now); }
    uint64_t frameIndex() const { return mIndex; }

private:
    uint32_t mNext = 0;
    uint64_t mIndex = 0;
    bool mRunning = false;
};

}  // namespace simcamera
