#pragma once
// Port 0 of the serial ports' table for the life of the object, its platform side a recording:
// what the data output sends stays for sent() to take, and a device attached to it counts the
// ports' services. The handler found in the slot comes back.

#include "serial/Rs232Device.h"
#include "serial/Rs232PortHandler.h"
#include "serial/Rs232PortTable.h"

#include <cstdint>
#include <string>

// The counting device, a base so that it outlives the port's detaching of its devices.
struct ServiceCounter {
    struct Device final : Rs232Device {
        Device() : Rs232Device(5, "Service Counter", false) {}
        void service() override { ++services; }
        int32_t services = 0;
    } mCounter;
};

class RecordingSerialPort final : private ServiceCounter, public Rs232PortHandler {
public:
    RecordingSerialPort() : Rs232PortHandler(0, true), mFound(gRs232PortTable.detachHandler(0))
    {
        gRs232PortTable.attachHandler(this, 0);
        attachDevice(&mCounter, false);
    }
    ~RecordingSerialPort() override
    {
        gRs232PortTable.detachHandler(0);
        if (mFound != nullptr)
            gRs232PortTable.attachHandler(mFound, 0);
    }

    bool putByte(uint8_t) override { return true; }
    void startTransmit(bool) override {}
    bool applySettings() override { return true; }

    // The bytes sent since the last call.
    std::string sent()
    {
        std::string out;
        uint8_t byte = 0;
        while (txList().take(byte))
            out.push_back(static_cast<char>(byte));
        return out;
    }
    int32_t services() const { return mCounter.services; }

private:
    Rs232PortHandler* mFound;
};
