/*
 * Programs the optical edge sensor through the CNC board and finds the settings it needs by
 * experiment. Settings are two pots, four DAC channels and a selector; the searches change one of
 * them, wait for it to settle and watch whether the board reports dark or light. Teaching stores
 * the levels found in a magnification's record, which OE_Initialize later writes back to the
 * sensor. The distance calibration first measures the usable range of the reference, then moves
 * the reference until the measured size agrees with the standard. gOeHardware, set by the
 * detection, gates the sensor writes, and gOeDistCal carries the calibration from one call to the
 * next.
 */
#include "probes/core/OpticalEdgeHardware.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "devices/DeviceHost.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"

#include "SetupSettingsKeys.inc"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

bool gOeHardware = false;
MagOeData gOeTeachData;
OeDistCal gOeDistCal;

namespace {

constexpr uint32_t kOeWaitStateMs = 34;
constexpr uint32_t kOeSettleUs = 2000;
constexpr uint32_t kOeProgramUs = 4300;
constexpr uint32_t kOeSearchHoldUs = 4800;

bool onCncBoard() { return gAxisBd != nullptr && gCncBd != nullptr && gAxisBd->isCncBoard(); }

// Null until the detection has found the sensor board. The setters then only log; SetEdgePot still
// returns 1, while SetDACOutput and SetEdgeSelector return 0.
CncBd* sensorBoard() { return gOeHardware && onCncBoard() ? gCncBd : nullptr; }

// 0 means that the resolution is unknown: OE_Initialize then leaves the debounce distance alone,
// and DistCalIterate has no tolerance left.
double xResolution() { return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(0) : 0.0; }

// A stored debounce value that is not a finite, non-negative number takes its default.
double debounceSetting(const SettingKey<double>& key)
{
    const double value = key.read();
    if (std::isfinite(value) && value >= 0.0)
        return value;
    gOtLog << "OE_Initialize: " << key.key << " not usable, " << key.byDefault << " taken" << '\n';
    return key.byDefault;
}

// Kind 1 is the screen offset, 2 the screen gain and any other the reference gain, on the same
// channels that OE_Initialize writes.
int32_t dacChannelOfKind(int32_t kind) { return kind == 1 ? 0 : kind == 2 ? 1 : 3; }

// A pot as a divisor: stored records may hold anything.
int32_t potSteps(int32_t pot) { return std::clamp(pot, 0, 255) + 1; }

// The first correction halves toward the level that moves the measured size toward the standard.
int32_t halvingTarget(bool inLight)
{
    const OeDistCal& c = gOeDistCal;
    // In light a standard larger than the measured size leads to the light limit, in the dark to
    // the dark limit; a smaller or equal standard turns both around.
    const bool growing = c.mStandardSize > c.mMeasuredSize;
    return (inLight ? growing : !growing) ? c.mLightMax : c.mDarkMin;
}

}  // namespace

int32_t SetEdgePot(int32_t value, int32_t pot)
{
    gOtLog << "SetEdgePot pot=" << pot << " value=" << value << '\n';
    if (CncBd* board = sensorBoard())
        board->edge().setOePot(pot == 1, value);
    return 1;
}

int32_t SetDACOutput(int32_t channel, int32_t value)
{
    gOtLog << "SetDACOutput channel=" << channel << " value=" << value << '\n';
    CncBd* board = sensorBoard();
    return board != nullptr && board->edge().setOeDac(channel, value) ? 1 : 0;
}

int32_t SetEdgeSelector(int32_t value)
{
    gOtLog << "SetEdgeSelector value=" << value << '\n';
    CncBd* board = sensorBoard();
    return board != nullptr && board->edge().setOeSelector(value) ? 1 : 0;
}

// Waits at least the time asked for, in whole millisecond ticks. As the first tick may be nearly
// over at the start, 2000 microseconds end only when the third tick has passed, and 4300 with the
// fifth. The unsigned difference stays right when the tick counter wraps, and the 64-bit product
// cannot overflow.
void OeDelayMicroseconds(uint32_t microseconds)
{
    const uint32_t start = deviceTickCount();
    while (uint64_t(deviceTickCount() - start) * 1000u <= microseconds)
        deviceSleep(1);
}

// Without a CNC board, or when the status cannot be read, the answer is dark. A wait for dark then
// succeeds at once, and a wait for light runs into its time limit.
bool OeIsDark()
{
    if (!onCncBoard())
        return true;
    uint16_t words[5] = {};
    return !gCncBd->getEdgeStatus(words) || words[1] == 0;
}

bool OeWaitForState(bool state)
{
    const uint32_t start = deviceTickCount();
    for (;;) {
        // The state is tested before the time, so a state that is already there returns without
        // any sleep.
        if (OeIsDark() == state)
            return true;
        if (deviceTickCount() - start >= kOeWaitStateMs)
            return false;
        deviceSleep(1);
    }
}

// Halves the range on the assumption that the state holds above some level and not below it. The
// results run from 1 to 4094: a state that holds everywhere leads down to 0, which is returned as
// 1, and one that never holds ends at 4094. The channel is left at the last level tried, not set
// to the result.
int32_t OeFindDacThreshold(int32_t channel, bool state)
{
    int32_t value = 2048;
    int32_t low = 0;
    int32_t high = 4095;
    for (;;) {
        SetDACOutput(channel, value);
        deviceSleep(2);
        if (OeIsDark() == state)
            high = value;
        else
            low = value;
        const int32_t next = (low + high) / 2;
        if (next == value)
            return next == 0 ? 1 : next;
        value = next;
    }
}

// Builds the pot value from the highest bit down and keeps a bit if the DAC threshold with it lies
// below the middle, 2048. If 128 is kept and 192 fails, the next trial is 160. Each of the eight
// trials runs a whole DAC search of about 12 steps at 2 ms, so a call sleeps for roughly 0.2 s.
int32_t OeFindPot(int32_t pot, bool state)
{
    const int32_t channel = pot == 1 ? 1 : 3;
    int32_t bits = 0;
    for (int32_t c = 128; c >= 1; c >>= 1) {
        SetEdgePot(bits | c, pot);
        if (OeFindDacThreshold(channel, state) < 2048)
            bits |= c;
    }
    // The last trial may have left a rejected bit in the pot, so the result is written once more.
    SetEdgePot(bits, pot);
    return bits;
}

// Finds both edges of the band in which the sensor flickers and settles in its middle. The first
// pass goes up wherever the state still shows up within the wait, the second goes down wherever
// the opposite does. If the state is steady below 1000, the opposite steady above 1040 and both
// appear in between, first comes to about 1040, second to about 1000 and the result to about 1020.
int32_t OeMeasureThresholds(int32_t kind, bool state, int32_t& first, int32_t& second)
{
    if (!gOeHardware) {
        first = second = 2048;
        return 2048;
    }
    const int32_t channel = dacChannelOfKind(kind);
    int32_t low = 0;
    int32_t high = 4095;
    int32_t last = 0;
    int32_t mid = 0;
    while (high > low) {
        mid = (high + low) / 2;
        SetDACOutput(channel, mid);
        OeDelayMicroseconds(kOeSettleUs);
        if (OeWaitForState(state))
            low = mid;
        else
            high = mid;
        // With neighbouring bounds the midpoint falls back on the lower one: 5 and 6 give 5 again
        // and again. Without this exit the loop would not end.
        if (mid == last)
            break;
        last = mid;
    }
    first = mid;
    low = 0;
    // The upper bound lies one above the DAC's range so that the rounded-down midpoint can reach
    // 4095.
    high = 4096;
    while (high > low) {
        mid = (high + low) / 2;
        SetDACOutput(channel, mid);
        OeDelayMicroseconds(kOeSettleUs);
        if (OeWaitForState(!state))
            high = mid;
        else
            low = mid;
        if (mid == last)
            break;
        last = mid;
    }
    second = mid;
    const int32_t result = int32_t(uint16_t((first + second) / 2));
    // The channel is left at the result and settled, so callers that teach a level need not write
    // it again.
    SetDACOutput(channel, result);
    OeDelayMicroseconds(kOeSettleUs);
    return result;
}

int32_t OeMeasureThreshold(int32_t kind, bool state)
{
    int32_t first = 0;
    int32_t second = 0;
    return OeMeasureThresholds(kind, state, first, second);
}

// On a CNC board the edges come in through the board's own detector, so the ordinary probe input
// is switched off; on other boards that input is the way in and is switched on.
void OeEnableInput()
{
    if (gAxisBd == nullptr)
        return;
    gAxisBd->setProbeSource(1);
    if (!onCncBoard()) {
        gAxisBd->enableProbeInput(true);
        return;
    }
    gCncBd->settings().invertEdgeInputs(true, true, false);
    gCncBd->settings().enableEdge(true);
    gCncBd->edge().enableOeDetector(true);
    gAxisBd->enableProbeInput(false);
}

void OE_Initialize(const MagOeData& data)
{
    gOtLog << "OE_Initialize" << '\n';
    if (!gOeHardware)
        return;
    SetEdgePot(data.mScreenPot, 1);
    SetEdgePot(data.mReferencePot, 0);
    SetDACOutput(0, data.mScreenOffset);
    SetDACOutput(1, data.mScreenGain);
    SetDACOutput(2, 1023);
    SetDACOutput(3, data.mReferenceGain);
    SetEdgeSelector(3);
    OeDelayMicroseconds(kOeProgramUs);
    OeEnableInput();
    // A CNC board needs a non-null gAxisBd, but the debounce time applies to other boards too, so
    // the pointer is tested by itself.
    if (gAxisBd != nullptr)
        gAxisBd->setDebounceTime(debounceSetting(SetupSettingsKeys::kOeDebounceTime));
    const double resolution = xResolution();
    if (resolution > 0.0 && onCncBoard()) {
        // The distance becomes whole encoder counts, with 2 as the least: 0.01 at a resolution of
        // 0.004 is 2.5 and gives 2, and 0.001 gives 0 and is raised to 2. The upper limit is
        // tested on the double, because converting a value beyond the range of int32_t is
        // undefined.
        const double counts = std::trunc(debounceSetting(SetupSettingsKeys::kOeDebounceDistance) / resolution);
        gCncBd->edge().setOpticalEdgeDebounceDistance(
            counts >= double(INT32_MAX) ? INT32_MAX : std::max(int32_t(counts), int32_t{2}));
    }
}

bool OeDetectBoard()
{
    // The manual class, camera-less on the embedded board that reads the gauge box (which gives
    // positions only), has no edge sensor; a video unit there keeps the sensor to switch to.
    if (gAxisBd != nullptr && gAxisBd->isEmbeddedBoard() && !gAxisBd->isCncBoard() &&
        gSystemConfig.isGaugeConfigured() && !gSystemConfig.isVedEnabled())
        return false;
    // Here true does not imply gOeHardware: with other boards the edge counts as present while the
    // functions that program the sensor stay idle.
    if (!onCncBoard() || !gAxisBd->isPciBoard())
        return true;
    uint16_t revision = 0;
    if (!gCncBd->isOeBoardInstalled(revision))
        return false;
    gOtLog << "OE Board found, revision = " << revision << '\n';
    gOeHardware = true;
    return true;
}

// The measurement leaves the screen offset channel at the level it stores, so the light stages
// that follow work with it. Without the sensor the stored offset is 2048.
void TeachInsideDark(MagOeData& data)
{
    gOtLog << "TeachInsideDark" << '\n';
    SetEdgeSelector(0);
    data.mScreenOffset = OeMeasureThreshold(1, false);
}

namespace {

// The reference channel while the sensor sees light, its pot brought down when saturated.
void teachReference(MagOeData& data)
{
    SetEdgeSelector(2);
    data.mReferenceGain = OeMeasureThreshold(3, true);
    // Only a saturated gain changes the pot. As the gain depends on the pot, it is measured again
    // after the search; otherwise the record keeps the reference pot it came with.
    if (data.mReferenceGain >= kOeSaturated) {
        data.mReferencePot = OeFindPot(0, false);
        data.mReferenceGain = OeMeasureThreshold(3, true);
    }
    SetEdgeSelector(3);
}

// The screen pot searched with the gain held high, then the screen gain at that pot.
void teachScreenPot(MagOeData& data)
{
    // The pot search moves the gain channel itself and leaves it at some trial level, so the gain
    // has to be measured afterwards, at the pot found.
    SetDACOutput(1, kOeSearchHold);
    OeDelayMicroseconds(kOeProgramUs);
    data.mScreenPot = OeFindPot(1, true);
    data.mScreenGain = OeMeasureThreshold(2, false);
}

}  // namespace

// twoStage goes both ways: the caller can ask for two stages, and a gain that is saturated or too
// weak forces them. In that case the reference is not taught here but in TeachInsideLight2, so the
// caller has to look at the flag after the call.
void TeachInsideLight1(MagOeData& data, bool& twoStage)
{
    gOtLog << "TeachInsideLight1" << '\n';
    if (!gOeHardware)
        return;
    SetEdgeSelector(1);
    data.mScreenGain = OeMeasureThreshold(2, false);
    if (data.mScreenGain >= kOeSaturated || data.mScreenGain < kOeWeak) {
        gOtLog << "TeachInsideLight1 FORCE two stage" << '\n';
        twoStage = true;
    }
    if (twoStage) {
        gOtLog << "TeachInsideLight1 two stage" << '\n';
        teachScreenPot(data);
        return;
    }
    teachReference(data);
}

// Searches the screen pot afresh under the present light instead of keeping the first stage's
// value, then teaches the reference that the first stage left out.
void TeachInsideLight2(MagOeData& data)
{
    gOtLog << "TeachInsideLight2" << '\n';
    if (!gOeHardware)
        return;
    SetEdgeSelector(1);
    teachScreenPot(data);
    teachReference(data);
}

// Takes quick single-search readings from fixed starting pots and searches a pot only if its gain
// is saturated. The screen offset in the record is not touched, with or without the sensor.
void OeReadLiveSettings(MagOeData& data)
{
    if (!gOeHardware) {
        data.mScreenGain = 2047;
        data.mReferenceGain = 2047;
        data.mScreenPot = 133;
        data.mReferencePot = 255;
        return;
    }
    SetDACOutput(0, 2048);
    SetDACOutput(2, 1024);
    SetEdgeSelector(1);
    data.mScreenPot = 133;
    SetEdgePot(data.mScreenPot, 1);
    data.mReferencePot = 255;
    SetEdgePot(data.mReferencePot, 0);
    data.mScreenGain = OeFindDacThreshold(1, true);
    if (data.mScreenGain >= kOeSaturated) {
        data.mScreenPot = OeFindPot(1, true);
        data.mScreenGain = OeFindDacThreshold(1, true);
    }
    SetEdgeSelector(5);
    data.mReferenceGain = OeFindDacThreshold(3, true);
    SetEdgeSelector(2);
    if (data.mReferenceGain >= kOeSaturated) {
        // The reference is read with selector 5, and selector 2 is put back after each reading;
        // the search therefore has to switch to 5 again.
        SetEdgeSelector(5);
        data.mReferencePot = OeFindPot(0, true);
        data.mReferenceGain = OeFindDacThreshold(3, true);
        SetEdgeSelector(2);
    }
}

namespace {

// The reference thresholds at full pot; out of range, the pot comes down with the DAC held.
// Gives the pot in force and both bounds.
int32_t measureReference(int32_t& first, int32_t& second)
{
    int32_t pot = 255;
    SetEdgePot(pot, 0);
    // At full pot a level needs no scaling. If it lies out of range, the lower pot is returned
    // with the new bounds, because the callers need both to scale the level back.
    if (OeMeasureThresholds(3, false, first, second) >= kOeRefOutOfRange) {
        SetDACOutput(3, kOeSearchHold);
        OeDelayMicroseconds(kOeSearchHoldUs);
        pot = OeFindPot(0, false);
        OeMeasureThresholds(3, false, first, second);
    }
    return pot;
}

}  // namespace

void DistCalGetLightMax()
{
    gOtLog << "DistCalGetLightMax" << '\n';
    SetEdgeSelector(3);
    OeDelayMicroseconds(kOeProgramUs);
    int32_t first = 0;
    int32_t second = 0;
    OeMeasureThresholds(3, false, first, second);
    const int32_t pot = measureReference(first, second);
    // Scaled to what the level would be at full pot, so that values taken at different pots can be
    // compared: 2000 at pot 127 counts as 4000, and at pot 255 a level stays as it is.
    gOeDistCal.mLightMax = first * 256 / (pot + 1);
    gOtLog << "DistCalGetLightMax light_max=" << gOeDistCal.mLightMax << '\n';
}

void DistCalGetDarkMin(const MagOeData& data)
{
    gOtLog << "DistCalGetDarkMin" << '\n';
    int32_t first = 0;
    int32_t second = 0;
    const int32_t pot = measureReference(first, second);
    gOeDistCal.mDarkMin = second * 256 / (pot + 1);
    // The measurement has moved both the reference level and its pot, so the record's values are
    // put back before the calibration goes on measuring sizes.
    SetDACOutput(3, data.mReferenceGain);
    OeDelayMicroseconds(kOeProgramUs);
    SetEdgePot(data.mReferencePot, 0);
    gOeDistCal.mTotalRefGain = data.mReferenceGain * 256 / potSteps(data.mReferencePot);
    gOtLog << "DistCalGetDarkMin dark_min=" << gOeDistCal.mDarkMin << '\n';
    gOtLog << "DistCalGetDarkMin tot_ref_gain=" << gOeDistCal.mTotalRefGain << '\n';
}

// Writes the new reference to the sensor and to the record alike, so the two agree. If the
// reference is beyond the range, the pot is lowered and mNewRef becomes the level held on the DAC,
// which the next DistCalIterate starts from.
void DistCalApplyRef(MagOeData& data)
{
    OeDistCal& c = gOeDistCal;
    if (c.mNewRef > kOeRefOutOfRange) {
        data.mReferencePot = data.mReferenceGain * 255 / c.mNewRef;
        SetEdgePot(data.mReferencePot, 0);
        c.mNewRef = kOeSearchHold;
    }
    data.mReferenceGain = c.mNewRef;
    SetDACOutput(3, c.mNewRef);
    OeDelayMicroseconds(kOeProgramUs);
}

void DistCalDump(const MagOeData& d)
{
    const OeDistCal& c = gOeDistCal;
    gOtLog.printf("***** Dist Cal Values *****");
    gOtLog.printf("Light Max: %d, Dark Min: %d", int(c.mLightMax), int(c.mDarkMin));
    gOtLog.printf("Ref Gain Start: %d, Last: %d, New: %d", int(c.mTotalRefGain), int(c.mLastRef), int(c.mNewRef));
    gOtLog.printf("Size Measured: %.4f, Standard: %.4f, Last: %.4f", c.mMeasuredSize, c.mStandardSize,
                  c.mLastMeasuredSize);
    gOtLog.printf("Screen Offset: %d, Gain: %d, Pot: %d", int(d.mScreenOffset), int(d.mScreenGain), int(d.mScreenPot));
    gOtLog.printf("Ref Gain: %d, Pot: %d", int(d.mReferenceGain), int(d.mReferencePot));
    gOtLog.printf("***************************");
}

// The first correction has only one size to go by, so it goes halfway to a limit: a reference of
// 2000 with the light limit of 3000 as target becomes 2500. The light and dark limits, the total
// reference gain and the standard size must be set before. Together with the next size this gives
// DistCalIterate its two points.
void DistCalCalculate(MagOeData& data, double measuredSize)
{
    OeDistCal& c = gOeDistCal;
    c.mLastRef = c.mTotalRefGain;
    c.mMeasuredSize = measuredSize;
    DistCalDump(data);
    if (!gOeHardware)
        return;
    const bool inLight = !OeIsDark();
    gOtLog << "DistCalCalculate in_light=" << int(inLight) << '\n';
    c.mNewRef = (c.mTotalRefGain + halvingTarget(inLight)) / 2;
    gOtLog << "DistCalCalculate new_ref=" << c.mNewRef << '\n';
    DistCalApplyRef(data);
}

// Draws a line through the last two references and their sizes and goes to where it meets the
// standard. If 2000 gave 9.990 and 2500 gave 9.996, a standard of 10.000 leads to 2500 + 500 *
// 0.004 / 0.006, cut to 2833. True means finished: the size is within two encoder steps of the
// standard, or there is no sensor to adjust.
bool DistCalIterate(MagOeData& data, double measuredSize)
{
    // The last reference stays the one the last measured size was taken with.
    OeDistCal& c = gOeDistCal;
    c.mLastMeasuredSize = c.mMeasuredSize;
    c.mMeasuredSize = measuredSize;
    DistCalDump(data);
    if (!gOeHardware || std::fabs(c.mMeasuredSize - c.mStandardSize) <= 2.0 * xResolution())
        return true;
    double reference = 0.0;
    const double change = c.mMeasuredSize - c.mLastMeasuredSize;
    if (change != 0.0)
        reference = double(c.mNewRef - c.mLastRef) * (c.mStandardSize - c.mMeasuredSize) / change + c.mNewRef;
    // Two equal sizes give the line no slope, and a tiny difference can send the result to
    // infinity; both fall back on halving toward a limit.
    if (change == 0.0 || !std::isfinite(reference))
        reference = double((c.mNewRef + halvingTarget(!OeIsDark())) / 2);
    // Clamped before the conversion, so a far step cannot wrap.
    reference = std::max(double(c.mDarkMin), std::min(double(c.mLightMax), std::trunc(reference)));
    // The old reference is saved before it is overwritten, as the next call pairs it with the size
    // that was just measured.
    c.mLastRef = c.mNewRef;
    c.mNewRef = int32_t(reference);
    DistCalApplyRef(data);
    return false;
}

// Counts times resolution for each of the four axes. On failure out is left as it was; without
// setup settings the resolution is 0, so the positions are 0 and the result is still true.
bool OeReadStagePosition(double out[4])
{
    int32_t counts[4] = {};
    int32_t second[4] = {};
    bool errors[4] = {};
    if (gAxisBd == nullptr || !gAxisBd->getCounts(counts, second, errors))
        return false;
    for (int32_t axis = 0; axis < 4; ++axis)
        out[axis] = counts[axis] * (gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0);
    return true;
}
