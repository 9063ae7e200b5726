/*
 * Turns settings, moves, zoom and optical edge requests into DSP commands. A typical method asks
 * the link whether the board permits the request, packs its arguments into words and passes code
 * and words to the link; the order of the packing calls is the order on the wire and must not
 * change. In the permission checks, group 0 goes with axis motion and the line camera, 1 with the
 * optical edge, 2 with zoom and 3 with the PCI zoom outputs. Checks are chained with && or return
 * early, so a refused request sends nothing.
 */
#include "axisbd/core/DspCommandGroups.h"

#include "axisbd/core/DspCommandCodes.h"
#include "axisbd/core/DspLink.h"
#include "axisbd/core/DspWords.h"

#include <cmath>

namespace {

// The DSP program knows this command, the name table does not.
constexpr uint16_t kUnnamedCommand11C0 = 0x11C0;

}  // namespace

// ---- Inputs, limit switches, lamps, encoders

void DspSettingCommands::setInputDebounce(int32_t line, double seconds)
{
    // Sent for any board without a check, and the result is dropped. A real takes two words, so
    // this makes three.
    mLink.command(DspCommand::kSetInputDebounce, DspWords().word(line).real(seconds));
}

void DspSettingCommands::configureExtendedInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered,
                                                    int32_t value)
{
    const int32_t nearest = line < 5 ? 5 : line > 7 ? 7 : line;
    // The order inside the braces decides which flag lands in which bit, here and in the other
    // dspFlags() calls; reordering them changes the meaning for the DSP.
    mLink.command(dspNthCode(DspCommand::kSetTtlInputLine4, nearest - 5),
                  DspWords().word(dspFlags({enabled, activeHigh, edgeTriggered})).word(value));
}

void DspSettingCommands::setupLimitSwitch(int32_t switchIndex, bool activeHigh, bool reverse, bool enabled,
                                          bool oneSided)
{
    // A refused switch index is dropped silently, since the method returns nothing.
    if (!mLink.motionOrZoom() || switchIndex < 0 || switchIndex > 7)
        return;
    // Bit values are 1 for active high, 2 for reverse, then 4 for enabled or 8 for enabled and
    // one-sided. Active high, enabled and one-sided gives 9. While disabled, neither 4 nor 8 is
    // set and oneSided has no effect.
    const uint16_t f = uint16_t((activeHigh ? 1 : 0) | (reverse ? 2 : 0) | (enabled ? (oneSided ? 8 : 4) : 0));
    // A PCI board takes one code for all switches with the index as first word; the other boards
    // have a code per switch, so the index moves into the code and just the flags are sent.
    if (mLink.isPciBoard())
        mLink.command(DspCommand::kSetXAxisLimitSwitch1, DspWords().word(switchIndex).word(f));
    else
        mLink.command(dspNthCode(DspCommand::kSetXAxisLimitSwitch1, switchIndex), DspWords().word(f));
}

void DspSettingCommands::setLimitSwitchDebounce(int32_t switchIndex, double seconds)
{
    // The index goes out as the first word on both kinds of board, unlike in setupLimitSwitch().
    if (mLink.motionOrZoom())
        mLink.command(DspCommand::kSetLimitSwitchDebounce, DspWords().word(switchIndex).real(seconds));
}

void DspSettingCommands::enableEdge(bool on) { mLink.command(DspCommand::kEnableEdge, DspWords().flag(on)); }

void DspSettingCommands::invertEdgeInputs(bool a, bool b, bool c)
{
    mLink.command(DspCommand::kInvertEdgeInputs, DspWords().word(dspFlags({a, b, c})));
}

void DspSettingCommands::setLampEnable(int32_t line, bool on)
{
    if (mLink.pciOnly("setLampEnable"))
        mLink.command(DspCommand::kSetLampEnableLine, DspWords().word(line).flag(on));
}

void DspSettingCommands::activateExtendedIoLine(int32_t line, bool on)
{
    mLink.command(DspCommand::kActivateExtendedIOLine, DspWords().word(line).flag(on));
}

void DspSettingCommands::enableExtendedIoMode(bool on)
{
    mLink.command(DspCommand::kEnableExtendedIOMode, DspWords().flag(on));
}

void DspSettingCommands::setEncoderResolution(int32_t axis, double resolution)
{
    mLink.command(DspCommand::kSetEncoderResolution, DspWords().word(axis).real(resolution));
}

void DspSettingCommands::resetCounter(int32_t axis) { mLink.command(DspCommand::kResetCounter, DspWords().word(axis)); }

void DspSettingCommands::setNumberOfAxes(int32_t count)
{
    mLink.command(DspCommand::kSetNumberOfAxes, DspWords().word(count));
}

bool DspSettingCommands::swapReferenceMarkLimits(bool a, bool b, bool c, bool d)
{
    return mLink.command(DspCommand::kSwapTamselReferenceMarkLimits, DspWords().word(dspFlags({a, b, c, d})));
}

bool DspSettingCommands::setExpansionBoardOutput(int32_t output, bool on)
{
    // The range test comes before the command in the chain, so an output outside 0-3 returns false
    // with nothing sent.
    return mLink.pciOnly("setExpansionBoardOutput") && output >= 0 && output <= 3 &&
           mLink.command(DspCommand::kSetExpansionBoardOutput, DspWords().word(output).flag(on));
}

bool DspSettingCommands::getExpansionBoardOutputState(int32_t output, bool& on)
{
    // Cleared first, so a failed call leaves false here. Callers need the return value to tell an
    // output that is off from one that could not be read.
    on = false;
    if (!mLink.isPciBoard()) {
        mLink.log().printf("Error: CncBd::getExpansionBoardOutputState only valid for Embedded board");
        return false;
    }
    // Has room for a full datagram, because a reply is copied whole whatever its length; the count
    // is checked afterwards.
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!mLink.query(DspCommand::kGetExpansionBoardOutputState, DspWords().word(output), r, n) || n != 1)
        return false;
    on = r[0] != 0;
    return true;
}

// Works on PCI boards for sensors 0-3. A failed call leaves temperature at 0, which by itself does
// not show the failure.
bool DspSettingCommands::getExpansionBoardTemperature(int32_t sensor, int32_t& temperature)
{
    temperature = 0;
    if (!mLink.isPciBoard()) {
        mLink.log().printf("Error: CncBd::getExpansionBoardTemperature only valid for Embedded board");
        return false;
    }
    if (sensor < 0 || sensor > 3)
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    // The reply has three words: the sensor number repeated, then the temperature as a 32-bit
    // integer in two words. Comparing the first word keeps another sensor's value from being
    // returned.
    if (!mLink.query(DspCommand::kGetExpansionBoardTemperature, DspWords().word(sensor), r, n) || n != 3 ||
        r[0] != sensor)
        return false;
    temperature = dspInt32(r + 1);
    return true;
}

// Same pattern as the output state, with an extra range test: inputs 0-7 are accepted, others
// return false without a query.
bool DspSettingCommands::getExpansionBoardInputState(int32_t input, bool& on)
{
    on = false;
    if (!mLink.isPciBoard()) {
        mLink.log().printf("Error: CncBd::getExpansionBoardInputState only valid for Embedded board");
        return false;
    }
    if (input < 0 || input > 7)
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!mLink.query(DspCommand::kGetExpansionBoardInputState, DspWords().word(input), r, n) || n != 1)
        return false;
    on = r[0] != 0;
    return true;
}

// ---- Motion and servo

bool DspMotionCommands::absoluteGoto(double x, double y, double z, double q)
{
    // True means that the link accepted the command, not that the move is finished. Four reals
    // fill eight words.
    return mLink.allowed(0) && mLink.command(DspCommand::kAbsoluteGoto, DspWords().real(x).real(y).real(z).real(q));
}

bool DspMotionCommands::relativeGoto(double x, double y, double z, double q)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kRelativeGoto, DspWords().real(x).real(y).real(z).real(q));
}

bool DspMotionCommands::absoluteGoto(double x, double y, double z, double q, double zoom)
{
    // Tested before the permission so that a wrong board type gets its own log line. The five
    // positions go out under a separate code, not as a longer form of the four-axis command.
    if (!mLink.isPciBoard()) {
        mLink.log().printf("Error: CncBd::absoluteGoto with zoom is only valid for PCI board");
        return false;
    }
    return mLink.allowed(0) &&
           mLink.command(DspCommand::k5AxisAbsoluteGoto, DspWords().real(x).real(y).real(z).real(q).real(zoom));
}

bool DspMotionCommands::relativeGoto(double x, double y, double z, double q, double zoom)
{
    if (!mLink.isPciBoard()) {
        mLink.log().printf("Error: CncBd::relativeGoto with zoom is only valid for PCI board");
        return false;
    }
    return mLink.allowed(0) &&
           mLink.command(DspCommand::k5AxisRelativeGoto, DspWords().real(x).real(y).real(z).real(q).real(zoom));
}

bool DspMotionCommands::zControlledAbsoluteGoto(double x, double y, double z, double q, bool flag)
{
    // The flag is sent as 1 or 2, not as 1 or 0 as flag() would do it.
    return mLink.allowed(0) && mLink.command(DspCommand::kZControlledAbsoluteGoto,
                                             DspWords().real(x).real(y).real(z).real(q).word(flag ? 1 : 2));
}

bool DspMotionCommands::absoluteGotoAxis(int32_t axis, double position)
{
    // Single-axis commands ask for the permission of that axis instead of a whole group, because
    // the axis number decides what is needed.
    return mLink.axisAllowed(axis) &&
           mLink.command(DspCommand::kSingleAxisAbsoluteGoto, DspWords().word(axis).real(position));
}

bool DspMotionCommands::relativeGotoAxis(int32_t axis, double distance)
{
    return mLink.axisAllowed(axis) &&
           mLink.command(DspCommand::kSingleAxisRelativeGoto, DspWords().word(axis).real(distance));
}

// Permitted with either motion or zoom, so a board that has just one of them can still be stopped.
// The command carries no words.
bool DspMotionCommands::stopCnc() { return mLink.motionOrZoom() && mLink.command(DspCommand::kStopCnc, DspWords()); }

// The first parameter is inverted: true disables. It goes out as 0 and false goes out as 1, ahead
// of the axis bits.
bool DspMotionCommands::enableCnc(bool disable, bool x, bool y, bool z, bool q, bool zoom)
{
    // Axes of a group that is not permitted are left out without an error. On a board with zoom
    // alone, x to q are ignored and zoom gives 0x10. With nothing selected the command is still
    // sent, with an axis word of 0.
    unsigned axes = 0;
    if (mLink.allowed(0))
        axes |= dspFlags({x, y, z, q});
    // Zoom is bit 4, directly after the four bits of the motion axes.
    if (mLink.allowed(2) && zoom)
        axes |= 0x10;
    return mLink.command(DspCommand::kEnableCnc, DspWords().word(disable ? 0 : 1).word(axes));
}

bool DspMotionCommands::setVelocity(int32_t axis, double velocity)
{
    return mLink.axisAllowed(axis) && mLink.command(DspCommand::kSetAxisVelocity, DspWords().word(axis).real(velocity));
}

bool DspMotionCommands::setAcceleration(int32_t axis, double acceleration)
{
    return mLink.axisAllowed(axis) &&
           mLink.command(DspCommand::kSetAxisAcceleration, DspWords().word(axis).real(acceleration));
}

bool DspMotionCommands::setCncParameters(int32_t axis, double velocity, double acceleration, double jerk,
                                         double proportional, double derivative, double integral, double integralLimit,
                                         double followingErrorLimit)
{
    if (!mLink.axisAllowed(axis))
        return false;
    DspWords w;
    // axisForm() settles how the axis is expressed for this board and gets w for that, so it must
    // be called while w is still empty; values added before it would shift the layout.
    const uint16_t code = mLink.axisForm(DspCommand::kSetCncParameters, axis, w);
    w.real(velocity).real(acceleration).real(jerk).real(proportional).real(derivative).real(integral);
    // The following error limit goes out rounded to a whole number, while the seven values before
    // it are reals.
    w.real(integralLimit).rounded(followingErrorLimit);
    return mLink.command(code, w);
}

bool DspMotionCommands::setDriftVoltage(int32_t axis, double volts)
{
    if (!mLink.axisAllowed(axis))
        return false;
    DspWords w;
    // The code must come from this call and not from the constant, since it depends on the axis
    // and the board.
    const uint16_t code = mLink.axisForm(DspCommand::kSetDriftVoltage, axis, w);
    return mLink.command(code, w.real(volts));
}

bool DspMotionCommands::setContinuationThreshold(int32_t axis, double distance)
{
    // Here the axis is sent as a word on all boards; axisForm() is not used.
    return mLink.axisAllowed(axis) &&
           mLink.command(DspCommand::kSetContinuationThreshold, DspWords().word(axis).real(distance));
}

bool DspMotionCommands::setupSoftwareFence(int32_t axis, bool on, int32_t high, int32_t low)
{
    if (!mLink.axisAllowed(axis))
        return false;
    DspWords w;
    const uint16_t code = mLink.axisForm(DspCommand::kSetupSoftwareFence, axis, w);
    // The high limit goes before the low one. Both are 32-bit integers of two words, so with the
    // flag they take five words after whatever axisForm() added.
    return mLink.command(code, w.flag(on).int32(high).int32(low));
}

bool DspMotionCommands::setMotorType(bool x, bool y, bool z, bool q)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kSetMotorType, DspWords().word(dspFlags({x, y, z, q})));
}

bool DspMotionCommands::reverseMotorDirection(bool x, bool y, bool z, bool q, bool zoom)
{
    // Zoom is the fifth flag here, but the command as a whole needs the permission for motion,
    // group 0.
    return mLink.allowed(0) &&
           mLink.command(DspCommand::kReverseMotorDirection, DspWords().word(dspFlags({x, y, z, q, zoom})));
}

bool DspMotionCommands::enableFineSpeedMode(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableFineSpeedMode, DspWords().flag(on));
}

bool DspMotionCommands::enableAxisLockMode(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableAxisLockMode, DspWords().flag(on));
}

bool DspMotionCommands::setAmplifierInhibitActiveState(bool state)
{
    // Accepted with motion or zoom, unlike the open loop settings below, which need motion.
    return mLink.motionOrZoom() && mLink.command(DspCommand::kSetAmplifierInhibitActiveState, DspWords().flag(state));
}

bool DspMotionCommands::setOpenLoopActiveState(bool state)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kSetOpenLoopActiveState, DspWords().flag(state));
}

bool DspMotionCommands::enableOpenLoopMode(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableOpenLoopMode, DspWords().flag(on));
}

bool DspMotionCommands::setContinuationZoneDebounce(double seconds)
{
    // Mind the crossed names: this debounce is sent as kSetContinuationZoneDelay, while
    // setContinuationZoneDelay() further down sends kSetContinuationZoneTimeout. Matching method
    // and constant by name would swap the two settings.
    return mLink.motionOrZoom() && mLink.command(DspCommand::kSetContinuationZoneDelay, DspWords().real(seconds));
}

bool DspMotionCommands::setProbeRetractDistance(double distance)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kSetProbeRetractDistance, DspWords().real(distance));
}

bool DspMotionCommands::setProbeRetractVelocity(int32_t n, double velocity)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kSetProbeRetractVelocity, DspWords().word(n).real(velocity));
}

bool DspMotionCommands::enableJoysticks(bool x, bool y, bool z, bool q)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableJoysticks, DspWords().word(dspFlags({x, y, z, q})));
}

bool DspMotionCommands::setupJoystick(int32_t axis, int32_t center, int32_t max, int32_t min, bool reverse,
                                      int32_t share, double deadBand, double normal, double fine, double exponential)
{
    // Both checks come before the axis is used: it selects the command code below, so an
    // unsuitable number would address some other command.
    if (!mLink.allowed(0) || !mLink.perAxis(axis, "setupJoystick"))
        return false;
    auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    // The center is limited first because it then bounds the other two, which keeps min <= center
    // <= max. With center 100, max 50 and min 200, all three are sent as 100; with center 2000 it
    // becomes 1023, and so does max.
    const int32_t c = clamp(center, -1024, 1023);
    DspWords w;
    w.word(c).word(clamp(max, c, 1023)).word(clamp(min, -1024, c)).flag(reverse).word(share);
    w.real(deadBand).real(normal).real(fine).real(exponential);
    // Each axis has its own code, counted from the X one, so the axis does not appear among the
    // words. Five single words and four reals make 13.
    return mLink.command(dspNthCode(DspCommand::kSetupXJoystick, axis), w);
}

bool DspMotionCommands::setupJoystickPid(int32_t axis, double proportional, double derivative, double integral,
                                         double limit)
{
    if (!mLink.allowed(0) || !mLink.perAxis(axis, "setupJoystickPid"))
        return false;
    // The axis is again part of the code, leaving the four reals as the whole content.
    return mLink.command(dspNthCode(DspCommand::kSetupXJoystickPid, axis),
                         DspWords().real(proportional).real(derivative).real(integral).real(limit));
}

bool DspMotionCommands::enableDigitalPositioners(bool x, bool y, bool z, bool q)
{
    return mLink.allowed(0) &&
           mLink.command(DspCommand::kEnableDigitalPositioners, DspWords().word(dspFlags({x, y, z, q})));
}

bool DspMotionCommands::setupDigitalPositioner(int32_t axis, bool reverse, int32_t share, int32_t debounce, double f1,
                                               double f2, double f3, double f4, double f5)
{
    if (!mLink.allowed(0) || !mLink.perAxis(axis, "setupDigitalPositioner"))
        return false;
    DspWords w;
    // Three single words followed by five reals, 13 words in all. The five factors must stay in
    // the order of the parameters.
    w.flag(reverse).word(share).word(debounce).real(f1).real(f2).real(f3).real(f4).real(f5);
    return mLink.command(dspNthCode(DspCommand::kSetupXDigitalPositioner, axis), w);
}

// Each row is scaled by its own largest magnitude, so the DSP gets the direction of a row but not
// its length. The row 2, -4, 1 is sent as 0.5, -1, 0.25. Nine reals take 18 words.
bool DspMotionCommands::setPartFollowingMatrix(const double matrix[3][3])
{
    if (!mLink.allowed(0))
        return false;
    DspWords w;
    for (int r = 0; r < 3; ++r) {
        // The start value keeps the division below from dividing by zero: a row of zeros is sent
        // as zeros. A row whose entries are all smaller than this is not scaled up to 1; an entry
        // of 5e-7 goes out as 0.5.
        double largest = 1e-6;
        for (int c = 0; c < 3; ++c)
            largest = std::fmax(largest, std::fabs(matrix[r][c]));
        for (int c = 0; c < 3; ++c)
            w.real(matrix[r][c] / largest);
    }
    return mLink.command(DspCommand::kSetPartFollowingMatrix, w);
}

bool DspMotionCommands::enablePartFollowingMatrix(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnablePartFollowingMatrix, DspWords().flag(on));
}

bool DspMotionCommands::armLaserAutoFocus(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kArmLaserAtuoFocus, DspWords().flag(on));
}

bool DspMotionCommands::enableAutoFocus(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableAutoFocus, DspWords().flag(on));
}

bool DspMotionCommands::enableWormMode(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableWormMode, DspWords().flag(on));
}

bool DspMotionCommands::sendCommand11C0(int32_t value)
{
    // The value is passed on as it stands, under a code given by number because there is no named
    // constant for it.
    return mLink.allowed(0) && mLink.command(kUnnamedCommand11C0, DspWords().word(value));
}

bool DspMotionCommands::setDspLoopTime(int32_t time)
{
    // Needs a PCI board but no permission for motion or zoom.
    return mLink.pciOnly("setDspLoopTime") && mLink.command(DspCommand::kSetDspLoopTime, DspWords().word(time));
}

bool DspMotionCommands::inhibitAmpWhenStopped(bool on)
{
    // The board type is tested first, then the permission; both must hold before anything is sent.
    return mLink.pciOnly("inhibitAmpWhenStopped") && mLink.allowed(0) &&
           mLink.command(DspCommand::kInhibitAmpWhenStopped, DspWords().flag(on));
}

bool DspMotionCommands::setContinuationZoneDelay(double seconds)
{
    // Sent under the timeout code; the delay code belongs to setContinuationZoneDebounce().
    return mLink.pciOnly("setContinuationZoneDelay") && mLink.motionOrZoom() &&
           mLink.command(DspCommand::kSetContinuationZoneTimeout, DspWords().real(seconds));
}

bool DspMotionCommands::enableJogMode(bool on)
{
    return mLink.pciOnly("enableJogMode") && mLink.allowed(0) &&
           mLink.command(DspCommand::kEnableJogMode, DspWords().flag(on));
}

bool DspMotionCommands::setJogVelocity(double velocity)
{
    // The velocity applies to no particular axis: the command has no axis word.
    return mLink.pciOnly("setJogVelocity") && mLink.allowed(0) &&
           mLink.command(DspCommand::kSetJogVelocity, DspWords().real(velocity));
}

// ---- Zoom

bool DspZoomCommands::initializeZoom(int32_t maxCounts, double maxVelocity, int32_t backlashCounts,
                                     bool backlashDirection, bool motorReversed, bool notStepAndDirection,
                                     double stepSeconds, bool swappedLimits, int32_t limitCount, bool limitActive0,
                                     bool limitActive1, int32_t limitBacklash, int32_t parkPosition)
{
    if (!mLink.allowed(2))
        return false;
    // The DSP gets whole milliseconds, cut toward zero: 0.0025 s becomes 2.5 and is sent as 2, and
    // anything below 1 ms as 0.
    const double stepMs = stepSeconds * 1000;
    DspWords w;
    // A fixed 0 leads the list. The words have no tags, so the DSP knows a value by its position
    // alone; a new one in the middle would shift those after it. The whole command takes 15 words.
    w.word(0).word(maxCounts).real(maxVelocity).word(backlashCounts).flag(backlashDirection).flag(motorReversed);
    w.flag(notStepAndDirection);
    // Converting an infinite, NaN or too large double to an integer is undefined in C++. Finite
    // values are therefore limited to plus or minus 1e9 first, and the others are replaced by 2 to
    // the power of 40, which is far beyond what 16 bits hold.
    w.word(std::isfinite(stepMs) ? int64_t(std::trunc(std::fmax(-1e9, std::fmin(1e9, stepMs)))) : int64_t(1) << 40);
    w.flag(swappedLimits).word(limitCount).flag(limitActive0).flag(limitActive1).word(limitBacklash).word(parkPosition);
    return mLink.command(DspCommand::kInitializeZoom, w);
}

bool DspZoomCommands::zoomHome(int32_t value)
{
    // The zoom methods need group 2, so they work on a board without axis motion; this one passes
    // its value on unchanged.
    return mLink.allowed(2) && mLink.command(DspCommand::kZoomHome, DspWords().word(value));
}

bool DspZoomCommands::zoomGoto(int32_t a, int32_t position)
{
    return mLink.allowed(2) && mLink.command(DspCommand::kZoomGoto, DspWords().word(a).word(position));
}

bool DspZoomCommands::zoomEmergencyStop(int32_t value)
{
    // Goes through the same permission check as the other zoom commands, so without group 2 it
    // returns false and sends nothing.
    return mLink.allowed(2) && mLink.command(DspCommand::kZoomEmergencyStop, DspWords().word(value));
}

bool DspZoomCommands::setZoomMode(int32_t mode)
{
    return mLink.pciOnly("setZoomMode") && mLink.allowed(2) &&
           mLink.command(DspCommand::kSetZoomMode, DspWords().word(mode));
}

bool DspZoomCommands::setZoomLimits(bool a, bool b, bool c, bool d)
{
    // The first three go out as flags, but the last one as 2 for true and 1 for false.
    return mLink.pciOnly("setZoomLimits") && mLink.allowed(2) &&
           mLink.command(DspCommand::kSetZoomLimits, DspWords().flag(a).flag(b).flag(c).word(d ? 2 : 1));
}

bool DspZoomCommands::setPciZoomOutput(int32_t output, bool on)
{
    // The outputs have a permission of their own, group 3: being allowed to zoom is not enough.
    return mLink.pciOnly("setPciZoomOutput") && mLink.allowed(3) &&
           mLink.command(DspCommand::kSetPciZoomOutputs, DspWords().word(output).flag(on));
}

// ---- Optical edge and line camera

bool DspEdgeCommands::enableOeDetector(bool on)
{
    return mLink.allowed(1) && mLink.command(DspCommand::kEnableOeDetector, DspWords().flag(on));
}

bool DspEdgeCommands::setOeDac(int32_t channel, int32_t value)
{
    // The channel selects the code, counted from the screen offset one, so it has to be within 0-3
    // before it is used.
    if (!mLink.allowed(1) || channel < 0 || channel > 3)
        return false;
    const bool sent = mLink.command(dspNthCode(DspCommand::kSetOeScreenOffsetDac, channel), DspWords().word(value));
    mLink.delay(2);  // The next setting must find this one settled.
    return sent;
}

bool DspEdgeCommands::setOeSelector(int32_t selector)
{
    if (!mLink.allowed(1))
        return false;
    // An unknown selector is replaced by 0 and still sent, not refused: 5 goes out as 5, while 6
    // and -1 go out as 0. The return value does not show the replacement.
    const bool sent =
        mLink.command(DspCommand::kSetOeSelector, DspWords().word(selector >= 0 && selector <= 5 ? selector : 0));
    // The pause also follows a failed send, so a caller that sets several values in a row spends
    // at least this long on each.
    mLink.delay(2);
    return sent;
}

bool DspEdgeCommands::setOePot(bool screen, int32_t value)
{
    if (!mLink.allowed(1))
        return false;
    // The value is inverted within eight bits: 0 is sent as 255, 255 as 0 and 0x30 as 0xCF. Higher
    // bits are cut off, so 256 has the same effect as 0.
    const bool sent = mLink.command(screen ? DspCommand::kSetOeScreenPot : DspCommand::kSetOeReferencePot,
                                    DspWords().word(~value & 0xFF));
    mLink.delay(2);
    return sent;
}

bool DspEdgeCommands::setLineCameraIncrement(int32_t value)
{
    // The line camera commands need the motion permission, group 0, not group 1 as the optical
    // edge ones do. The increment is a 32-bit integer, sent as two words.
    return mLink.allowed(0) && mLink.command(DspCommand::kSetLineCameraIncrement, DspWords().int32(value));
}

bool DspEdgeCommands::enableLineCamera(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kEnableLineCamera, DspWords().flag(on));
}

bool DspEdgeCommands::reverseLineCamera(bool on)
{
    return mLink.allowed(0) && mLink.command(DspCommand::kReverseLineCamera, DspWords().flag(on));
}

bool DspEdgeCommands::resetLineCamera()
{
    return mLink.allowed(0) && mLink.command(DspCommand::kResetLineCamera, DspWords());
}

bool DspEdgeCommands::setLineCameraTriggerPoint(int32_t value)
{
    // Sent as a 32-bit integer, so trigger points beyond the range of a single word are possible.
    return mLink.allowed(0) && mLink.command(DspCommand::kSetLineCameraTriggerPoint, DspWords().int32(value));
}

void DspEdgeCommands::setOpticalEdgeDebounceDistance(int32_t counts)
{
    // Returns nothing, so a caller does not learn that the board type or a missing group 1 kept
    // the command from being sent.
    if (mLink.pciOnly("setOpticalEdgeDebounceDistance") && mLink.allowed(1))
        mLink.command(DspCommand::kSetOeEdgeDebounceDistance, DspWords().int32(counts));
}
