#include "axisbd/core/CncBd.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/DspCommandCodes.h"
#include "axisbd/core/DspWords.h"

#include <cmath>
#include <cstdio>

namespace {

// Like commands (the axes, lines, lamps, channels of one setting) have codes 0x20 apart from the
// first one's, the table's step between command codes.
constexpr int32_t kCodeStep = 0x20;
constexpr uint16_t nthCode(uint16_t first, int32_t n) { return uint16_t(first + kCodeStep * n); }

// The DSP program knows this command, the name table does not.
constexpr uint16_t kUnnamedCommand11C0 = 0x11C0;

constexpr int kStartAttempts = 5;

uint16_t flags(std::initializer_list<bool> bits)
{
    uint16_t w = 0;
    int i = 0;
    for (bool b : bits)
        w = uint16_t(w | (b ? 1u << i : 0u)), ++i;
    return w;
}

}  // namespace

CncBd::~CncBd() { mDsp.stop(); }

void CncBd::setAxisBdHw(AxisBdHw* hw)
{
    mAxisBdHw = hw;
    if (hw == nullptr) {
        mLog.printf("CncBd: Fatal Error: Invalid pointer to AxisBdHw");
        return;
    }
    mDsp.setAxisBdHw(hw);
}

void CncBd::setDebug(bool on)
{
    if (mAxisBdHw != nullptr)
        mAxisBdHw->setDatagramTrace(on);
    mDsp.setDebug(on);
}

void CncBd::delay(uint32_t ms) { platform::sleepMs(ms); }

bool CncBd::isBoardPresent()
{
    return mLog.printf("Error: CncBd::isBoardPresent virtual function not overwritten"), false;
}
int32_t CncBd::getBoardType()
{
    return mLog.printf("Error: CncBd::getBoardType virtual function not overwritten"), kBoardIsaCnc;
}
bool CncBd::isCncAllowed() { return mLog.printf("Error: CncBd::isCncAllowed virtual function not overwritten"), false; }
bool CncBd::is2DBoard() { return mLog.printf("Error: CncBd::is2DBoard virtual function not overwritten"), false; }
bool CncBd::isOemBoard() { return mLog.printf("Error: CncBd::isOemBoard virtual function not overwritten"), false; }
bool CncBd::isPciBoard() { return mLog.printf("Error: CncBd::isPciBoard virtual function not overwritten"), false; }
bool CncBd::isEmulatedBoard()
{
    return mLog.printf("Error: CncBd::isEmulatedBoard virtual function not overwritten"), false;
}
double CncBd::getBoardRevision()
{
    return mLog.printf("Error: CncBd::getBoardRevision virtual function not overwritten"), 0.0;
}
bool CncBd::getEncoderVoltages(uint16_t*)
{
    return mLog.printf("Error: CncBd::getEncoderVoltages virtual function not overwritten"), false;
}
bool CncBd::waitForDspStartup()
{
    return mLog.printf("Error: CncBd::waitForDspStartup virtual function not overwritten"), false;
}
void CncBd::initializeCpuSpeed() { mLog.printf("Error: CncBd::initializeCpuSpeed only valid for ISA board"); }
bool CncBd::testDspCommunications() { return mDsp.packetIntegrityTest(); }
bool CncBd::isDspFunctionAllowed(int32_t)
{
    return mLog.printf("Error: CncBd::isDspFunctionAllowed virtual function not overwritten"), false;
}
void CncBd::sendBoardRevisionToDsp() { mLog.printf("Error: CncBd::sendBoardRevisionToDsp only valid for PCI board"); }
bool CncBd::getPciZoomOutputState(int32_t, bool&)
{
    return mLog.printf("Error: CncBd::getPciZoomOutputState only valid for PCI board"), false;
}
bool CncBd::getZoomLimitStates(bool&, bool&)
{
    return mLog.printf("Error: CncBd::getZoomLimitStates only valid for PCI board"), false;
}
bool CncBd::isOeBoardInstalled(uint16_t&)
{
    return mLog.printf("Error: CncBd::isOeBoardInstalled only valid for PCI board"), false;
}
bool CncBd::readEncoderCardRevision(uint16_t&, uint16_t&)
{
    return mLog.printf("Error: CncBd::readEncoderCardRevision only valid for Embedded board"), false;
}

bool CncBd::registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    if (index < 0 || index >= kEventIndexCount)
        return false;
    bool usable = true;
    switch (index) {
    case kEventOpticalEdge:
        usable = allowed(1);
        break;
    case kEventFollowingError:
    case kEventContinuationZone:
    case kEventSoftwareFence:
        usable = motionOrZoom();
        break;
    case kEventZoomMoveComplete:
        usable = allowed(2);
        break;
    case kEventLaserAutoFocusEdge:
        usable = allowed(0);
        break;
    default:
        break;
    }
    return usable && mDsp.setReturnFunction(index, userData, function);
}

void CncBd::clearReturnFunction(int32_t index) { mDsp.clearReturnFunction(index); }

bool CncBd::initializeBoard(bool encoderSetupMode)
{
    mEncoderSetupMode = encoderSetupMode;
    if (mInitialised)
        return true;
    AxisBdHw* hw = mAxisBdHw;
    if (hw == nullptr || !hw->initializeHardware())
        return false;
    const bool debug = hw->readMiscSetting("DSPDebug", 0) != 0;
    const bool timing = hw->readMiscSetting("DSPTestIO", 0) != 0;
    hw->setDatagramTrace(true);
    int failures = 0;
    bool started = false;
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        if (!hw->initializeHardware(mEncoderSetupMode))
            mLog.printf("CncBd::initializeBoard: Unable to load DSP");
        else if (!mDsp.start(debug, timing))
            mLog.printf("CncBd::initializeBoard: Unable to start DSP communications");
        else if (!waitForDspStartup())
            mLog.printf("CncBd::initializeBoard: DSP not started");
        else if (!testDspCommunications())
            mLog.printf("CncBd::initializeBoard: Test Dsp Communications failure");
        else
            started = true;
        if (!started && ++failures < kStartAttempts)
            delay(mRetryPauseMs);
    }
    mLog.printf("Dsp Started = %d, Dsp Reload Count = %d", started ? 1 : 0, failures);
    hw->setDatagramTrace(debug);
    if (!started)
        return false;
    if (!checkA2DSamples()) {
        mLog.printf("CncBd::initializeBoard: A2D Sampling failure");
        return false;
    }
    if (!checkEncoderVoltages()) {
        mLog.printf("CncBd::initializeBoard: Encoder Voltages failure");
        return false;
    }
    const bool pci = isPciBoard();
    if (!pci && !mEncoderSetupMode)
        initializeCpuSpeed();
    if (pci)
        sendBoardRevisionToDsp();
    mInitialised = true;
    return true;
}

bool CncBd::checkA2DSamples()
{
    for (int32_t axis = 0; axis < 4; ++axis) {
        uint16_t sine = 0, cosine = 0;
        if (!readEncoderSignals(axis, sine, cosine)) {
            mLog.printf("CncBd::checkA2DSamples: Read failure");
            return false;
        }
        if (sine == 0x7FFF || cosine == 0x7FFF) {
            mLog.printf("CncBd::checkA2DSamples: Unable to read encoder signals from encoder %d", int(axis));
            return false;
        }
    }
    return true;
}

bool CncBd::checkEncoderVoltages()
{
    uint16_t r[4] = {};
    if (!getEncoderVoltages(r)) {
        mLog.printf("CncBd::checkEncoderVoltages: Read failure");
        return false;
    }
    auto supply = [](uint16_t reading) { return int16_t(reading) * 12.5 / 1024; };
    char text[128] = {};
    if (r[0] == 0x7FFF)
        std::snprintf(text, sizeof text, "Unable to read +12 Volts");
    else if (r[0] < 700)
        std::snprintf(text, sizeof text, "Potential Encoder Cable Short: +12 Volts reads as %.2f Volts", supply(r[0]));
    else if (r[1] == 0x7FFF)
        std::snprintf(text, sizeof text, "Unable to read -12 Volts");
    else if (r[1] > 0xFD44)
        std::snprintf(text, sizeof text, "Potential Encoder Cable Short: -12 Volts reads as %.2f Volts", supply(r[1]));
    else if (r[2] == 0x7FFF)
        std::snprintf(text, sizeof text, "Unable to read +5 Volts");
    else if (r[2] < 200 || r[2] > 600)
        std::snprintf(text, sizeof text, "Potential Encoder Cable Short: +5 Volts reads as %.2f Volts", supply(r[2]));
    else if (r[3] != 0x7FFF && (r[3] < 1824 || r[3] > 2336))
        std::snprintf(text, sizeof text, "Potential Encoder Cable Short: -5 Volts reads as %.2f Volts",
                      int16_t(r[3]) * 20.833 / 4096 - 15.833);
    if (text[0] == '\0')
        return true;
    showBoardWarning(text, "CncBd::checkEncoderVoltages");
    return false;
}

bool CncBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    int32_t read[4];
    uint16_t counterError = 0;
    if (!readAllCounters(read, counterError))
        return false;
    for (int i = 0; i < 4; ++i) {
        counts[i] = read[i];
        second[i] = i == 0 ? 1 : 0;
        errors[i] = (counterError >> i & 1) != 0;
    }
    return true;
}

// ---- Sending

bool CncBd::command(uint16_t code, const DspWords& words)
{
    if (!words.isValid()) {
        mLog.printf("CncBd: Invalid value for DSP command 0x%04X, not sent", unsigned(code));
        return false;
    }
    uint16_t data[DspDatagram::kDataWords] = {};
    for (int32_t i = 0; i < words.count(); ++i)
        data[i] = words.words()[i];
    uint16_t cmd = code;
    int32_t count = words.count();
    return mDsp.send(cmd, data, count, 0);
}

bool CncBd::query(uint16_t code, const DspWords& words, uint16_t* reply, int32_t& count)
{
    count = 0;
    if (!words.isValid()) {
        mLog.printf("CncBd: Invalid value for DSP command 0x%04X, not sent", unsigned(code));
        return false;
    }
    for (int32_t i = 0; i < words.count(); ++i)
        reply[i] = words.words()[i];
    uint16_t cmd = code;
    count = words.count();
    if (!mDsp.send(cmd, reply, count, DspComm::kQueryTimeoutMs)) {
        count = 0;
        return false;
    }
    return true;
}

bool CncBd::pciOnly(const char* operation)
{
    if (isPciBoard())
        return true;
    mLog.printf("Error: CncBd::%s only valid for PCI board", operation);
    return false;
}

uint16_t CncBd::axisForm(uint16_t base, int32_t axis, DspWords& words)
{
    if (isPciBoard() && !mEncoderSetupMode) {
        words.word(axis);
        return base;
    }
    return nthCode(base, axis < 0 ? 0 : axis > 3 ? 3 : axis);
}

bool CncBd::perAxis(int32_t axis, const char* operation)
{
    if (axis >= 0 && axis <= 3)
        return true;
    // Another axis would name another command.
    mLog.printf("Error: CncBd::%s: Invalid axis %d", operation, int(axis));
    return false;
}

// ---- Encoder, probe, input and lamp commands

void CncBd::resetCounters() { command(DspCommand::kResetCounters, DspWords()); }

void CncBd::setEncoderType(int32_t axis, int32_t type)
{
    if (perAxis(axis, "setEncoderType"))
        command(nthCode(DspCommand::kSetXAnalogOrTtlScale, axis), DspWords().flag(type != 0));
}

void CncBd::setInterpolation(int32_t axis, int32_t factor)
{
    if (perAxis(axis, "setInterpolation"))
        command(nthCode(DspCommand::kSetXInterpolation, axis), DspWords().word(factor));
}

void CncBd::setImpedance(int32_t axis, int32_t value)
{
    if (perAxis(axis, "setImpedance"))
        command(nthCode(DspCommand::kSetXImpedence, axis), DspWords().word(value));
}

void CncBd::setEncoderGain(int32_t axis, int32_t channel, int32_t gain)
{
    if (perAxis(axis, "setEncoderGain") && (channel == 0 || channel == 1))
        command(nthCode(DspCommand::kSetX0DegScaleGain, 2 * axis + channel), DspWords().word(gain & 0xFF));
}

void CncBd::setEncoderOffset(int32_t axis, int32_t channel, int32_t offset)
{
    if (perAxis(axis, "setEncoderOffset") && (channel == 0 || channel == 1))
        command(nthCode(DspCommand::kSetX0DegScaleOffset, 2 * axis + channel), DspWords().word(offset & 0x0FFF));
}

void CncBd::setProbeDirectionThreshold(double counts)
{
    command(DspCommand::kSetProbeDirectionThreshold, DspWords().real(counts));
}
void CncBd::setDebounceTime(double seconds) { command(DspCommand::kSetProbeDebounceTime, DspWords().real(seconds)); }
void CncBd::setProbeDelayTime(double) {}
void CncBd::setProbeSource(int32_t source) { command(DspCommand::kSelectProbe, DspWords().word(source)); }
void CncBd::enableProbeInput(bool on) { command(DspCommand::kArmProbe, DspWords().flag(on)); }

void CncBd::configureInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t value)
{
    if (line >= 0 && line <= 4)
        command(nthCode(DspCommand::kSetTtlInputLine1, line),
                DspWords().word(flags({enabled, activeHigh, edgeTriggered})).word(value));
}

void CncBd::setLampLevel(int32_t lamp, int32_t level)
{
    if (lamp < 0 || lamp > 7)
        return;
    if (isPciBoard())
        command(DspCommand::kSetLampLevel, DspWords().word(lamp).word(level));
    else
        command(nthCode(DspCommand::kSetLampLevel, lamp), DspWords().word(level));
}

void CncBd::setLampEnables(const bool enables[8])
{
    DspWords w;
    for (int i = 0; i < 8; ++i)
        w.flag(enables[i]);
    command(DspCommand::kSetLampEnableActiveStates, w);
}

void CncBd::startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4],
                                     bool first, bool second)
{
    unsigned w = (first ? 1u : 0u) | (second ? 2u : 0u);
    for (int i = 0; i < 4; ++i)
        w |= (search[i] ? 1u << (4 + i) : 0u) | (distanceCoded[i] ? 1u << (8 + i) : 0u) |
             (reverse[i] ? 1u << (12 + i) : 0u);
    command(DspCommand::kSetupReferenceMarks, DspWords().word(w));
}

void CncBd::setInputDebounce(int32_t line, double seconds)
{
    command(DspCommand::kSetInputDebounce, DspWords().word(line).real(seconds));
}

void CncBd::configureExtendedInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t value)
{
    const int32_t nearest = line < 5 ? 5 : line > 7 ? 7 : line;
    command(nthCode(DspCommand::kSetTtlInputLine4, nearest - 5),
            DspWords().word(flags({enabled, activeHigh, edgeTriggered})).word(value));
}

void CncBd::setupLimitSwitch(int32_t switchIndex, bool activeHigh, bool reverse, bool enabled, bool oneSided)
{
    if (!motionOrZoom() || switchIndex < 0 || switchIndex > 7)
        return;
    const uint16_t f = uint16_t((activeHigh ? 1 : 0) | (reverse ? 2 : 0) | (enabled ? (oneSided ? 8 : 4) : 0));
    if (isPciBoard())
        command(DspCommand::kSetXAxisLimitSwitch1, DspWords().word(switchIndex).word(f));
    else
        command(nthCode(DspCommand::kSetXAxisLimitSwitch1, switchIndex), DspWords().word(f));
}

void CncBd::setLimitSwitchDebounce(int32_t switchIndex, double seconds)
{
    if (motionOrZoom())
        command(DspCommand::kSetLimitSwitchDebounce, DspWords().word(switchIndex).real(seconds));
}

void CncBd::enableEdge(bool on) { command(DspCommand::kEnableEdge, DspWords().flag(on)); }
void CncBd::invertEdgeInputs(bool a, bool b, bool c)
{
    command(DspCommand::kInvertEdgeInputs, DspWords().word(flags({a, b, c})));
}

void CncBd::setLampEnable(int32_t line, bool on)
{
    if (pciOnly("setLampEnable"))
        command(DspCommand::kSetLampEnableLine, DspWords().word(line).flag(on));
}

void CncBd::activateExtendedIoLine(int32_t line, bool on)
{
    command(DspCommand::kActivateExtendedIOLine, DspWords().word(line).flag(on));
}
void CncBd::enableExtendedIoMode(bool on) { command(DspCommand::kEnableExtendedIOMode, DspWords().flag(on)); }
void CncBd::setEncoderResolution(int32_t axis, double resolution)
{
    command(DspCommand::kSetEncoderResolution, DspWords().word(axis).real(resolution));
}
void CncBd::resetCounter(int32_t axis) { command(DspCommand::kResetCounter, DspWords().word(axis)); }
void CncBd::setNumberOfAxes(int32_t count) { command(DspCommand::kSetNumberOfAxes, DspWords().word(count)); }

// ---- Motion and servo

bool CncBd::absoluteGoto(double x, double y, double z, double q)
{
    return allowed(0) && command(DspCommand::kAbsoluteGoto, DspWords().real(x).real(y).real(z).real(q));
}

bool CncBd::relativeGoto(double x, double y, double z, double q)
{
    return allowed(0) && command(DspCommand::kRelativeGoto, DspWords().real(x).real(y).real(z).real(q));
}

bool CncBd::absoluteGoto(double x, double y, double z, double q, double zoom)
{
    if (!isPciBoard()) {
        mLog.printf("Error: CncBd::absoluteGoto with zoom is only valid for PCI board");
        return false;
    }
    return allowed(0) && command(DspCommand::k5AxisAbsoluteGoto, DspWords().real(x).real(y).real(z).real(q).real(zoom));
}

bool CncBd::relativeGoto(double x, double y, double z, double q, double zoom)
{
    if (!isPciBoard()) {
        mLog.printf("Error: CncBd::relativeGoto with zoom is only valid for PCI board");
        return false;
    }
    return allowed(0) && command(DspCommand::k5AxisRelativeGoto, DspWords().real(x).real(y).real(z).real(q).real(zoom));
}

bool CncBd::zControlledAbsoluteGoto(double x, double y, double z, double q, bool flag)
{
    return allowed(0) &&
           command(DspCommand::kZControlledAbsoluteGoto, DspWords().real(x).real(y).real(z).real(q).word(flag ? 1 : 2));
}

bool CncBd::absoluteGotoAxis(int32_t axis, double position)
{
    return axisAllowed(axis) && command(DspCommand::kSingleAxisAbsoluteGoto, DspWords().word(axis).real(position));
}

bool CncBd::relativeGotoAxis(int32_t axis, double distance)
{
    return axisAllowed(axis) && command(DspCommand::kSingleAxisRelativeGoto, DspWords().word(axis).real(distance));
}

bool CncBd::stopCnc() { return motionOrZoom() && command(DspCommand::kStopCnc, DspWords()); }

bool CncBd::enableCnc(bool disable, bool x, bool y, bool z, bool q, bool zoom)
{
    unsigned axes = 0;
    if (allowed(0))
        axes |= flags({x, y, z, q});
    if (allowed(2) && zoom)
        axes |= 0x10;
    return command(DspCommand::kEnableCnc, DspWords().word(disable ? 0 : 1).word(axes));
}

bool CncBd::setVelocity(int32_t axis, double velocity)
{
    return axisAllowed(axis) && command(DspCommand::kSetAxisVelocity, DspWords().word(axis).real(velocity));
}

bool CncBd::setAcceleration(int32_t axis, double acceleration)
{
    return axisAllowed(axis) && command(DspCommand::kSetAxisAcceleration, DspWords().word(axis).real(acceleration));
}

bool CncBd::setCncParameters(int32_t axis, double velocity, double acceleration, double jerk, double proportional,
                             double derivative, double integral, double integralLimit, double followingErrorLimit)
{
    if (!axisAllowed(axis))
        return false;
    DspWords w;
    const uint16_t code = axisForm(DspCommand::kSetCncParameters, axis, w);
    w.real(velocity).real(acceleration).real(jerk).real(proportional).real(derivative).real(integral);
    w.real(integralLimit).rounded(followingErrorLimit);
    return command(code, w);
}

bool CncBd::setDriftVoltage(int32_t axis, double volts)
{
    if (!axisAllowed(axis))
        return false;
    DspWords w;
    const uint16_t code = axisForm(DspCommand::kSetDriftVoltage, axis, w);
    return command(code, w.real(volts));
}

bool CncBd::setContinuationThreshold(int32_t axis, double distance)
{
    return axisAllowed(axis) && command(DspCommand::kSetContinuationThreshold, DspWords().word(axis).real(distance));
}

bool CncBd::setupSoftwareFence(int32_t axis, bool on, int32_t high, int32_t low)
{
    if (!axisAllowed(axis))
        return false;
    DspWords w;
    const uint16_t code = axisForm(DspCommand::kSetupSoftwareFence, axis, w);
    return command(code, w.flag(on).int32(high).int32(low));
}

bool CncBd::setMotorType(bool x, bool y, bool z, bool q)
{
    return allowed(0) && command(DspCommand::kSetMotorType, DspWords().word(flags({x, y, z, q})));
}

bool CncBd::reverseMotorDirection(bool x, bool y, bool z, bool q, bool zoom)
{
    return allowed(0) && command(DspCommand::kReverseMotorDirection, DspWords().word(flags({x, y, z, q, zoom})));
}

bool CncBd::enableFineSpeedMode(bool on)
{
    return allowed(0) && command(DspCommand::kEnableFineSpeedMode, DspWords().flag(on));
}
bool CncBd::enableAxisLockMode(bool on)
{
    return allowed(0) && command(DspCommand::kEnableAxisLockMode, DspWords().flag(on));
}
bool CncBd::setAmplifierInhibitActiveState(bool state)
{
    return motionOrZoom() && command(DspCommand::kSetAmplifierInhibitActiveState, DspWords().flag(state));
}
bool CncBd::setOpenLoopActiveState(bool state)
{
    return allowed(0) && command(DspCommand::kSetOpenLoopActiveState, DspWords().flag(state));
}
bool CncBd::enableOpenLoopMode(bool on)
{
    return allowed(0) && command(DspCommand::kEnableOpenLoopMode, DspWords().flag(on));
}
bool CncBd::setContinuationZoneDebounce(double seconds)
{
    return motionOrZoom() && command(DspCommand::kSetContinuationZoneDelay, DspWords().real(seconds));
}
bool CncBd::setProbeRetractDistance(double distance)
{
    return allowed(0) && command(DspCommand::kSetProbeRetractDistance, DspWords().real(distance));
}
bool CncBd::setProbeRetractVelocity(int32_t n, double velocity)
{
    return allowed(0) && command(DspCommand::kSetProbeRetractVelocity, DspWords().word(n).real(velocity));
}
bool CncBd::enableJoysticks(bool x, bool y, bool z, bool q)
{
    return allowed(0) && command(DspCommand::kEnableJoysticks, DspWords().word(flags({x, y, z, q})));
}

bool CncBd::setupJoystick(int32_t axis, int32_t center, int32_t max, int32_t min, bool reverse, int32_t share,
                          double deadBand, double normal, double fine, double exponential)
{
    if (!allowed(0) || !perAxis(axis, "setupJoystick"))
        return false;
    auto clamp = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    const int32_t c = clamp(center, -1024, 1023);
    DspWords w;
    w.word(c).word(clamp(max, c, 1023)).word(clamp(min, -1024, c)).flag(reverse).word(share);
    w.real(deadBand).real(normal).real(fine).real(exponential);
    return command(nthCode(DspCommand::kSetupXJoystick, axis), w);
}

bool CncBd::setupJoystickPid(int32_t axis, double proportional, double derivative, double integral, double limit)
{
    if (!allowed(0) || !perAxis(axis, "setupJoystickPid"))
        return false;
    return command(nthCode(DspCommand::kSetupXJoystickPid, axis),
                   DspWords().real(proportional).real(derivative).real(integral).real(limit));
}

bool CncBd::enableDigitalPositioners(bool x, bool y, bool z, bool q)
{
    return allowed(0) && command(DspCommand::kEnableDigitalPositioners, DspWords().word(flags({x, y, z, q})));
}

bool CncBd::setupDigitalPositioner(int32_t axis, bool reverse, int32_t share, int32_t debounce, double f1, double f2,
                                   double f3, double f4, double f5)
{
    if (!allowed(0) || !perAxis(axis, "setupDigitalPositioner"))
        return false;
    DspWords w;
    w.flag(reverse).word(share).word(debounce).real(f1).real(f2).real(f3).real(f4).real(f5);
    return command(nthCode(DspCommand::kSetupXDigitalPositioner, axis), w);
}

bool CncBd::setPartFollowingMatrix(const double matrix[3][3])
{
    if (!allowed(0))
        return false;
    DspWords w;
    for (int r = 0; r < 3; ++r) {
        double largest = 1e-6;
        for (int c = 0; c < 3; ++c)
            largest = std::fmax(largest, std::fabs(matrix[r][c]));
        for (int c = 0; c < 3; ++c)
            w.real(matrix[r][c] / largest);
    }
    return command(DspCommand::kSetPartFollowingMatrix, w);
}

bool CncBd::enablePartFollowingMatrix(bool on)
{
    return allowed(0) && command(DspCommand::kEnablePartFollowingMatrix, DspWords().flag(on));
}
bool CncBd::swapReferenceMarkLimits(bool a, bool b, bool c, bool d)
{
    return command(DspCommand::kSwapTamselReferenceMarkLimits, DspWords().word(flags({a, b, c, d})));
}
bool CncBd::armLaserAutoFocus(bool on)
{
    return allowed(0) && command(DspCommand::kArmLaserAtuoFocus, DspWords().flag(on));
}
bool CncBd::enableAutoFocus(bool on)
{
    return allowed(0) && command(DspCommand::kEnableAutoFocus, DspWords().flag(on));
}
bool CncBd::enableWormMode(bool on) { return allowed(0) && command(DspCommand::kEnableWormMode, DspWords().flag(on)); }
bool CncBd::sendCommand11C0(int32_t value)
{
    return allowed(0) && command(kUnnamedCommand11C0, DspWords().word(value));
}

// ---- Zoom and PCI only

bool CncBd::initializeZoom(int32_t maxCounts, double maxVelocity, int32_t backlashCounts, bool backlashDirection,
                           bool motorReversed, bool notStepAndDirection, double stepSeconds, bool swappedLimits,
                           int32_t limitCount, bool limitActive0, bool limitActive1, int32_t limitBacklash,
                           int32_t parkPosition)
{
    if (!allowed(2))
        return false;
    const double stepMs = stepSeconds * 1000;
    DspWords w;
    w.word(0).word(maxCounts).real(maxVelocity).word(backlashCounts).flag(backlashDirection).flag(motorReversed);
    w.flag(notStepAndDirection);
    w.word(std::isfinite(stepMs) ? int64_t(std::trunc(std::fmax(-1e9, std::fmin(1e9, stepMs)))) : int64_t(1) << 40);
    w.flag(swappedLimits).word(limitCount).flag(limitActive0).flag(limitActive1).word(limitBacklash).word(parkPosition);
    return command(DspCommand::kInitializeZoom, w);
}

bool CncBd::zoomHome(int32_t value) { return allowed(2) && command(DspCommand::kZoomHome, DspWords().word(value)); }
bool CncBd::zoomGoto(int32_t a, int32_t position)
{
    return allowed(2) && command(DspCommand::kZoomGoto, DspWords().word(a).word(position));
}
bool CncBd::zoomEmergencyStop(int32_t value)
{
    return allowed(2) && command(DspCommand::kZoomEmergencyStop, DspWords().word(value));
}
bool CncBd::setDspLoopTime(int32_t time)
{
    return pciOnly("setDspLoopTime") && command(DspCommand::kSetDspLoopTime, DspWords().word(time));
}
bool CncBd::setZoomMode(int32_t mode)
{
    return pciOnly("setZoomMode") && allowed(2) && command(DspCommand::kSetZoomMode, DspWords().word(mode));
}
bool CncBd::setZoomLimits(bool a, bool b, bool c, bool d)
{
    return pciOnly("setZoomLimits") && allowed(2) &&
           command(DspCommand::kSetZoomLimits, DspWords().flag(a).flag(b).flag(c).word(d ? 2 : 1));
}
bool CncBd::setPciZoomOutput(int32_t output, bool on)
{
    return pciOnly("setPciZoomOutput") && allowed(3) &&
           command(DspCommand::kSetPciZoomOutputs, DspWords().word(output).flag(on));
}
void CncBd::setOpticalEdgeDebounceDistance(int32_t counts)
{
    if (pciOnly("setOpticalEdgeDebounceDistance") && allowed(1))
        command(DspCommand::kSetOeEdgeDebounceDistance, DspWords().int32(counts));
}
bool CncBd::inhibitAmpWhenStopped(bool on)
{
    return pciOnly("inhibitAmpWhenStopped") && allowed(0) &&
           command(DspCommand::kInhibitAmpWhenStopped, DspWords().flag(on));
}
bool CncBd::setContinuationZoneDelay(double seconds)
{
    return pciOnly("setContinuationZoneDelay") && motionOrZoom() &&
           command(DspCommand::kSetContinuationZoneTimeout, DspWords().real(seconds));
}
bool CncBd::setExpansionBoardOutput(int32_t output, bool on)
{
    return pciOnly("setExpansionBoardOutput") && output >= 0 && output <= 3 &&
           command(DspCommand::kSetExpansionBoardOutput, DspWords().word(output).flag(on));
}
bool CncBd::enableJogMode(bool on)
{
    return pciOnly("enableJogMode") && allowed(0) && command(DspCommand::kEnableJogMode, DspWords().flag(on));
}
bool CncBd::setJogVelocity(double velocity)
{
    return pciOnly("setJogVelocity") && allowed(0) && command(DspCommand::kSetJogVelocity, DspWords().real(velocity));
}

// ---- Optical edge and line camera

bool CncBd::enableOeDetector(bool on)
{
    return allowed(1) && command(DspCommand::kEnableOeDetector, DspWords().flag(on));
}

bool CncBd::setOeDac(int32_t channel, int32_t value)
{
    if (!allowed(1) || channel < 0 || channel > 3)
        return false;
    const bool sent = command(nthCode(DspCommand::kSetOeScreenOffsetDac, channel), DspWords().word(value));
    delay(2);  // The next setting must find this one settled.
    return sent;
}

bool CncBd::setOeSelector(int32_t selector)
{
    if (!allowed(1))
        return false;
    const bool sent =
        command(DspCommand::kSetOeSelector, DspWords().word(selector >= 0 && selector <= 5 ? selector : 0));
    delay(2);
    return sent;
}

bool CncBd::setOePot(bool screen, int32_t value)
{
    if (!allowed(1))
        return false;
    const bool sent =
        command(screen ? DspCommand::kSetOeScreenPot : DspCommand::kSetOeReferencePot, DspWords().word(~value & 0xFF));
    delay(2);
    return sent;
}

bool CncBd::setLineCameraIncrement(int32_t value)
{
    return allowed(0) && command(DspCommand::kSetLineCameraIncrement, DspWords().int32(value));
}
bool CncBd::enableLineCamera(bool on)
{
    return allowed(0) && command(DspCommand::kEnableLineCamera, DspWords().flag(on));
}
bool CncBd::reverseLineCamera(bool on)
{
    return allowed(0) && command(DspCommand::kReverseLineCamera, DspWords().flag(on));
}
bool CncBd::resetLineCamera() { return allowed(0) && command(DspCommand::kResetLineCamera, DspWords()); }
bool CncBd::setLineCameraTriggerPoint(int32_t value)
{
    return allowed(0) && command(DspCommand::kSetLineCameraTriggerPoint, DspWords().int32(value));
}

// ---- Queries: a reply of another length counts as none.

bool CncBd::getLineCameraPosition(int32_t& position)
{
    if (!allowed(0))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(DspCommand::kGetLineCameraPosition, DspWords(), r, n) && n == 2;
    position = ok ? dspInt32(r) : 0;
    return ok;
}

bool CncBd::readDspInPort(uint16_t& value)
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = isPciBoard() && !mEncoderSetupMode ? query(DspCommand::kReadDspInPort, DspWords(), r, n)
                                                       : query(DspCommand::kReadDspInPort2, DspWords().word(340), r, n);
    value = ok && n >= 1 ? r[0] : 0xFFFF;
    return ok && n >= 1;
}

bool CncBd::getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c)
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!query(DspCommand::kGetProbeArmedStates, DspWords(), r, n) || n != 4) {
        word = 0xFFFF;
        return false;
    }
    word = r[0];
    a = r[1] != 0;
    b = r[2] != 0;
    c = r[3] != 0;
    return true;
}

double CncBd::replyFloat(const uint16_t* words, double& lastGood, const char* what)
{
    const double value = dspFloat(words);
    if (std::isfinite(value))
        lastGood = value;
    else
        mLog.printf("CncBd: the board's %s is not finite, the last good value %g is kept", what, lastGood);
    return lastGood;
}

bool CncBd::getCountDirection(double directions[4])
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(DspCommand::kGetCountDirection, DspWords(), r, n) && n == 8;
    for (int i = 0; i < 4; ++i)
        directions[i] = ok ? replyFloat(r + 2 * i, mDirections[i], "count direction") : 1.0;
    return ok;
}

bool CncBd::getEdgeStatus(uint16_t words[5])
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(DspCommand::kGetEdgeStatus, DspWords(), r, n) && n == 5;
    for (int i = 0; i < 5; ++i)
        words[i] = ok ? r[i] : 0;
    return ok;
}

bool CncBd::readCncData(int32_t axis, double& a, double& b, double& c, int32_t& i, int32_t& j)
{
    if (!axisAllowed(axis))
        return false;
    DspWords w;
    const uint16_t code = axisForm(DspCommand::kReadCncData, axis, w);
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(code, w, r, n) && n == 10;
    double* last = mCncData[axis];
    a = ok ? replyFloat(r, last[0], "position") : 0.0;
    b = ok ? replyFloat(r + 2, last[1], "velocity") : 0.0;
    c = ok ? replyFloat(r + 4, last[2], "acceleration") : 0.0;
    i = ok ? dspInt32(r + 6) : 0;
    j = ok ? dspInt32(r + 8) : 0;
    return ok;
}

bool CncBd::readDigitalPositionerCounts(int32_t counts[4], uint16_t& word)
{
    if (!allowed(0))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(DspCommand::kReadDigitalPositionerCounts, DspWords(), r, n) && n == 5;
    for (int k = 0; k < 4; ++k)
        counts[k] = ok ? int32_t(r[k]) : 0;
    word = ok ? r[4] : 0;
    return ok;
}

bool CncBd::readJoystickVoltages(double volts[4])
{
    if (!allowed(0))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(DspCommand::kReadJoystickVoltages, DspWords(), r, n) && n == 8;
    for (int k = 0; k < 4; ++k)
        volts[k] = ok ? replyFloat(r + 2 * k, mVolts[k], "joystick voltage") : 0.0;
    return ok;
}

bool CncBd::readAllCounters(int32_t counts[4], uint16_t& counterError)
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = query(DspCommand::kReadAllCounters, DspWords(), r, n) && n == 9;
    for (int k = 0; k < 4; ++k) {
        if (ok)
            mCounts[k] = dspInt32(r + 2 * k);
        counts[k] = mCounts[k];
    }
    counterError = ok ? r[8] : 0;
    return ok;
}

bool CncBd::readEncoderSignals(int32_t axis, uint16_t& sine, uint16_t& cosine)
{
    sine = cosine = 0;
    if (!perAxis(axis, "readEncoderSignals"))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!query(nthCode(DspCommand::kReadXAxisSineCosineValues, axis), DspWords(), r, n) || n != 2)
        return false;
    sine = r[0];
    cosine = r[1];
    return true;
}

bool CncBd::readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value)
{
    const int32_t a = axis < 0 ? 0 : axis > 3 ? 3 : axis;
    DspWords w;
    const uint16_t code = axisForm(DspCommand::kReadXCounter, a, w);
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!query(code, w, r, n) || n < 2) {
        count = mCounts[a];
        value = 0.0;
        flag = false;
        return false;
    }
    mCounts[a] = dspInt32(r);
    count = mCounts[a];
    value = n >= 4 ? replyFloat(r + 2, mMarkValues[a], "reference mark value") : 0.0;
    flag = n == 3 || n == 5;
    return true;
}

bool CncBd::getExpansionBoardOutputState(int32_t output, bool& on)
{
    on = false;
    if (!isPciBoard()) {
        mLog.printf("Error: CncBd::getExpansionBoardOutputState only valid for Embedded board");
        return false;
    }
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!query(DspCommand::kGetExpansionBoardOutputState, DspWords().word(output), r, n) || n != 1)
        return false;
    on = r[0] != 0;
    return true;
}

bool CncBd::getExpansionBoardTemperature(int32_t sensor, int32_t& temperature)
{
    temperature = 0;
    if (!isPciBoard()) {
        mLog.printf("Error: CncBd::getExpansionBoardTemperature only valid for Embedded board");
        return false;
    }
    if (sensor < 0 || sensor > 3)
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!query(DspCommand::kGetExpansionBoardTemperature, DspWords().word(sensor), r, n) || n != 3 || r[0] != sensor)
        return false;
    temperature = dspInt32(r + 1);
    return true;
}

bool CncBd::getExpansionBoardInputState(int32_t input, bool& on)
{
    on = false;
    if (!isPciBoard()) {
        mLog.printf("Error: CncBd::getExpansionBoardInputState only valid for Embedded board");
        return false;
    }
    if (input < 0 || input > 7)
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!query(DspCommand::kGetExpansionBoardInputState, DspWords().word(input), r, n) || n != 1)
        return false;
    on = r[0] != 0;
    return true;
}
