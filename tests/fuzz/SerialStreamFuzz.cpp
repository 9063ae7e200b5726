// A host's byte stream on port 0, fed between main-loop steps as fast as the receive ring takes it:
// the first byte picks the transfer protocol's device (odd) or the port's own host command device
// (even), the rest is the stream. The host drains what the unit sends after each step. Every
// step stays short, every frame sent holds its checksum, every text answer ends its line, and
// nothing is left cut when the stream is done.
#include "FuzzSupport.h"
#include "SerialFuzz.h"

#include "devices/DeviceHost.h"
#include "platform/host/FakeHost.h"
#include "serial/ByteList.h"
#include "serial/Rs232PortHandler.h"
#include "serial/Rs232ProgrammingDevice.h"
#include "support/TransferFrames.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A step may take this long, on the unit's clock (a wait) or in work (the processor's time): the
// wall clock of a loaded machine would tell neither.
constexpr uint32_t kStepLimitMs = 300;
// Steps in a row in which the unit takes nothing and sends nothing: it would hang the host.
constexpr int32_t kStallSteps = 64;
// The unit's clock between two steps.
constexpr uint32_t kStepMs = 20;

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "serial stream: %s\n", what);
    std::abort();
}

// Takes whole replies off the front of what the host read; false while the front one is incomplete.
bool takeReply(std::string& bytes)
{
    if (bytes.empty())
        return false;
    if (bytes[0] == '~') {
        if (bytes.size() > 1 && bytes[1] != '~')
            finding("a frame without its second mark");
        if (bytes.size() >= 6 && transferField(bytes, 4) > Rs232ProgrammingDevice::kPayloadSize)
            finding("a frame longer than a payload");
        TransferReply reply;
        if (!takeTransferReply(bytes, reply))
            return false;
        if (!reply.sound)
            finding("a frame whose checksum does not hold");
        return true;
    }
    const std::size_t end = bytes.find('\r');
    if (end == std::string::npos)
        return false;
    bytes.erase(0, end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string& folder = fuzz::home();
    (void)folder;
    if (size < 1)
        return 0;
    FakeHost clock;
    clock.setStepLimit(UINT64_MAX);
    setDeviceHost(&clock);
    {
        Rs232ProgrammingDevice device;  // outlives the port, which detaches it
        fuzz::QuietPort port;
        if ((data[0] & 1) != 0)
            port.attachDevice(&device, false);
        std::size_t fed = 1;
        std::string read;
        int32_t idle = 0;
        while (fed < size || !port.rxList().isEmpty() || !port.txList().isEmpty()) {
            const std::size_t before = fed;
            while (fed < size && port.rxList().push(data[fed]))
                ++fed;
            const int32_t waiting = port.rxList().count();
            const uint32_t ticks = clock.tickCount();
            const std::clock_t work = std::clock();
            port.serviceReceive();
            port.serviceDevices();
            if (clock.tickCount() - ticks > kStepLimitMs)
                finding("a step that waits longer than 300 ms");
            if (double(std::clock() - work) * 1000.0 / CLOCKS_PER_SEC > kStepLimitMs)
                finding("a step that works longer than 300 ms");
            const bool took = port.rxList().count() < waiting || fed > before;
            uint8_t byte;
            bool sent = false;
            while (port.txList().take(byte)) {
                read.push_back(char(byte));
                sent = true;
            }
            while (takeReply(read)) {
            }
            idle = took || sent ? 0 : idle + 1;
            if (idle > kStallSteps && (device.getPendingBaudRate() == 0 || idle > 10 * kStallSteps))
                finding("the unit stopped taking input");
            clock.advanceClock(kStepMs);
        }
        if (!read.empty() && read[0] == '~')
            finding("a frame left cut");
    }
    setDeviceHost(nullptr);
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const auto frame = [](uint16_t command, uint16_t sequence, const std::string& payload) {
        return transferFrame(command, sequence, payload);
    };
    auto save = [&](const char* name, const std::string& bytes) {
        fuzz::writeFile(std::string(folder) + "/" + name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    save("transfer.bin", "\x01" + frame(5, 1, "1234") + frame(6, 2, "NLEC Data File") + frame(7, 3, "") +
                             frame(20, 4, "09") + frame(21, 5, "") + frame(21, 6, "") + frame(28, 7, "57600") +
                             frame(10, 8, "9,0,40,0") + frame(11, 9, std::string(40, 'x')) + frame(12, 10, "") +
                             "HELP\rVERSION\r" + frame(35, 11, ""));
    save("host.bin", std::string("\x00", 1) + "HELP\rVERSION\rS\r@ENTER\rBEEP\rs\r");
}
