#pragma once
// The axis boards' kernel drivers as the program reaches them: a device opened by name and
// requests by control code, each with an input and an output block. Blocks are little-endian
// byte images; a request may use one buffer for both. The drivers here are simulated (see
// SimulatedBoard.h): a device opens only when a simulated board of that name is installed or
// configured in the unit's "tarvo.ini".
//
// Requests on one handle may come from several threads at once.

#include "platform/boarddrv/DriverEvent.h"

#include <cstddef>
#include <cstdint>

namespace platform::boarddrv {

using DeviceHandle = int32_t;
constexpr DeviceHandle kInvalidDevice = -1;

constexpr const char* kIsaDeviceName = "\\\\.\\HuxAXIS";
constexpr const char* kPciDeviceName = "\\\\.\\HuxAxisPci";

// Control codes: device type 0x9C40, buffered, (type << 16) | (access << 14) | (function << 2).
enum ControlCode : uint32_t {
    kReadByteRegister = 0x9C406400,      // in: 32-bit offset; out: 1 byte
    kReadWordRegister = 0x9C406404,      // in: 32-bit offset; out: 2 bytes
    kWriteByteRegister = 0x9C40A440,     // in: 32-bit offset, 8-bit value
    kWriteWordRegister = 0x9C40A444,     // in: 32-bit offset, 16-bit value
    kSetEventNotification = 0x9C40644C,  // in: 32-bit event handle
    kGetLatchedPositions2 = 0x9C402454,  // out: kLatchedPositionBytes
    kEndPositionLatching = 0x9C40245C,
    kBeginPositionLatching = 0x9C402464,  // in: 4 bytes; out: 4 bytes
    kGetLatchedPositions1 = 0x9C402484,   // out: kLatchedPositionBytes
    kSetAsyncInterruptMode = 0x9C4024C0,  // overlapped record
    kSendDatagram = 0x9C40A504,           // in and out: one datagram
    kGetDatagram = 0x9C406544,            // out: one datagram
    kSetInterruptMode = 0x9C402580,       // in: 16-bit mode
    kReadFastZPosition = 0x9C4025C0,      // out: 4 bytes
    kReadPciRevision = 0x9C406640,        // out: 32-bit revision
};

constexpr uint32_t kDatagramBytes = 72;
constexpr uint32_t kLatchedPositionBytes = 147460;

// The record of an asynchronous request: the driver signals the event when it completes. The
// record must live until then or until its handle is closed.
struct Overlapped {
    EventHandle event = kNoEvent;
    uint32_t completed = 0;
};

// kInvalidDevice when no device of that name is there; the name compares without regard to case.
DeviceHandle openDevice(const char* name);
void closeDevice(DeviceHandle device);

// One request. 0 when the driver took it, with the bytes written to out in *returned (may be
// null); otherwise the system error code (an errno value) and nothing written.
int ioControl(DeviceHandle device, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
              uint32_t* returned, Overlapped* overlapped = nullptr);

// The registry's record of the ISA board's plug-and-play data: the value "0" (the device
// instance path) of the key "System\CurrentControlSet\Services\HuxAXIS\Enum". The key is there
// while an ISA board is; out is cut to fit.
enum class RegistryRead { Done, NoKey, NoValue };
RegistryRead readIsaPnpInstance(char* out, std::size_t size);

// The system's text of an error code, cut to fit.
void errorText(int code, char* out, std::size_t size);

}  // namespace platform::boarddrv
