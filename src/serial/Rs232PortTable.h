#pragma once
// The table of up to three serial ports by index 0-2: every other part of the system reaches a
// port only through it. An index outside 0-2 or an empty slot makes every call false. The three
// service calls do not re-enter themselves: a message box that a device opens runs nested main-loop
// steps, which still deliver received bytes but do not service the devices again.

#include <cstdint>

class Rs232Device;
class Rs232PortHandler;

class Rs232PortTable {
public:
    static constexpr int32_t kPorts = 3;

    // Not owned; the slot must be empty.
    bool attachHandler(Rs232PortHandler* handler, int32_t index);
    // Empties the slot for the shut-down; the handler, returned, is the caller's to delete.
    Rs232PortHandler* detachHandler(int32_t index);
    Rs232PortHandler* getHandler(int32_t index) const;

    bool attachDevice(Rs232Device* device, int32_t index, bool atFront);
    bool enableDevice(const char* name, int32_t index);
    bool disableDevice(const char* name, int32_t index);
    bool resetDevices(int32_t index);
    bool configure(int32_t index, int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits, int32_t handshake);
    bool write(const uint8_t* bytes, int32_t length, int32_t index);
    bool sendString(const char* text, int32_t index);
    bool sendToDeviceType(const char* text, int32_t typeId, int32_t index);
    bool printText(const char* text, int32_t index);
    bool sendDeviceCommand(int32_t code, int32_t argument, void* data, int32_t index);
    bool connectPrinterCable(int32_t index);
    bool removePrinterCable(int32_t index);

    void serviceReceive();
    void serviceDevices();
    void servicePorts();

    static bool isAvailable() { return true; }
    uint32_t getReserved() const { return mReserved; }

private:
    Rs232PortHandler* mPorts[kPorts] = {};
    uint32_t mReserved = 0;
    bool mReceiveBusy = false;
    bool mDevicesBusy = false;
    bool mPortsBusy = false;
};

extern Rs232PortTable gRs232PortTable;
