#pragma once
// The board behind a simulated driver device, for tests and board models: a register file, two
// datagram queues (host to board, board to host), the notification event, an access log of every
// request and faults to inject. A board is installed by name from code, or from the section
// "SimulatedBoard" of the unit's "tarvo.ini" when the device is first opened:
//
//   [SimulatedBoard]
//   HuxAXIS=1          ; the ISA board's device opens
//   HuxAxisPci=1       ; the PCI board's device opens
//   PciRevision=1      ; the answer to the PCI revision request
//   PnpInstance=ISAPNP\Ostra\3  ; the ISA board's plug-and-play record in the registry
//   DatagramQueue=64   ; datagrams each queue holds (1-4096)
//
// Without either switch nothing opens; a switch (these two, "DspStage", "OeScene") is 0 or 1, and
// anything else is logged and leaves it off. Every member may be called from any thread.

#include "platform/boarddrv/BoardDriver.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::boarddrv {

struct SimulatedBoardConfig {
    uint32_t pciRevision = 1;
    uint32_t datagramQueue = 64;
    // The ISA board's device instance path; empty: the registry holds no value for it.
    std::string pnpInstance = "ISAPNP\\Ostra\\3";
};
// The section "SimulatedBoard" of the unit's "tarvo.ini" over the defaults: "PciRevision" (a
// whole number, 0 to 4294967295), "DatagramQueue" (1 to 4096) and "PnpInstance" (at most 255
// characters). Each value that is unusable keeps the default and is named in problems.
SimulatedBoardConfig readBoardConfig(std::vector<std::string>& problems);

// One request as the driver saw it.
struct DriverAccess {
    uint32_t code = 0;
    uint32_t inSize = 0;
    uint32_t outSize = 0;
    uint8_t in[kDatagramBytes] = {};  // The first bytes of the input block.
    int result = 0;
};

// A board model that answers the register requests in place of the plain register file, where
// reading and writing one offset reach different registers. It is called on the requesting thread
// outside the board's lock, so it may raise interrupts; it guards itself.
class RegisterModel {
public:
    virtual ~RegisterModel() = default;
    // width 1 or 2 bytes.
    virtual uint16_t readRegister(uint32_t offset, int width) = 0;
    virtual void writeRegister(uint32_t offset, uint16_t value, int width) = 0;
};

enum class Fault {
    Refuse,      // the request fails with the error code
    StatusZero,  // a datagram request is taken but answers status 0 (queue full, nothing waiting)
};

class SimulatedBoard {
public:
    static constexpr uint32_t kRegisterBytes = 1024;
    static constexpr std::size_t kAccessLogLimit = 4096;

    explicit SimulatedBoard(const SimulatedBoardConfig& config) : mConfig(config) {}
    const SimulatedBoardConfig& config() const { return mConfig; }

    // Register file, little-endian; offsets past its end read 0xFF and ignore writes.
    uint8_t reg8(uint32_t offset) const;
    uint16_t reg16(uint32_t offset) const;
    void setReg8(uint32_t offset, uint8_t value);
    void setReg16(uint32_t offset, uint16_t value);

    // Board to host: queues a datagram for the get request and signals the notification event;
    // false when the queue is full.
    bool pushDatagram(const uint8_t bytes[kDatagramBytes]);
    // Host to board: takes the oldest datagram sent; false when none.
    bool popSentDatagram(uint8_t bytes[kDatagramBytes]);
    std::size_t sentCount() const;
    // A board model takes every datagram the host sends instead of the queue: the handler runs
    // on the sender's thread, outside the board's lock, and may push replies. Empty puts the
    // queue back.
    using DatagramHandler = std::function<void(const uint8_t bytes[kDatagramBytes])>;
    void setDatagramHandler(DatagramHandler handler);

    // Null puts the register file back.
    void setRegisterModel(std::shared_ptr<RegisterModel> model);

    // The board raised an interrupt: signals the notification event and completes a pending
    // asynchronous request.
    void raiseInterrupt();

    EventHandle notificationEvent() const;
    int32_t interruptMode() const;  // -1 until set

    // The next count requests of the code (or every one for count < 0) meet the fault.
    void injectFault(uint32_t code, Fault fault, int count = 1, int error = 5 /* EIO */);
    void clearFaults();

    // The last kAccessLogLimit requests, oldest first.
    std::vector<DriverAccess> accessLog() const;
    void clearAccessLog();

    // The driver's side; called by ioControl for the handle.
    int handle(DeviceHandle from, uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
               uint32_t& returned, Overlapped* overlapped);
    // A closed handle's pending asynchronous request is dropped: its record may be gone.
    void cancelPending(DeviceHandle from);

private:
    struct InjectedFault {
        uint32_t code;
        Fault fault;
        int count;
        int error;
    };
    struct Datagram {
        uint8_t bytes[kDatagramBytes];
    };

    int answer(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize, uint32_t& returned,
               Overlapped* overlapped, bool statusZero, DeviceHandle from);
    void log(const DriverAccess& access);
    static void modelRequest(RegisterModel& model, uint32_t code, const uint8_t* in, uint8_t* out, uint32_t& returned);

    SimulatedBoardConfig mConfig;
    mutable std::mutex mGuard;
    uint8_t mRegisters[kRegisterBytes] = {};
    std::deque<Datagram> mToHost;
    std::deque<Datagram> mToBoard;
    std::vector<InjectedFault> mFaults;
    // A ring of kAccessLogLimit entries, made on the first request.
    std::vector<DriverAccess> mLog;
    std::size_t mLogStart = 0;
    std::size_t mLogCount = 0;
    EventHandle mNotification = kNoEvent;
    std::shared_ptr<const DatagramHandler> mHandler;
    std::shared_ptr<RegisterModel> mModel;
    Overlapped* mPendingAsync = nullptr;
    DeviceHandle mPendingFrom = kInvalidDevice;
    int32_t mInterruptMode = -1;
};

// Installs a board under a device name ("\\.\HuxAXIS", "\\.\HuxAxisPci"), replacing one there.
std::shared_ptr<SimulatedBoard> installSimulatedBoard(const char* name, const SimulatedBoardConfig& config = {});
// The board installed under the name, or null.
std::shared_ptr<SimulatedBoard> simulatedBoard(const char* name);
// Removes every board; open handles then fail their requests.
void removeSimulatedBoards();

}  // namespace platform::boarddrv
