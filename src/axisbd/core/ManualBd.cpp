/*
 * Keeps the newest counts, the motion tracker, the probe and input-line settings and the start-up
 * sequence that manual boards share, on top of register operations a concrete board overrides.
 * initializeBoard brings up the hardware, seeds the line states, checks the encoder signals and
 * starts the threads last. From then on updateCounts, run by the Event Handle thread, refreshes
 * the shared state under the counts lock, while getCounts and readReferenceMark hand out that
 * stored reading without touching the board. Probe hits and reference marks leave through the
 * return functions as arrays of 16-bit words.
 */
#include "axisbd/core/ManualBd.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/DspWords.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace bd = platform::boarddrv;

namespace {

uint32_t systemTickMs()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the tick wraps after about 49.7 days; elapsed times must
    // be taken as uint32_t differences.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void putInt32(uint16_t* words, int32_t value)
{
    // Low word first: 65538 (0x00010002) is stored as 2, then 1. Going through uint32_t gives
    // negative values their two's complement bits.
    words[0] = uint16_t(uint32_t(value));
    words[1] = uint16_t(uint32_t(value) >> 16);
}

void putFloat(uint16_t* words, double value)
{
    DspWords w;
    w.real(value);
    words[0] = w.words()[0];
    words[1] = w.words()[1];
}

}  // namespace

// A last resort for a board that has not stopped its threads itself; a repeated stop finds no
// events and returns at once.
ManualBd::~ManualBd() { stopThreads(); }

bool ManualBd::initializeThreads() { return mThreads.start(); }
void ManualBd::stopThreads() { mThreads.stop(); }

void ManualBd::notOverwritten() { mLog.printf("Error: ManualBd virtual function not overwritten"); }

uint32_t ManualBd::now() const
{
    // Loaded once, so the null test and the call use the same pointer even if setTickSource
    // changes it in between.
    TickSource source = mTickSource.load();
    return source != nullptr ? source() : systemTickMs();
}

void ManualBd::trace(const char* format, ...)
{
    if (!mLogging.load())
        return;
    char text[AxBdLog::kMaxMessage];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not taken as a format again.
    mLog.printf("%s", text);
}

bool ManualBd::checkA2DSamples()
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        uint16_t first = 0;
        uint16_t second = 0;
        if (!readEncoderSignals(axis, first, second)) {
            mLog.printf("ManualBd::checkA2DSamples: Read failure");
            return false;
        }
        // A successful read can still carry 0x7FFF, which counts as unreadable in either signal
        // and ends the check at that axis.
        if (first == 0x7FFF || second == 0x7FFF) {
            mLog.printf("ManualBd::checkA2DSamples: Unable to read encoder signals from encoder %d", int(axis));
            return false;
        }
    }
    return true;
}

// The comma operator logs first and then yields false, so a board that does not override this
// fails initializeBoard.
bool ManualBd::checkEncoderVoltages() { return notOverwritten(), false; }

bool ManualBd::initializeBoard(bool)
{
    // Set at the very end alone, so a failed attempt can be repeated from the start and a second
    // call after success changes nothing.
    if (mInitialized)
        return true;
    if (mAxisBdHw == nullptr)
        return false;
    if (!mAxisBdHw->initializeHardware()) {
        mLog.printf("ManualBd::initializeBoard: Unable to initialize hardware");
        return false;
    }
    resetCounters();
    initializeDacs();
    const uint16_t lines = readInputLines();
    {
        std::lock_guard<std::mutex> lock(mSettingsLock);
        for (int32_t n = 0; n < kInputLines; ++n) {
            const bool state = n < 12 && (lines >> n & 1) != 0;
            mInputLines[n].lastReported = state;
            mInputLines[n].current = state;
        }
    }
    initializeLamps();
    // The source must be set before enableProbeInput, which configures the probe interrupt for
    // source 2 alone. Interrupts are then off while the checks below run.
    setProbeSource(2);
    enableProbeInput(false);
    if (!checkA2DSamples()) {
        mLog.printf("ManualBd::initializeBoard: A2D Sampling failure");
        return false;
    }
    if (!checkEncoderVoltages()) {
        mLog.printf("ManualBd::initializeBoard: Encoder Voltages failure");
        return false;
    }
    // Started last because the threads read counters, probe and lines as soon as they run, and so
    // need the hardware and line states set up above.
    if (!initializeThreads()) {
        mLog.printf("ManualBd::initializeBoard: Unable to Initialize Threads");
        return false;
    }
    mInitialized = true;
    return true;
}

bool ManualBd::isBoardPresent() { return notOverwritten(), false; }
int32_t ManualBd::getBoardType() { return notOverwritten(), kBoardIsaCnc; }
bool ManualBd::is2DBoard() { return notOverwritten(), false; }
bool ManualBd::isOemBoard() { return notOverwritten(), false; }
bool ManualBd::isPciBoard() { return notOverwritten(), false; }
bool ManualBd::isEmulatedBoard() { return notOverwritten(), false; }
double ManualBd::getBoardRevision() { return notOverwritten(), 0.0; }

// While the board's threads run, the function is called on the Event Handle or Polling thread, not
// on the thread that registered it.
bool ManualBd::registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    return mReturnFunctions.set(index, userData, function);
}

void ManualBd::clearReturnFunction(int32_t index) { mReturnFunctions.clear(index); }

void ManualBd::resetCounters() { notOverwritten(); }
void ManualBd::setEncoderType(int32_t, int32_t) { notOverwritten(); }
void ManualBd::setInterpolation(int32_t, int32_t) { notOverwritten(); }
void ManualBd::setImpedance(int32_t, int32_t) { notOverwritten(); }
void ManualBd::setEncoderGain(int32_t, int32_t, int32_t) { notOverwritten(); }
void ManualBd::setEncoderOffset(int32_t, int32_t, int32_t) { notOverwritten(); }

void ManualBd::setProbeDirectionThreshold(double counts)
{
    std::lock_guard<std::mutex> lock(mCountsLock);
    // Stored squared so that updateCounts can compare a sum of squares without taking a root: 5
    // counts become 25.
    mThresholdSquared = counts * counts;
}

void ManualBd::setDebounceTime(double seconds)
{
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mDebounceTime = seconds;
}

void ManualBd::setProbeDelayTime(double seconds)
{
    // Settings hold sane values; a hostile one must not make the conversion undefined.
    const double ms = seconds * 1000.0;
    std::lock_guard<std::mutex> lock(mSettingsLock);
    // NaN fails the first comparison and gives 0, as negative and too large values do. Fractions
    // are cut off: 0.0015 s is 1.5 ms and is stored as 1.
    mProbeDelayMs = ms >= 0.0 && ms < 4294967295.0 ? uint32_t(ms) : 0;
}

void ManualBd::setProbeSource(int32_t source) { mProbeSource.store(source); }

void ManualBd::enableProbeInput(bool on)
{
    // With any source other than 2 the interrupts end up disabled, even when on is true.
    const bool touchProbe = probeSource() == 2;
    if (touchProbe)
        configureProbeInterrupt(on);
    // Acknowledged before enabling, so that an interrupt left from earlier is not taken for a new
    // one.
    acknowledgeInterrupt();
    enableInterrupts(on && touchProbe);
}

void ManualBd::configureInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t)
{
    // A line number outside 0-19 is ignored without a log entry.
    if (line < 0 || line >= kInputLines)
        return;
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mInputLines[line].enabled = enabled;
    mInputLines[line].level = activeHigh;
    mInputLines[line].edgeOnly = edgeTriggered;
}

void ManualBd::setLampLevel(int32_t, int32_t) { mLog.printf("Lamp functionality is not supported by this Axis board"); }

void ManualBd::setLampEnables(const bool*) { mLog.printf("Lamp functionality is not supported by this Axis Board"); }

void ManualBd::startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4], bool,
                                        bool)
{
    for (int32_t axis = 0; axis < 4; ++axis)
        setReferenceMarkMode(axis, search[axis], distanceCoded[axis], reverse[axis]);
}

bool ManualBd::readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value)
{
    if (axis < 0 || axis > 3)
        return false;
    std::lock_guard<std::mutex> lock(mCountsLock);
    count = mCounts[axis];
    flag = mScaleErrors[axis];
    // Reading consumes the flag, here and in getCounts: whichever call comes first sees the error,
    // and the other sees it again after updateCounts finds a new one.
    mScaleErrors[axis] = false;
    value = double(mReadingTime);
    return true;
}

bool ManualBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    // One lock over the whole copy keeps counts and displacements from the same reading;
    // updateCounts fills the displacement for axes 0-2.
    std::lock_guard<std::mutex> lock(mCountsLock);
    for (int32_t i = 0; i < 4; ++i) {
        counts[i] = mCounts[i];
        second[i] = mDisplacement[i];
        errors[i] = mScaleErrors[i];
        mScaleErrors[i] = false;
    }
    return true;
}

bool ManualBd::readEncoderSignals(int32_t, uint16_t&, uint16_t&) { return notOverwritten(), false; }
bool ManualBd::getEncoderVoltages(uint16_t*) { return notOverwritten(), false; }

void ManualBd::setFourthAxisEnabled(bool on)
{
    std::lock_guard<std::mutex> lock(mCountsLock);
    mFourthAxisEnabled = on;
}

void ManualBd::setProbeActiveLevel(bool high)
{
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mProbeActiveLevel = high;
}

void ManualBd::setMinimumHitInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mMinimumHitInterval = seconds;
}

bool ManualBd::probeActiveLevel()
{
    // The mutex is not recursive, so a caller must not already hold the settings lock;
    // onEventTimeout asks for the level before locking.
    std::lock_guard<std::mutex> lock(mSettingsLock);
    return mProbeActiveLevel;
}

// Takes one reading of all axes and moves the tracker on when the stage has travelled far enough.
// It holds the counts lock throughout, register access included, so callers must not hold that
// lock.
void ManualBd::updateCounts()
{
    std::lock_guard<std::mutex> lock(mCountsLock);
    // Cleared first, so an axis with a scale error shows 0 rather than its previous count.
    for (int32_t& c : mCounts)
        c = 0;
    mReadingTime = now();
    // Latching precedes the reads so that the four counters belong to the same moment.
    latchCounters();
    const uint16_t status = readAxisStatus();
    bool ok = true;
    for (int32_t axis = 0; axis < 4; ++axis) {
        if (hasScaleError(axis, status)) {
            mScaleErrors[axis] = true;
            ok = false;
            clearAxisErrors();
        } else {
            mCounts[axis] = readCounter(axis);
        }
    }
    if (!mFourthAxisEnabled) {
        mScaleErrors[3] = false;
        mCounts[3] = 0;
    }
    // One faulty axis makes the distance meaningless, so the tracker restarts: no direction, both
    // step times at this reading, and accepted points at zero.
    if (!ok) {
        mStepTime = mReadingTime;
        mPreviousStepTime = mReadingTime;
        for (int32_t axis = 0; axis < 3; ++axis) {
            mDisplacement[axis] = 0;
            mAccepted[axis][0] = 0;
            mAccepted[axis][1] = 0;
        }
        return;
    }
    double sum = 0.0;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // Subtracting in 64 bits avoids overflow: 2000000000 minus -2000000000 does not fit in 32
        // bits.
        const double d = double(int64_t(mCounts[axis]) - mAccepted[axis][0]);
        sum += d * d;
    }
    // Too small a move leaves the last direction standing. With a threshold of 5 a move of (3, 4,
    // 0) gives 25 <= 25 and is accepted, while (3, 3, 0) gives 18 and is not. The distance is
    // measured from the last accepted point, so slow motion adds up over readings until it counts.
    if (!(mThresholdSquared <= sum))
        return;
    mPreviousStepTime = mStepTime;
    mStepTime = mReadingTime;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // The count difference wraps as the board's 32-bit counter does.
        mDisplacement[axis] = int32_t(uint32_t(mCounts[axis]) - uint32_t(mAccepted[axis][0]));
        // The old point must be saved before the next line replaces it.
        mAccepted[axis][1] = mAccepted[axis][0];
        mAccepted[axis][0] = mCounts[axis];
    }
}

void ManualBd::deliverProbeEvent(int32_t index, const int32_t counts[3], const int32_t displacement[3],
                                 const bool errors[3])
{
    if (!mReturnFunctions.has(index)) {
        mLog.printf("ERROR: Unable to deliver Probe event - no registered return function");
        return;
    }
    // Words 0-5 hold the three counts, 8-13 the displacements as floats, 14-15 a float zero and 16
    // the error bits; 6-7 stay zero. Axis 2 thus has its count at 4-5 and its displacement at
    // 12-13, and errors on axes 0 and 2 give status 5.
    uint16_t record[17] = {};
    uint16_t status = 0;
    for (int32_t axis = 0; axis < 3; ++axis) {
        putInt32(record + 2 * axis, counts[axis]);
        putFloat(record + 8 + 2 * axis, double(displacement[axis]));
        if (errors[axis])
            status |= uint16_t(1 << axis);
    }
    putFloat(record + 14, 0.0);
    record[16] = status;
    // Tested again because the function may have been cleared since the check at the top.
    if (!mReturnFunctions.deliver(index, record, 17))
        mLog.printf("ERROR: Unable to deliver Probe event - no registered return function");
}

void ManualBd::checkReferenceMarks()
{
    const uint16_t status = readInterruptStatus();
    // One reading serves all axes found in the status. It takes the counts lock itself, so it runs
    // before the lock below.
    updateCounts();
    for (int32_t axis = 0; axis < 4; ++axis) {
        // Axis 0 sits at bit 9: a status of 0x0400 has bit 10 set and reports axis 1.
        if ((status >> (9 + axis) & 1) == 0)
            continue;
        trace("Ref Mark Capture 1");
        int32_t count;
        {
            // Held just for the copy, so the return function called below can use getCounts
            // without blocking on this lock.
            std::lock_guard<std::mutex> lock(mCountsLock);
            count = mCounts[axis];
        }
        uint16_t record[3] = {uint16_t(axis)};
        putInt32(record + 1, count);
        if (!mReturnFunctions.deliver(kEventReferenceMark, record, 3))
            mLog.printf("ERROR: Unable to deliver Reference Mark event - no registered return function");
        trace("Reference Mark on Axis #%d, Count value = %ld", int(axis), long(count));
    }
}
