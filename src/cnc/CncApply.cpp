// The operations that send the CNC settings and run-time modes to the board. Every conversion into
// the board's integer fields saturates, so a large setting reaches the board as its limit instead
// of a wrapped value.
#include "cnc/CncSettings.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/CncBd.h"
#include "containers/CountPtr.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "screens/core/ExtraMenu.h"
#include "video/core/Magnification.h"

#include <cmath>
#include <cstdint>

namespace {

int32_t saturate(double value, double lo, double hi)
{
    // NaN compares false against both limits and would reach the integer conversion, which is
    // undefined for it, so it becomes 0 here.
    if (std::isnan(value))
        return 0;
    return int32_t(value < lo ? lo : value > hi ? hi : std::trunc(value));
}

// Both 32-bit limits are exact in a double, so a clamped value always fits the conversion.
int32_t saturate32(double value) { return saturate(value, INT32_MIN, INT32_MAX); }

// A taught joystick voltage on the 10-bit input of 5 V full scale, kept within 16 bits.
int32_t joystickCounts(double volts) { return saturate(volts * 1024.0 / 5.0 + 0.5, INT16_MIN, INT16_MAX); }

// Yields 0.0 while no setup settings are loaded. Callers divide by this value, so they must test
// for zero first.
double resolution(int32_t axis) { return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0; }

// Without a datum an axis counts as unreferenced, which keeps its software fence off.
bool isReferenced(int32_t axis) { return gDatum.isValid() && gDatum->isAxisReferenced(axis); }

}  // namespace

// Pushes the board-wide options that belong to no single axis; with no board it does nothing.
void CncSettings::applyGeneralSettings()
{
    if (gCncBd == nullptr)
        return;
    gCncBd->setDebug(mEnableDebugging);
    gCncBd->motion().setOpenLoopActiveState(mOpenLoopLevel);
    // The stored level goes out inverted, unlike the open-loop level in the call before it.
    gCncBd->motion().setAmplifierInhibitActiveState(!mAmpInhibitLevel);
    gCncBd->motion().inhibitAmpWhenStopped(mAmpInhibitWhenStopped);
    gCncBd->motion().enableOpenLoopMode(mOpenLoopMode);
    gCncBd->motion().setContinuationZoneDebounce(mConZoneDebounceTime);
    gCncBd->motion().setContinuationZoneDelay(mConZoneTimeout);
}

// An axis is on only when both its mask and its stored enable are true; the stored enables stay
// unchanged. X and Y share one mask. gCncBd is used untested, so the caller must have checked it.
void CncSettings::enableJoysticksMasked(bool xy, bool z, bool q)
{
    gCncBd->motion().enableJoysticks(xy && mEnableJoyAxis[0], xy && mEnableJoyAxis[1], z && mEnableJoyAxis[2],
                                     q && mEnableJoyAxis[3]);
}

void CncSettings::applyJoystickSettings()
{
    if (gCncBd == nullptr)
        return;
    // The answer for axis 0 stands for X and Y together.
    enableJoysticksMasked(isCncAxis(0), isCncAxis(2), isCncAxis(3));
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        // X and Y name themselves as their share; Z and Q name the axis set up for them, the one
        // swapShare switches off when they take over.
        const int32_t share = axis == 2 ? mZJoyShare : axis == 3 ? mQJoyShare : axis;
        // Voltages become input counts and percentages become fractions: a centre taught at 2.5 V
        // gives 2.5 * 1024 / 5 + 0.5 = 512.5, sent as 512, and a deadband of 5 is sent as 0.05.
        gCncBd->motion().setupJoystick(axis, joystickCounts(mJoyCalCenter[axis]), joystickCounts(mJoyCalMax[axis]),
                                       joystickCounts(mJoyCalMin[axis]), mReverseJoyAxis[axis], share,
                                       mJoyDeadband[axis] / 100.0, mJoyNormalPercent[axis] / 100.0,
                                       mJoyFinePercent[axis] / 100.0, mJoyExpoPercent[axis] / 100.0);
    }
}

void CncSettings::applyDigitalPositionerSettings()
{
    if (gCncBd == nullptr)
        return;
    const bool xy = isCncAxis(0);
    gCncBd->motion().enableDigitalPositioners(xy && mEnableDpAxis[0], xy && mEnableDpAxis[1],
                                              isCncAxis(2) && mEnableDpAxis[2], isCncAxis(3) && mEnableDpAxis[3]);
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        const int32_t share = axis == 2 ? mZDpShare : axis == 3 ? mQDpShare : axis;
        // The debounce count is held to 0 to 65535, so a negative setting is sent as 0.
        gCncBd->motion().setupDigitalPositioner(
            axis, mReverseDpAxis[axis], share, saturate(mDpDebounceCounts[axis], 0, 65535), 10000.0, 0.02,
            mDpNormalPercent[axis] / 100.0, mDpFinePercent[axis] / 100.0, mDpAccelPercent[axis] / 100.0);
    }
}

// Chooses one set of limits, converts it to encoder counts, puts each pair in order and sends all
// four axes. Since activation depends on the reference state, the fence has to be applied again
// once an axis has been referenced.
void CncSettings::applySoftFenceSettings()
{
    if (gCncBd == nullptr)
        return;
    const bool* enable = mMachineFenceEnable;
    const double* max = mMachineFenceMax;
    const double* min = mMachineFenceMin;
    const MagFence* fence = currentMagFence();
    // The fence from currentMagFence() replaces enables, maxima and minima together, so the two
    // sets are never mixed. The null test must come before mUse is read.
    if ((gSystemConfig.isVedEnabled() || gSystemConfig.isOeEnabled()) && fence != nullptr && fence->mUse) {
        enable = fence->mEnable;
        max = fence->mMax;
        min = fence->mMin;
    }
    double high[kAxisCount] = {};
    double low[kAxisCount] = {};
    // X, Y and Z are converted as one position, because the converter takes all three coordinates
    // at once; each corner of the fence needs its own call.
    gCoordinateConverter.uncorrectStagePosition(PosVec(max[0], max[1], max[2]), high[0], high[1], high[2]);
    gCoordinateConverter.uncorrectStagePosition(PosVec(min[0], min[1], min[2]), low[0], low[1], low[2]);
    // Q's limits are angles; without a Q resolution they have no count value and Q stays unfenced.
    const bool qConvertible = resolution(3) != 0.0;
    if (qConvertible) {
        high[3] = gCoordinateConverter.qAngleToCounts(max[3]);
        low[3] = gCoordinateConverter.qAngleToCounts(min[3]);
    }
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        // Conversion to counts can turn a pair round, for instance when counts run against the
        // axis: a high of -500 and a low of 2000 become 2000 and -500.
        if (high[axis] < low[axis]) {
            const double swap = high[axis];
            high[axis] = low[axis];
            low[axis] = swap;
        }
        // An axis that fails a condition is still sent, as inactive, so a fence set earlier on the
        // board is switched off.
        const bool active = isCncAxis(axis) && isReferenced(axis) && enable[axis] && (axis != 3 || qConvertible);
        gCncBd->motion().setupSoftwareFence(axis, active, saturate32(high[axis]), saturate32(low[axis]));
    }
}

// Converts the motion settings from axis units to counts by dividing by the encoder resolution,
// then sends them for the CNC axes along with the motor options.
void CncSettings::applyMotionSettings()
{
    if (gCncBd == nullptr)
        return;
    gCncBd->motion().reverseMotorDirection(mCncReverse[0], mCncReverse[1], mCncReverse[2], mCncReverse[3], false);
    const bool joystickPid = gSystemConfig.isJoystickPidEnabled();
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        if (!isCncAxis(axis))
            continue;
        const double r = resolution(axis);
        // With a zero resolution the divisions have no meaning, so parameters, threshold and gains
        // are skipped and the board keeps what it had.
        if (r != 0.0) {
            // The 0.5 rounds the following limit to the nearest count: 0.5 at a resolution of
            // 0.002 gives 250.5, sent as 250.
            gCncBd->motion().setCncParameters(axis, mVelocity[axis] / r, mAcceleration[axis] / r, mJerk[axis] / r,
                                              mProportional[axis], mDerivative[axis], mIntegral[axis],
                                              mIntegralLimit[axis], saturate32(mFollowLimit[axis] / r + 0.5));
            gCncBd->motion().setContinuationThreshold(axis, mConZone[axis] / r);
            gCncBd->settings().setEncoderResolution(axis, r);
            // The joystick loop takes the CNC gains unless the axis has its own enabled; those are
            // sent by applyPidSettings.
            if (!(joystickPid && mJoyPidEnable[axis]))
                gCncBd->motion().setupJoystickPid(axis, mProportional[axis], mDerivative[axis], mIntegral[axis],
                                                  mIntegralLimit[axis]);
        }
        // The drift voltage is not in counts, so it is sent even without a resolution.
        gCncBd->motion().setDriftVoltage(axis, mDriftOffset[axis]);
    }
    gCncBd->motion().setMotorType(mUseStepper[0], mUseStepper[1], mUseStepper[2], mUseStepper[3]);
    // Sends the stored on or off state again after the new parameters, which also repaints the
    // extra menu.
    enableCnc(mCncEnabled);
}

// Does nothing while the joystick PID option is off; applyMotionSettings then supplies the
// joystick gains.
void CncSettings::applyPidSettings()
{
    if (gCncBd == nullptr || !gSystemConfig.isJoystickPidEnabled())
        return;
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        if (!isCncAxis(axis))
            continue;
        // An axis without its own joystick gains falls back to its CNC gains, so clearing the
        // option takes effect on the board.
        if (mJoyPidEnable[axis])
            gCncBd->motion().setupJoystickPid(axis, mJoyProportional[axis], mJoyDerivative[axis], mJoyIntegral[axis],
                                              mJoyIntegralLimit[axis]);
        else
            gCncBd->motion().setupJoystickPid(axis, mProportional[axis], mDerivative[axis], mIntegral[axis],
                                              mIntegralLimit[axis]);
    }
    enableCnc(mCncEnabled);
}

void CncSettings::applyButtonSettings()
{
    if (gCncBd == nullptr)
        return;
    for (int32_t button = 0; button < kButtonCount; ++button) {
        gCncBd->settings().setInputDebounce(button, 0.01);
        // A button with function 0 is still configured, but with its line disabled. The fourth
        // argument is the opposite of the level-based setting.
        gCncBd->configureInputLine(button, mButtonFunction[button] != 0, mButtonActiveState[button],
                                   !mButtonIsLevelBased[button], 0);
    }
}

// The distance is converted with the resolution of axis 0 alone: 2.0 at 0.001 becomes 2000 counts.
// Without that resolution nothing is sent.
void CncSettings::applyProbePathSettings()
{
    const double r = resolution(0);
    if (gCncBd == nullptr || r == 0.0)
        return;
    gCncBd->motion().setProbeRetractDistance(mRetractDistance / r);
}

void CncSettings::applyLimitSwitchSettings()
{
    if (gCncBd == nullptr)
        return;
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        const bool enable = isCncAxis(axis) && mLimitEnable[axis];
        // Each axis owns two neighbouring switch inputs, 2 * axis and 2 * axis + 1, so axis 2 has
        // 4 and 5. Both get the same settings.
        for (int32_t s = 2 * axis; s <= 2 * axis + 1; ++s) {
            gCncBd->settings().setupLimitSwitch(s, mLimitActiveHigh[axis], mLimitReverse[axis], enable,
                                                mLimitOneSided[axis]);
            gCncBd->settings().setLimitSwitchDebounce(s, mLimitDebounceTime[axis]);
        }
    }
}

void CncSettings::applyModeSettings()
{
    if (gCncBd != nullptr) {
        gCncBd->motion().enableAxisLockMode(mAxisLockMode);
        gCncBd->motion().enableFineSpeedMode(mFineSpeedMode);
    }
    // Stays outside the board test because setPartFollow makes its own, stricter one.
    setPartFollow(mPartFollow);
}

void CncSettings::setAxisLockMode(bool on)
{
    // Stored before the board test, so a mode chosen without a board is kept and applyModeSettings
    // can send it later. setFineSpeedMode works the same way.
    mAxisLockMode = on;
    if (gCncBd != nullptr)
        gCncBd->motion().enableAxisLockMode(on);
    repaintExtraMenu();
}

void CncSettings::setFineSpeedMode(bool on)
{
    mFineSpeedMode = on;
    if (gCncBd != nullptr)
        gCncBd->motion().enableFineSpeedMode(on);
    repaintExtraMenu();
}

void CncSettings::enableCnc(bool on)
{
    mCncEnabled = on;
    if (on) {
        // Switching on clears the stored enable of any axis that is not a CNC axis, with or
        // without a board.
        for (int32_t axis = 0; axis < kAxisCount; ++axis)
            if (!isCncAxis(axis))
                mCncEnable[axis] = false;
        if (gCncBd != nullptr)
            gCncBd->motion().enableCnc(false, mCncEnable[0], mCncEnable[1], mCncEnable[2], mCncEnable[3], false);
    } else if (gCncBd != nullptr) {
        // Switching off leaves the stored axis enables alone, so the next enableCnc(true) brings
        // back the same axes.
        gCncBd->motion().enableCnc(true, false, false, false, false, false);
    }
    repaintExtraMenu();
}

// Unlike the other modes, this one returns before storing the flag when there is no CNC board, so
// mPartFollow keeps its old value.
void CncSettings::setPartFollow(bool on)
{
    if (gAxisBd == nullptr || !gAxisBd->isCncBoard() || gCncBd == nullptr)
        return;
    mPartFollow = on;
    gCncBd->motion().enablePartFollowingMatrix(on);
    if (on) {
        // Without a current frame the board follows the machine frame: the identity, not a zero
        // matrix that would collapse every move.
        double rows[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
        CountPtr<RefFrame> frame;
        if (findCurrentRefFrame(frame))
            frame->getRotationMatrix(rows);
        const double matrix[3][3] = {
            {rows[0], rows[1], rows[2]}, {rows[3], rows[4], rows[5]}, {rows[6], rows[7], rows[8]}};
        gCncBd->motion().setPartFollowingMatrix(matrix);
    }
    repaintExtraMenu();
}

// Hands control between an axis and its share. For axis 2 with share 0 and swapped false, the
// first call enables 2 and disables 0; the second reverses both. A non-CNC axis changes nothing
// and returns false.
bool CncSettings::swapShare(int32_t axis, bool& swapped, bool enables[kAxisCount], int32_t share)
{
    if (!isCncAxis(axis))
        return false;
    swapped = !swapped;
    // In this order, so that with the share the axis itself the second write decides.
    enables[axis] = swapped;
    // A share outside 0 to 3 would write past the array, so only the axis itself is switched then.
    if (share >= 0 && share < kAxisCount)
        enables[share] = !swapped;
    return true;
}

void CncSettings::swapZJoystick()
{
    // swapShare stands first in the condition so that the stored flags flip even without a board.
    // Its true result also proves that axis 2 is a CNC axis.
    if (swapShare(2, mZJoySwapped, mEnableJoyAxis, mZJoyShare) && gCncBd != nullptr)
        gCncBd->motion().enableJoysticks(mEnableJoyAxis[0], mEnableJoyAxis[1], mEnableJoyAxis[2],
                                         isCncAxis(3) && mEnableJoyAxis[3]);
}

void CncSettings::swapZDigitalPositioner()
{
    if (swapShare(2, mZDpSwapped, mEnableDpAxis, mZDpShare) && gCncBd != nullptr)
        gCncBd->motion().enableDigitalPositioners(mEnableDpAxis[0], mEnableDpAxis[1], mEnableDpAxis[2],
                                                  isCncAxis(3) && mEnableDpAxis[3]);
}

void CncSettings::swapQJoystick()
{
    // The Q mask can be plain true, since swapShare succeeds only when axis 3 is a CNC axis.
    if (swapShare(3, mQJoySwapped, mEnableJoyAxis, mQJoyShare) && gCncBd != nullptr)
        enableJoysticksMasked(isCncAxis(0), isCncAxis(2), true);
}
