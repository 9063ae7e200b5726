/*
 * Answers board queries with fixed values or with the demonstration stage's state, so that the
 * program can run without an axis board. Each constructor sets a starting type code and makes the
 * object its own hardware access. EmuCncBd looks at the type code on its capability queries and
 * refuses some calls for types that are not PCI. EmuEmbeddedCncBd needs no such test, and its
 * position queries follow the stage. Answers are written straight to the caller's outputs, and
 * nothing is queued or waited for.
 */
#include "axisbd/core/EmulatedBoards.h"

#include "clientex/DemoStage.h"
#include "devices/DeviceHost.h"

#include <cmath>

namespace {

// The supply readings of a healthy board: +12 V, -12 V, +5 V, and no -5 V reading.
void healthyVoltages(uint16_t readings[4])
{
    // Readings are signed values in 16-bit words: -800 is stored as 64736, so a reader must take
    // the word as int16_t to get the sign back.
    readings[0] = 800;
    readings[1] = uint16_t(-800);
    readings[2] = 400;
    readings[3] = 0x7FFF;
}

// Shared by the queries that return four counts and a status word.
void zeros(int32_t counts[4], uint16_t& word)
{
    for (int i = 0; i < 4; ++i)
        counts[i] = 0;
    word = 0;
}

double gPhaseAngle = 0.0;

}  // namespace

// ---- EmuManBd

EmuManBd::EmuManBd()
{
    // EmuBoard starts with a DSP, so a counter board has to switch it off.
    setEmuHasDsp(false);
    // Only the starting type: setBoardType can change it later, and the type queries read
    // mBoardType on each call.
    mBoardType = kBoardPciManual;
    setAxisBdHw(this);
    setBoardSection("Board_PCI_1");
}

bool EmuManBd::readEncoderSignals(int32_t, uint16_t& sine, uint16_t& cosine)
{
    sine = 0;
    cosine = 0;
    return true;
}

// Zeros, not the healthy readings of the CNC boards; checkEncoderVoltages answers true without
// looking at them.
bool EmuManBd::getEncoderVoltages(uint16_t readings[4])
{
    for (int i = 0; i < 4; ++i)
        readings[i] = 0;
    return true;
}

// ---- EmuCncBd

EmuCncBd::EmuCncBd()
{
    mBoardType = kBoardPciCnc;
    setAxisBdHw(this);
    setBoardSection("Board_PCI_CNC_1");
}

// The gate for the calls that make sense only on a PCI board. The ISA type and any unlisted code
// fail it.
bool EmuCncBd::isPciType() const
{
    return mBoardType == kBoardPciCnc || mBoardType == kBoardPciDsp || mBoardType == kBoardPci2DCnc ||
           mBoardType == kBoardPci2DDsp;
}

bool EmuCncBd::isCncAllowed()
{
    return mBoardType == kBoardIsaCnc || mBoardType == kBoardPciCnc || mBoardType == kBoardPci2DCnc;
}

// The revision follows the type: 3.0 with CNC, 4.0 for the DSP-only PCI types, and 3.3 for the
// rest, the ISA type included.
double EmuCncBd::getBoardRevision()
{
    switch (mBoardType) {
    case kBoardPciCnc:
    case kBoardPci2DCnc:
        return 3.0;
    case kBoardPciDsp:
    case kBoardPci2DDsp:
        return 4.0;
    default:
        return 3.3;
    }
}

// CNC types on PCI allow every kind. Of the DSP-only types, the plain one allows kind 2 and the 2D
// one kinds 1 and 2, so kind 1 is refused on kBoardPciDsp.
bool EmuCncBd::isDspFunctionAllowed(int32_t kind)
{
    switch (mBoardType) {
    case kBoardPciCnc:
    case kBoardPci2DCnc:
        return true;
    case kBoardPciDsp:
        return kind == 2;
    case kBoardPci2DDsp:
        return kind == 1 || kind == 2;
    default:
        return false;
    }
}

// The time stamp is the one output that changes from call to call; it is the device tick count.
bool EmuCncBd::readReferenceMark(int32_t, int32_t& count, bool& flag, double& value)
{
    count = 0;
    flag = false;
    value = double(deviceTickCount());
    return true;
}

bool EmuCncBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    for (int i = 0; i < 4; ++i) {
        counts[i] = 0;
        second[i] = 0;
        errors[i] = false;
    }
    return true;
}

bool EmuCncBd::readEncoderSignals(int32_t, uint16_t& sine, uint16_t& cosine)
{
    sine = 0;
    cosine = 0;
    return true;
}

bool EmuCncBd::getEncoderVoltages(uint16_t readings[4])
{
    healthyVoltages(readings);
    return true;
}

// Fails for the ISA type, while a PCI type counts as started without any wait.
bool EmuCncBd::waitForDspStartup()
{
    if (isPciType())
        return true;
    CncBd::mLog.printf("Error: EmuCncBd::waitForDspStartup only valid for PCI boards");
    return false;
}

void EmuCncBd::initializeCpuSpeed()
{
    if (mBoardType != kBoardIsaCnc)
        CncBd::mLog.printf("Error: EmuCncBd::initializeCpuSpeed only valid for ISA board");
}

void EmuCncBd::sendBoardRevisionToDsp()
{
    if (!isPciType())
        CncBd::mLog.printf("Error: EmuCncBd::sendBoardRevisionToDsp only valid for PCI board");
}

// On a board that is not PCI the message is logged, false is returned and the output is left
// unwritten, so callers must check the result before using it. getZoomLimitStates and
// isOeBoardInstalled do the same.
bool EmuCncBd::getPciZoomOutputState(int32_t, bool& on)
{
    if (!isPciType())
        return CncBd::mLog.printf("Error: EmuCncBd::getPciZoomOutputState only valid for PCI board"), false;
    on = false;
    return true;
}

bool EmuCncBd::getZoomLimitStates(bool& first, bool& second)
{
    if (!isPciType())
        return CncBd::mLog.printf("Error: EmuCncBd::getZoomLimitStates only valid for PCI board"), false;
    first = false;
    second = false;
    return true;
}

bool EmuCncBd::getLineCameraPosition(int32_t& position)
{
    position = 0;
    return true;
}

bool EmuCncBd::readDspInPort(uint16_t& value)
{
    value = 0;
    return true;
}

bool EmuCncBd::getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c)
{
    word = 0;
    a = b = c = false;
    return true;
}

// Every axis reports the positive direction.
bool EmuCncBd::getCountDirection(double directions[4])
{
    for (int i = 0; i < 4; ++i)
        directions[i] = 1.0;
    return true;
}

bool EmuCncBd::getEdgeStatus(uint16_t words[5])
{
    for (int i = 0; i < 5; ++i)
        words[i] = 0;
    return true;
}

bool EmuCncBd::readCncData(int32_t, double& a, double& b, double& c, int32_t& i, int32_t& j)
{
    a = b = c = 0.0;
    i = j = 0;
    return true;
}

bool EmuCncBd::readDigitalPositionerCounts(int32_t counts[4], uint16_t& word) { return zeros(counts, word), true; }

bool EmuCncBd::readJoystickVoltages(double volts[4])
{
    for (int i = 0; i < 4; ++i)
        volts[i] = 0.0;
    return true;
}

bool EmuCncBd::readAllCounters(int32_t counts[4], uint16_t& counterError) { return zeros(counts, counterError), true; }

bool EmuCncBd::isOeBoardInstalled(uint16_t& installed)
{
    if (!isPciType())
        return CncBd::mLog.printf("Error: EmuCncBd::isOeBoardInstalled only valid for PCI board"), false;
    installed = 2;
    return true;
}

// ---- EmuEmbeddedCncBd

EmuEmbeddedCncBd::EmuEmbeddedCncBd()
{
    mBoardType = kBoardEmbeddedCnc;
    setAxisBdHw(this);
    // The same section name as EmuCncBd uses, although the type code differs.
    setBoardSection("Board_PCI_CNC_1");
}

double EmuEmbeddedCncBd::phaseAngle() { return gPhaseAngle; }
void EmuEmbeddedCncBd::resetPhaseAngle() { gPhaseAngle = 0.0; }

// The count is the stage's position at the time of the call, not one captured at a mark.
bool EmuEmbeddedCncBd::readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value)
{
    count = getDemoStagePosition(axis);
    flag = false;
    value = double(deviceTickCount());
    return true;
}

// Position and movement come from separate calls for each axis, and no axis reports an error.
bool EmuEmbeddedCncBd::getCounts(int32_t counts[4], int32_t second[4], bool errors[4])
{
    for (int axis = 0; axis < 4; ++axis) {
        counts[axis] = getDemoStagePosition(axis);
        second[axis] = getDemoStageDelta(axis);
        errors[axis] = false;
    }
    return true;
}

// The outputs are cleared before the axis check, so a refused axis leaves zeros and does not move
// the shared angle.
bool EmuEmbeddedCncBd::readEncoderSignals(int32_t axis, uint16_t& first, uint16_t& second)
{
    first = 0;
    second = 0;
    if (axis < 0 || axis > 3)
        return false;
    // The step comes before the calculation, so the first read after a reset is at 0.5 degrees.
    // The 90th is at 45 degrees, where both signals are 2771.
    gPhaseAngle += 0.5;
    if (gPhaseAngle > 360.0)
        gPhaseAngle -= 360.0;
    const double radians = gPhaseAngle * 0.0174532925199433;
    first = uint16_t(int32_t(std::cos(radians) * 1024 + 2047));
    second = uint16_t(int32_t(std::sin(radians) * 1024 + 2047));
    return true;
}

bool EmuEmbeddedCncBd::getEncoderVoltages(uint16_t readings[4])
{
    healthyVoltages(readings);
    return true;
}

// This board is never the ISA type, so the call does nothing but log.
void EmuEmbeddedCncBd::initializeCpuSpeed()
{
    CncBd::mLog.printf("Error: EmuEmbeddedCncBd::initializeCpuSpeed only valid for ISA board");
}

bool EmuEmbeddedCncBd::getPciZoomOutputState(int32_t, bool& on)
{
    on = false;
    return true;
}

bool EmuEmbeddedCncBd::getZoomLimitStates(bool& first, bool& second)
{
    first = second = false;
    return true;
}

bool EmuEmbeddedCncBd::getLineCameraPosition(int32_t& position)
{
    position = 0;
    return true;
}

bool EmuEmbeddedCncBd::readDspInPort(uint16_t& value)
{
    value = 0;
    return true;
}

bool EmuEmbeddedCncBd::getProbeArmedStates(uint16_t& word, bool& a, bool& b, bool& c)
{
    word = 0;
    a = b = c = false;
    return true;
}

// The stage's movement itself, not just a sign: the value is 0 at rest and can be larger than 1,
// where EmuCncBd gives a constant 1.0.
bool EmuEmbeddedCncBd::getCountDirection(double directions[4])
{
    for (int axis = 0; axis < 4; ++axis)
        directions[axis] = double(getDemoStageDelta(axis));
    return true;
}

bool EmuEmbeddedCncBd::getEdgeStatus(uint16_t words[5])
{
    for (int i = 0; i < 5; ++i)
        words[i] = 0;
    return true;
}

bool EmuEmbeddedCncBd::readCncData(int32_t, double& a, double& b, double& c, int32_t& i, int32_t& j)
{
    a = b = c = 0.0;
    i = j = 0;
    return true;
}

// The positioner counts stay 0 even while the stage moves; readAllCounters is the one that follows
// it.
bool EmuEmbeddedCncBd::readDigitalPositionerCounts(int32_t counts[4], uint16_t& word)
{
    return zeros(counts, word), true;
}

bool EmuEmbeddedCncBd::readJoystickVoltages(double volts[4])
{
    for (int i = 0; i < 4; ++i)
        volts[i] = 0.0;
    return true;
}

// Gives the same positions as getCounts, with one error word for all axes in place of a flag for
// each.
bool EmuEmbeddedCncBd::readAllCounters(int32_t counts[4], uint16_t& counterError)
{
    for (int axis = 0; axis < 4; ++axis)
        counts[axis] = getDemoStagePosition(axis);
    counterError = 0;
    return true;
}

bool EmuEmbeddedCncBd::isOeBoardInstalled(uint16_t& installed)
{
    installed = 2;
    return true;
}

bool EmuEmbeddedCncBd::readEncoderCardRevision(uint16_t& major, uint16_t& minor)
{
    major = minor = 0;
    return true;
}
