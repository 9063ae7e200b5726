/*
 * Joins the CNC board logic to the ISA hardware access, and sends voltage queries and the clock
 * setting to the DSP over mLink.
 */
#include "axisbd/core/IsaCncBd.h"

#include "axisbd/core/DspCommandCodes.h"
#include "axisbd/core/DspWords.h"

IsaCncBd::IsaCncBd() { CncBd::setAxisBdHw(static_cast<IsaBoard*>(this)); }

// The hardware base goes first: the link stops while it is there.
IsaCncBd::~IsaCncBd() { stopDsp(); }

bool IsaCncBd::getEncoderVoltages(uint16_t readings[4])
{
    uint16_t reply[DspDatagram::kDataWords];
    int32_t count = 0;
    const bool ok = mLink.query(DspCommand::kGetEncoderVoltages, DspWords(), reply, count);
    // 0x7FFF marks a missing reading. The fourth slot always gets it, and all four do unless
    // exactly three words came back, even if the query succeeded.
    for (int i = 0; i < 4; ++i)
        readings[i] = ok && count == 3 && i < 3 ? reply[i] : 0x7FFF;
    return ok;
}

void IsaCncBd::initializeCpuSpeed()
{
    const bool fast = mMajorRevision > 3 || (mMajorRevision == 3 && mMinorRevision >= 3);
    if (isDatagramTraceOn())
        CncBd::mLog.printf("IsaCncBd::initializeCpuSpeed: setting clock speed to %d", fast ? 60 : 40);
    DspWords words;
    words.real(fast ? 60000000.0 : 40000000.0);
    mLink.command(DspCommand::kSetCpuSpeed, words);
}
