/*
 * Runs a manual board that has no threads: the main loop's poll does one whole step, from reading
 * status and counts to delivering events. Status words come first, then each axis's count and its
 * errors, then motion, and last the reference mark, probe and optical-edge handling that works on
 * those values. Counts, errors and deadlines stay in members between polls, so a touch or an edge
 * can span several steps. The signal angle and the two speed filters are file-level and shared by
 * every instance.
 */
#include "axisbd/core/EmbeddedManBd.h"

#include "axisbd/core/DspWords.h"
#include "axisbd/core/ManualBoardClient.h"
#include "clientex/DemoStage.h"
#include "devices/DeviceBringUp.h"
#include "devices/DeviceHost.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/NotConnected.h"

#include <algorithm>
#include <cmath>

// ---- EmbeddedBoard

bool EmbeddedBoard::loadFpga()
{
    // A virtual call: on an EmbeddedManBd it runs that class's readFpgaRevision, which also sets
    // up the four axes.
    readFpgaRevision();
    return true;
}

int32_t EmbeddedBoard::readFpgaRevision()
{
    mFpgaFileNumber = 10;
    return 10;
}

namespace {

MedianFilter gSpeedFilters[2];
double gSignalAngle = 0.0;

// Tick counts compare by difference, so that wrap-around does no harm.
bool later(uint32_t now, uint32_t than) { return int32_t(now - than) > 0; }

// A deadline in ticks of a millisecond. NaN, negative and too large times give now itself, because
// converting them to uint32_t would be undefined. The sum may wrap: 4294967200 plus 0.25 s gives
// 154, which later still compares correctly.
uint32_t afterSeconds(uint32_t now, double seconds)
{
    const double ms = seconds * 1000;
    return now + (ms == ms && ms > 0 && ms < 4294967295.0 ? uint32_t(ms) : 0u);
}

}  // namespace

// ---- MedianFilter

void MedianFilter::add(double value)
{
    // A ring of ten: once it is full, each new sample replaces the oldest.
    mValues[mNext] = value;
    mNext = mNext == 9 ? 0 : mNext + 1;
}

double MedianFilter::median() const
{
    // Sorts a copy, since the ring must keep its order of arrival. Zeros from the start or a reset
    // count as samples: after four samples of 7 the median is still 0, after five it is 7.
    double sorted[10];
    std::copy(mValues, mValues + 10, sorted);
    std::sort(sorted, sorted + 10);
    return sorted[5];
}

void MedianFilter::reset()
{
    for (double& v : mValues)
        v = 0;
    mNext = 0;
}

// ---- EmbeddedManBd

EmbeddedManBd::EmbeddedManBd()
{
    // Compared with the squared distance over axes 0-2: a move of 3 counts on one axis (9) is not
    // yet accepted, 3 and 1 on two axes (10) is.
    mThresholdSquared = 10.0;
    // The object is its own hardware access; initializeBoard does nothing and answers false while
    // that pointer is null.
    setAxisBdHw(this);
}

MedianFilter& EmbeddedManBd::speedFilter(int32_t axis) { return gSpeedFilters[axis == 1 ? 1 : 0]; }

bool EmbeddedManBd::initializeBoard(bool)
{
    // Runs once. A failed step leaves mInitialized false, so the next call starts again from the
    // hardware.
    if (!mInitialized && mAxisBdHw != nullptr) {
        if (!mAxisBdHw->initializeHardware()) {
            AxisBd::mLog.printf("ManualBd::initializeBoard: Unable to initialize hardware");
            return false;
        }
        resetCounters();
        initializeDacs();
        if (!initializeThreads()) {
            AxisBd::mLog.printf("ManualBd::initializeBoard: Unable to Initialize Threads");
            return false;
        }
        mInitialized = true;
    }
    return mInitialized;
}

// More than a read: it puts all axes in their starting state. Type 1 clears control bits 0-3,
// which turns the Mazet check off, and the reference mark call clears bits 4-7 and 12-15.
int32_t EmbeddedManBd::readFpgaRevision()
{
    AxisBd::mLog.printf("Fpga Revision = %d", int(getFpgaVersion()));
    for (int32_t axis = 0; axis < 4; ++axis) {
        setEncoderType(axis, 1);
        setReferenceMarkMode(axis, false, false, false);
    }
    acknowledgeInterrupt();
    clearAxisErrors();
    return int32_t(getFpgaVersion());
}

// A set bit marks an axis of type 0, and hasScaleError makes the Mazet check only for those axes.
void EmbeddedManBd::setEncoderType(int32_t axis, int32_t type)
{
    if (axis < 0 || axis > 3)
        return;
    if (type != 0)
        mControl &= ~(1u << axis);
    else
        mControl |= 1u << axis;
}

void EmbeddedManBd::setEncoderGain(int32_t axis, int32_t, int32_t)
{
    if (axis < 0 || axis > 3)
        return;
    // The serial transfer's 32 register writes, each of which only waits.
    for (int bit = 0; bit < 32; ++bit)
        deviceSleep(1);
}

void EmbeddedManBd::setReferenceMarkMode(int32_t axis, bool interrupt, bool, bool typeFlag)
{
    if (axis < 0 || axis > 3)
        return;
    // Axis 2, for example, uses bit 6 for the interrupt and bit 14 for the type flag. The capture
    // argument has no effect.
    mControl = interrupt ? mControl | 1u << (4 + axis) : mControl & ~(1u << (4 + axis));
    mControl = typeFlag ? mControl | 1u << (12 + axis) : mControl & ~(1u << (12 + axis));
    acknowledgeInterrupt();
}

// A limit of 0 or less turns the overslew check off for the axis.
void EmbeddedManBd::setSlewLimit(int32_t axis, int32_t countsPerSecond)
{
    if (axis >= 0 && axis < 4)
        mSlewLimit[axis] = countsPerSecond;
}

bool EmbeddedManBd::readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second)
{
    first = 0;
    second = 0;
    if (axis < 0 || axis > 3)
        return false;
    // One angle serves all axes, so reading any of them moves it on; 720 reads make a turn. Both
    // signals stay within 1023 to 3071.
    gSignalAngle += 0.5;
    if (gSignalAngle > 360.0)
        gSignalAngle -= 360.0;
    const double radians = gSignalAngle * 0.0174532925199433;
    first = uint16_t(int32_t(1024 * std::cos(radians) + 2047));
    second = uint16_t(int32_t(1024 * std::sin(radians) + 2047));
    return true;
}

void EmbeddedManBd::readStatusWords()
{
    mStatus = gDemoStage.triggered() ? 0x100000u : 0u;
    mStatus2 = 0;
}

bool EmbeddedManBd::gaugeInUse() const { return gSystemConfig.isMitutoyoSerialAvailable(); }

int32_t EmbeddedManBd::readCounter(int32_t axis)
{
    if (gaugeInUse()) {
        if (axis < 0 || axis > 2)
            return 0;
        // Without valid settings the resolution is 0, and the test below then returns 0 before the
        // division; its negated form also catches NaN. For rounding, a reading of -1.3 at
        // resolution 0.5 is -2.6 counts and becomes -3.
        const double resolution = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
        double value = 0;
        bool error = false;
        if (!(resolution > 0) || !manualBoardClient().readGauge(axis, value, error))
            return 0;
        // To the nearest count on both sides of 0 (adding a half and truncating would put every
        // negative reading a count too high).
        const double count = std::floor(value / resolution + 0.5);
        // A reading from the serial peer that is no count at all is an error, not a position.
        if (!std::isfinite(count) || count < -2147483648.0 || count > 2147483647.0) {
            // Kept for hasScaleError, which reports it for this axis. The range test must precede
            // the cast, which is undefined for a value outside int32_t.
            mGaugeErrors[axis] = true;
            return 0;
        }
        mGaugeErrors[axis] = error;
        return int32_t(count);
    }
    return axis >= 0 && axis < 4 ? getDemoStagePosition(axis) : 0;
}

// Call it once per axis and poll, after readCounter: it uses up the gauge error and moves the
// overslew reference on.
bool EmbeddedManBd::hasScaleError(int32_t axis, uint16_t)
{
    if (axis < 0 || axis > 3)
        return false;
    if (gaugeInUse()) {
        const bool error = mGaugeErrors[axis];
        mGaugeErrors[axis] = false;
        return error;
    }
    bool error = false;
    if ((mStatus & 1u << (4 + axis)) != 0) {
        AxisBd::mLog.printf("Scale error on axis %d", int(axis));
        error = true;
    }
    if ((mControl & 1u << axis) != 0 && (mStatus2 & 1u << axis) == 0 && ((gBoardInfo.revision >> 4) & 0x0F) != 4) {
        AxisBd::mLog.printf("Mazet error on axis %d", int(axis));
        error = true;
    }
    // Unsigned subtraction gives the right interval across a tick wrap. Up to 10 ms the reference
    // stays put, so short polls add up to one longer measurement.
    const uint32_t elapsed = mReadingTime - mLastCheckTime[axis];
    if (elapsed > 10) {
        const double moved = std::fabs(double(mCounts[axis]) - double(mCheckCount[axis]));
        // Counts per second: 500 counts in 20 ms are 25000, an error at a limit of 20000 but not
        // at 25000.
        if (mSlewLimit[axis] > 0 && double(mSlewLimit[axis]) < moved * 1000 / elapsed) {
            AxisBd::mLog.printf("Overslew error on axis %d", int(axis));
            error = true;
        }
        mLastCheckTime[axis] = mReadingTime;
        mCheckCount[axis] = mCounts[axis];
    }
    return error;
}

void EmbeddedManBd::poll()
{
    // One time stamp serves the whole step, so speeds and deadlines agree.
    const uint32_t now = deviceTickCount();
    mReadingTime = now;
    readStatusWords();
    // Tests mStatus, so readStatusWords has to come first.
    const bool pending = isInterruptPending();
    if (!pending)
        latchCounters();
    for (int32_t axis = 0; axis < 4; ++axis) {
        mCounts[axis] = readCounter(axis);
        mScaleErrors[axis] = hasScaleError(axis, 0);
    }
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = double(mCounts[i]) - double(mAccepted[i][0]);
        sum += d * d;
    }
    if (mThresholdSquared <= sum) {
        // mAccepted[i][0] is the last accepted position. Smaller moves leave it alone, so slow
        // motion adds up until it passes the threshold. The unsigned subtraction wraps where a
        // signed one could overflow.
        for (int i = 0; i < 3; ++i) {
            mDisplacement[i] = int32_t(uint32_t(mCounts[i]) - uint32_t(mAccepted[i][0]));
            mAccepted[i][0] = mCounts[i];
        }
    }
    // With the gauge in use, counts, errors and displacement are kept up to date, but no event is
    // reported.
    if (gaugeInUse())
        return;

    if (pending) {
        acknowledgeInterrupt();
        for (int32_t axis = 0; axis < 4; ++axis) {
            if ((mStatus & 1u << (8 + axis)) == 0)
                continue;
            // Axis, then the count with its low word first: 70000 goes as 4464 and 1.
            const uint16_t record[3] = {uint16_t(axis), uint16_t(uint32_t(mCounts[axis])),
                                        uint16_t(uint32_t(mCounts[axis]) >> 16)};
            if (!mReturnFunctions.deliver(kEventReferenceMark, record, 3))
                AxisBd::mLog.printf(
                    "ERROR: Unable to deliver Reference Mark event on axis %d - no registered return function",
                    int(axis));
        }
        if (mProbeSource == 2 && (mStatus & 0x10000) != 0 && later(now, mProbeHoldOff)) {
            // The lock covers the probe level and debounce time. Counts, displacements and errors
            // are copied now, so that the hit reports the moment of touch and not the end of the
            // debounce time.
            std::lock_guard<std::mutex> lock(mSettingsLock);
            mProbeArmed = readProbeInput() == mProbeActiveLevel;
            mProbeDeadline = afterSeconds(now, mDebounceTime);
            for (int i = 0; i < 4; ++i) {
                mEdgeCounts[i] = mCounts[i];
                mEdgeDisplacements[i] = mDisplacement[i];
                mEdgeErrors[i] = mScaleErrors[i];
            }
        }
    }
    if ((mStatus & 0xF0) != 0)
        clearAxisErrors();

    if (manualBoardClient().isOpticalEdgeActive()) {
        // The previous poll's X, Y and time are kept in the tracker's older counts and step time.
        const double dt = double(mReadingTime - mPreviousStepTime);
        // Counts per millisecond: 50 counts in 10 ms give 5, reported below as 5000 per second.
        // The median keeps a single wild sample out of the report.
        double vx = double(mCounts[0]) - double(mAccepted[0][1]);
        double vy = double(mCounts[1]) - double(mAccepted[1][1]);
        if (dt > 1e-12) {
            vx /= dt;
            vy /= dt;
        }
        gSpeedFilters[0].add(vx);
        gSpeedFilters[1].add(vy);
        mAccepted[0][1] = mCounts[0];
        mAccepted[1][1] = mCounts[1];
        mPreviousStepTime = mReadingTime;
        // mProbeDeadline also serves the touch probe, so a running probe debounce holds back an
        // optical edge too.
        if ((mStatus & 0x100000) != 0 && mOpticalEdgeEnabled && later(now, mProbeDeadline)) {
            mOpticalEdgeEnabled = false;
            mProbeDeadline = afterSeconds(now, mDebounceTime);
            for (int i = 0; i < 4; ++i)
                mEdgeCounts[i] = mCounts[i];
            const double speeds[4] = {gSpeedFilters[0].median() * 1000, gSpeedFilters[1].median() * 1000, 0, 0};
            deliverOpticalEdge(mEdgeCounts, mDisplacement, speeds, mScaleErrors);
        }
    }

    if (mProbeArmed) {
        // An input that leaves the active level before the deadline was a bounce, and the touch is
        // dropped without an event.
        if (readProbeInput() != mProbeActiveLevel) {
            mProbeArmed = false;
        } else if (later(now, mProbeDeadline)) {
            deliverProbeEvent(kEventProbe, mEdgeCounts, mEdgeDisplacements, mEdgeErrors);
            mProbeArmed = false;
            mProbeHoldOff = now + mProbeDelayMs;
        }
    }

    // After an edge, no further one is reported until some axis is more than mRearmDistance from
    // mEdgeCounts, so a stage resting on the edge reports once. A touch-probe edge also rewrites
    // mEdgeCounts.
    if (!mOpticalEdgeEnabled) {
        for (int i = 0; i < 4; ++i) {
            if (std::fabs(double(mCounts[i]) - double(mEdgeCounts[i])) > double(mRearmDistance)) {
                mOpticalEdgeEnabled = true;
                break;
            }
        }
    }
}

void EmbeddedManBd::deliverOpticalEdge(const int32_t counts[4], const int32_t displacements[4], const double speeds[4],
                                       const bool errors[4])
{
    if (!mReturnFunctions.has(kEventOpticalEdge)) {
        AxisBd::mLog.printf("ERROR: Unable to deliver AXBD_OPTICAL_EDGE event - no registered return function");
        return;
    }
    // Three groups of four two-word values and one flag make 25 words, within the 31 that DspWords
    // holds.
    DspWords record;
    for (int i = 0; i < 4; ++i)
        record.int32(counts[i]);
    for (int i = 0; i < 4; ++i)
        record.real(double(displacements[i]));
    for (int i = 0; i < 4; ++i)
        record.real(speeds[i]);
    record.word(errors[0] || errors[1] || errors[2] || errors[3] ? 1 : 0);
    mReturnFunctions.deliver(kEventOpticalEdge, record.words(), record.count());
}
