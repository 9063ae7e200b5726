/*
 * Turns collected words into one exchange over the link's DspComm and refuses a spoiled set before
 * anything goes out. The guards ask the board afresh on each call. Their answers decide whether a
 * caller goes on to command or query, and axisForm also supplies the code to pass there.
 */
#include "axisbd/core/DspLink.h"

#include "axisbd/core/CncBd.h"
#include "axisbd/core/DspWords.h"

#include <cmath>

bool DspLink::allowed(int32_t kind) { return mBoard.isDspFunctionAllowed(kind); }
bool DspLink::isPciBoard() { return mBoard.isPciBoard(); }

void DspLink::delay(uint32_t ms) { platform::sleepMs(ms); }

bool DspLink::command(uint16_t code, const DspWords& words)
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

bool DspLink::query(uint16_t code, const DspWords& words, uint16_t* reply, int32_t& count)
{
    count = 0;
    if (!words.isValid()) {
        mLog.printf("CncBd: Invalid value for DSP command 0x%04X, not sent", unsigned(code));
        return false;
    }
    // The same buffer carries the request out and the answer back, so words stays unchanged.
    for (int32_t i = 0; i < words.count(); ++i)
        reply[i] = words.words()[i];
    uint16_t cmd = code;
    count = words.count();
    if (!mDsp.send(cmd, reply, count, DspComm::kQueryTimeoutMs)) {
        // After a failure reply may still hold the request's words; the zero count marks them as
        // no answer.
        count = 0;
        return false;
    }
    return true;
}

bool DspLink::pciOnly(const char* operation)
{
    if (isPciBoard())
        return true;
    mLog.printf("Error: CncBd::%s only valid for PCI board", operation);
    return false;
}

uint16_t DspLink::axisForm(uint16_t base, int32_t axis, DspWords& words)
{
    // Call this before adding other words, since the axis must come first. In the other form the
    // axis moves the code instead: base 0x0100 with axis 2 gives 0x0140, and an axis outside 0-3
    // is clamped.
    if (isPciBoard() && !mBoard.isEncoderSetupMode()) {
        words.word(axis);
        return base;
    }
    return dspNthCode(base, axis < 0 ? 0 : axis > 3 ? 3 : axis);
}

bool DspLink::perAxis(int32_t axis, const char* operation)
{
    if (axis >= 0 && axis <= 3)
        return true;
    // Another axis would name another command.
    mLog.printf("Error: CncBd::%s: Invalid axis %d", operation, int(axis));
    return false;
}

double DspLink::replyFloat(const uint16_t* words, double& lastGood, const char* what)
{
    const double value = dspFloat(words);
    if (std::isfinite(value))
        lastGood = value;
    else
        mLog.printf("CncBd: the board's %s is not finite, the last good value %g is kept", what, lastGood);
    return lastGood;
}
