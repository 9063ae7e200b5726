#pragma once
// What the serial tests share: a recording port whose platform side is the test's, a pseudo
// terminal whose master is the peer, and a port 0 on it in the table.

#include "serial/Rs232PortHandler.h"
#include "serial/WinRs232PortHandler.h"
#include "support/PseudoTerminal.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The platform side recorded: startTransmit calls and settings applications; sent bytes stay in
// mTxList for sent() to take.
class RecordingPort : public Rs232PortHandler {
public:
    explicit RecordingPort(int32_t index = 0) : Rs232PortHandler(index, true) {}
    bool putByte(uint8_t) override { return true; }
    void startTransmit(bool) override { ++mStarts; }
    bool applySettings() override
    {
        ++mApplies;
        return true;
    }
    std::string sent();
    // Puts text into the receive ring, as the platform side would.
    void receive(const std::string& text);

    int32_t mStarts = 0;
    int32_t mApplies = 0;
};

// A device that records what it is offered and asked.
class RecordingDevice : public Rs232Device {
public:
    explicit RecordingDevice(const char* name, bool takes = false, bool exclusive = false)
        : Rs232Device(5, name, exclusive), mTakes(takes)
    {}
    bool receive(ByteList& list) override;
    bool handleCommand(int32_t code, int32_t, void*) override
    {
        mCommands.push_back(code);
        return mAnswers;
    }
    void service() override;

    bool mTakes;
    bool mAnswers = false;
    std::string mReceived;
    std::vector<int32_t> mCommands;
    int32_t mServices = 0;
    void (*mOnService)() = nullptr;
};

// "tarvo.ini" in the unit's folder for the test's life (removed after it).
class UnitIni {
public:
    explicit UnitIni(const std::string& text);
    ~UnitIni();
    static std::string path();
};

// Port 0 of the table on a pseudo terminal, as the product opens it; the main loop is pump().
class PtyPortFixture {
public:
    PtyPortFixture();
    ~PtyPortFixture();
    WinRs232PortHandler& port() { return *mPort; }
    PtyPeer& peer() { return mPeer; }
    // Services the table until the peer has `bytes` bytes or timeoutMs passed; the bytes.
    std::string exchange(const std::string& send, std::size_t bytes, int32_t timeoutMs = kPatientMs);
    // Services the table until what the peer has ends with `ending`, or timeoutMs passed; the bytes.
    std::string exchangeUntil(const std::string& send, const std::string& ending, int32_t timeoutMs = kPatientMs);

private:
    PtyPeer mPeer;
    std::unique_ptr<UnitIni> mIni;
    WinRs232PortHandler* mPort = nullptr;
};

// Runs until the condition holds or timeoutMs passed, servicing the serial table meanwhile.
bool serviceUntil(bool (*condition)(void*), void* user, int32_t timeoutMs);
