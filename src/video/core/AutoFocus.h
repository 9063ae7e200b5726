#pragma once
// The auto focus over the image contrast: its scan and focus-width teach drive Z on the CNC board and
// hear of each Z move's end through setMotionState. The CNC layer and the video probe call it.
//
// The focus metric sums squared grey differences along a square pattern of rows and columns at
// the crosshair centre. The scan sweeps Z through the current magnification's focus width in a
// coarse and a fine pass, one sample per camera frame, fits a parabola to the fine pass and
// drives Z to its peak. Z is in encoder counts throughout; "upward" is towards increasing counts
// unless Z is reversed. Main-loop thread; the scan and the teach run main-loop steps while they
// wait, through which the move ends and the QUIT key (the Measure service's abort request) reach them.

#include "containers/Queue.h"
#include "posvec/PosVec.h"
#include "video/core/VideoSettings.h"

#include <atomic>
#include <cstdint>

// A camera frame as the scan samples it: its number, the tick it arrived, and Z (counts) where the
// stage stood while the picture was exposed, however late the frame is delivered or read.
struct FocusFrame {
    uint64_t index = 0;
    uint32_t arrived = 0;
    double z = 0.0;
};

enum class FocusFrameState { Waiting, Shown, Gone };

// What the scan and the teach do to the machine. The default works on the CNC board's Z axis,
// the current coordinate system's counts, the main loop, the device clock and the camera's
// frames; tests put in a stage of their own.
class FocusMachine {
public:
    virtual ~FocusMachine() = default;
    virtual void serviceAxisMotion();
    virtual double rawCounts(int32_t axis);
    virtual void setZVelocity(double countsPerSecond);
    virtual void gotoZ(double counts);
    // One main-loop step: waits for and handles one message, the idle tick only when asked;
    // false once the program quits. step wakes at once, stepUntil at the tick at the latest.
    virtual bool step(bool idle);
    virtual bool stepUntil(uint32_t tick, bool idle);
    // The camera's newest frame; false for a camera that delivers none, whose picture the scan
    // samples on the clock instead.
    virtual bool newestFrame(FocusFrame& frame);
    // Frame number index in the picture the metric reads: Shown; Waiting until it arrives
    // (frame.arrived: when the next frame is due); Gone when the camera holds it no longer.
    virtual FocusFrameState showFrame(uint64_t index, FocusFrame& frame);
    // While the scan samples every frame, it shows them itself.
    virtual void takeFrames(bool on);
    virtual uint32_t tickCount();
    // Returns once the tick count has reached the time.
    virtual void waitUntil(uint32_t tick);
    // The CNC velocity setting of Z, mm a second.
    virtual double zVelocity();
};

// Not owned; null puts the default back.
void setFocusMachine(FocusMachine* machine);
FocusMachine& focusMachine();

struct MyFocusLine {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class MyFocusHardware {
public:
    virtual ~MyFocusHardware() = default;
    virtual bool readPixel(int32_t x, int32_t y, uint8_t& grey) = 0;
};

// The grey level of the picture the edge finder reads.
class MyMyFocusHardware final : public MyFocusHardware {
public:
    bool readPixel(int32_t x, int32_t y, uint8_t& grey) override;
};

class MyFocusData {
public:
    virtual ~MyFocusData() = default;
    virtual void first() = 0;
    virtual bool next(MyFocusLine& line) = 0;
};

// The focus pattern.
class MyMyFocusData final : public MyFocusData {
public:
    void first() override { mPos = mLines.firstPos(); }
    bool next(MyFocusLine& line) override;
    void clear();
    void append(const MyFocusLine& line) { mLines.append(line); }
    int32_t count() const { return mLines.count(); }

private:
    Queue<MyFocusLine> mLines;
    Queue<MyFocusLine>::Node* mPos = nullptr;
};

extern MyMyFocusHardware gFocusHardware;
extern MyMyFocusData gFocusPattern;

// 2r + 1 rows and 2r + 1 columns over the square of side 2r + 1 centred on x, y.
void setFocusPattern(int32_t x, int32_t y, int32_t r);
// The focus metric of the pattern in the current picture, over the auto focus's threshold.
int32_t focusContrast();
// The metric of one line of grey levels; differences up to the threshold count nothing.
int32_t focusLineContrast(const uint8_t* d, int32_t n, int32_t threshold);
// The peak of the least-squares parabola m = a + b u + c u^2 over n pairs (u[i], m[i]); false
// for fewer than 3 pairs, a singular system or a curve that is not a maximum.
bool fitParabolaPeak(const double* u, const double* m, int32_t n, double& peak);

class AutoFocus {
public:
    static constexpr int32_t kSampleCapacity = 500;
    static constexpr int32_t kMaxSampleIndex = 490;
    static constexpr int32_t kPatternRadius = 20;
    static constexpr int32_t kTeachMaxSamples = 120;
    // With the camera's frames, each sampled at the Z where it was exposed, a move is over once
    // its end is heard and kRestFrames frames were exposed at rest on its target (a move the board
    // ended short: once the stage has stood kStillFrames frames since its end; an end never heard:
    // kStillFrames more frames at rest on the target).
    static constexpr int32_t kRestFrames = 3;
    static constexpr int32_t kStillFrames = 90;
    // One default with the setup page: a fresh image holds no threshold, and the page shows what
    // the scans use.
    static constexpr int32_t kDefaultThreshold = VedSetupRecord().mFocusThreshold;

    // 1 moving, 0 ended, 2 CNC error; a completed move (3) counts as ended.
    void setMotionState(int32_t state);
    int32_t getMotionState() const { return mMotionState.load(); }
    // The teach waits for ENTER; the magnification page and tool mode 7 hand it over.
    void setTeachKey(int32_t key);
    bool isTeachWaiting() const { return mTeachWaiting; }

    // Loads the fields from the machine state; every scan and teach calls it first.
    void initialize();
    bool isAvailable() const { return mAvailable; }
    bool isZCnc() const { return mZIsCnc; }
    int32_t getThreshold() const { return mThreshold; }
    double getFocusWidth() const { return mFocusWidth; }
    // 4000 x threshold squared: what a metric must pass to count as contrast.
    double contrastFloor() const { return 4000.0 * mThreshold * mThreshold; }

    // 1 with Z at the best focus and the focused part position in position; -1 on failure or
    // abort, Z then back at the start (but after a CNC error), and at once unless initialize found
    // the focus available with Z on the CNC board. The limit is the command's, unused.
    int32_t scan(PosVec& position, int32_t limit = 5000);
    // 1 when a new focus width was stored in the current magnification, else -1.
    int32_t teachHeight(int32_t limitMs);

    // The checks of a finished coarse pass over the stored samples; null when it passes, else
    // the failure's text.
    const char* checkCoarsePass(double peak, int32_t peakIndex) const;
    // The checks and the fit of a finished fine pass; null with the focus (counts) in zStar when
    // it passes, else the failure's text.
    const char* evaluateFinePass(double peak, int32_t peakIndex, double& zStar) const;
    // The teach's result from the stored samples and the peak P: null with the new focus width
    // (mm) when it passes, else the failure's log text.
    const char* evaluateTeach(double peakMetric, double& focusWidth, double& spread) const;

    // The samples of the pass, for tests and the log.
    void setSamples(const double* z, const double* m, int32_t count);
    int32_t sampleCount() const { return mSampleCount; }

    // Back to the constructed state, for tests.
    void reset();

private:
    enum class Pass { Coarse, Fine };
    // False once the program quits.
    bool sample(double& z, double& metric, bool idle);
    // The camera's frame number index, sampled once it has arrived: 1, or 0 when the camera
    // holds it no longer, -1 once the program quits.
    int32_t sampleFrame(uint64_t index, double& z, double& metric, FocusFrame& frame);
    // Starts a Z move and samples until it ends; false on abort (text set) or a CNC error.
    bool moveAndWait(double target, const char*& failure);
    // Samples a sweep, each frame the camera delivers (else on the clock at the frame rate);
    // false with the failure's text.
    bool sweep(Pass pass, double target, double& peak, int32_t& peakIndex, const char*& failure);
    int32_t failScan(const char* text, double z0);
    uint32_t framePeriod(int32_t count) const;
    uint32_t longestFramePeriod() const { return mThirtyFrames ? 34 : 40; }
    double lagSeconds() const { return mThirtyFrames ? 0.025 : 0.03; }
    double upward() const { return mZReversed ? -1.0 : 1.0; }

    bool mAvailable = false;
    bool mThirtyFrames = false;
    bool mZIsCnc = false;
    double mZResolution = 0.0;
    bool mZReversed = false;
    int32_t mThreshold = kDefaultThreshold;
    double mZSamples[kSampleCapacity] = {};
    double mMetricSamples[kSampleCapacity] = {};
    int32_t mSampleCount = 0;
    double mFocusWidth = 0.0;
    bool mTeachWaiting = false;
    std::atomic<int32_t> mMotionState{0};
    int32_t mTeachKey = 0;
    double mFullSpeed = 0.0;
    double mLastZ = 0.0;
};

extern AutoFocus gAutoFocus;
