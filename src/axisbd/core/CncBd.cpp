/*
 * Runs a DSP board over its datagram link: brings the processor up, checks the converter and
 * supply readings, and turns board operations into commands and queries. setAxisBdHw has to come
 * first, since initializeBoard returns false without a hardware access. Settings go out as
 * commands with no result handed back, whereas queries check the length of the reply before
 * unpacking it. Counter reads share mCounts, from which a failed read is answered, and float
 * replies share mLastGood. The encoder set-up mode kept by initializeBoard also picks the command
 * form in readDspInPort.
 */
#include "axisbd/core/CncBd.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/BoardWarning.h"
#include "axisbd/core/DspCommandCodes.h"
#include "axisbd/core/DspLink.h"
#include "axisbd/core/DspWords.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kStartAttempts = 5;

}  // namespace

CncBd::~CncBd() { mLink.comm().stop(); }

// A null pointer is logged and stored, which makes initializeBoard return false; it is not passed
// on to the link.
void CncBd::setAxisBdHw(AxisBdHw* hw)
{
    mAxisBdHw = hw;
    if (hw == nullptr) {
        mLog.printf("CncBd: Fatal Error: Invalid pointer to AxisBdHw");
        return;
    }
    mLink.comm().setAxisBdHw(hw);
}

void CncBd::setDebug(bool on)
{
    if (mAxisBdHw != nullptr)
        mAxisBdHw->setDatagramTrace(on);
    mLink.comm().setDebug(on);
}

// From here on the base versions serve a board that does not override them: the comma operator
// logs the call first and then yields the result, false for a yes-or-no question, kBoardIsaCnc for
// the type and 0.0 for the revision. Output arguments are left untouched, so a caller must look at
// the result before using them.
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
bool CncBd::testDspCommunications() { return mLink.comm().packetIntegrityTest(); }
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

// Refuses an index outside 0 to kEventIndexCount - 1 and an event whose capability kind the board
// lacks. Events not named in the switch need no capability, so only the link can still refuse
// them.
bool CncBd::registerReturnFunction(int32_t index, BoardUserData userData, BoardReturnFunction function)
{
    if (index < 0 || index >= kEventIndexCount)
        return false;
    bool usable = true;
    switch (index) {
    case kEventOpticalEdge:
        usable = mLink.allowed(1);
        break;
    case kEventFollowingError:
    case kEventContinuationZone:
    case kEventSoftwareFence:
        usable = mLink.motionOrZoom();
        break;
    case kEventZoomMoveComplete:
        usable = mLink.allowed(2);
        break;
    case kEventLaserAutoFocusEdge:
        usable = mLink.allowed(0);
        break;
    default:
        break;
    }
    return usable && mLink.comm().setReturnFunction(index, userData, function);
}

void CncBd::clearReturnFunction(int32_t index) { mLink.comm().clearReturnFunction(index); }

// Loads and starts the DSP in up to kStartAttempts rounds, then checks the analogue readings over
// the running link, and last sends what depends on the bus. mInitialised is set only at the very
// end, so after a failure at any stage the next call goes through the whole start again, while
// after a success it returns true at once.
bool CncBd::initializeBoard(bool encoderSetupMode)
{
    // Stored before the early return, so a call on an initialised board still changes the mode
    // that later queries look at.
    mEncoderSetupMode = encoderSetupMode;
    if (mInitialised)
        return true;
    AxisBdHw* hw = mAxisBdHw;
    if (hw == nullptr || !hw->initializeHardware())
        return false;
    const bool debug = hw->readMiscSetting("DSPDebug", 0) != 0;
    const bool timing = hw->readMiscSetting("DSPTestIO", 0) != 0;
    // The datagram trace is on during the start attempts whatever the setting says; afterwards it
    // follows DSPDebug.
    hw->setDatagramTrace(true);
    int failures = 0;
    bool started = false;
    // Each round begins again with the load, and the first step that fails skips the rest of its
    // round. The order matters: the start-up wait and the communication test come after the link
    // has been started.
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        if (!hw->initializeHardware(mEncoderSetupMode))
            mLog.printf("CncBd::initializeBoard: Unable to load DSP");
        else if (!mLink.comm().start(debug, timing))
            mLog.printf("CncBd::initializeBoard: Unable to start DSP communications");
        else if (!waitForDspStartup())
            mLog.printf("CncBd::initializeBoard: DSP not started");
        else if (!testDspCommunications())
            mLog.printf("CncBd::initializeBoard: Test Dsp Communications failure");
        else
            started = true;
        // Pauses only between rounds. With the default of 1000 ms, five failures cost four pauses,
        // about 4 s; a start in the third round costs two and logs a reload count of 2.
        if (!started && ++failures < kStartAttempts)
            mLink.delay(mRetryPauseMs);
    }
    mLog.printf("Dsp Started = %d, Dsp Reload Count = %d", started ? 1 : 0, failures);
    hw->setDatagramTrace(debug);
    if (!started)
        return false;
    // These two checks query the DSP, so they can only follow a successful start.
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
        // 0x7FFF in either channel counts as no reading, and one such axis fails the whole board.
        if (sine == 0x7FFF || cosine == 0x7FFF) {
            mLog.printf("CncBd::checkA2DSamples: Unable to read encoder signals from encoder %d", int(axis));
            return false;
        }
    }
    return true;
}

// Reports only the first supply found out of range, in the order +12, -12, +5 and -5 Volts. A
// suspect supply is shown as a warning and also returns false, which makes initializeBoard fail; a
// failed query is only logged.
bool CncBd::checkEncoderVoltages()
{
    uint16_t r[4] = {};
    if (!getEncoderVoltages(r)) {
        mLog.printf("CncBd::checkEncoderVoltages: Read failure");
        return false;
    }
    // The reading is taken as signed 16 bits, 1024 steps to 12.5 Volts: the limit 700 is 8.54
    // Volts, and 0xFD44 is -700, so -8.54 Volts. The +5 Volts window of 200 to 600 is 2.44 to 7.32
    // Volts. The -5 Volts reading has its own scale with an offset: 1824 gives -6.56 and 2336
    // gives -3.95 Volts. For that supply alone 0x7FFF raises no warning.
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
    // Still empty when no branch above wrote a message.
    if (text[0] == '\0')
        return true;
    showBoardWarning(text, "CncBd::checkEncoderVoltages");
    return false;
}

bool CncBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    int32_t read[4];
    uint16_t counterError = 0;
    // On failure the three arrays are left as the caller passed them, although readAllCounters
    // offers its last counts.
    if (!readAllCounters(read, counterError))
        return false;
    for (int i = 0; i < 4; ++i) {
        counts[i] = read[i];
        second[i] = i == 0 ? 1 : 0;
        // Bit i belongs to axis i: a word of 0x0005 marks axes 0 and 2.
        errors[i] = (counterError >> i & 1) != 0;
    }
    return true;
}

// ---- Encoder, probe, input and lamp commands

void CncBd::resetCounters() { mLink.command(DspCommand::kResetCounters, DspWords()); }

void CncBd::setEncoderType(int32_t axis, int32_t type)
{
    // perAxis decides whether the axis can be addressed and is given the name of the operation;
    // when it refuses, nothing is sent.
    if (mLink.perAxis(axis, "setEncoderType"))
        mLink.command(dspNthCode(DspCommand::kSetXAnalogOrTtlScale, axis), DspWords().flag(type != 0));
}

void CncBd::setInterpolation(int32_t axis, int32_t factor)
{
    if (mLink.perAxis(axis, "setInterpolation"))
        mLink.command(dspNthCode(DspCommand::kSetXInterpolation, axis), DspWords().word(factor));
}

void CncBd::setImpedance(int32_t axis, int32_t value)
{
    if (mLink.perAxis(axis, "setImpedance"))
        mLink.command(dspNthCode(DspCommand::kSetXImpedence, axis), DspWords().word(value));
}

void CncBd::setEncoderGain(int32_t axis, int32_t channel, int32_t gain)
{
    // The codes run in pairs, two channels to an axis, so axis 2 channel 1 is number 5 from the
    // base code. Another channel would land on a neighbouring axis and is refused. The gain keeps
    // its low 8 bits: 300 goes out as 44.
    if (mLink.perAxis(axis, "setEncoderGain") && (channel == 0 || channel == 1))
        mLink.command(dspNthCode(DspCommand::kSetX0DegScaleGain, 2 * axis + channel), DspWords().word(gain & 0xFF));
}

void CncBd::setEncoderOffset(int32_t axis, int32_t channel, int32_t offset)
{
    // Same pairing as the gain, but the offset keeps 12 bits: -1 goes out as 0x0FFF and 4096 as 0.
    if (mLink.perAxis(axis, "setEncoderOffset") && (channel == 0 || channel == 1))
        mLink.command(dspNthCode(DspCommand::kSetX0DegScaleOffset, 2 * axis + channel),
                      DspWords().word(offset & 0x0FFF));
}

void CncBd::setProbeDirectionThreshold(double counts)
{
    mLink.command(DspCommand::kSetProbeDirectionThreshold, DspWords().real(counts));
}
void CncBd::setDebounceTime(double seconds)
{
    mLink.command(DspCommand::kSetProbeDebounceTime, DspWords().real(seconds));
}
void CncBd::setProbeDelayTime(double) {}
void CncBd::setProbeSource(int32_t source) { mLink.command(DspCommand::kSelectProbe, DspWords().word(source)); }
void CncBd::enableProbeInput(bool on) { mLink.command(DspCommand::kArmProbe, DspWords().flag(on)); }

void CncBd::configureInputLine(int32_t line, bool enabled, bool activeHigh, bool edgeTriggered, int32_t value)
{
    if (line >= 0 && line <= 4)
        mLink.command(dspNthCode(DspCommand::kSetTtlInputLine1, line),
                      DspWords().word(dspFlags({enabled, activeHigh, edgeTriggered})).word(value));
}

void CncBd::setLampLevel(int32_t lamp, int32_t level)
{
    if (lamp < 0 || lamp > 7)
        return;
    // A PCI board has one code and takes the lamp number as first word; elsewhere the lamp number
    // selects the code and only the level is sent.
    if (isPciBoard())
        mLink.command(DspCommand::kSetLampLevel, DspWords().word(lamp).word(level));
    else
        mLink.command(dspNthCode(DspCommand::kSetLampLevel, lamp), DspWords().word(level));
}

void CncBd::setLampEnables(const bool enables[8])
{
    DspWords w;
    for (int i = 0; i < 8; ++i)
        w.flag(enables[i]);
    mLink.command(DspCommand::kSetLampEnableActiveStates, w);
}

void CncBd::startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4],
                                     bool first, bool second)
{
    // Packs the request into one word: bit 0 first, bit 1 second, bits 4 to 7 search, 8 to 11
    // distance coded and 12 to 15 reverse, one bit per axis. With first set, axis 0 searched and
    // distance coded, and axis 1 reversed, the word is 0x2111.
    unsigned w = (first ? 1u : 0u) | (second ? 2u : 0u);
    for (int i = 0; i < 4; ++i)
        w |= (search[i] ? 1u << (4 + i) : 0u) | (distanceCoded[i] ? 1u << (8 + i) : 0u) |
             (reverse[i] ? 1u << (12 + i) : 0u);
    mLink.command(DspCommand::kSetupReferenceMarks, DspWords().word(w));
}

// ---- Queries: a reply of another length counts as none.

bool CncBd::getLineCameraPosition(int32_t& position)
{
    // This refusal leaves position as it was, whereas a failed query sets it to 0.
    if (!mLink.allowed(0))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(DspCommand::kGetLineCameraPosition, DspWords(), r, n) && n == 2;
    position = ok ? dspInt32(r) : 0;
    return ok;
}

bool CncBd::readDspInPort(uint16_t& value)
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    // The plain command is used only on a PCI board outside encoder set-up mode; otherwise the
    // second form goes out with its argument word. Unlike the neighbouring queries, a longer reply
    // is accepted and its first word taken.
    const bool ok = isPciBoard() && !mEncoderSetupMode
                        ? mLink.query(DspCommand::kReadDspInPort, DspWords(), r, n)
                        : mLink.query(DspCommand::kReadDspInPort2, DspWords().word(340), r, n);
    // 0xFFFF may also be a real port value, so only the result tells a failure.
    value = ok && n >= 1 ? r[0] : 0xFFFF;
    return ok && n >= 1;
}

bool CncBd::getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c)
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    // Without a full reply of four words only word is written; a, b and c keep the caller's
    // values.
    if (!mLink.query(DspCommand::kGetProbeArmedStates, DspWords(), r, n) || n != 4) {
        word = 0xFFFF;
        return false;
    }
    word = r[0];
    a = r[1] != 0;
    b = r[2] != 0;
    c = r[3] != 0;
    return true;
}

bool CncBd::getCountDirection(double directions[4])
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(DspCommand::kGetCountDirection, DspWords(), r, n) && n == 8;
    // A float takes two words, so axis i starts at word 2 * i. A failed query gives 1.0 rather
    // than the last good direction and leaves mLastGood alone.
    for (int i = 0; i < 4; ++i)
        directions[i] = ok ? mLink.replyFloat(r + 2 * i, mLastGood.directions[i], "count direction") : 1.0;
    return ok;
}

bool CncBd::getEdgeStatus(uint16_t words[5])
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(DspCommand::kGetEdgeStatus, DspWords(), r, n) && n == 5;
    for (int i = 0; i < 5; ++i)
        words[i] = ok ? r[i] : 0;
    return ok;
}

bool CncBd::readCncData(int32_t axis, double& a, double& b, double& c, int32_t& i, int32_t& j)
{
    if (!mLink.axisAllowed(axis))
        return false;
    DspWords w;
    // axisForm may put the axis into w as well as choosing the code, so it has to run before w is
    // sent.
    const uint16_t code = mLink.axisForm(DspCommand::kReadCncData, axis, w);
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(code, w, r, n) && n == 10;
    // cncData has five rows, so axisAllowed must let through only axes 0 to 4.
    double* last = mLastGood.cncData[axis];
    // The ten words are three floats at 0, 2 and 4 followed by two 32-bit integers at 6 and 8.
    a = ok ? mLink.replyFloat(r, last[0], "position") : 0.0;
    b = ok ? mLink.replyFloat(r + 2, last[1], "velocity") : 0.0;
    c = ok ? mLink.replyFloat(r + 4, last[2], "acceleration") : 0.0;
    i = ok ? dspInt32(r + 6) : 0;
    j = ok ? dspInt32(r + 8) : 0;
    return ok;
}

bool CncBd::readDigitalPositionerCounts(int32_t counts[4], uint16_t& word)
{
    if (!mLink.allowed(0))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(DspCommand::kReadDigitalPositionerCounts, DspWords(), r, n) && n == 5;
    // A count is a single unsigned word here, not a pair: 0xFFFF becomes 65535.
    for (int k = 0; k < 4; ++k)
        counts[k] = ok ? int32_t(r[k]) : 0;
    word = ok ? r[4] : 0;
    return ok;
}

bool CncBd::readJoystickVoltages(double volts[4])
{
    if (!mLink.allowed(0))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(DspCommand::kReadJoystickVoltages, DspWords(), r, n) && n == 8;
    for (int k = 0; k < 4; ++k)
        volts[k] = ok ? mLink.replyFloat(r + 2 * k, mLastGood.volts[k], "joystick voltage") : 0.0;
    return ok;
}

// The nine words are four 32-bit counts and the error word. A failed query hands out the counts
// last read, with an error word of 0, so the caller must test the result to know they are old.
bool CncBd::readAllCounters(int32_t counts[4], uint16_t& counterError)
{
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    const bool ok = mLink.query(DspCommand::kReadAllCounters, DspWords(), r, n) && n == 9;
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
    // Cleared first, so a refused axis or a failed query leaves zeros and not earlier readings.
    sine = cosine = 0;
    if (!mLink.perAxis(axis, "readEncoderSignals"))
        return false;
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    if (!mLink.query(dspNthCode(DspCommand::kReadXAxisSineCosineValues, axis), DspWords(), r, n) || n != 2)
        return false;
    sine = r[0];
    cosine = r[1];
    return true;
}

bool CncBd::readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value)
{
    // Clamped rather than refused, which also keeps the array indexes below in range: -1 reads
    // axis 0 and 7 reads axis 3.
    const int32_t a = axis < 0 ? 0 : axis > 3 ? 3 : axis;
    DspWords w;
    const uint16_t code = mLink.axisForm(DspCommand::kReadXCounter, a, w);
    uint16_t r[DspDatagram::kDataWords];
    int32_t n = 0;
    // Two words are the least that hold a count. On failure the count comes from mCounts, which
    // readAllCounters also fills.
    if (!mLink.query(code, w, r, n) || n < 2) {
        count = mCounts[a];
        value = 0.0;
        flag = false;
        return false;
    }
    mCounts[a] = dspInt32(r);
    count = mCounts[a];
    // The reply length tells what it holds: 2 words are the count alone, 3 add the flag, 4 add the
    // value instead, and 5 carry both. The flag is taken from the length only; the content of the
    // extra word is not looked at.
    value = n >= 4 ? mLink.replyFloat(r + 2, mLastGood.markValues[a], "reference mark value") : 0.0;
    flag = n == 3 || n == 5;
    return true;
}
