// Printing and the report header (section 4), the serial port (section 5) and sound (section 6).
#include "misc/SetupSettings.h"

#include <cstdint>

void SetupSettings::loadOutputKeys()
{
    loadOutputTable();
    mPoeEnabled = false;
}

int32_t SetupSettings::baudFromIndex(int32_t index)
{
    static const int32_t kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
    return index >= 0 && index < 7 ? kRates[index] : 115200;
}

SetupSettings::SerialLine SetupSettings::serialLine() const
{
    // In 64 bits: a stored code near the 32-bit limit must not overflow on its way to the port,
    // which refuses what it cannot set.
    auto offset = [](int32_t code, int32_t by) {
        const int64_t value = int64_t(code) + by;
        return value > INT32_MAX ? INT32_MAX : int32_t(value);
    };
    const int32_t dataBits = offset(mWordLength, 7);
    const int32_t stopBits = offset(mStopBits, 1);
    const int32_t parity = mParity == 1 || mParity == 2 ? mParity : 0;
    return {baudFromIndex(mBaudRate), dataBits, parity, stopBits, 0};
}
