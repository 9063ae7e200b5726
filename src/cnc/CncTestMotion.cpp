/*
 * Provides the measuring and moving behind the test pages. Positions and angles are converted to
 * board counts only while a current coordinate system exists, and showLiveValues turns the board's
 * counts back into display units. RandomMoveTest converts its two end positions once in start and
 * keeps a range per axis; each nextMove then draws a target inside those ranges, until stop clears
 * the running flag. MovingAverage smooths the velocity with a ring buffer and a running sum.
 */
#include "cnc/CncTestMotion.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "cnc/CncPageParts.h"
#include "cnc/CncSettings.h"
#include "devices/DeviceHost.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "posvec/PosVec.h"
#include "screens/core/SetupPage.h"
#include "string/String.h"
#include "ui/Control.h"
#include "ui/PaintScheduler.h"

#include <algorithm>
#include <cmath>

double gTestHomePosition[4] = {};
MovingAverage gAxisVelocityAverage[4] = {MovingAverage(32), MovingAverage(32), MovingAverage(32), MovingAverage(32)};
RandomMoveTest gRandomMoveTest;

void MovingAverage::setSize(int32_t size)
{
    // A request for 1 becomes 2 and one for 5000 becomes 1024. At least 2 is needed because one
    // slot stays free, and the reset is needed because old indexes could lie beyond the new size.
    mSize = std::clamp(size, int32_t(2), kMaxSize);
    reset();
}

void MovingAverage::reset()
{
    mHead = 0;
    mTail = 0;
    mSum = 0.0;
}

void MovingAverage::add(double sample)
{
    mSamples[mHead] = sample;
    mHead = mHead + 1 == mSize ? 0 : mHead + 1;
    double dropped = 0.0;
    // Head meeting tail means the ring is full, so the oldest sample leaves the sum. With size 32,
    // the 32nd sample lands in slot 31, head wraps to 0, slot 0 is dropped and tail becomes 1; the
    // count stays at 31.
    if (mHead == mTail) {
        dropped = mSamples[mTail];
        mTail = mTail + 1 == mSize ? 0 : mTail + 1;
    }
    mSum = mSum + sample - dropped;
    // The count is at least 1 after an add, so the division is always defined.
    mAverage = mSum / count();
}

int32_t MovingAverage::count() const
{
    const int32_t n = mHead - mTail;
    // A negative difference means head has wrapped: head 0 and tail 1 with size 32 give -1 + 32 =
    // 31.
    return n < 0 ? n + mSize : n;
}

namespace {

bool hasCurrentFrame()
{
    CountPtr<RefFrame> frame;
    return gDatum.isValid() && findCurrentRefFrame(frame);
}

bool isRotary(int32_t axis) { return axis == 3; }

String formatAxisValue(int32_t axis, double value)
{
    // Without display settings the bare number is shown, with no unit conversion.
    if (!gDisplaySettings.isValid())
        return String(value);
    return isRotary(axis) ? gDisplaySettings->formatAngle(value) : gDisplaySettings->formatLinear(value);
}

void setField(Control* field, const String& text)
{
    if (field != nullptr)
        field->setText(text);
}

}  // namespace

bool testPositionToCounts(const PosVec& position, double counts[3])
{
    if (!hasCurrentFrame())
        return false;
    // The outputs start as NaN, so a coordinate the converter leaves unwritten fails the finite
    // test like a bad result. The caller's array is filled only when all three are good.
    const double nan = std::nan("");
    double out[3] = {nan, nan, nan};
    gCoordinateConverter.partToCounts(position, out[0], out[1], out[2]);
    if (!std::isfinite(out[0]) || !std::isfinite(out[1]) || !std::isfinite(out[2]))
        return false;
    std::copy(out, out + 3, counts);
    return true;
}

bool testAngleToCounts(double angle, double& counts)
{
    if (!hasCurrentFrame())
        return false;
    const double out = gCoordinateConverter.qAngleToCounts(angle);
    if (!std::isfinite(out))
        return false;
    counts = out;
    return true;
}

void showLiveValues(int32_t axis, Control* const fields[kLiveFieldCount])
{
    if (axis < 0 || axis > 3)
        return;
    if (isRotary(axis)) {
        // The position does not come from readCncData, so it is shown before the board is asked
        // and stays current when the board does not answer.
        setField(fields[kLivePosition],
                 formatAxisValue(axis, gCoordinateConverter.getCurrentQ() - gTestHomePosition[3]));
    } else {
        PosVec here;
        gCoordinateConverter.getPartPosition(here);
        setField(fields[kLivePosition], formatAxisValue(axis, here.getComponent(axis) - gTestHomePosition[axis]));
    }
    // Converts counts to axis units: 2000 counts at a resolution of 0.001 show as 2. Without setup
    // settings the factor is 0, and so are the scaled values.
    const double scale = gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
    double volts = 0.0, velocity = 0.0, maxVelocity = 0.0;
    int32_t error = 0, maxError = 0;
    if (gCncBd == nullptr || !gCncBd->readCncData(axis, volts, velocity, maxVelocity, error, maxError))
        return;
    setField(fields[kLiveVelocity], formatAxisValue(axis, velocity * scale));
    setField(fields[kLiveMaxVelocity], formatAxisValue(axis, maxVelocity * scale));
    setField(fields[kLiveFollowError], formatAxisValue(axis, error * scale));
    setField(fields[kLiveMaxFollowError], formatAxisValue(axis, maxError * scale));
    setField(fields[kLiveVoltage], String(volts));
    // Averages raw counts and scales only for display. One sample is added per successful readout,
    // so the window is 31 readouts and not a fixed time.
    gAxisVelocityAverage[axis].add(velocity);
    setField(fields[kLiveAverage], formatAxisValue(axis, gAxisVelocityAverage[axis].average() * scale));
}

void RandomMoveTest::start()
{
    mRunning = true;
    int32_t axes[4];
    const int32_t n = cncPageAxes(axes);
    bool present[4] = {};
    for (int32_t i = 0; i < n; ++i)
        present[axes[i]] = true;
    PosVec near;
    gCoordinateConverter.getPartPosition(near);
    // Both ends start from the present position, so an axis that is not shown has the same
    // coordinate in each.
    PosVec far = near;
    for (int32_t axis = 0; axis < 3; ++axis)
        if (present[axis]) {
            near.setComponent(axis, gTestHomePosition[axis]);
            far.setComponent(axis, gTestHomePosition[axis] + gCncSettings.getTestDistance(axis));
        }
    double ends[2][4] = {};
    const double q = gCoordinateConverter.getCurrentQ();
    const double qNear = present[3] ? gTestHomePosition[3] : q;
    const double qFar = present[3] ? gTestHomePosition[3] + gCncSettings.getTestDistance(3) : q;
    if (!testPositionToCounts(near, ends[0]) || !testPositionToCounts(far, ends[1]) ||
        !testAngleToCounts(qNear, ends[0][3]) || !testAngleToCounts(qFar, ends[1][3])) {
        mRunning = false;
        return;
    }
    for (int32_t axis = 0; axis < 4; ++axis) {
        // Counts may run against the axis direction, so the ends are sorted: 5000 and -3000 give a
        // low of -3000 and a span of 8000.
        mLow[axis] = std::min(ends[0][axis], ends[1][axis]);
        mSpan[axis] = std::max(ends[0][axis], ends[1][axis]) - mLow[axis];
    }
    // Seeds from the tick counter, so that separate runs draw different paths.
    mSeed = deviceTickCount();
    nextMove();
}

void RandomMoveTest::nextMove()
{
    double target[4];
    // The draw scales to 0 through 1, both ends included: low 1000 and span 2000 give 1000 for a
    // draw of 0 and 3000 for 32767. The running flag is not tested here; that is up to the caller.
    for (int32_t axis = 0; axis < 4; ++axis)
        target[axis] = mLow[axis] + mSpan[axis] * draw() / 32767.0;
    if (gCncBd != nullptr)
        gCncBd->motion().absoluteGoto(target[0], target[1], target[2], target[3]);
}

void RandomMoveTest::stop()
{
    // Cleared before the board is told, so a move end reported during the stop finds the test no
    // longer running.
    mRunning = false;
    if (gCncBd != nullptr)
        gCncBd->motion().stopCnc();
}

int32_t RandomMoveTest::draw()
{
    // A linear congruential step that relies on unsigned 32-bit wraparound. Bits 16 to 30 are
    // returned, as the low bits of such a generator repeat quickly: seed 1 becomes 1103527590,
    // which yields 16838.
    mSeed = mSeed * 1103515245u + 12345u;
    return static_cast<int32_t>((mSeed >> 16) & 0x7FFF);
}
