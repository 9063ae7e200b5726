#pragma once
// One serial port: its line settings, the two rings that decouple the main loop from the port's
// platform side, and up to 16 attached devices. Slot 0 holds the port's own printer device, slot 1
// its own host command device; added devices follow from slot 2 without gaps. The platform side
// (putByte, startTransmit, applySettings) is the subclass's. Everything here runs on the main
// loop's thread; the platform side meets it only through the rings.

#include "serial/ByteList.h"
#include "serial/Rs232Device.h"
#include "serial/Rs232PcCommandDevice.h"

#include <atomic>
#include <cstdint>

class Rs232PortHandler {
public:
    static constexpr int32_t kMaxDevices = 16;

    Rs232PortHandler(int32_t portIndex, bool hardwarePresent);
    // Detaches the devices; the added ones are not owned.
    virtual ~Rs232PortHandler();
    Rs232PortHandler(const Rs232PortHandler&) = delete;
    Rs232PortHandler& operator=(const Rs232PortHandler&) = delete;

    virtual bool putByte(uint8_t byte) = 0;
    virtual void startTransmit(bool start) = 0;
    virtual bool applySettings() = 0;
    virtual void service() {}

    // Queues the bytes; a byte that does not fit is dropped and makes the result false, and only
    // a complete write starts the transmitter. Length 0 is false.
    bool write(const uint8_t* bytes, int32_t length);
    // A reply queued whole or not at all: both parts when they fit together, else nothing (false).
    bool writeWhole(const uint8_t* head, int32_t headLength, const uint8_t* tail = nullptr, int32_t tailLength = 0);
    // Bytes the transmit ring takes now; the platform side only ever makes more.
    int32_t transmitRoom() const { return mTxList.hasBuffer() ? mTxList.size() - 1 - mTxList.count() : 0; }
    // Refused unless owner is the device that owns the port (null while none does).
    bool configure(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits, int32_t handshake,
                   const Rs232Device* owner);
    void setBaudRate(int32_t baud);

    bool attachDevice(Rs232Device* device, bool atFront);
    bool enableDevice(const char* name);
    bool disableDevice(const char* name);
    void resetDevices();

    bool serviceReceive();
    void serviceDevices();
    bool sendDeviceCommand(int32_t code, int32_t argument, void* data);
    bool printText(const char* text);

    Rs232Device* findEnabledDeviceOfType(int32_t typeId) const;
    Rs232Device* getEnabledDevice(int32_t index) const;
    Rs232Device* findEnabledDeviceByName(const char* name) const;
    Rs232Device* getDevice(int32_t index) const
    {
        return index >= 0 && index < kMaxDevices ? mDevices[index] : nullptr;
    }

    // The serial printer for a while: true when it may go on (Yes to "ConnectSerialCable").
    bool connectPrinterCable();
    void removePrinterCable();

    bool hasOwner() const { return mOwner != nullptr; }
    static int32_t getMaxDevices() { return kMaxDevices; }
    void clearTransmit() { mTxList.clear(); }
    uint32_t getRxCount() const { return mRxCount.load(std::memory_order_relaxed); }
    uint32_t getTxCount() const { return mTxCount.load(std::memory_order_relaxed); }
    uint32_t getFrameErrorCount() const { return mFrameErrors; }
    uint32_t getOverrunCount() const { return mOverruns; }
    uint32_t getParityErrorCount() const { return mParityErrors; }

    int32_t getPortIndex() const { return mPortIndex; }
    int32_t getBaudRate() const { return mBaudRate; }
    int32_t getDataBits() const { return mDataBits; }
    int32_t getStopBits() const { return mStopBits; }
    int32_t getParity() const { return mParity; }
    int32_t getHandshake() const { return mHandshake; }
    bool isHardwarePresent() const { return mHardwarePresent; }

    ByteList& txList() { return mTxList; }
    ByteList& rxList() { return mRxList; }

protected:
    // The devices from slot `from` up to the first empty slot.
    int32_t deviceEnd() const;
    void enableOwnDevices(bool enable);

    Rs232Device* mDevices[kMaxDevices] = {};
    ByteList mTxList;
    ByteList mRxList;
    std::atomic<uint32_t> mRxCount{0};
    std::atomic<uint32_t> mTxCount{0};
    uint32_t mFrameErrors = 0;
    uint32_t mOverruns = 0;
    uint32_t mParityErrors = 0;
    int32_t mPortIndex;
    int32_t mBaudRate = 38400;
    int32_t mDataBits = 8;
    int32_t mStopBits = 1;
    int32_t mParity = 1;
    int32_t mHandshake = 2;
    bool mHardwarePresent;
    Rs232Device* mOwner = nullptr;

private:
    Rs232PrinterDevice mPrinterDevice;
    Rs232PcCommandDevice mPcCommandDevice;
};
