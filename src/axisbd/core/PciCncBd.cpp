/*
 * Joins the CNC board's behaviour to the PCI board's hardware access. The PCI revision gives the
 * board type, and the type decides which queries may go to the DSP. Queries travel over the link
 * as words, and a reply is used only when its word count is the expected one. The start
 * notification sets an atomic flag from the link's thread, while the waiting thread polls it.
 */
#include "axisbd/core/PciCncBd.h"

#include "axisbd/core/DspCommandCodes.h"
#include "axisbd/core/DspWords.h"
#include "platform/threads/Thread.h"

#include <chrono>
#include <cstdio>

namespace {

uint32_t cncTickMs()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

constexpr uint16_t kCncNoReading = 0x7FFF;

}  // namespace

// Done in the body, when both bases are constructed. The cast picks the PciBoard part of this
// object as the hardware.
PciCncBd::PciCncBd() { CncBd::setAxisBdHw(static_cast<PciBoard*>(this)); }

// The hardware base goes first: the link stops while it is there.
PciCncBd::~PciCncBd() { stopDsp(); }

int32_t PciCncBd::getBoardType()
{
    // Revision 0x400005 has bits 22 and 0 set and gives the 2D CNC type; 0x000004 gives the plain
    // DSP type.
    const bool cnc = (mPciRevision & 1) != 0;
    if (is2DBoard())
        return cnc ? kBoardPci2DCnc : kBoardPci2DDsp;
    return cnc ? kBoardPciCnc : kBoardPciDsp;
}

bool PciCncBd::isCncAllowed()
{
    const int32_t type = getBoardType();
    return type == kBoardPciCnc || type == kBoardPci2DCnc;
}

bool PciCncBd::isDspFunctionAllowed(int32_t kind)
{
    // In the queries below, kind 1 guards the OE board, 2 the zoom limits and 3 the zoom output.
    // Kind 2 is served by all four types, kind 1 by the two-dimensional ones alone.
    switch (getBoardType()) {
    case kBoardPciCnc:
        return kind == 0 || kind == 2 || kind == 3;
    case kBoardPciDsp:
        return kind == 2 || kind == 3;
    case kBoardPci2DCnc:
        return kind >= 0 && kind <= 3;
    case kBoardPci2DDsp:
        return kind == 1 || kind == 2;
    default:
        return false;
    }
}

bool PciCncBd::prepareBoardForLoading()
{
    char section[32];
    // The low 16 bits name the section: revision 0x800005 gives "Board_PCI_CNC_5". It has to be
    // set before the base call, which logs it.
    std::snprintf(section, sizeof section, "Board_PCI_CNC_%u", unsigned(mPciRevision & 0xFFFF));
    setBoardSection(section);
    return PciBoard::prepareBoardForLoading();
}

bool PciCncBd::getEncoderVoltages(uint16_t readings[4])
{
    uint16_t reply[DspDatagram::kDataWords];
    int32_t count = 0;
    const bool ok = mLink.query(DspCommand::kGetEncoderVoltages, DspWords(), reply, count);
    // All four readings are taken or none. A reply of another length fills them with 0x7FFF
    // although the method still returns true.
    for (int i = 0; i < 4; ++i)
        readings[i] = ok && count == 4 ? reply[i] : kCncNoReading;
    return ok;
}

void PciCncBd::dspStartCallback(int32_t index, BoardUserData userData, const uint16_t*, int32_t count)
{
    // A static function has no object, so the pointer registered by waitForDspStartup comes back
    // as userData.
    if (index == kEventDspStart && userData != 0 && count == 0)
        reinterpret_cast<PciCncBd*>(userData)->onDspStarted();
}

void PciCncBd::onDspStarted()
{
    mDspStarted.store(true);
    CncBd::mLog.printf("DSP Start Notification Received");
}

bool PciCncBd::waitForDspStartup()
{
    // A failed registration is logged, but the wait still runs.
    if (!registerReturnFunction(kEventDspStart, reinterpret_cast<BoardUserData>(this), &PciCncBd::dspStartCallback))
        CncBd::mLog.printf("ERROR: Unable to register callback for DSP Start Notification!");
    const uint32_t start = cncTickMs();
    while (!mDspStarted.load() && cncTickMs() - start < mDspStartWaitMs)
        platform::sleepMs(1);
    if (!mDspStarted.load())
        CncBd::mLog.printf("Warning: DSP Start Notification not received");
    return mDspStarted.load();
}

void PciCncBd::sendBoardRevisionToDsp()
{
    DspWords words;
    // Bits 20-23 move down to 8-11 beside the low four bits: revision 0xC00005 is sent as 0xC05.
    words.word(((mPciRevision & 0xF00000) >> 12) | (mPciRevision & 0xF));
    mLink.command(DspCommand::kSendBoardRevisionToDsp, words);
}

bool PciCncBd::getPciZoomOutputState(int32_t output, bool& on)
{
    on = false;
    if (!isDspFunctionAllowed(3))
        return false;
    DspWords words;
    words.word(output);
    uint16_t reply[DspDatagram::kDataWords];
    int32_t count = 0;
    const bool ok = mLink.query(DspCommand::kGetPciZoomOutputState, words, reply, count);
    on = ok && count == 1 && reply[0] != 0;
    return ok;
}

bool PciCncBd::getZoomLimitStates(bool& first, bool& second)
{
    first = false;
    second = false;
    if (!isDspFunctionAllowed(2))
        return false;
    uint16_t reply[DspDatagram::kDataWords];
    int32_t count = 0;
    const bool ok = mLink.query(DspCommand::kGetZoomLimitStates, DspWords(), reply, count);
    // With any other count both states stay false, while the result tells only whether the query
    // succeeded.
    if (ok && count == 2) {
        first = reply[0] != 0;
        second = reply[1] != 0;
    }
    return ok;
}

bool PciCncBd::isOeBoardInstalled(uint16_t& status)
{
    status = 0;
    if (!isDspFunctionAllowed(1))
        return false;
    uint16_t reply[DspDatagram::kDataWords];
    int32_t count = 0;
    if (!mLink.query(DspCommand::kIsOeBoardInstalled, DspWords(), reply, count) || count != 1)
        return false;
    status = reply[0];
    // Both 0 and 0x0100 count as not installed. The caller still gets the status word, so it can
    // tell 0x0100 from a refused or failed query, which leaves 0.
    return status != 0 && status != 0x0100;
}
