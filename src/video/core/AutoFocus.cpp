#include "video/core/AutoFocus.h"

#include "axisbd/core/CncBd.h"
#include "clientex/DemoStage.h"
#include "clientex/MainLoop.h"
#include "containers/CountPtr.h"
#include "devices/AxisMotion.h"
#include "devices/DeviceHost.h"
#include "geometry/core/Datum.h"
#include "misc/SettingsValues.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "services/Measure.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "video/core/EdgeFrame.h"
#include "video/core/Magnification.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoGeometry.h"
#include "video/core/VideoKeys.h"
#include "video/core/VideoMotionClient.h"
#include "video/core/VideoSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

AutoFocus gAutoFocus;
MyMyFocusHardware gFocusHardware;
MyMyFocusData gFocusPattern;

namespace {

FocusMachine gDefaultFocusMachine;
FocusMachine* gFocusMachine = &gDefaultFocusMachine;

// The longest line of the pattern's kind; longer lines are cut.
constexpr int32_t kFocusLineMax = 1024;

int32_t readFocusLine(const MyFocusLine& line, uint8_t* out)
{
    int32_t n = 0;
    uint8_t grey = 0;
    if (line.y0 == line.y1) {
        for (int32_t x = std::min(line.x0, line.x1); x <= std::max(line.x0, line.x1) && n < kFocusLineMax; ++x)
            if (gFocusHardware.readPixel(x, line.y0, grey))
                out[n++] = grey;
    } else if (line.x0 == line.x1) {
        for (int32_t y = std::min(line.y0, line.y1); y <= std::max(line.y0, line.y1) && n < kFocusLineMax; y += 2)
            if (gFocusHardware.readPixel(line.x0, y, grey))
                out[n++] = grey;
    } else {
        const int32_t dx = line.x1 - line.x0, dy = line.y1 - line.y0;
        const int32_t steps = std::min(std::max(std::abs(dx), std::abs(dy)), kFocusLineMax);
        for (int32_t i = 0; i < steps; ++i) {
            const int32_t x = line.x0 + static_cast<int32_t>(std::lround(static_cast<double>(dx) * i / steps));
            const int32_t y = line.y0 + static_cast<int32_t>(std::lround(static_cast<double>(dy) * i / steps));
            if (gFocusHardware.readPixel(x, y, grey))
                out[n++] = grey;
        }
    }
    return n;
}

}  // namespace

void FocusMachine::serviceAxisMotion() { ::serviceAxisMotion(); }

double FocusMachine::rawCounts(int32_t axis) { return gDatum.isValid() ? gDatum->getAxisCounts(axis) : 0.0; }

void FocusMachine::setZVelocity(double countsPerSecond)
{
    if (gCncBd != nullptr)
        gCncBd->motion().setVelocity(2, countsPerSecond);
}

void FocusMachine::gotoZ(double counts)
{
    if (gCncBd != nullptr)
        gCncBd->motion().absoluteGotoAxis(2, counts);
}

bool FocusMachine::step(bool idle) { return stepUntil(deviceTickCount(), idle); }

// A frame due wakes the pump as the grabber's message would, where the 50 ms beat would hold
// every sample past the frame rate.
bool FocusMachine::stepUntil(uint32_t tick, bool idle)
{
    deviceWakeAt(tick);
    return mainLoopStep(true, idle);
}

namespace {

FocusFrame focusFrame(const DeliveredFrame& frame)
{
    FocusFrame out;
    out.index = frame.index;
    out.arrived = frame.arrived;
    out.z = frame.taken[2];
    return out;
}

}  // namespace

bool FocusMachine::newestFrame(FocusFrame& frame)
{
    DeliveredFrame newest;
    if (!gDemoStage.frames().newestFrame(newest))
        return false;
    frame = focusFrame(newest);
    return true;
}

FocusFrameState FocusMachine::showFrame(uint64_t index, FocusFrame& frame)
{
    DeliveredFrame shown;
    const DemoCameraFrames::FrameState state = gDemoStage.frames().showFrame(index, shown);
    frame = focusFrame(shown);
    switch (state) {
    case DemoCameraFrames::FrameState::Shown:
        return FocusFrameState::Shown;
    case DemoCameraFrames::FrameState::Waiting:
        return FocusFrameState::Waiting;
    case DemoCameraFrames::FrameState::Gone:
        break;
    }
    return FocusFrameState::Gone;
}

void FocusMachine::takeFrames(bool on) { gDemoStage.frames().takeFrames(on); }

uint32_t FocusMachine::tickCount() { return deviceTickCount(); }

// Sleeping out the rest keeps the pace of a busy wait without its load, and lets a host whose
// clock runs only when asked (the fake host) reach the time.
void FocusMachine::waitUntil(uint32_t tick)
{
    for (int32_t left = static_cast<int32_t>(tick - tickCount()); left > 0;
         left = static_cast<int32_t>(tick - tickCount()))
        deviceSleep(static_cast<uint32_t>(left));
}

double FocusMachine::zVelocity() { return videoMotionClient().zVelocity(); }

void setFocusMachine(FocusMachine* machine) { gFocusMachine = machine != nullptr ? machine : &gDefaultFocusMachine; }

FocusMachine& focusMachine() { return *gFocusMachine; }

bool MyMyFocusHardware::readPixel(int32_t x, int32_t y, uint8_t& grey)
{
    grey = static_cast<uint8_t>(pixelIntensity(x, y));
    return true;
}

bool MyMyFocusData::next(MyFocusLine& line)
{
    if (!mLines.validPos(mPos))
        return false;
    mLines.getPos(mPos, line);
    mPos = mLines.nextPos(mPos);
    return true;
}

void MyMyFocusData::clear()
{
    mLines.removeAll();
    mPos = nullptr;
}

void setFocusPattern(int32_t x, int32_t y, int32_t r)
{
    gFocusPattern.clear();
    for (int32_t i = -r; i <= r; ++i) {
        gFocusPattern.append({x - r, y + i, x + r, y + i});
        gFocusPattern.append({x + i, y - r, x + i, y + r});
    }
}

int32_t focusLineContrast(const uint8_t* d, int32_t n, int32_t threshold)
{
    if (n <= 20)
        return 0;
    int64_t sum = 0;
    for (int32_t i = 5; i <= n - 6; ++i) {
        const int32_t c = std::abs(d[i - 5] - d[i + 5]);
        if (c > threshold)
            sum += static_cast<int64_t>(c) * c;
    }
    for (int32_t i = 10; i <= n - 11; ++i) {
        int32_t total = 0;
        for (int32_t j = 3; j <= 10; ++j)
            total += std::abs(d[i - j] - d[i + j]);
        const int32_t c = total / 8;
        if (c > threshold)
            sum += static_cast<int64_t>(c) * c;
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

int32_t focusContrast()
{
    uint8_t buffer[kFocusLineMax];
    int64_t sum = 0;
    MyFocusLine line;
    gFocusPattern.first();
    while (gFocusPattern.next(line))
        sum += focusLineContrast(buffer, readFocusLine(line, buffer), gAutoFocus.getThreshold());
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

bool fitParabolaPeak(const double* u, const double* m, int32_t n, double& peak)
{
    if (n < 3)
        return false;
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sm = 0, sum = 0, su2m = 0;
    for (int32_t i = 0; i < n; ++i) {
        const double x = u[i], x2 = x * x;
        s1 += x, s2 += x2, s3 += x2 * x, s4 += x2 * x2;
        sm += m[i], sum += x * m[i], su2m += x2 * m[i];
    }
    s1 /= n, s2 /= n, s3 /= n, s4 /= n, sm /= n, sum /= n, su2m /= n;
    // [1 s1 s2; s1 s2 s3; s2 s3 s4] (a b c) = (sm sum su2m)
    auto det3 = [](double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
                   double a33) {
        return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
    };
    const double det = det3(1, s1, s2, s1, s2, s3, s2, s3, s4);
    if (!std::isfinite(det) || std::fabs(det) < 1e-11)
        return false;
    const double b = det3(1, sm, s2, s1, sum, s3, s2, su2m, s4) / det;
    const double c = det3(1, s1, sm, s1, s2, sum, s2, s3, su2m) / det;
    if (!(c <= -1e-11))
        return false;
    peak = -b / (2 * c);
    return std::isfinite(peak);
}

void AutoFocus::setMotionState(int32_t state) { mMotionState.store(state == 3 ? 0 : state); }

void AutoFocus::setTeachKey(int32_t key) { mTeachKey = key; }

void AutoFocus::reset()
{
    mAvailable = false;
    mThirtyFrames = false;
    mZIsCnc = false;
    mZResolution = 0.0;
    mZReversed = false;
    mThreshold = kDefaultThreshold;
    mSampleCount = 0;
    mFocusWidth = 0.0;
    mTeachWaiting = false;
    mMotionState = 0;
    mTeachKey = 0;
    mFullSpeed = 0.0;
    mLastZ = 0.0;
}

void AutoFocus::initialize()
{
    mTeachWaiting = false;
    mFocusWidth = 0.0;
    mAvailable = gSystemConfig.isAutoFocusAvailable();
    mZResolution = setupValues::encoderResolution(2);
    if (mZResolution == 0.0 || !std::isfinite(mZResolution))
        mAvailable = false;
    CountPtr<Magnification> mag;
    if (gMagnificationList.getCurrentMag(mag))
        mFocusWidth = mag->mAutoFocusMaxDist;
    else
        mAvailable = false;
    gOtLog << "focus width: " << mFocusWidth << '\n';
    if (mFocusWidth == 0.0 || !std::isfinite(mFocusWidth))
        mAvailable = false;
    if (mAvailable) {
        mZIsCnc = gSystemConfig.isZCncEnabled(true);
        mZReversed = setupValues::isAxisReversed(2);
        mThirtyFrames = gSystemConfig.getCameraType() < 2;
        mThreshold = VedKeys::kFocusThreshold.read();
        gOtLog << "focus threshold: " << mThreshold << '\n';
    }
    mMotionState = 0;
}

void AutoFocus::setSamples(const double* z, const double* m, int32_t count)
{
    mSampleCount = std::clamp(count, 0, kSampleCapacity);
    std::copy(z, z + mSampleCount, mZSamples);
    std::copy(m, m + mSampleCount, mMetricSamples);
}

uint32_t AutoFocus::framePeriod(int32_t count) const
{
    if (!mThirtyFrames)
        return 40;
    return count % 3 == 0 ? 34 : 33;
}

namespace {

// How a move's frames end it. The board's end tells no move from another, and it may be heard
// before the frames that show the stage arriving are delivered or well after them: the frames
// exposed at rest on the target say that this move has arrived, whenever the loop reads them.
class MoveEnd {
public:
    explicit MoveEnd(double target) : mTarget(target) {}
    // A frame exposed at Z, read with the end heard or not.
    void frame(double z, bool heard)
    {
        if (std::fabs(z - mTarget) < 1.0)
            ++mAtRest;
        mStill = heard && mAny && z == mLastZ ? mStill + 1 : 0;
        mLastZ = z;
        mAny = true;
    }
    // The frame just read came after kRestFrames at rest on the target.
    bool pastRest() const { return mAtRest > AutoFocus::kRestFrames; }
    // An end that never comes (a lost message) holds no move once its frames have long shown it
    // at rest on the target.
    bool over(bool heard) const
    {
        if (mAtRest >= AutoFocus::kRestFrames + AutoFocus::kStillFrames)
            return true;
        return heard && (mAtRest >= AutoFocus::kRestFrames || mStill >= AutoFocus::kStillFrames);
    }

private:
    double mTarget;
    int32_t mAtRest = 0;
    int32_t mStill = 0;
    double mLastZ = 0.0;
    bool mAny = false;
};

}  // namespace

bool AutoFocus::sample(double& z, double& metric, bool idle)
{
    FocusMachine& machine = focusMachine();
    machine.serviceAxisMotion();
    z = machine.rawCounts(2);
    mLastZ = z;
    metric = focusContrast();
    const bool going = machine.step(idle);
    gOtLog << z << "," << metric << "," << machine.tickCount() << '\n';
    return going;
}

int32_t AutoFocus::sampleFrame(uint64_t index, double& z, double& metric, FocusFrame& frame)
{
    FocusMachine& machine = focusMachine();
    machine.serviceAxisMotion();
    // The sample's own step: the move's end and the keys come through it.
    if (!machine.step(false))
        return -1;
    for (;;) {
        const FocusFrameState state = machine.showFrame(index, frame);
        if (state == FocusFrameState::Gone)
            return 0;
        if (state == FocusFrameState::Shown)
            break;
        if (!machine.stepUntil(frame.arrived, false))
            return -1;
    }
    z = frame.z;
    mLastZ = z;
    metric = focusContrast();
    gOtLog << z << "," << metric << "," << frame.arrived << '\n';
    return 1;
}

bool AutoFocus::moveAndWait(double target, const char*& failure)
{
    FocusMachine& machine = focusMachine();
    mMotionState = 1;
    machine.gotoZ(target);
    double z = 0.0, m = 0.0;
    // With the camera's frames, one sample a frame: the newest's successor each time.
    FocusFrame frame;
    const bool framed = machine.newestFrame(frame);
    MoveEnd end(target);
    for (;;) {
        const bool heard = mMotionState != 1;
        if (mMotionState == 2 || (framed ? end.over(heard) : heard))
            break;
        // A quit of the program ends the wait as the operator's abort does.
        const bool going = !measure().isAbortRequested() &&
                           (framed ? sampleFrame(frame.index + 1, z, m, frame) >= 0 : sample(z, m, false));
        if (!going) {
            failure = "user abort";
            return false;
        }
        if (framed) {
            end.frame(z, heard);
            if (!machine.newestFrame(frame))
                break;
        }
    }
    failure = nullptr;
    return mMotionState != 2;
}

bool AutoFocus::sweep(Pass pass, double target, double& peak, int32_t& peakIndex, const char*& failure)
{
    double previousZ = mLastZ;
    FocusMachine& machine = focusMachine();
    const double fps = mThirtyFrames ? 30.0 : 25.0;
    // The picture was taken before the position was read: back against the travel.
    const double back = pass == Pass::Coarse ? -upward() : upward();
    mSampleCount = 0;
    peakIndex = 0;
    peak = 2.0 * contrastFloor();
    mMotionState = 1;
    machine.gotoZ(target);
    // A camera that delivers frames paces the sweep: every frame after the move's start is
    // sampled at the Z where it was exposed, however late the loop comes to it. The check guards
    // what the speeds rest on: one sample a frame, a frame period apart.
    FocusFrame frame;
    const bool framed = machine.newestFrame(frame);
    struct Taking {
        FocusMachine& machine;
        bool on;
        ~Taking()
        {
            if (on)
                machine.takeFrames(false);
        }
    } taking{machine, framed};
    if (framed)
        machine.takeFrames(true);
    uint64_t index = frame.index + 1;
    uint32_t arrived = frame.arrived;
    uint32_t next = machine.tickCount();
    // The sweep's samples end with the frames exposed at rest on the target, a fixed number of
    // them however late the loop hears of the move's end or reads its frames: the check of the
    // pass looks that far past its peak, so a peak at the target itself passes from every start.
    MoveEnd end(target);
    for (;;) {
        const bool heard = mMotionState != 1;
        if (mMotionState == 2 || (framed ? end.over(heard) : heard))
            break;
        double z = 0.0, m = 0.0;
        if (measure().isAbortRequested()) {
            failure = "user abort";
            return false;
        }
        if (framed) {
            const int32_t taken = sampleFrame(index++, z, m, frame);
            if (taken < 0) {
                failure = "user abort";
                return false;
            }
            if (taken == 0 || frame.arrived - arrived > longestFramePeriod()) {
                failure = "cannot sample at frame rate";
                return false;
            }
            arrived = frame.arrived;
            end.frame(z, heard);
        } else if (!sample(z, m, false)) {
            failure = "user abort";
            return false;
        }
        const double speed = std::fabs(z - previousZ) * fps;
        previousZ = z;
        if (end.pastRest())
            continue;
        if (m > peak) {
            peak = m;
            peakIndex = mSampleCount;
        }
        // A frame's Z is where it was exposed; the clock's samples read Z after the picture.
        mZSamples[mSampleCount] = framed ? z : z + back * lagSeconds() * speed;
        mMetricSamples[mSampleCount] = m;
        if (!framed) {
            next += framePeriod(mSampleCount);
            if (static_cast<int32_t>(machine.tickCount() - next) >= 0) {
                failure = "cannot sample at frame rate";
                return false;
            }
        }
        ++mSampleCount;
        if (!framed)
            machine.waitUntil(next);
        if (mSampleCount > kMaxSampleIndex) {
            failure = pass == Pass::Coarse ? "ran out of indices" : "ran out of indices fine pass";
            return false;
        }
    }
    failure = nullptr;
    return true;
}

const char* AutoFocus::checkCoarsePass(double peak, int32_t peakIndex) const
{
    if (peak <= 2.1 * contrastFloor())
        return "low contrast or missed peak";
    if (peakIndex < 3 || peakIndex > mSampleCount - 3)
        return "at search limit";
    if (mMetricSamples[peakIndex - 1] < peak / 2 || mMetricSamples[peakIndex + 1] < peak / 2)
        return "too narrow";
    return nullptr;
}

const char* AutoFocus::evaluateFinePass(double peak, int32_t peakIndex, double& zStar) const
{
    if (peak <= 2.1 * contrastFloor())
        return "low contrast 2nd pass";
    if (peakIndex < 4 || peakIndex > mSampleCount - 4)
        return "at search limit 2nd pass";
    if (mMetricSamples[peakIndex - 3] < 0.75 * peak || mMetricSamples[peakIndex + 3] < 0.75 * peak)
        return "too narrow";
    double u[kSampleCapacity], m[kSampleCapacity];
    int32_t n = 0;
    double smallest = 1e8, largest = -1e8;
    for (int32_t i = 0; i < mSampleCount; ++i)
        if (mMetricSamples[i] >= 0.75 * peak) {
            u[n] = mZSamples[i] / 100.0;
            m[n++] = mMetricSamples[i];
            smallest = std::min(smallest, mZSamples[i]);
            largest = std::max(largest, mZSamples[i]);
        }
    if (n < 7)
        return "insufficient data";
    const double d1 = mZSamples[peakIndex] - smallest, d2 = largest - mZSamples[peakIndex];
    if (20 * d2 < d1 || d2 > 20 * d1)
        return "very skewed";
    double fitted = 0.0;
    if (!fitParabolaPeak(u, m, n, fitted))
        return "fit failed 2nd pass";
    zStar = 100.0 * fitted;
    if (zStar < smallest || zStar > largest) {
        gOtLog << smallest << "      " << zStar << "       " << largest << '\n';
        return "Out of range 2nd pass";
    }
    return nullptr;
}

int32_t AutoFocus::failScan(const char* text, double z0)
{
    FocusMachine& machine = focusMachine();
    machine.setZVelocity(mFullSpeed);
    mMotionState = 1;
    machine.gotoZ(z0);
    videoCoreListener().promptsCleared();
    gOtLog << text << '\n';
    return -1;
}

int32_t AutoFocus::scan(PosVec& position, int32_t)
{
    // Without the board's Z no move would ever end.
    if (!mAvailable || !mZIsCnc) {
        gOtLog << "auto focus not available" << '\n';
        return -1;
    }
    FocusMachine& machine = focusMachine();
    machine.serviceAxisMotion();
    const double x = machine.rawCounts(0), y = machine.rawCounts(1);
    double z0 = 0.0, m = 0.0;
    sample(z0, m, false);

    double F = mFocusWidth / mZResolution;
    const double h = static_cast<double>(static_cast<int64_t>(std::floor(F)) / 5);
    mFullSpeed = std::fabs(machine.zVelocity() / mZResolution);
    const double V = mFullSpeed;
    // At no velocity the moves would never end (a fresh unit's CNC velocity is 0).
    if (!std::isfinite(V) || V <= 0.0) {
        gOtLog << "no Z velocity" << '\n';
        return -1;
    }
    if (2 * F > V)
        F = V;
    const char* failure = nullptr;

    // Down to the start of the coarse pass at the current velocity.
    if (!moveAndWait(z0 - upward() * F, failure))
        return failure != nullptr ? failScan(failure, z0) : -1;

    // Coarse pass: upward through the whole range.
    setFocusPattern(static_cast<int32_t>(gVideoGeometry.centreX), static_cast<int32_t>(gVideoGeometry.centreY),
                    kPatternRadius);
    machine.setZVelocity(std::min(1.5 * F, V));
    double peak = 0.0;
    int32_t peakIndex = 0;
    if (!sweep(Pass::Coarse, z0 + upward() * F, peak, peakIndex, failure))
        return failScan(failure, z0);
    if (mMotionState == 2)
        return failScan("af cnc error", z0);
    if (const char* text = checkCoarsePass(peak, peakIndex))
        return failScan(text, z0);

    // Fine pass: up past the coarse peak at full speed, then down through it slowly. A flat top
    // (an edge's contrast hardly changes within the depth of field) gives its first samples
    // the same peak: the pass is centred on the middle of them, where a fit over a window off
    // the top's middle would lean towards the window's own middle.
    int32_t lastPeak = peakIndex;
    while (lastPeak + 1 < mSampleCount && mMetricSamples[lastPeak + 1] == peak)
        ++lastPeak;
    const double zc = (mZSamples[peakIndex] + mZSamples[lastPeak]) / 2.0;
    machine.setZVelocity(V);
    if (!moveAndWait(zc + upward() * h, failure))
        return failure != nullptr ? failScan(failure, z0) : -1;
    machine.setZVelocity(std::min(2 * h, V));
    if (!sweep(Pass::Fine, zc - upward() * h, peak, peakIndex, failure))
        return failScan(failure, z0);
    gOtLog << "Scan Data:" << '\n';
    for (int32_t i = 0; i < mSampleCount; ++i)
        gOtLog << i << "," << mZSamples[i] << "," << mMetricSamples[i] << '\n';
    if (mMotionState == 2)
        return failScan("af cnc error 2nd pass", z0);
    double zStar = 0.0;
    if (const char* text = evaluateFinePass(peak, peakIndex, zStar)) {
        machine.setZVelocity(V);
        return failScan(text, z0);
    }

    machine.setZVelocity(V);
    if (gDatum.isValid())
        gDatum->countsToPosition(position, x, y, zStar);
    if (!moveAndWait(zStar, failure))
        return failure != nullptr ? failScan(failure, z0) : -1;
    return 1;
}

const char* AutoFocus::evaluateTeach(double peakMetric, double& focusWidth, double& spread) const
{
    if (mSampleCount < 60)
        return "too few samples: ";
    double smallest = 1e300, largest = -1e300;
    int32_t strong = 0;
    for (int32_t i = 0; i < mSampleCount; ++i)
        if (mMetricSamples[i] > peakMetric / 2) {
            ++strong;
            smallest = std::min(smallest, mZSamples[i]);
            largest = std::max(largest, mZSamples[i]);
        }
    if (strong < 20)
        return "too few samples: ";
    spread = (largest - smallest) * mZResolution;
    if (spread < 0.01)
        return "samples too narrow: ";
    focusWidth = peakMetric > 1.8e7 ? 1.5 * spread : 2.0 * spread;
    return nullptr;
}

int32_t AutoFocus::teachHeight(int32_t limitMs)
{
    FocusMachine& machine = focusMachine();
    initialize();
    if (mZResolution == 0.0 || !std::isfinite(mZResolution))
        return -1;
    setFocusPattern(static_cast<int32_t>(gVideoGeometry.centreX), static_cast<int32_t>(gVideoGeometry.centreY),
                    kPatternRadius);
    videoCoreListener().promptsCleared();
    videoCoreListener().promptShown(currentText("TeachHeightPrompt"));
    mTeachWaiting = true;
    mTeachKey = 0;
    double z = 0.0, m = 0.0;
    while (mTeachKey == 0)
        if (!sample(z, m, true)) {
            mTeachWaiting = false;
            videoCoreListener().promptsCleared();
            return -1;
        }
    mTeachWaiting = false;

    const uint32_t t0 = machine.tickCount();
    double peak = 0.0;
    sample(z, peak, true);
    const double floor = contrastFloor();
    if (peak <= floor) {
        gOtLog << "poor initial contrast: " << peak << '\n';
        return -1;
    }
    mSampleCount = 0;
    mZSamples[mSampleCount] = z;
    mMetricSamples[mSampleCount++] = peak;
    double level = peak / 2 > floor ? peak / 4 : floor;
    double previousZ = z;
    videoCoreListener().promptsCleared();
    videoCoreListener().promptShown(currentText("HeightPrompt"));
    uint32_t next = machine.tickCount();
    while (static_cast<int32_t>(machine.tickCount() - (t0 + static_cast<uint32_t>(limitMs))) < 0) {
        if (!sample(z, m, true))
            break;
        const double dz = z - previousZ;
        previousZ = z;
        if (m > peak) {
            peak = m;
            level = peak / 2;
        }
        if (m > level && std::fabs(dz) > 5) {
            mZSamples[mSampleCount] = z - dz * lagSeconds();
            mMetricSamples[mSampleCount++] = m;
            if (mSampleCount > kTeachMaxSamples)
                break;
        }
        next += framePeriod(mSampleCount);
        machine.waitUntil(next);
    }
    videoCoreListener().promptsCleared();

    if (mSampleCount >= 60)
        gOtLog << "maxc " << peak << '\n';
    double width = 0.0, spread = 0.0;
    const char* failure = evaluateTeach(peak, width, spread);
    if (failure != nullptr) {
        gOtLog << failure;
        if (failure[0] == 's')
            gOtLog << spread;
        else if (mSampleCount < 60)
            gOtLog << mSampleCount;
        else
            gOtLog << std::count_if(mMetricSamples, mMetricSamples + mSampleCount,
                                    [peak](double v) { return v > peak / 2; });
        gOtLog << '\n';
        return -1;
    }
    if (2 * spread > machine.zVelocity())
        showMessageBox(currentText("AFWillBeSlow"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow, 10,
                       nullptr, true, 400, 170);
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return -1;
    mag->mAutoFocusMaxDist = width;
    gMagnificationList.saveMag(mag);
    return 1;
}
