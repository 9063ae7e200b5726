// The gauge interface box's reply lines, as the port hands them to the gauge device: every axis
// value it keeps is finite, whatever the lines hold.
#include "FuzzSupport.h"
#include "SerialFuzz.h"

#include "serial/ByteList.h"
#include "serial/GaugeInput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string& folder = fuzz::home();
    (void)folder;
    Rs232MitutoyoDevice gauge;  // outlives the port, which detaches it
    fuzz::QuietPort port;
    port.attachDevice(&gauge, false);
    std::size_t fed = 0;
    for (int32_t step = 0; step < 100000 && (fed < size || !port.rxList().isEmpty()); ++step) {
        while (fed < size && port.rxList().push(data[fed]))
            ++fed;
        port.serviceReceive();
        port.clearTransmit();
        for (int32_t axis = 0; axis < 3; ++axis) {
            Rs232MitutoyoDevice::Axis record;
            if (!gauge.handleCommand(0, axis, &record) || !std::isfinite(record.value)) {
                std::fprintf(stderr, "gauge reply: axis %d not finite\n", int(axis));
                std::abort();
            }
        }
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const std::string lines = "X:+0012.345,Y:-0003.100,Z:+0000.000\r 01 Y:+1.5,Z:\rX E20\rNG05\r";
    fuzz::writeFile(std::string(folder) + "/replies.txt", reinterpret_cast<const uint8_t*>(lines.data()), lines.size());
}
