/*
 * Implements what the manual counter boards share, on top of register operations that a concrete
 * board overrides. initializeBoard brings the hardware to a known state and must succeed before
 * the board counts as initialized. After that updateCounts latches and reads the counters and
 * feeds the motion tracker, while getCounts and readReferenceMark hand out the stored result
 * without touching the hardware. deliverProbeEvent packs counts and displacements into a word
 * record for the registered return function.
 */
#include "axisbd/ManualBd.h"

#include "axisbd/AxisBdHw.h"
#include "axisbd/DspWords.h"
#include "devices/DeviceHost.h"

void ManualBd::notOverwritten() { mLog.printf("Error: ManualBd virtual function not overwritten"); }

// The comma expression logs first and then yields the value after it, so an operation that a board
// leaves out still gives its caller a defined answer.
bool ManualBd::checkEncoderVoltages() { return notOverwritten(), false; }
bool ManualBd::isBoardPresent() { return notOverwritten(), false; }
int32_t ManualBd::getBoardType() { return notOverwritten(), kBoardIsaCnc; }
bool ManualBd::is2DBoard() { return notOverwritten(), false; }
bool ManualBd::isOemBoard() { return notOverwritten(), false; }
bool ManualBd::isPciBoard() { return notOverwritten(), false; }
bool ManualBd::isEmulatedBoard() { return notOverwritten(), false; }
double ManualBd::getBoardRevision() { return notOverwritten(), 0.0; }
void ManualBd::resetCounters() { notOverwritten(); }
void ManualBd::setEncoderType(int32_t, int32_t) { notOverwritten(); }
void ManualBd::setInterpolation(int32_t, int32_t) { notOverwritten(); }
void ManualBd::setImpedance(int32_t, int32_t) { notOverwritten(); }
void ManualBd::setEncoderGain(int32_t, int32_t, int32_t) { notOverwritten(); }
void ManualBd::setEncoderOffset(int32_t, int32_t, int32_t) { notOverwritten(); }
bool ManualBd::readEncoderSignals(int32_t, uint16_t&, uint16_t&) { return notOverwritten(), false; }
bool ManualBd::getEncoderVoltages(uint16_t*) { return notOverwritten(), false; }

uint16_t ManualBd::readInputLines() { return notOverwritten(), 0; }
uint16_t ManualBd::readAxisStatus() { return notOverwritten(), 0; }
uint16_t ManualBd::readInterruptStatus() { return notOverwritten(), 0; }
// Tests the probe bit alone: a status of 0x0100 answers true, while 0x0200, a mark captured on
// axis 0, answers false.
bool ManualBd::isInterruptPending() { return (readInterruptStatus() & 0x100) != 0; }
bool ManualBd::hasScaleError(int32_t, uint16_t) { return notOverwritten(), false; }
void ManualBd::latchCounters() { notOverwritten(); }
int32_t ManualBd::readCounter(int32_t) { return notOverwritten(), 0; }
void ManualBd::setReferenceMarkMode(int32_t, bool, bool, bool) { notOverwritten(); }
void ManualBd::configureProbeInterrupt(bool) { notOverwritten(); }
// The event threads join the family with their own change; without them a board reads its
// counters only when updateCounts is called.
bool ManualBd::initializeThreads() { return true; }
void ManualBd::acknowledgeInterrupt() { notOverwritten(); }
void ManualBd::clearAxisErrors() { notOverwritten(); }
bool ManualBd::readProbeInput() { return notOverwritten(), false; }
void ManualBd::enableInterrupts(bool) { notOverwritten(); }

void ManualBd::setLampLevel(int32_t, int32_t) { mLog.printf("Lamp functionality is not supported by this Axis board"); }
void ManualBd::setLampEnables(const bool*) { mLog.printf("Lamp functionality is not supported by this Axis Board"); }

bool ManualBd::registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    return mReturnFunctions.set(index, userData, function);
}

void ManualBd::clearReturnFunction(int32_t index) { mReturnFunctions.clear(index); }

void ManualBd::setProbeDirectionThreshold(double counts)
{
    std::lock_guard<std::mutex> lock(mCountsLock);
    // Kept squared so that updateCounts can compare without a square root: a threshold of 5 is
    // stored as 25, which a step of 3 in X and 4 in Y just reaches.
    mThresholdSquared = counts * counts;
}

void ManualBd::setDebounceTime(double seconds)
{
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mDebounceTime = seconds;
}

void ManualBd::setProbeDelayTime(double seconds)
{
    // The result is cut to whole milliseconds: 0.0129 s gives 12. The test below fails for NaN,
    // which is unequal to itself, and for values whose conversion to int32_t would be undefined.
    const double ms = seconds * 1000;
    std::lock_guard<std::mutex> lock(mSettingsLock);
    // Outside input: a value that does not fit keeps the delay.
    if (ms == ms && ms >= -2147483648.0 && ms < 2147483648.0)
        mProbeDelay = int32_t(ms);
}

void ManualBd::setProbeSource(int32_t source) { mProbeSource = source; }

void ManualBd::setProbeActiveLevel(bool level)
{
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mProbeActiveLevel = level;
}

void ManualBd::setMinimumHitInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(mSettingsLock);
    mMinimumHitInterval = seconds;
}

// Interrupts are enabled only for source 2; with another source even a true argument leaves them
// disabled and the probe interrupt set-up untouched. The acknowledge comes before the enable, so
// that an old request is dealt with first.
void ManualBd::enableProbeInput(bool on)
{
    if (mProbeSource == 2)
        configureProbeInterrupt(on);
    acknowledgeInterrupt();
    enableInterrupts(on && mProbeSource == 2);
}

void ManualBd::configureInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t)
{
    if (line < 0 || line >= kInputLines)
        return;
    mInputLines[line].enabled = enabled;
    mInputLines[line].level = activeHigh;
    mInputLines[line].edgeOnly = edgeTriggered;
}

void ManualBd::startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4], bool,
                                        bool)
{
    // All four axes are programmed on each call, so an axis with search false has its mode written
    // too. The last two arguments are not used.
    for (int32_t axis = 0; axis < 4; ++axis)
        setReferenceMarkMode(axis, search[axis], distanceCoded[axis], reverse[axis]);
}

bool ManualBd::initializeBoard(bool)
{
    // A repeated call succeeds at once and leaves the counters alone. As the flag is set only at
    // the end, a failed attempt runs all the steps again next time.
    if (mInitialized)
        return true;
    // setAxisBdHw must have supplied the hardware object before this call.
    if (mAxisBdHw == nullptr)
        return false;
    if (!mAxisBdHw->initializeHardware()) {
        mLog.printf("ManualBd::initializeBoard: Unable to initialize hardware");
        return false;
    }
    resetCounters();
    initializeDacs();
    const uint16_t word = readInputLines();
    for (int32_t line = 0; line < kInputLines; ++line) {
        const uint8_t state = line < 12 ? uint8_t(word >> line & 1) : 0;
        mInputLines[line].lastReported = state;
        mInputLines[line].current = state;
    }
    initializeLamps();
    // The source must be 2 before the next call, as enableProbeInput reaches
    // configureProbeInterrupt only then; the probe interrupt is thus switched off explicitly.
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
    if (!initializeThreads()) {
        mLog.printf("ManualBd::initializeBoard: Unable to Initialize Threads");
        return false;
    }
    mInitialized = true;
    return true;
}

bool ManualBd::checkA2DSamples()
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        uint16_t first = 0, second = 0;
        if (!readEncoderSignals(axis, first, second)) {
            mLog.printf("ManualBd::checkA2DSamples: Read failure");
            return false;
        }
        // 0x7FFF is the mark for no reading, so a read that reports success can still fail the
        // check. The first bad axis ends it.
        if (first == 0x7FFF || second == 0x7FFF) {
            mLog.printf("ManualBd::checkA2DSamples: Unable to read encoder signals from encoder %d", int(axis));
            return false;
        }
    }
    return true;
}

void ManualBd::updateCounts()
{
    std::lock_guard<std::mutex> lock(mCountsLock);
    // Cleared first, so an axis with a scale error ends at 0 and not at its previous count.
    for (int32_t& c : mCounts)
        c = 0;
    mReadingTime = deviceTickCount();
    // Latching comes before the reads, so that the four counts belong to one moment, the one noted
    // in mReadingTime.
    latchCounters();
    const uint16_t status = readAxisStatus();
    bool ok = true;
    for (int32_t axis = 0; axis < 4; ++axis) {
        if (hasScaleError(axis, status)) {
            mScaleErrors[axis] = true;
            ok = false;
            // The status word was read before the loop, so clearing the errors here does not hide
            // those of later axes.
            clearAxisErrors();
        } else {
            mCounts[axis] = readCounter(axis);
        }
    }
    if (!mFourthAxisEnabled) {
        mScaleErrors[3] = false;
        mCounts[3] = 0;
    }
    if (ok) {
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            // Taken in double because the difference of two int32_t counts can overflow, as
            // 2000000000 minus -2000000000 would.
            const double d = double(mCounts[i]) - double(mAccepted[i][0]);
            sum += d * d;
        }
        // Distance is measured from the last accepted position, not the last reading, so slow
        // motion adds up. With a threshold of 5, two X moves of 3 give 9, below 25, then 36, which
        // is accepted with a displacement of 6.
        if (mThresholdSquared <= sum) {
            mPreviousStepTime = mStepTime;
            mStepTime = mReadingTime;
            for (int i = 0; i < 3; ++i) {
                // Unsigned subtraction wraps, so a counter passing from 2147483647 to -2147483648
                // yields 1.
                mDisplacement[i] = int32_t(uint32_t(mCounts[i]) - uint32_t(mAccepted[i][0]));
                // The older entry must be saved before the newer one is overwritten.
                mAccepted[i][1] = mAccepted[i][0];
                mAccepted[i][0] = mCounts[i];
            }
        }
    } else {
        // A scale error drops the motion history: no direction remains, both step times are equal,
        // and the next distance is measured from 0.
        mStepTime = mReadingTime;
        mPreviousStepTime = mReadingTime;
        for (int i = 0; i < 3; ++i) {
            mDisplacement[i] = 0;
            mAccepted[i][0] = 0;
            mAccepted[i][1] = 0;
        }
    }
}

bool ManualBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    std::lock_guard<std::mutex> lock(mCountsLock);
    for (int i = 0; i < 4; ++i) {
        counts[i] = mCounts[i];
        second[i] = mDisplacement[i];
        errors[i] = mScaleErrors[i];
        // Reading clears the flag. readReferenceMark clears the same flags, so whichever is called
        // first gets the error.
        mScaleErrors[i] = false;
    }
    return true;
}

bool ManualBd::readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value)
{
    if (axis < 0 || axis > 3)
        return false;
    std::lock_guard<std::mutex> lock(mCountsLock);
    count = mCounts[axis];
    flag = mScaleErrors[axis];
    mScaleErrors[axis] = false;
    // The value is the tick count of the last updateCounts, and the count is from that reading
    // too. A bad axis leaves all three outputs unwritten.
    value = double(mReadingTime);
    return true;
}

void ManualBd::deliverProbeEvent(int32_t index, const int32_t counts[3], const int32_t displacements[3],
                                 const bool errors[3])
{
    if (!mReturnFunctions.has(index)) {
        mLog.printf("ERROR: Unable to deliver Probe event - no registered return function");
        return;
    }
    // The order is fixed, as the receiver gets bare words: four integers and four reals of two
    // words each, then the error word, 17 in all. The fourth integer and real are always 0.
    DspWords record;
    for (int i = 0; i < 3; ++i)
        record.int32(counts[i]);
    record.int32(0);
    for (int i = 0; i < 3; ++i)
        record.real(double(displacements[i]));
    record.real(0.0);
    // One bit per axis: errors on the first and third give 1 + 4 = 5.
    record.word((errors[0] ? 1 : 0) | (errors[1] ? 2 : 0) | (errors[2] ? 4 : 0));
    mReturnFunctions.deliver(index, record.words(), record.count());
}
